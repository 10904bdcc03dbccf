#include "gui/main_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "gui/about_sources.h"
#include "gui/gui_inbox.h"
#include "gui/gui_run_display.h"
#include "gui/idle_tray.h"
#include "gui/qt_text.h"
#include "gui/result_table_model.h"
#include "gui/search_history.h"
#include "gui/sharp_picture.h"
#include "gui/site_radios.h"
#include "gui/status_bar.h"
#include "gui/tab_control.h"
#include "gui/ui_style.h"
#include "gui/window_state.h"
#include "gui/window_texts.h"
#include "providers/run_source.h"

namespace brisca::gui {

namespace {
QString U(const char* utf8) {
  return QString::fromUtf8(utf8);
}

template <typename Widget>
Widget* Place(Widget* widget, const char* formName, int left, int top, int width, int height) {
  widget->setObjectName(U(formName));
  widget->setGeometry(left, top, width, height);
  return widget;
}

QCheckBox* MakeCheckBox(QWidget* parent, const char* formName, const char* caption, QRect rect) {
  auto* box = new QCheckBox(U(caption), parent);
  return Place(box, formName, rect.x(), rect.y(), rect.width(), rect.height());
}

QPushButton* MakeButton(QWidget* parent, const char* formName, const char* caption, QRect rect) {
  auto* button = new QPushButton(U(caption), parent);
  return Place(button, formName, rect.x(), rect.y(), rect.width(), rect.height());
}

// How far the radio boxes' captions (and indicators) are drawn below the middle of the box.
constexpr int kCaptionDrop = 8;

// "单选框12" -> 12.
int FormNumber(const char* formName, const char* prefix) {
  return std::stoi(std::string(formName).substr(std::string(prefix).size()));
}
}  // namespace

MainWindow::MainWindow(QWidget* parent) : QWidget(parent) {
  // The inbox's receiver is the first child, so it goes first and no posted work can reach
  // a control that is already gone.
  inbox_ = GuiInbox::Create(this);
  results_ = std::make_shared<ResultList>();
  sources_.fill(RunSource);

  setObjectName(QStringLiteral("MainWindow"));
  SetUpWindow(this, U(texts::kWindowCaption), true);

  // The controls sit on a form inside a frameless scroll area: the form grows with the window
  // and never gets smaller than the start size, so on a screen too small for it the controls
  // scroll instead of being cut off.
  scroller_ = new QScrollArea(this);
  scroller_->setObjectName(QStringLiteral("scroller"));
  scroller_->setFrameShape(QFrame::NoFrame);
  scroller_->setWidgetResizable(true);
  scroller_->setFocusPolicy(Qt::NoFocus);  // not a Tab stop of its own
  form_ = new QWidget;
  form_->setObjectName(QStringLiteral("form"));
  form_->setMinimumSize(kClientWidth, kClientHeight);
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  frame->addWidget(scroller_);

  BuildSearchRow();
  BuildSiteRows();
  BuildTabControl();
  BuildRunBoxes();
  BuildMenu();

  状态条1 = Place(new StatusBar(465, 696, form_), "状态条1", 0, 631, 696, 20);
  状态条1->SetSectionText(0, U(texts::kStatusIdle));
  状态条1->SetSectionText(1, U(texts::kStatusSite));

  时钟1 = new QTimer(this);
  时钟1->setObjectName(QStringLiteral("时钟1"));
  时钟1->setInterval(0);

  display_ = std::make_shared<GuiRunDisplay>(results_, inbox_,
                                             SurfaceControls{按钮1, 按钮3, 进度条1, 状态条1, this});
  keyword_ = std::make_shared<SharedKeyword>();
  keyword_->Set(ToGbk(编辑框1->text()));
  tray_ = std::make_unique<IdleTray>([this](int action) { TrayEventReceived(action); },
                                     [this] { close(); }, [this] { return ShownProgress(); });

  // The site a search uses is the one the radio boxes show checked.
  for (size_t i = 0; i < radioOfSite_.size(); ++i) {
    if (radioOfSite_[i]->isChecked()) SetSelectedSite(SiteTable()[i].host);
  }

  ConnectHandlers();
  scroller_->setWidget(form_);
  SetTabOrder();  // after the form has joined the window: that rebuilds its focus chain
  form_->installEventFilter(this);  // its resizes lay the growing controls out

  const QSize start = PlaceInAvailableArea(this, {kClientWidth, kClientHeight});
  setMinimumSize(start);
  resize(start);
  // The hint stays until the user clicks into the box, so the box must not take the focus
  // when the window opens.
  按钮1->setFocus();
  RestoreSettings();
}

MainWindow::~MainWindow() {
  // Work posted by a source that is still running dies with the receiver, before any control.
  delete inbox_->Receiver();
}

void MainWindow::BuildSearchRow() {
  标签1 = Place(new QLabel(U(texts::kSearchLabel), form_), "标签1", 8, 16, 64, 16);
  编辑框1 = Place(new QLineEdit(U(texts::kSearchBoxPlaceholder), form_), "编辑框1", 72, 8, 296, 32);
  编辑框1->setAlignment(Qt::AlignCenter);
  编辑框1->setFont(UiFont(12, QStringLiteral("微软雅黑")));
  编辑框1->setFrame(true);
  编辑框1->setCursorPosition(0);
  编辑框1->setAccessibleName(U("搜索内容"));

  选择框5 = MakeCheckBox(form_, "选择框5", "搜索引擎1", {376, 8, 80, 16});
  选择框4 = MakeCheckBox(form_, "选择框4", "搜索引擎2", {376, 24, 80, 16});
  选择框1 = MakeCheckBox(form_, "选择框1", "BT种子1", {456, 8, 72, 16});
  选择框3 = MakeCheckBox(form_, "选择框3", "BT种子2", {456, 24, 72, 16});
  选择框5->setChecked(true);
  选择框3->hide();  // nothing ever shows it

  按钮1 = MakeButton(form_, "按钮1", texts::kSearchCaption, {528, 8, 72, 32});
  按钮1->setDefault(true);
  按钮3 = MakeButton(form_, "按钮3", texts::kStopCaption, {608, 8, 40, 32});
  按钮3->setEnabled(false);
  按钮2 = MakeButton(form_, "按钮2", texts::kIdleCaption, {652, 8, 36, 32});
}

void MainWindow::BuildSiteRows() {
  auto* group = new QButtonGroup(this);
  group->setExclusive(true);
  const auto& sites = SiteTable();
  for (size_t i = 0; i < sites.size(); ++i) {
    const SiteEntry& site = sites[i];
    auto* radio = new QRadioButton(U(site.captionUtf8), form_);
    Place(radio, site.radioName, site.left, site.row == 1 ? 53 : 77, site.width, 24);
    if (site.badgeName != nullptr) {
      QPalette palette = radio->palette();
      palette.setColor(QPalette::Active, QPalette::WindowText, kFeaturedCaptionColour);
      palette.setColor(QPalette::Inactive, QPalette::WindowText, kFeaturedCaptionColour);
      radio->setPalette(palette);
    }
    // The captions sit a little below the middle of their boxes: the badges hang into the top
    // of the boxes, and a centred caption would run under a badge's lower edge.
    radio->setStyleSheet(QStringLiteral("QRadioButton { padding-top: %1px; }").arg(kCaptionDrop));
    group->addButton(radio);
    单选框[static_cast<size_t>(FormNumber(site.radioName, "单选框") - 1)] = radio;
    radioOfSite_[i] = radio;
  }
  单选框[0]->setChecked(true);

  // The badges sit over the top right corners of the five featured services' boxes.
  constexpr std::array<int, 5> kBadgeLefts{66, 142, 225, 311, 391};
  for (size_t i = 0; i < 图片框.size(); ++i) {
    const std::string name = "图片框" + std::to_string(i + 1);
    auto* picture = new SharpPicture(NewBadgePixmap, form_);
    Place(picture, name.c_str(), kBadgeLefts[i], 48, 20, 12);
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    picture->raise();
    图片框[i] = picture;
  }
}

void MainWindow::BuildTabControl() {
  选择夹1 = Place(new TabControl(form_), "选择夹1", 8, 104, 680, 504);
  选择夹1->setFont(UiFont(12));

  QWidget* listPage = 选择夹1->AddPage(U(texts::kResultsPage));
  进度条1 = new QProgressBar(listPage);
  进度条1->setObjectName(QStringLiteral("进度条1"));
  进度条1->setRange(0, 100);
  进度条1->setValue(0);
  进度条1->setTextVisible(false);
  选择夹1->PlaceOnPage(listPage, 进度条1, {8, 32, 664, 16});

  超级列表框1 = new QTableView(listPage);
  超级列表框1->setObjectName(QStringLiteral("超级列表框1"));
  model_ = new ResultTableModel(results_, 超级列表框1);
  超级列表框1->setModel(model_);
  超级列表框1->setFont(UiFont(14));
  超级列表框1->setSelectionBehavior(QAbstractItemView::SelectRows);
  超级列表框1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  超级列表框1->setTabKeyNavigation(false);  // Tab leaves the list; the arrows move in it
  超级列表框1->setShowGrid(true);
  超级列表框1->setWordWrap(false);
  超级列表框1->setContextMenuPolicy(Qt::CustomContextMenu);
  QPalette palette = 超级列表框1->palette();
  palette.setColor(QPalette::Base, Qt::white);
  palette.setColor(QPalette::Text, Qt::black);
  超级列表框1->setPalette(palette);
  QHeaderView* header = 超级列表框1->horizontalHeader();
  header->setHighlightSections(false);
  header->setStretchLastSection(false);
  header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  QHeaderView* rows = 超级列表框1->verticalHeader();
  rows->hide();
  rows->setSectionResizeMode(QHeaderView::Fixed);
  rows->setDefaultSectionSize(超级列表框1->fontMetrics().height() + 4);
  选择夹1->PlaceOnPage(listPage, 超级列表框1, {8, 56, 664, 376});
  BuildListView(listPage);

  QWidget* aboutPage = 选择夹1->AddPage(U(texts::kAboutPage));
  // The text keeps its CR LF line ends; the label only needs the LF.
  透明标签1 = new QLabel(U(texts::kAboutText).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                         aboutPage);
  透明标签1->setObjectName(QStringLiteral("透明标签1"));
  透明标签1->setFont(UiFont(14, QStringLiteral("微软雅黑")));
  透明标签1->setTextFormat(Qt::PlainText);
  透明标签1->setWordWrap(true);
  透明标签1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  透明标签1->setAutoFillBackground(false);
  透明标签1->setAttribute(Qt::WA_TranslucentBackground);
  选择夹1->PlaceOnPage(aboutPage, 透明标签1, {16, 40, 648, 164});
  about_ = new AboutSources(选择夹1, aboutPage, inbox_);
  选择夹1->setCurrentIndex(0);

  // The check box sits in the tab bar's row, to the right of the tabs, above the control.
  选择框2 = MakeCheckBox(form_, "选择框2", texts::kOptimizeCpuCaption, {152, 106, 336, 16});
  选择框2->raise();
}

void MainWindow::BuildMenu() {
  菜单 = new QMenu(this);
  菜单->setObjectName(QStringLiteral("菜单"));
  connect(菜单->addAction(U(texts::kMenuCopyTitle)), &QAction::triggered, this,
          &MainWindow::CopyTitleChosen);
  connect(菜单->addAction(U(texts::kMenuCopyAddress)), &QAction::triggered, this,
          &MainWindow::CopyAddressChosen);
  connect(菜单->addAction(U(texts::kMenuCopyShortAddress)), &QAction::triggered, this,
          &MainWindow::ShortAddressChosen);
  菜单->addSeparator();
  connect(菜单->addAction(U(texts::kMenuCopyTitleAndAddress)), &QAction::triggered, this,
          &MainWindow::CopyTitleAndAddressChosen);
  connect(菜单->addAction(U(texts::kMenuCopyAddressAndCode)), &QAction::triggered, this,
          &MainWindow::CopyAddressAndCodeChosen);
  connect(菜单->addAction(U(texts::kMenuCopyTitleAndShortAddress)), &QAction::triggered, this,
          &MainWindow::ShortAddressChosen);
  菜单->addSeparator();
  connect(菜单->addAction(U(texts::kMenuExportTxt)), &QAction::triggered, this,
          &MainWindow::ExportTxtChosen);
}

void MainWindow::ConnectHandlers() {
  // clicked() comes after the box has taken its new state, so handlers read the new state.
  connect(按钮1, &QPushButton::clicked, this, &MainWindow::SearchClicked);
  connect(按钮3, &QPushButton::clicked, this, &MainWindow::StopClicked);
  connect(按钮2, &QPushButton::clicked, this, &MainWindow::IdleClicked);
  connect(选择框2, &QCheckBox::clicked, this, &MainWindow::OptimizeCpuClicked);
  connect(时钟1, &QTimer::timeout, this, &MainWindow::TrimWorkingSet);
  for (QCheckBox* box : {选择框5, 选择框4, 选择框1, 选择框3}) {
    connect(box, &QCheckBox::clicked, this, [this, box] { SourceBoxClicked(box); });
  }
  for (size_t i = 0; i < radioOfSite_.size(); ++i) {
    connect(radioOfSite_[i], &QRadioButton::clicked, this,
            [this, i] { SiteRadioClicked(static_cast<int>(i)); });
  }
  // Enter in the search box presses the default button (which does nothing while disabled).
  connect(编辑框1, &QLineEdit::returnPressed, 按钮1, &QPushButton::click);
  connect(编辑框1, &QLineEdit::textChanged, this,
          [this](const QString& text) { keyword_->Set(ToGbk(text)); });
  编辑框1->installEventFilter(this);
  // The list's context menu requests and keys are taken in eventFilter, which tells a right
  // click from the Menu key.
  超级列表框1->installEventFilter(this);
  超级列表框1->viewport()->installEventFilter(this);
}

}  // namespace brisca::gui
