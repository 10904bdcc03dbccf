// The choice of cloud-drive site (the radio boxes) and of search source (the source boxes,
// 全部来源), and whether links are checked (检测失效链接).
#include <QCheckBox>
#include <QHeaderView>
#include <QRadioButton>
#include <QTableView>
#include <algorithm>

#include "gui/main_window.h"
#include "gui/site_radios.h"
#include "gui/tab_control.h"
#include "gui/window_state.h"
#include "providers/source_registry.h"

namespace brisca::gui {

namespace {
// What a click on one source box does. A source whose definition uses the site choice (the
// web search's) leaves the radio boxes as they are; ticking another greys them and hides the
// badges, unticking it brings them back.
struct SourceBoxRule {
  QCheckBox* MainWindow::*box;
  const char* sourceId;
  std::array<QCheckBox * MainWindow::*, 3> untickWhenTicked;  // in this order
  QCheckBox* MainWindow::*untickWhenUnticked;                 // nullptr: none
};
const std::array<SourceBoxRule, 4> kSourceBoxRules{{
    {&MainWindow::选择框5,
     "web",
     {&MainWindow::选择框3, &MainWindow::选择框1, &MainWindow::选择框4},
     nullptr},
    {&MainWindow::选择框4,
     "share",
     {&MainWindow::选择框3, &MainWindow::选择框5, &MainWindow::选择框1},
     &MainWindow::选择框3},
    {&MainWindow::选择框1,
     "bt1",
     {&MainWindow::选择框3, &MainWindow::选择框5, &MainWindow::选择框4},
     &MainWindow::选择框3},
    {&MainWindow::选择框3,
     "bt2",
     {&MainWindow::选择框1, &MainWindow::选择框4, &MainWindow::选择框5},
     &MainWindow::选择框1},
}};

bool UsesSiteChoice(const SourceBoxRule& rule) {
  const SourceDefinition* definition = Sources().Find(rule.sourceId);
  return definition != nullptr && definition->UsesSiteChoice();
}
// The boxes on the list's page, in the strip under the list (tab-control coordinates at the
// start size; they keep their distance to the page's bottom as the window grows).
constexpr QRect kAllSourcesBox{8, 440, 80, 20};
constexpr QRect kCheckLinksBox{92, 440, 108, 20};

QCheckBox* MakeRunBox(QWidget* page, const char* formName, const char* caption) {
  auto* box = new QCheckBox(QString::fromUtf8(caption), page);
  box->setObjectName(QString::fromUtf8(formName));
  box->setAccessibleName(box->text());
  return box;
}
}  // namespace

void MainWindow::BuildRunBoxes() {
  QWidget* listPage = 超级列表框1->parentWidget();
  选择框全部来源 = MakeRunBox(listPage, "选择框全部来源", "全部来源");
  选择框检测链接 = MakeRunBox(listPage, "选择框检测链接", "检测失效链接");
  connect(选择框全部来源, &QCheckBox::clicked, this, &MainWindow::AllSourcesClicked);
  PlaceRunBoxes({kClientWidth, kClientHeight});
}

void MainWindow::PlaceRunBoxes(QSize size) {
  const int extraHeight = std::max(0, size.height() - kClientHeight);
  QWidget* listPage = 超级列表框1->parentWidget();
  选择夹1->PlaceOnPage(listPage, 选择框全部来源, kAllSourcesBox.translated(0, extraHeight));
  选择夹1->PlaceOnPage(listPage, 选择框检测链接, kCheckLinksBox.translated(0, extraHeight));
  // The remembered column widths win over the layout's until the window is on screen and laid
  // out at its own (remembered) size; after that the columns share a new width as the layout
  // shares it.
  if (pendingHeaderState_) {
    超级列表框1->horizontalHeader()->restoreState(*pendingHeaderState_);
    if (isVisible() && size == this->size()) pendingHeaderState_.reset();
  }
}

void MainWindow::AllSourcesClicked() {
  const std::array<QCheckBox*, 4> boxes{选择框5, 选择框4, 选择框1, 选择框3};
  if (选择框全部来源->isChecked()) {
    sitesBeforeAll_ = 单选框[0]->isEnabled();
    for (size_t i = 0; i < boxes.size(); ++i) {
      boxesBeforeAll_[i] = boxes[i]->isChecked();
      boxes[i]->setChecked(false);
      boxes[i]->setEnabled(false);
    }
  } else {
    for (size_t i = 0; i < boxes.size(); ++i) {
      boxes[i]->setChecked(boxesBeforeAll_[i]);
      boxes[i]->setEnabled(true);
    }
  }
  // Every source runs, the web search's too, so the site choice applies; unticked, the radio
  // boxes are back as the source boxes had them.
  const bool sitesUsable = 选择框全部来源->isChecked() || sitesBeforeAll_;
  for (QRadioButton* radio : 单选框) radio->setEnabled(sitesUsable);
  for (QWidget* badge : 图片框) badge->setVisible(sitesUsable);
}

void MainWindow::SiteRadioClicked(int siteIndex) {
  const auto& sites = SiteTable();
  if (siteIndex < 0 || siteIndex >= static_cast<int>(sites.size())) return;
  if (!radioOfSite_[static_cast<size_t>(siteIndex)]->isChecked()) return;
  SetSelectedSite(sites[static_cast<size_t>(siteIndex)].host);
}

void MainWindow::SourceBoxClicked(QCheckBox* box) {
  const SourceBoxRule* rule = nullptr;
  for (const SourceBoxRule& candidate : kSourceBoxRules) {
    if (this->*candidate.box == box) rule = &candidate;
  }
  if (rule == nullptr) return;

  bool sitesUsable;
  std::vector<QCheckBox*> untick;
  if (box->isChecked()) {
    sitesUsable = UsesSiteChoice(*rule);
    for (auto other : rule->untickWhenTicked) untick.push_back(this->*other);
  } else {
    if (UsesSiteChoice(*rule)) return;  // unticking the web search changes nothing else
    sitesUsable = true;
    untick.push_back(this->*rule->untickWhenUnticked);
  }
  // Writes go in a fixed order: radio boxes 1 to 16, the other source boxes, badges 1 to 5.
  // Setting a box from code does not run its click handler, so nothing cascades.
  for (QRadioButton* radio : 单选框) radio->setEnabled(sitesUsable);
  for (QCheckBox* other : untick) other->setChecked(false);
  for (QWidget* badge : 图片框) badge->setVisible(sitesUsable);
}

}  // namespace brisca::gui
