#pragma once
// The Qt view's model over the thread-safe result list. Sources append and fill rows from
// their worker threads; the list's listener only raises a flag and, when the flag was down,
// posts one sync to the GUI thread, so a hundred thousand rows cost a handful of updates
// rather than one event each.
//
// The model shows the list's rows in the view's order: the rows the filter and 隐藏失效 let
// through, sorted by the chosen column (by the list's order, which is the sites' order, until
// a column is chosen). That order is kept in one place, `order_`, every list row sorted by
// the chosen column; the rows shown are the ones of `order_` that pass. A row that arrives
// or changes enters (or leaves) at its place, so the view stays right while a search runs.
// What the order needs of a row (the filter's verdict, its link mark, its drive, the chosen
// column's sort key) is read once when the row arrives or changes, not on every paint.
#include <QAbstractTableModel>
#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "search/result_list.h"
#include "search/row_filter.h"

namespace brisca::gui {

class GuiInbox;

class ResultTableModel : public QAbstractTableModel {
 public:
  ResultTableModel(std::shared_ptr<ResultList> results, QObject* parent);
  ~ResultTableModel() override;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // Column 0 (序号) gives back the list's order whichever way it is asked; a sort is stable.
  void sort(int column, Qt::SortOrder order) override;

  // Brings the view up to the list at once (the posted sync does the same later).
  void Sync();

  // The filter box's text (read as RowFilter reads a query) and 隐藏失效.
  void SetFilter(const QString& query);
  void SetHideDead(bool hide);
  // The column sorted by (-1: the list's order) and its direction.
  int SortColumn() const { return sortColumn_; }
  Qt::SortOrder SortOrder() const { return sortOrder_; }

  // The list row shown in view row `viewRow`, or -1.
  int ListRow(int viewRow) const;
  // The list rows shown, in the view's order.
  const std::vector<int>& ShownRows() const { return shown_; }
  // The text of list row `row`'s cell in `column` (GBK), as the view shows it.
  std::string CellText(int row, int column) const;
  // Rows the list has (as far as the view knows).
  int TotalRows() const { return static_cast<int>(facts_.size()); }

  // Called after the rows shown or their total may have changed.
  void SetCountsObserver(std::function<void()> observer) { countsObserver_ = std::move(observer); }
  // Called once for a column when some row first has something to show in it since the list
  // was last cleared: the sources of several (来源 and 网盘), a link mark (状态), a size,
  // date or code field (大小, 时间, 提取码).
  void SetColumnFilledObserver(std::function<void(int column)> observer) {
    columnFilled_ = std::move(observer);
  }

 private:
  static constexpr int kNoRow = std::numeric_limits<int>::max();
  // Shared with the listener, which runs on the writing thread and may outlive the model.
  struct Changes {
    std::atomic<bool> syncPosted{false};
    std::atomic<bool> cleared{false};
    std::atomic<int> firstChangedCell{kNoRow};
    std::atomic<int> firstChangedMark{kNoRow};
    std::shared_ptr<GuiInbox> inbox;
    ResultTableModel* model = nullptr;  // used only by work the inbox runs while it lives
  };
  static void OnChange(Changes& changes, const ResultListChange& change);

  // What the view order needs of a list row.
  struct RowFacts {
    bool matches = true;  // the filter lets it through
    RowLinkMark mark = RowLinkMark::None;
    std::uint8_t drive = 0;  // index into driveNames_
  };

  // Reads the facts (and the sort key) of list row `row` afresh from the list.
  void ReadRow(int row);
  std::string SortKeyText(int row, const RunRow& whole) const;
  // Fills the sort keys of every row for the current sort column.
  void ReadSortKeys();
  bool Passes(int row) const;
  // The view order's rule: by the sort column's key, ties (and no sort) by list row.
  bool Before(int a, int b) const;
  // Merges `rows` (in any order) into order_ at their places.
  void MergeIntoOrder(std::vector<int> rows);
  // The rows of order_ that pass, as the view should show them.
  std::vector<int> PassingRows() const;
  // Tells the view that it now shows `next`: the rows entering are inserted, the order is
  // changed with every persistent index (the selection, the current row) following its list
  // row, and the rows leaving are removed, so a selection survives a re-filter.
  void ShowRows(std::vector<int> next);
  void NoteFilled(int column);
  void NoteCounts();

  std::shared_ptr<ResultList> results_;
  std::shared_ptr<Changes> changes_;
  // GUI thread only from here.
  std::vector<RowFacts> facts_;          // per list row the view knows about
  std::vector<std::string> driveNames_;  // GBK; [0] is "" (no drive)
  std::vector<int> order_;               // every list row, in the view's order
  std::vector<int> shown_;               // the rows of order_ that pass
  RowFilter filter_;
  QString filterText_;
  bool hideDead_ = false;
  int sortColumn_ = -1;
  Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
  std::vector<std::string> textKeys_;   // per list row, for a text sort column
  std::vector<std::int64_t> sizeKeys_;  // per list row, for the size column
  std::string firstSource_;             // the first row's source id since the last clear
  std::vector<bool> filled_;            // per column: NoteFilled was called
  std::vector<int> filledPending_;      // columns to tell the observer of after the change
  std::function<void()> countsObserver_;
  std::function<void(int)> columnFilled_;
};

}  // namespace brisca::gui
