#pragma once
// MainWindow: the search box, the source and site choices, the result list and the about
// page. The layout places every control at its fixed place in the client area; controls on
// the tab pages are placed relative to the tab control.
//
// Size: the client area starts at 696 x 651, the room the layout's controls take (the
// right-most controls end at 696, the status bar at 651). With the usual 4-pixel border that
// makes the window 704 pixels wide outside; its outer height is the client height plus
// whatever title bar the window manager draws. Under Xvfb there is no frame at all.
//
// The window can be enlarged and maximised: the tab control, the progress bar, the result
// list (its title and address columns) and the status bar grow with it, every other control
// keeps its place. On a screen with less room than the start size (a small screen at a
// large scale) the window opens smaller, inside the available area, and the controls scroll.
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "providers/run_request.h"
#include "search/result_list.h"

class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTableView;
class QTimer;

namespace brisca::gui {

class AboutSources;
class GuiInbox;
class GuiRunDisplay;
class SearchHistory;
class SharedKeyword;
class IdleTray;
struct SearchProgress;
class ResultTableModel;
class StatusBar;
class TabControl;

class MainWindow : public QWidget {
 public:
  static constexpr int kClientWidth = 696;
  static constexpr int kClientHeight = 651;

  using SourceRoutine = RunRoutine;
  // The source boxes in the order the Search button tests them.

  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  // The program sets this: closing the window ends the process at once, whatever runs.
  void SetEndProcessOnClose(bool end) { endProcessOnClose_ = end; }
  // The routine the box of source `sourceId` starts (tests put their own sources in); an id
  // no box shows is ignored.
  void SetSourceRoutine(std::string_view sourceId, SourceRoutine routine);
  ResultList& Results() { return *results_; }
  // Source threads still holding the window's display.
  long RunningSources() const;
  // The notification-area icon shown while "挂机" hides the window.
  IdleTray& Tray() { return *tray_; }
  // The 关于软件 page's table of sources, version and proxy setting.
  AboutSources& About() { return *about_; }

  // Handlers, bound to the controls' events (all on the GUI thread).
  void SearchClicked();
  void StopClicked();
  void IdleClicked();
  void TrayEventReceived(int action);
  void OptimizeCpuClicked();
  void TrimWorkingSet();
  void SearchBoxFocused();
  void SiteRadioClicked(int siteIndex);  // index into SiteTable()
  void SourceBoxClicked(QCheckBox* box);
  void ResultListDoubleClicked();
  void ResultListRightClicked();
  // The Menu key or Shift+F10 in the result list: the right click's rule, with the popup
  // menu (or the tip) at the selected row instead of the mouse.
  void ResultListMenuKeyPressed();
  void CopyTitleChosen();
  void CopyAddressChosen();
  void CopyTitleAndAddressChosen();
  void CopyAddressAndCodeChosen();
  void ShortAddressChosen();
  void ExportTxtChosen();

  // The row of the result list an action on one row acts on: the current row when it is
  // selected, else the first selected one (view rows), or -1.
  int CurrentRow() const;
  // The rows of the list shown in the result table, filtered and sorted as shown.
  std::vector<ResultRow> ShownRows() const;

  // The controls, under their form names.
  QLabel* 标签1 = nullptr;
  QLineEdit* 编辑框1 = nullptr;
  QCheckBox* 选择框1 = nullptr;
  QCheckBox* 选择框2 = nullptr;
  QCheckBox* 选择框3 = nullptr;
  QCheckBox* 选择框4 = nullptr;
  QCheckBox* 选择框5 = nullptr;
  QPushButton* 按钮1 = nullptr;
  QPushButton* 按钮2 = nullptr;
  QPushButton* 按钮3 = nullptr;
  std::array<QWidget*, 5> 图片框{};        // 图片框[0] is 图片框1
  std::array<QRadioButton*, 16> 单选框{};  // 单选框[0] is 单选框1
  TabControl* 选择夹1 = nullptr;
  QProgressBar* 进度条1 = nullptr;
  QTableView* 超级列表框1 = nullptr;
  QLabel* 透明标签1 = nullptr;
  StatusBar* 状态条1 = nullptr;
  QTimer* 时钟1 = nullptr;
  QMenu* 菜单 = nullptr;

  // The result table's view below the list: 隐藏失效, the filter box and its counter
  // (main_window_list_view.cpp).
  QCheckBox* 选择框隐藏失效 = nullptr;
  QLabel* 标签筛选 = nullptr;
  QLineEdit* 编辑框筛选 = nullptr;
  QLabel* 标签筛选计数 = nullptr;

  // Several sources at once and the link checks (window_run.h; the boxes under the list,
  // main_window_selection.cpp), and what the window remembers (window_memory.cpp).
  QCheckBox* 选择框全部来源 = nullptr;
  QCheckBox* 选择框检测链接 = nullptr;
  void AllSourcesClicked();
  // The link checks' time-out for each request (tests shorten it).
  void SetLinkTimeoutSeconds(int seconds) { linkTimeoutSeconds_ = seconds; }
  // Writes the keywords, the site and sources, the check boxes, the result header's state and
  // the window's size into the window's settings; called when the window closes.
  void SaveSettings() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // Where a tip of the result list goes: at the mouse after a mouse action, at the selected
  // row after a key.
  enum class TipPlace { Mouse, Row };

  void BuildSearchRow();
  void BuildSiteRows();
  void BuildTabControl();
  void BuildMenu();
  void ConnectHandlers();
  // Places the growing controls for a client area of `size` (the start size or more).
  void LayOutForSize(QSize size);
  // Tab goes through the controls as they are seen: row by row, left to right.
  void SetTabOrder();
  bool ResultListKeyPressed(QKeyEvent* key);
  void OpenRowMenu(TipPlace place);
  QPoint CurrentRowPoint() const;
  void ShowTip(const std::string& gbkText);
  void StartSource(size_t sourceRow);
  std::string CellOfCurrentRow(int column) const;
  void CopyAndTip(const std::string& text);
  // Copies what `rowText` writes of each selected row, in the view's order.
  void CopySelected(const std::function<std::string(int listRow)>& rowText);

  // The result table's view (main_window_list_view.cpp).
  void BuildListView(QWidget* listPage);
  void PlaceListViewControls(int extraHeight);
  // The title and address columns take what the list's width leaves beside the other shown
  // columns (main_window_geometry.cpp).
  void FitListColumns();
  void ShowViewCounts();
  void HeaderClicked(int column);
  void ShowHeaderMenu(QPoint pos);
  // The selected rows as list rows, in the view's order.
  std::vector<int> SelectedListRows() const;
  std::optional<std::string> NotConfiguredReasonOf(size_t sourceRow) const;
  void RefuseUnconfigured(const char* sourceId, const std::string& reason);

  // Several sources and the link checks; what the window remembers.
  void BuildRunBoxes();
  void PlaceRunBoxes(QSize size);
  void StartAllSources();
  void StartWindowSearch(std::vector<std::string> ids, std::vector<RunRoutine> routines,
                         std::string skipped);
  void RestoreSettings();

  std::shared_ptr<GuiInbox> inbox_;
  std::shared_ptr<ResultList> results_;
  std::shared_ptr<GuiRunDisplay> display_;
  std::shared_ptr<SharedKeyword> keyword_;
  ResultTableModel* model_ = nullptr;
  AboutSources* about_ = nullptr;
  QScrollArea* scroller_ = nullptr;
  QWidget* form_ = nullptr;  // holds every control; never smaller than the start size
  TipPlace tipPlace_ = TipPlace::Mouse;
  bool searchStarting_ = false;  // SearchClicked is showing a notice
  std::unique_ptr<IdleTray> tray_;
  // 挂机: what the notification-area icon's tip repeats of the search.
  SearchProgress ShownProgress() const;
  std::array<SourceRoutine, 4> sources_;
  // A routine put in place of a source's own run decides for itself whether it can run.
  std::array<bool, 4> routineReplaced_{};
  std::array<QRadioButton*, 16> radioOfSite_{};  // in SiteTable() order
  bool endProcessOnClose_ = false;
  // Per column: the user showed or hid it from the header's menu, so it no longer appears
  // by itself.
  std::array<bool, 9> columnChosen_{};

  // Several sources and the link checks; what the window remembers.
  std::array<bool, 4> boxesBeforeAll_{};  // the source boxes as 全部来源 found them
  bool sitesBeforeAll_ = true;            // the radio boxes' state then
  int linkTimeoutSeconds_ = 20;
  std::unique_ptr<SearchHistory> history_;
  std::optional<QByteArray> pendingHeaderState_;  // restored until the window is shown
};

}  // namespace brisca::gui
