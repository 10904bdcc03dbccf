#pragma once
// The entries a run has listed so far, for the end of its results: a search engine pages
// through far fewer hits than its count says and, past its last page, serves an empty page
// or that last page again. A page that brings no entry the run has not listed ends the run.
#include <string>
#include <unordered_set>
#include <vector>

#include "providers/search_run.h"

namespace brisca {

class ListedEntries {
 public:
  // Adds the page's entries; whether any of them was not listed before.
  bool AddPage(const std::vector<PageEntry>& entries);

 private:
  std::unordered_set<std::string> keys_;  // an entry's fields, as the page gave them
};

}  // namespace brisca
