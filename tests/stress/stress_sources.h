#pragma once
// The sources of the stress tests: the real source of BT种子2, either against its emulator
// over loopback or fed from memory (no network, so rows come as fast as the run can make
// them). Both list NumberedHits, so row k always has the same title and address, in whatever
// run and at whatever moment it is read.
#include <QString>
#include <string>
#include <vector>

#include "providers/search_run.h"
#include "search/result_list.h"

namespace brisca::stress {

// The title and address of row k (1-based) of every run.
QString RowTitle(int k);
QString RowAddress(int k);
std::string RowTitleGbk(int k);
std::string RowAddressGbk(int k);

// Answers the source's requests from memory with the emulator's pages for `count` hits
// (converted to GBK as WebFetch would return them).
PageFetcher MemoryPages(int count);

// Row k of `rows` is the row every run makes at k (all three columns).
bool RowsAreNumberedHits(const std::vector<ResultRow>& rows);

}  // namespace brisca::stress
