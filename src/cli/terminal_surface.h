#pragma once
// The display of a single brisca-cli run: what the window would show goes to the console,
// each row is printed the moment it is ready, and kept only when an export will want it.
#include <optional>
#include <vector>

#include "cli/console.h"
#include "cli/console_surface.h"
#include "search/result_list.h"

namespace brisca::cli {

class TerminalSurface : public ConsoleSurface {
 public:
  // Rows are printed in `format`, or not at all without one (--diagnose prints its report in
  // their place); `keepRows` keeps them for the exports. Into a pipe or file the console
  // writes them `rowsPerWrite` (a page of the source's) at a time.
  TerminalSurface(Console& console, OutputEncoding encoding, std::optional<RowFormat> format,
                  bool keepRows, int rowsPerWrite = 1);

  // The rows kept (empty unless `keepRows`).
  const std::vector<ResultRow>& KeptRows() const { return kept_; }

 protected:
  // Every change redraws the progress line, status included (under the display's lock, so
  // the lines come in the order of the changes).
  void Changed(const Progress& progress, Change change,
               std::unique_lock<std::mutex>& lock) override;
  void RowShown(const RunRow& row) override;

 private:
  Console& console_;
  const OutputEncoding encoding_;
  const std::optional<RowFormat> format_;
  const bool keepRows_;
  const int rowsPerWrite_;
  std::vector<ResultRow> kept_;  // the run's thread only, read after the run
};

}  // namespace brisca::cli
