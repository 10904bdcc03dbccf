/*
 * Presents a ResultList to Qt's views, sorted and filtered, without changing the list. Per-row
 * data (facts_ and the sort keys) is indexed by list row; order_ holds every known list row in
 * sort order, and shown_ the ones that pass the filter, which is what view rows index. Changes in
 * the list only set flags in Changes and post one Sync, which reads the list and updates these
 * vectors. The filter, the hiding of dead rows and sorting end in ShowRows, which moves the view
 * from the old shown_ to the new one.
 */
#include "gui/result_table_model.h"

#include <QColor>
#include <algorithm>
#include <numeric>

#include "gui/gui_inbox.h"
#include "gui/qt_text.h"
#include "gui/result_columns.h"
#include "providers/drive_names.h"

namespace brisca::gui {

namespace {
// The columns whose keys are kept in textKeys_. Size has numeric keys of its own, while drive and
// state are compared from facts_.
bool IsTextSortColumn(int column) {
  return column == kTitleColumn || column == kAddressColumn || column == kSourcesColumn ||
         column == kCodeColumn || column == kDateColumn;
}

// Needs only operator<. For std::string that is byte order, so GBK texts sort by their bytes and
// upper case comes before lower case.
template <typename T>
int Compare(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// Keeps the smallest row reported: with 7 stored, row 4 replaces it and row 9 does not. A failed
// exchange reloads current, so the loop also ends when another thread has stored a lower row.
void LowerTo(std::atomic<int>& first, int row) {
  int current = first.load();
  while (row < current && !first.compare_exchange_weak(current, row)) {
  }
}
}  // namespace

ResultTableModel::ResultTableModel(std::shared_ptr<ResultList> results, QObject* parent)
    : QAbstractTableModel(parent),
      results_(std::move(results)),
      changes_(std::make_shared<Changes>()),
      driveNames_{std::string()},
      filled_(kColumnCount, false) {
  changes_->inbox = GuiInbox::Create(this);
  changes_->model = this;
  const int rows = results_->RowCount();
  for (int row = 0; row < rows; ++row) ReadRow(row);
  order_.resize(facts_.size());
  std::iota(order_.begin(), order_.end(), 0);
  shown_ = order_;
  // Columns filled by the starting rows stay marked in filled_ but are not announced through
  // columnFilled_.
  filledPending_.clear();
  // The listener shares ownership of Changes and does not capture the model, so what it writes to
  // outlives the model if a call is still running.
  results_->SetListener(
      [changes = changes_](const ResultListChange& change) { OnChange(*changes, change); });
}

ResultTableModel::~ResultTableModel() {
  results_->SetListener({});
}

// Leaves the model's vectors alone and only records what Sync has to look at. Other kinds of
// change, such as added rows, need no record, because Sync compares the row count with facts_.
void ResultTableModel::OnChange(Changes& changes, const ResultListChange& change) {
  if (change.kind == ResultListChange::Kind::Cleared) {
    changes.cleared.store(true);
  } else if (change.kind == ResultListChange::Kind::CellChanged) {
    LowerTo(changes.firstChangedCell, change.row);
  } else if (change.kind == ResultListChange::Kind::MarksChanged) {
    LowerTo(changes.firstChangedMark, change.row);
  }
  // The details above are stored before the flag is raised. If a sync is already waiting it will
  // pick them up, so a burst of changes costs one Sync.
  if (changes.syncPosted.exchange(true)) return;
  // The inbox's receiver is a child of the model: the sync is dropped once the model is gone.
  changes.inbox->Post([model = changes.model] { model->Sync(); });
}

// Reads one list row into the per-row vectors. The row is either known already or exactly the next
// one, so new rows have to be read in ascending order.
void ResultTableModel::ReadRow(int row) {
  const RunRow whole = results_->Whole(row);
  if (row == static_cast<int>(facts_.size())) {
    facts_.emplace_back();
    if (!textKeys_.empty() || IsTextSortColumn(sortColumn_)) textKeys_.emplace_back();
    if (sortColumn_ == kSizeColumn) sizeKeys_.emplace_back();
  }
  RowFacts& facts = facts_[static_cast<std::size_t>(row)];
  facts.matches = filter_.Empty() || filter_.Matches(whole.title, whole.address);
  facts.mark = results_->LinkMarkOf(row);
  const std::string drive = DriveNameFor(whole.address);
  auto known = std::find(driveNames_.begin(), driveNames_.end(), drive);
  // Each distinct drive name is stored once and rows keep a small index to it. The iterator
  // returned by insert replaces the one that growing the vector may have invalidated.
  if (known == driveNames_.end()) known = driveNames_.insert(driveNames_.end(), drive);
  facts.drive =
      static_cast<std::uint8_t>(std::min<std::ptrdiff_t>(known - driveNames_.begin(), 255));
  if (IsTextSortColumn(sortColumn_))
    textKeys_[static_cast<std::size_t>(row)] = SortKeyText(row, whole);
  if (sortColumn_ == kSizeColumn)
    sizeKeys_[static_cast<std::size_t>(row)] = SizeInBytes(whole.fields.size.value_or(""));

  // The sources column counts as filled once a row's source differs from that of row 0; re-reading
  // from row 0 refreshes this reference before later rows are compared.
  if (row == 0) firstSource_ = whole.sourceId;
  if (whole.sourceId != firstSource_) NoteFilled(kSourcesColumn);
  if (facts.mark != RowLinkMark::None) NoteFilled(kStateColumn);
  if (whole.fields.size.value_or("") != "") NoteFilled(kSizeColumn);
  if (whole.fields.date.value_or("") != "") NoteFilled(kDateColumn);
  if (whole.fields.code.value_or("") != "") NoteFilled(kCodeColumn);
}

std::string ResultTableModel::SortKeyText(int row, const RunRow& whole) const {
  switch (sortColumn_) {
    case kTitleColumn:
      return whole.title;
    case kAddressColumn:
      return whole.address;
    case kSourcesColumn:
      return SourceNames(results_->SourcesOf(row));
    case kCodeColumn:
      return ExtractionCode(whole.address, whole.fields);
    case kDateColumn:
      return whole.fields.date.value_or("");
    default:
      return {};
  }
}

// Both key vectors are emptied first, so only the one the current sort needs has entries. ReadRow
// and Sync rely on an unused one being empty.
void ResultTableModel::ReadSortKeys() {
  textKeys_.clear();
  sizeKeys_.clear();
  const int rows = static_cast<int>(facts_.size());
  if (IsTextSortColumn(sortColumn_)) {
    textKeys_.resize(facts_.size());
    for (int row = 0; row < rows; ++row) {
      textKeys_[static_cast<std::size_t>(row)] = SortKeyText(row, results_->Whole(row));
    }
  } else if (sortColumn_ == kSizeColumn) {
    sizeKeys_.resize(facts_.size());
    for (int row = 0; row < rows; ++row) {
      sizeKeys_[static_cast<std::size_t>(row)] =
          SizeInBytes(results_->Whole(row).fields.size.value_or(""));
    }
  }
}

bool ResultTableModel::Passes(int row) const {
  const RowFacts& facts = facts_[static_cast<std::size_t>(row)];
  return facts.matches && !(hideDead_ && facts.mark == RowLinkMark::Dead);
}

// A strict order over list rows. Ties fall back to the row number, so no two different rows are
// equal and std::sort gives one definite result.
bool ResultTableModel::Before(int a, int b) const {
  if (sortColumn_ < 0) return a < b;
  const auto ua = static_cast<std::size_t>(a), ub = static_cast<std::size_t>(b);
  int order = 0;
  if (sortColumn_ == kSizeColumn) {
    // A missing or unreadable size has the key -1, so such rows come first ascending and last
    // descending.
    order = Compare(sizeKeys_[ua], sizeKeys_[ub]);
  } else if (sortColumn_ == kDriveColumn) {
    // Names are compared, not indexes, because the indexes follow the order in which drives were
    // first met.
    order = Compare(driveNames_[facts_[ua].drive], driveNames_[facts_[ub].drive]);
  } else if (sortColumn_ == kStateColumn) {
    order = Compare(MarkText(facts_[ua].mark), MarkText(facts_[ub].mark));
  } else {
    order = Compare(textKeys_[ua], textKeys_[ub]);
  }
  if (order == 0) return a < b;  // stable: equal keys keep the list's order
  return sortOrder_ == Qt::AscendingOrder ? order < 0 : order > 0;
}

// Sorts the given rows and merges them in one pass, which avoids sorting the whole list for a few
// additions. order_ must already be sorted by the current keys and must contain none of the given
// rows.
void ResultTableModel::MergeIntoOrder(std::vector<int> rows) {
  const auto before = [this](int a, int b) { return Before(a, b); };
  std::sort(rows.begin(), rows.end(), before);
  std::vector<int> merged;
  merged.reserve(order_.size() + rows.size());
  std::merge(order_.begin(), order_.end(), rows.begin(), rows.end(), std::back_inserter(merged),
             before);
  order_ = std::move(merged);
}

std::vector<int> ResultTableModel::PassingRows() const {
  std::vector<int> passing;
  passing.reserve(order_.size());
  std::copy_if(order_.begin(), order_.end(), std::back_inserter(passing),
               [this](int row) { return Passes(row); });
  return passing;
}

// Turns shown_ into next in steps Qt can follow, so selections survive. With {0,1,2} shown and
// next {3,0,2}, row 3 is appended, the layout becomes {3,0,2,1}, and the last row is removed. next
// must not repeat a row.
void ResultTableModel::ShowRows(std::vector<int> next) {
  const std::size_t rows = facts_.size();
  // The new view position of each list row; -1 means the row is not in next, until the second step
  // gives it a place at the end.
  std::vector<int> place(rows, -1);
  for (std::size_t at = 0; at < next.size(); ++at)
    place[static_cast<std::size_t>(next[at])] = static_cast<int>(at);
  std::vector<char> wasShown(rows, 0);
  for (int row : shown_) wasShown[static_cast<std::size_t>(row)] = 1;
  std::vector<int> entering;
  for (int row : next) {
    if (!wasShown[static_cast<std::size_t>(row)]) entering.push_back(row);
  }
  // 1. The rows entering, at the end for now.
  if (!entering.empty()) {
    const int first = static_cast<int>(shown_.size());
    beginInsertRows({}, first, first + static_cast<int>(entering.size()) - 1);
    shown_.insert(shown_.end(), entering.begin(), entering.end());
    endInsertRows();
  }
  // 2. Into the new order, the rows leaving kept at the end.
  std::vector<int> arranged = next;
  for (int row : shown_) {
    if (place[static_cast<std::size_t>(row)] < 0) {
      place[static_cast<std::size_t>(row)] = static_cast<int>(arranged.size());
      arranged.push_back(row);
    }
  }
  if (arranged != shown_) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Read after layoutAboutToBeChanged, since views create persistent indexes in response to that
    // signal. shown_ must still be the old order here, as it translates their old positions.
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& index : from) {
      const int row = shown_[static_cast<std::size_t>(index.row())];
      to.push_back(createIndex(place[static_cast<std::size_t>(row)], index.column()));
    }
    shown_ = std::move(arranged);
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
  }
  // 3. The rows leaving.
  if (shown_.size() > next.size()) {
    // The leaving rows now form one block at the end, so a single removal covers them.
    beginRemoveRows({}, static_cast<int>(next.size()), static_cast<int>(shown_.size()) - 1);
    shown_.resize(next.size());
    endRemoveRows();
  }
}

// Queues a column the first time it is found filled; it is not queued again until a reset clears
// filled_.
void ResultTableModel::NoteFilled(int column) {
  if (filled_[static_cast<std::size_t>(column)]) return;
  filled_[static_cast<std::size_t>(column)] = true;
  filledPending_.push_back(column);
}

void ResultTableModel::NoteCounts() {
  // After the view knows of the change: an observer may show a column or read the counts.
  std::vector<int> filled;
  // The list is taken out before any callback runs, so a callback that leads back here does not
  // announce the same columns twice.
  filled.swap(filledPending_);
  for (int column : filled) {
    if (columnFilled_) columnFilled_(column);
  }
  if (countsObserver_) countsObserver_();
}

void ResultTableModel::Sync() {
  // Lower the flag before reading the list: a change made after this point posts again, and
  // one made before it is seen below (the exchange reads the writer's raising of the flag).
  changes_->syncPosted.exchange(false);
  const bool cleared = changes_->cleared.exchange(false);
  const int firstCell = changes_->firstChangedCell.exchange(kNoRow);
  const int firstMark = changes_->firstChangedMark.exchange(kNoRow);
  const int rows = results_->RowCount();
  const int known = static_cast<int>(facts_.size());
  // A shrunken list is handled like a cleared one, because facts_ would otherwise hold rows the
  // list no longer has.
  if (cleared || rows < known) {
    // A new search: the filter, 隐藏失效 and the sort stay as they are for its rows.
    beginResetModel();
    facts_.clear();
    textKeys_.clear();
    sizeKeys_.clear();
    order_.clear();
    firstSource_.clear();
    filled_.assign(kColumnCount, false);
    for (int row = 0; row < rows; ++row) ReadRow(row);
    std::vector<int> all(facts_.size());
    std::iota(all.begin(), all.end(), 0);
    // order_ is empty at this point, so the merge amounts to a full sort with the keys just read.
    MergeIntoOrder(std::move(all));
    shown_ = PassingRows();
    endResetModel();
    NoteCounts();
    return;
  }

  // Rows already known whose place (or whether they are shown) may have changed.
  std::vector<int> moved;
  bool redraw = false;
  // Returns copies, because ReadRow overwrites the keys that are compared afterwards. A key vector
  // not in use yields the same default before and after.
  const auto keyOf = [this](int row) {
    const auto at = static_cast<std::size_t>(row);
    return std::pair(at < textKeys_.size() ? textKeys_[at] : std::string(),
                     at < sizeKeys_.size() ? sizeKeys_[at] : std::int64_t{0});
  };
  // Only the lowest changed row is known, so everything from there on is read again, and rows
  // whose key and visibility stay the same are not moved.
  for (int row = std::min(firstCell, known); row < known; ++row) {
    // Cells filled after their row arrived (the row protocol writes them one by one).
    const bool passed = Passes(row);
    const auto key = keyOf(row);
    const RowFacts before = facts_[static_cast<std::size_t>(row)];
    ReadRow(row);
    const RowFacts& after = facts_[static_cast<std::size_t>(row)];
    if (Passes(row) != passed || keyOf(row) != key ||
        (sortColumn_ == kDriveColumn && before.drive != after.drive) ||
        (sortColumn_ == kStateColumn && before.mark != after.mark))
      moved.push_back(row);
    redraw = true;
  }
  for (int row = std::min(firstMark, known); row < known; ++row) {
    // Marks: the link check's state and the sources of a folded row.
    if (row >= firstCell) continue;  // read whole above
    redraw = true;
    RowFacts& facts = facts_[static_cast<std::size_t>(row)];
    // A row can gain further sources without its own sourceId changing, so the check in ReadRow
    // would not notice.
    if (!filled_[kSourcesColumn] && results_->SourcesOf(row).size() > 1) {
      NoteFilled(kSourcesColumn);
    }
    if (sortColumn_ == kSourcesColumn) {
      std::string key = SourceNames(results_->SourcesOf(row));
      if (key != textKeys_[static_cast<std::size_t>(row)]) {
        textKeys_[static_cast<std::size_t>(row)] = std::move(key);
        moved.push_back(row);
      }
    }
    const RowLinkMark mark = results_->LinkMarkOf(row);
    if (mark == facts.mark) continue;
    // Has to be taken before the mark is stored, since Passes reads it when dead rows are hidden.
    const bool passed = Passes(row);
    facts.mark = mark;
    if (mark != RowLinkMark::None) NoteFilled(kStateColumn);
    if (Passes(row) != passed || sortColumn_ == kStateColumn) moved.push_back(row);
  }
  for (int row = known; row < rows; ++row) ReadRow(row);

  // Without a sort column, order_ is ascending by list row, so rows with higher numbers belong at
  // its end.
  if (moved.empty() && sortColumn_ < 0) {
    // The common case: new rows go at the end of the order and of the view.
    std::vector<int> entering;
    for (int row = known; row < rows; ++row) {
      order_.push_back(row);
      if (Passes(row)) entering.push_back(row);
    }
    if (!entering.empty()) {
      const int first = static_cast<int>(shown_.size());
      beginInsertRows({}, first, first + static_cast<int>(entering.size()) - 1);
      shown_.insert(shown_.end(), entering.begin(), entering.end());
      endInsertRows();
    }
  } else if (!moved.empty() || rows > known) {
    std::sort(moved.begin(), moved.end());
    // A row may have been noted for both its sources and its mark; merged twice, it would appear
    // twice in order_.
    moved.erase(std::unique(moved.begin(), moved.end()), moved.end());
    std::vector<char> isMoved(facts_.size(), 0);
    for (int row : moved) isMoved[static_cast<std::size_t>(row)] = 1;
    // Moved rows may now be out of place. With them removed the rest is still sorted, as
    // MergeIntoOrder requires.
    std::erase_if(order_, [&](int row) { return isMoved[static_cast<std::size_t>(row)] != 0; });
    for (int row = known; row < rows; ++row) moved.push_back(row);
    MergeIntoOrder(std::move(moved));
    ShowRows(PassingRows());
  }
  if (redraw && !shown_.empty()) {
    // Sent after rows have been placed, so the range uses the positions the view now knows.
    emit dataChanged(index(0, 0), index(static_cast<int>(shown_.size()) - 1, kColumnCount - 1));
  }
  NoteCounts();
}

void ResultTableModel::SetFilter(const QString& query) {
  if (query == filterText_) return;
  filterText_ = query;
  filter_ = RowFilter(ToGbk(query));
  const int rows = static_cast<int>(facts_.size());
  for (int row = 0; row < rows; ++row) {
    // The result is stored per row, so later sorting or hiding of dead rows need not run the
    // filter again.
    bool& matches = facts_[static_cast<std::size_t>(row)].matches;
    if (filter_.Empty()) {
      matches = true;
    } else {
      const ResultRow cells = results_->Row(row);
      matches = filter_.Matches(cells.title(), cells.address());
    }
  }
  ShowRows(PassingRows());
  NoteCounts();
}

void ResultTableModel::SetHideDead(bool hide) {
  if (hide == hideDead_) return;
  hideDead_ = hide;
  ShowRows(PassingRows());
  NoteCounts();
}

void ResultTableModel::sort(int column, Qt::SortOrder order) {
  // The number column and any column outside the table mean the list's own order, which is always
  // ascending: asking for number descending changes nothing.
  sortColumn_ = column > kNumberColumn && column < kColumnCount ? column : -1;
  sortOrder_ = sortColumn_ < 0 ? Qt::AscendingOrder : order;
  // Must come before the sort, because Before reads the keys of the new column.
  ReadSortKeys();
  order_.resize(facts_.size());
  std::iota(order_.begin(), order_.end(), 0);
  std::sort(order_.begin(), order_.end(), [this](int a, int b) { return Before(a, b); });
  ShowRows(PassingRows());
}

// Translates a view row into a list row; -1 when the view has no such row.
int ResultTableModel::ListRow(int viewRow) const {
  return viewRow >= 0 && viewRow < static_cast<int>(shown_.size())
             ? shown_[static_cast<std::size_t>(viewRow)]
             : -1;
}

// Takes a list row, not a view row. Drive and mark come from facts_ as of the last Sync, while the
// other columns are read from the list at each call.
std::string ResultTableModel::CellText(int row, int column) const {
  if (row < 0 || row >= static_cast<int>(facts_.size())) return {};
  const RowFacts& facts = facts_[static_cast<std::size_t>(row)];
  switch (column) {
    case kNumberColumn:
    case kTitleColumn:
    case kAddressColumn:
      return results_->Cell(row, column);
    case kSourcesColumn:
      return SourceNames(results_->SourcesOf(row));
    case kDriveColumn:
      return driveNames_[facts.drive];
    case kStateColumn:
      return MarkText(facts.mark);
    case kCodeColumn: {
      const RunRow whole = results_->Whole(row);
      return ExtractionCode(whole.address, whole.fields);
    }
    case kSizeColumn:
      return results_->Whole(row).fields.size.value_or("");
    case kDateColumn:
      return results_->Whole(row).fields.date.value_or("");
    default:
      return {};
  }
}

int ResultTableModel::rowCount(const QModelIndex& parent) const {
  // Only the invisible root has rows; cells have no children, as Qt expects of a table.
  return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int ResultTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant ResultTableModel::data(const QModelIndex& index, int role) const {
  const int row = index.isValid() ? ListRow(index.row()) : -1;
  if (row < 0) return {};
  if (role == Qt::ForegroundRole) {
    // Dead rows are drawn greyed.
    if (facts_[static_cast<std::size_t>(row)].mark == RowLinkMark::Dead) return QColor(Qt::gray);
    return {};
  }
  if (role != Qt::DisplayRole) return {};
  // A row the list no longer has (cleared, not yet synced) reads as empty.
  return FromGbk(CellText(row, index.column()));
}

QVariant ResultTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  if (section < 0 || section >= kColumnCount) return {};
  return QString::fromUtf8(ColumnCaption(section));
}

Qt::ItemFlags ResultTableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

}  // namespace brisca::gui
