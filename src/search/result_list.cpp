#include "search/result_list.h"

#include <memory>

namespace brisca {

void ResultList::Clear() {
  {
    std::lock_guard lock(mutex_);
    rows_.clear();
    ++version_;
  }
  Notify({ResultListChange::Kind::Cleared});
}

int ResultList::AppendEmptyRow() {
  int row;
  {
    std::lock_guard lock(mutex_);
    rows_.emplace_back();
    row = static_cast<int>(rows_.size()) - 1;
    ++version_;
  }
  Notify({ResultListChange::Kind::RowAppended, row});
  return row;
}

int ResultList::AppendRow(std::string title, std::string address) {
  int rows;
  {
    std::lock_guard lock(mutex_);
    ResultRow& row = rows_.emplace_back();
    rows = static_cast<int>(rows_.size());
    row.cells = {std::to_string(rows), std::move(title), std::move(address)};
    ++version_;
  }
  Notify({ResultListChange::Kind::RowAppended, rows - 1});
  return rows;
}

int ResultList::RowCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(rows_.size());
}

void ResultList::SetCell(int row, int column, std::string text) {
  {
    std::lock_guard lock(mutex_);
    if (row < 0 || row >= static_cast<int>(rows_.size()) || column < 0 || column > 2) return;
    rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(column)] = std::move(text);
    ++version_;
  }
  Notify({ResultListChange::Kind::CellChanged, row, column});
}

std::string ResultList::Cell(int row, int column) const {
  std::lock_guard lock(mutex_);
  if (row < 0 || row >= static_cast<int>(rows_.size()) || column < 0 || column > 2) return {};
  return rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(column)];
}

ResultRow ResultList::Row(int row) const {
  std::lock_guard lock(mutex_);
  if (row < 0 || row >= static_cast<int>(rows_.size())) return {};
  return rows_[static_cast<size_t>(row)];
}

std::vector<ResultRow> ResultList::Snapshot() const {
  std::lock_guard lock(mutex_);
  return rows_;
}

std::uint64_t ResultList::Version() const {
  std::lock_guard lock(mutex_);
  return version_;
}

void ResultList::SetListener(Listener listener) {
  auto next = listener ? std::make_shared<const Listener>(std::move(listener)) : nullptr;
  std::lock_guard lock(listenerMutex_);
  listener_ = std::move(next);
}

void ResultList::Notify(const ResultListChange& change) {
  std::shared_ptr<const Listener> listener;
  {
    std::lock_guard lock(listenerMutex_);
    listener = listener_;
  }
  if (listener) (*listener)(change);
}

}  // namespace brisca
