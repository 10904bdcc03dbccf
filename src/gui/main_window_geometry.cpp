// Where the main window's controls go as the window grows, and the Tab order that follows
// their places.
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>
#include <algorithm>
#include <vector>

#include "gui/main_window.h"
#include "gui/status_bar.h"
#include "gui/tab_control.h"

namespace brisca::gui {

namespace {
// The start layout of the controls that grow; everything else keeps its place.
constexpr QRect kTabControl{8, 104, 680, 504};
constexpr QRect kProgressBar{8, 32, 664, 16};  // on the tab control
constexpr QRect kResultList{8, 56, 664, 376};  // on the tab control
constexpr QRect kStatusBar{0, 631, 696, 20};
constexpr int kTitleColumn = 350;
constexpr int kAddressColumn = 225;
constexpr int kLeastSharedColumn = 150;

QRect Grown(QRect rect, int extraWidth, int extraHeight) {
  return rect.adjusted(0, 0, extraWidth, extraHeight);
}
}  // namespace

void MainWindow::LayOutForSize(QSize size) {
  const int extraWidth = std::max(0, size.width() - kClientWidth);
  const int extraHeight = std::max(0, size.height() - kClientHeight);
  选择夹1->setGeometry(Grown(kTabControl, extraWidth, extraHeight));
  QWidget* listPage = 超级列表框1->parentWidget();
  选择夹1->PlaceOnPage(listPage, 进度条1, Grown(kProgressBar, extraWidth, 0));
  选择夹1->PlaceOnPage(listPage, 超级列表框1, Grown(kResultList, extraWidth, extraHeight));
  // The status bar stays at the bottom; its first section takes the extra width.
  状态条1->setGeometry(Grown(kStatusBar, extraWidth, 0).translated(0, extraHeight));
  FitListColumns();
  PlaceListViewControls(extraHeight);
  PlaceRunBoxes(size);
}

void MainWindow::FitListColumns() {
  // The title and address columns share the list's extra width as they share the start width,
  // less the width of the columns shown after them (the sources, the link state …), so that
  // those are seen without scrolling; each keeps a least width, past which the list scrolls.
  // With only the three first columns shown this is the start layout, grown.
  QHeaderView* header = 超级列表框1->horizontalHeader();
  int room = std::max(0, 超级列表框1->width() - kResultList.width());
  for (int column = 3; column < header->count(); ++column) {
    if (!header->isSectionHidden(column)) room -= header->sectionSize(column);
  }
  room = std::max(room, 2 * kLeastSharedColumn - kTitleColumn - kAddressColumn);
  const int titleExtra = room * kTitleColumn / (kTitleColumn + kAddressColumn);
  header->resizeSection(1, std::max(kLeastSharedColumn, kTitleColumn + titleExtra));
  header->resizeSection(2, std::max(kLeastSharedColumn, kAddressColumn + room - titleExtra));
}

void MainWindow::SetTabOrder() {
  std::vector<QWidget*> order{编辑框1, 选择框5, 选择框4, 选择框1, 选择框3, 按钮1, 按钮3, 按钮2};
  // The radio boxes row by row, left to right.
  std::vector<QWidget*> radios(单选框.begin(), 单选框.end());
  std::sort(radios.begin(), radios.end(), [](const QWidget* a, const QWidget* b) {
    return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
  });
  order.insert(order.end(), radios.begin(), radios.end());
  // The tab bar, then the CPU option to its right in the same row, then the page's list. The
  // tab bar itself, not the tab control: an order set through a focus proxy is not kept.
  order.insert(order.end(), {选择夹1->tabBar(), 选择框2, 超级列表框1});
  // The strip under the list, left to right.
  order.insert(order.end(), {选择框全部来源, 选择框检测链接});
  order.insert(order.end(), {选择框隐藏失效, 编辑框筛选});
  // And round again to the search box.
  order.push_back(编辑框1);
  for (size_t i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);
  // Through its focus proxy the tab control would still be a stop of its own where it was
  // made, handing the focus to its tab bar early: only the tab bar is one.
  选择夹1->setFocusProxy(nullptr);
  选择夹1->setFocusPolicy(Qt::NoFocus);
}

}  // namespace brisca::gui
