#pragma once
// The result list as a thread-safe model of rows. Runs append whole rows from their worker
// threads; the window's view observes it; the export reads a snapshot.
//
// Rows are stored packed: every text of a row (number, title, address, size, date, code) one
// after the other in large shared blocks, and per row a small index entry (where its texts
// are, their lengths, its source as an index into the few source ids seen). A row costs its
// text bytes and about 50 bytes more, where three std::strings in a vector cost about 150.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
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

// What the link checks know of a row's address, as the window's state column shows it: not
// checked (None), a check under way, or the check's answer.
enum class RowLinkMark : std::uint8_t { None, Checking, Alive, Dead, Unknown };

struct ResultListChange {
  // MarksChanged: a row's sources or link mark changed (its texts did not).
  enum class Kind { Cleared, RowAppended, CellChanged, MarksChanged };
  Kind kind;
  int row = -1;     // the appended or changed row
  int column = -1;  // the changed column
};

class ResultList {
 public:
  using Listener = std::function<void(const ResultListChange&)>;

  void Clear();
  int AppendEmptyRow();  // returns the new row's 0-based index
  // Appends a whole row numbered after the rows before it (its title, address, source and
  // fields kept); returns the rows there are now.
  int AppendRow(const RunRow& row);
  int AppendRow(std::string title, std::string address);
  int RowCount() const;
  void SetCell(int row, int column, std::string text);  // a missing row or column is ignored
  std::string Cell(int row, int column) const;          // empty for a missing row or column
  ResultRow Row(int row) const;  // all three cells read at once; empty for a missing row
  // Everything the list keeps of a row (number, title, address, source id, fields); a row
  // made with AppendEmptyRow has no source. Empty for a missing row.
  RunRow Whole(int row) const;
  std::vector<ResultRow> Snapshot() const;

  // A row's marks, which change after the row is in the list (unlike its texts): the other
  // sources that found the same file (a row folded into it), and its link check. Writes to a
  // missing row are ignored, reads of one give nothing.
  // Adds `sourceId` after the row's sources unless it is one of them already.
  void AddSource(int row, std::string_view sourceId);
  // The row's source first, then each one added, in the order added.
  std::vector<std::string> SourcesOf(int row) const;
  void SetLinkMark(int row, RowLinkMark mark);
  RowLinkMark LinkMarkOf(int row) const;
  // Grows with every change; lets an observer tell cheaply whether it has anything to redraw.
  std::uint64_t Version() const;

  // Called on the writing thread after each change, without the list's lock held, so it may
  // read the list. One listener; setting a new one replaces the old.
  void SetListener(Listener listener);

 private:
  // A row's texts in the order they are stored.
  enum Text : std::size_t { kNumber, kTitle, kAddress, kSize, kDate, kCode, kTexts };
  struct PackedRow {
    std::uint32_t block = 0;   // which block holds the texts
    std::uint32_t offset = 0;  // where they start in it
    std::array<std::uint32_t, kTexts> lengths{};
    std::uint16_t source = 0;  // index into sources_; 0 is "none"
    std::uint8_t present = 0;  // bit i: text kSize + i is there (an empty one may be)
    bool titled = true;
    RowLinkMark mark = RowLinkMark::None;
  };

  // Stores `texts` one after the other; `row` gets where they are.
  void StoreTextsLocked(PackedRow& row, const std::array<std::string_view, kTexts>& texts);
  std::string_view TextLocked(const PackedRow& row, std::size_t text) const;
  std::uint16_t SourceIndexLocked(std::string_view id);
  void Notify(const ResultListChange& change);

  mutable std::mutex mutex_;
  std::deque<PackedRow> rows_;  // grows in blocks: no doubling, no copying of all rows
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::vector<std::size_t> blockSizes_;
  std::size_t lastUsed_ = 0;          // bytes used in the last block
  std::vector<std::string> sources_;  // source ids seen, [0] = none
  // The sources added to a row after its own (few rows have any), by row.
  std::map<int, std::vector<std::uint16_t>> addedSources_;
  std::uint64_t version_ = 0;
  std::mutex listenerMutex_;
  std::shared_ptr<const Listener> listener_;
};

}  // namespace brisca
