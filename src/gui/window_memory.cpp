// What the main window remembers between runs (OpenWindowSettings): the last keywords (kept by
// SearchHistory as they are searched), the chosen site and sources, the check boxes under the
// list, the result header's state and the window's size. With no settings the window starts
// exactly as it always has.
#include <QCheckBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>
#include <array>

#include "gui/main_window.h"
#include "gui/search_history.h"
#include "gui/site_radios.h"
#include "gui/source_boxes.h"
#include "gui/window_settings.h"

namespace brisca::gui {

namespace {
const QString kSite = QStringLiteral("search/site");
const QString kSource = QStringLiteral("search/source");
const QString kAllSources = QStringLiteral("search/allSources");
const QString kCheckLinks = QStringLiteral("search/checkLinks");
const QString kHideDead = QStringLiteral("view/hideDead");
const QString kHeader = QStringLiteral("view/header");
const QString kSize = QStringLiteral("view/size");

// The box of the result view's own filter, found by its name.
QCheckBox* HideDeadBox(const QWidget* window) {
  return window->findChild<QCheckBox*>(QStringLiteral("选择框隐藏失效"));
}

// Sets a box as the user would, so its click handler runs.
void ClickInto(QAbstractButton* button, bool checked) {
  if (button != nullptr && button->isChecked() != checked) button->click();
}
}  // namespace

void MainWindow::SaveSettings() const {
  const std::unique_ptr<QSettings> settings = OpenWindowSettings();
  const auto& sites = SiteTable();
  for (size_t i = 0; i < radioOfSite_.size(); ++i) {
    if (radioOfSite_[i]->isChecked()) settings->setValue(kSite, QString::fromUtf8(sites[i].host));
  }
  // The box ticked, or the one 全部来源 found ticked; empty for none.
  QString source;
  for (size_t i = 0; i < kSourceBoxes.size(); ++i) {
    const bool ticked = 选择框全部来源->isChecked() ? boxesBeforeAll_[i]
                                                    : (this->*kSourceBoxes[i].box)->isChecked();
    if (ticked && source.isEmpty()) source = QString::fromUtf8(kSourceBoxes[i].sourceId);
  }
  settings->setValue(kSource, source);
  settings->setValue(kAllSources, 选择框全部来源->isChecked());
  settings->setValue(kCheckLinks, 选择框检测链接->isChecked());
  if (const QCheckBox* hideDead = HideDeadBox(this)) {
    settings->setValue(kHideDead, hideDead->isChecked());
  }
  settings->setValue(kHeader, 超级列表框1->horizontalHeader()->saveState());
  settings->setValue(kSize, size());
  settings->sync();
}

void MainWindow::RestoreSettings() {
  history_ = std::make_unique<SearchHistory>(编辑框1);
  const std::unique_ptr<QSettings> settings = OpenWindowSettings();
  // The site first: a source box ticked after it may grey the radio boxes.
  const QString site = settings->value(kSite).toString();
  const auto& sites = SiteTable();
  for (size_t i = 0; i < radioOfSite_.size(); ++i) {
    if (!site.isEmpty() && site == QString::fromUtf8(sites[i].host))
      ClickInto(radioOfSite_[i], true);
  }
  if (settings->contains(kSource)) {
    const QString source = settings->value(kSource).toString();
    // Unticking first leaves the rules of the boxes nothing to undo.
    for (const SourceBox& each : kSourceBoxes) {
      if (source != QString::fromUtf8(each.sourceId)) ClickInto(this->*each.box, false);
    }
    for (const SourceBox& each : kSourceBoxes) {
      if (source == QString::fromUtf8(each.sourceId)) ClickInto(this->*each.box, true);
    }
  }
  ClickInto(选择框全部来源, settings->value(kAllSources, false).toBool());
  ClickInto(选择框检测链接, settings->value(kCheckLinks, false).toBool());
  ClickInto(HideDeadBox(this), settings->value(kHideDead, false).toBool());
  if (settings->contains(kHeader)) pendingHeaderState_ = settings->value(kHeader).toByteArray();
  const QSize saved = settings->value(kSize).toSize();
  if (saved.isValid()) {
    QSize room = saved;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      room = room.boundedTo(screen->availableSize());
    }
    resize(room.expandedTo(minimumSize()));
  }
}

}  // namespace brisca::gui
