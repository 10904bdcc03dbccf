#pragma once
// Appends one row the way the sources do: the row first, then its cells.
#include <string>
#include <string_view>

#include "search/search_surface.h"
#include "text/gbk.h"

namespace brisca::testkit {

inline void AddRow(SearchSurface& surface, std::string_view titleUtf8, std::string_view address) {
  ResultList& list = surface.Results();
  const int row = list.AppendEmptyRow();
  list.SetCell(row, 0, std::to_string(list.RowCount()));
  list.SetCell(row, 1, Gbk(titleUtf8));
  list.SetCell(row, 2, std::string(address));
}

}  // namespace brisca::testkit
