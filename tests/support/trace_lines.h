#pragma once
// A run's trace lines as two runs of the same search can be compared: without the times
// ("bytes, 12 ms") and the site's port, which differ from run to run.
#include <string>
#include <string_view>
#include <vector>

#include "search/run_trace.h"

namespace brisca::testkit {

// `line` without the digits that follow each `marker`.
inline std::string WithoutNumbersAfter(std::string line, std::string_view marker) {
  for (std::size_t at = line.find(marker); at != std::string::npos;
       at = line.find(marker, at + marker.size())) {
    std::size_t end = at + marker.size();
    while (end < line.size() && line[end] >= '0' && line[end] <= '9') ++end;
    line.erase(at + marker.size(), end - at - marker.size());
  }
  return line;
}

inline std::vector<std::string> ComparableLines(const RunTrace& trace) {
  std::vector<std::string> lines;
  for (const std::string& line : trace.Lines()) {
    lines.push_back(WithoutNumbersAfter(WithoutNumbersAfter(line, "bytes, "), "127.0.0.1:"));
  }
  return lines;
}

}  // namespace brisca::testkit
