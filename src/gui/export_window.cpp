#include "gui/export_window.h"

#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <algorithm>

#include "gui/export_pictures.h"
#include "gui/export_window_run.h"
#include "gui/export_window_widget.h"
#include "gui/message_box.h"
#include "gui/ui_style.h"
#include "gui/window_state.h"
#include "gui/window_texts.h"
#include "search/result_list.h"
#include "text/gbk.h"

namespace brisca::gui {

namespace {

QString U(const char* utf8) {
  return QString::fromUtf8(utf8);
}

constexpr char kCaption[] = "单击图片即可导出需要的模版数据!";
constexpr char kSearchRunning[] = "正在搜索中...不能使用导出TXT功能！";
constexpr char kStopped[] = "停止成功,已经停止导出!欢迎继续导出!";
constexpr char kFolderDialogCaption[] = "我的电脑";

QPointer<ExportWindow>& OpenWindow() {
  static QPointer<ExportWindow> window;
  return window;
}

FolderChooser& Chooser() {
  static FolderChooser chooser;
  return chooser;
}

QString ChooseFolder(QWidget* parent) {
  const QString caption = U(kFolderDialogCaption);
  if (Chooser()) return Chooser()(parent, caption);
  return QFileDialog::getExistingDirectory(parent, caption, ExportStartFolder(),
                                           QFileDialog::ShowDirsOnly);
}

// The dialog's folder as the file system spells it; only file names come from GBK.
std::filesystem::path PathFromQString(const QString& folder) {
#ifdef _WIN32
  return std::filesystem::path(folder.toStdWString());
#else
  return std::filesystem::path(QFile::encodeName(folder).toStdString());
#endif
}

template <typename Control>
Control* Place(Control* control, const char* name, int left, int top, int width, int height) {
  control->setObjectName(U(name));
  control->setGeometry(left, top, width, height);
  return control;
}

}  // namespace

ExportWindow::ExportWindow(ExportRows rows) : QWidget(nullptr), rows_(std::move(rows)) {
  setObjectName(QStringLiteral("ExportWindow"));
  setAttribute(Qt::WA_DeleteOnClose);
  SetUpFixedWindow(this, U(kCaption), kClientWidth, kClientHeight);

  图形按钮1 = Place(new TemplatePictureButton(ExportTemplate::OneFile, this), "图形按钮1", 8, 8,
                    kTemplatePictureWidth, kTemplatePictureHeight);
  图形按钮2 = Place(new TemplatePictureButton(ExportTemplate::FilePerRow, this), "图形按钮2", 8,
                    176, kTemplatePictureWidth, kTemplatePictureHeight);
  标签1 = Place(new QLabel(U("导出进度:"), this), "标签1", 8, 344, 80, 16);
  进度条1 = Place(new QProgressBar(this), "进度条1", 72, 344, 336, 16);
  进度条1->setRange(0, 100);
  进度条1->setValue(0);
  进度条1->setTextVisible(false);
  按钮1 = Place(new QPushButton(U("停止导出TXT"), this), "按钮1", 8, 368, 408, 48);
  // Beyond the right edge: part of the form, never seen, no part in the export; so it takes
  // no focus either (Tab would otherwise lead into a box nobody can see).
  编辑框1 = Place(new QPlainTextEdit(this), "编辑框1", 496, 80, 64, 80);
  编辑框1->setFocusPolicy(Qt::NoFocus);
  标签编码 = Place(new QLabel(U("文件编码:"), this), "标签编码", 8, 426, 72, 16);
  单选框GBK = Place(new QRadioButton(U("GBK (默认)"), this), "单选框GBK", 80, 424, 104, 20);
  单选框UTF8 = Place(new QRadioButton(U("UTF-8"), this), "单选框UTF8", 192, 424, 80, 20);
  auto* encodings = new QButtonGroup(this);
  encodings->addButton(单选框GBK);
  encodings->addButton(单选框UTF8);
  单选框GBK->setChecked(true);

  connect(图形按钮1, &QAbstractButton::clicked, this, &ExportWindow::ExportTemplate1Clicked);
  connect(图形按钮2, &QAbstractButton::clicked, this, &ExportWindow::ExportTemplate2Clicked);
  connect(按钮1, &QPushButton::clicked, this, &ExportWindow::ExportStopClicked);

  PlaceInAvailableArea(this, size());
  ExportWindowCreated();
}

void ExportWindow::ExportWindowCreated() {
  // A stop left over from an earlier window has nobody to act on it, unless that window's
  // export is still running: then it is that export's to clear.
  if (RunningExports() == 0) ExportStopRequested.store(0);
  按钮1->setEnabled(true);
  RefreshPictureButtons();
}

void ExportWindow::ExportTemplate1Clicked() {
  StartExport(ExportLayout::OneFile);
}

void ExportWindow::ExportTemplate2Clicked() {
  StartExport(ExportLayout::FilePerRow);
}

void ExportWindow::StartExport(ExportLayout layout) {
  if (RunningExports() > 0) return;  // the picture buttons are disabled then
  if (SearchRunning.load()) {
    ShowMessageBox(this, Gbk(kSearchRunning), Gbk(texts::kBoxCaption), BoxIcon::Error);
    return;
  }
  const QString folder = ChooseFolder(this);
  if (folder.isEmpty()) return;

  // The rows as they are now: a search started meanwhile does not change what is exported.
  std::vector<ResultRow> rows = rows_();
  图形按钮1->setEnabled(false);
  图形按钮2->setEnabled(false);
  进度条1->setValue(0);
  // Qt draws a range of 0 to 0 as a busy bar; an empty list shows an empty one instead.
  进度条1->setMaximum(std::max(static_cast<int>(rows.size()), 1));
  按钮1->setEnabled(true);
  ExportStopRequested.store(0);  // no export runs, so no stop can be meant for this one yet
  LaunchExportRun(this, layout, ChosenEncoding(), std::move(rows), PathFromQString(folder));
}

void ExportWindow::ExportStopClicked() {
  ExportStopRequested.store(1);
  按钮1->setEnabled(false);
  ShowMessageBox(this, Gbk(kStopped), Gbk(texts::kBoxCaption), BoxIcon::Information);
  close();  // the export goes on to its end; what it reports after this is not shown here
}

void ExportWindow::ShowProgress(int rowsHandled) {
  进度条1->setValue(rowsHandled);
}

void ExportWindow::ShowRunEnded(const ExportReport& report) {
  进度条1->setValue(report.stopped ? 进度条1->maximum() : report.rowsHandled);
}

ExportEncoding ExportWindow::ChosenEncoding() const {
  return 单选框UTF8->isChecked() ? ExportEncoding::Utf8 : ExportEncoding::Gbk;
}

void ExportWindow::keyPressEvent(QKeyEvent* event) {
  // As a dialog does; an export going on runs to its end (its result is still shown).
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void ExportWindow::RefreshPictureButtons() {
  const bool idle = RunningExports() == 0;
  图形按钮1->setEnabled(idle);
  图形按钮2->setEnabled(idle);
}

QWidget* OpenExportWindow(ResultList& results) {
  return OpenExportWindow([&results] { return results.Snapshot(); });
}

QWidget* OpenExportWindow(ExportRows rows) {
  QPointer<ExportWindow>& window = OpenWindow();
  if (!window) {
    window = new ExportWindow(std::move(rows));
    window->show();
  } else {
    window->showNormal();
  }
  window->raise();
  window->activateWindow();
  return window;
}

QWidget* CurrentExportWindow() {
  return OpenWindow().data();
}

QString ExportStartFolder() {
  // Never the working folder, which for a program started from the desktop says nothing.
  const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
  if (!downloads.isEmpty() && QDir(downloads).exists()) return downloads;
  return QDir::homePath();
}

void SetExportFolderChooser(FolderChooser chooser) {
  Chooser() = std::move(chooser);
}

}  // namespace brisca::gui
