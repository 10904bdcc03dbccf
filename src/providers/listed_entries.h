#pragma once
// The entries a run has listed so far, for the end of its results: a search engine pages
// through far fewer hits than its count says and, past its last page, serves an empty page
// or that last page again. A page that brings no entry the run has not listed ends the run.
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "providers/search_run.h"

namespace brisca {

class ListedEntries {
 public:
  // Adds the page's entries; whether any of them was not listed before.
  bool AddPage(const std::vector<PageEntry>& entries);

 private:
  // A 64-bit hash of each entry's fields as the page gave them, not the fields themselves: a
  // run of 100 000 rows keeps 100 000 of these for its whole length. Two different entries
  // share one by chance about once in 10^9 runs of that length; the run would then end a page
  // early.
  std::unordered_set<std::uint64_t> keys_;
};

}  // namespace brisca
