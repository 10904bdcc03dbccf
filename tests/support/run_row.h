#pragma once
// A row found by a source, with the title "t": for the tests of folding and of runs side by side.
#include <string>
#include <utility>

#include "search/run_events.h"

namespace brisca {

inline RunRow Row(std::string source, std::string address) {
  RunRow row;
  row.sourceId = std::move(source);
  row.title = "t";
  row.address = std::move(address);
  return row;
}

}  // namespace brisca
