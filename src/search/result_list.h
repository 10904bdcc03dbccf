#pragma once
// The result list as a thread-safe model of rows. Sources append and fill rows from their
// worker threads; the window's view and the CLI observe it; the export reads a snapshot.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "search/run_events.h"

namespace brisca {

// Column 0 the row number, column 1 the title, column 2 the download address (GBK).
struct ResultRow {
  std::array<std::string, 3> cells;
  const std::string& number() const { return cells[0]; }
  const std::string& title() const { return cells[1]; }
  const std::string& address() const { return cells[2]; }
};

// A ready row's three cells, numbered as the run numbered it.
inline ResultRow CellsOf(const RunRow& row) {
  return ResultRow{{std::to_string(row.number), row.title, row.address}};
}

struct ResultListChange {
  enum class Kind { Cleared, RowAppended, CellChanged };
  Kind kind;
  int row = -1;     // the appended or changed row
  int column = -1;  // the changed column
};

class ResultList {
 public:
  using Listener = std::function<void(const ResultListChange&)>;

  void Clear();
  int AppendEmptyRow();  // returns the new row's 0-based index
  // Appends a whole row numbered after the rows before it; returns the rows there are now.
  int AppendRow(std::string title, std::string address);
  int RowCount() const;
  void SetCell(int row, int column, std::string text);  // a missing row or column is ignored
  std::string Cell(int row, int column) const;          // empty for a missing row or column
  ResultRow Row(int row) const;  // all three cells read at once; empty for a missing row
  std::vector<ResultRow> Snapshot() const;
  // Grows with every change; lets an observer tell cheaply whether it has anything to redraw.
  std::uint64_t Version() const;

  // Called on the writing thread after each change, without the list's lock held, so it may
  // read the list. One listener; setting a new one replaces the old.
  void SetListener(Listener listener);

 private:
  void Notify(const ResultListChange& change);

  mutable std::mutex mutex_;
  std::vector<ResultRow> rows_;
  std::uint64_t version_ = 0;
  std::mutex listenerMutex_;
  std::shared_ptr<const Listener> listener_;
};

}  // namespace brisca
