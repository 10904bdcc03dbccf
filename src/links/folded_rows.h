#pragma once
// The ready rows of several sources in the order they come, each file once: a row whose
// address has the FoldKey of an earlier row folds into it. While the earlier row waits to be
// taken it keeps the list of every source that found it; once taken (printed) it stays as it
// was, and a later source's row only counts as folded (a front end that keeps its rows, as
// the window's list does, adds the source to that row itself). Not thread-safe: the caller
// locks.
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "search/run_events.h"

namespace brisca {

struct FoldedRow {
  RunRow row;                        // as the first source told it
  std::vector<std::string> sources;  // that source first, then each one that folded into it
};

// Where Add put a row: `joined` as a new file, or into the earlier one; `index` is the new
// row's place among the joined rows (0, 1, …), or the place of the row it folded into.
struct FoldedPlace {
  bool joined = true;
  std::size_t index = 0;
};

class FoldedRows {
 public:
  // `fold` false: every row is kept (one source).
  explicit FoldedRows(bool fold) : fold_(fold) {}

  FoldedPlace Add(const RunRow& row);
  bool Empty() const { return waiting_.empty(); }
  // The oldest row not taken yet; the queue must not be empty.
  FoldedRow TakeFront();

 private:
  struct Waiting {
    FoldedRow folded;
    std::string key;  // empty when the address has no FoldKey
  };
  const bool fold_;
  std::deque<Waiting> waiting_;  // grows at the back only: its elements stay in place
  struct Seen {
    std::size_t index = 0;       // the joined row's place
    Waiting* waiting = nullptr;  // null once taken
  };
  std::map<std::string, Seen, std::less<>> seen_;  // every key seen
  std::size_t joined_ = 0;
};

}  // namespace brisca
