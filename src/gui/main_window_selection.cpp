// The choice of cloud-drive site (the radio boxes) and of search source (the source boxes).
#include <QCheckBox>
#include <QRadioButton>

#include "gui/main_window.h"
#include "gui/site_radios.h"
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
}  // namespace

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
