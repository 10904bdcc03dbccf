#pragma once
// The ready rows of several sources in the order they come, each file once: a row whose
// address has the FoldKey of an earlier row folds into it. While the earlier row waits to be
// taken it keeps the list of every source that found it; once taken (printed) it stays as it
// was, and a later source's row only counts as folded. Not thread-safe: the caller locks.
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

class FoldedRows {
 public:
  // `fold` false: every row is kept (one source).
  explicit FoldedRows(bool fold) : fold_(fold) {}

  // True when the row joins the queue; false when it folded into an earlier row.
  bool Add(const RunRow& row);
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
  // Every key seen, with the row still waiting under it (null once taken).
  std::map<std::string, Waiting*, std::less<>> seen_;
};

}  // namespace brisca
