#include "cli/terminal_surface.h"

#include "cli/output_text.h"
#include "cli/row_format.h"

namespace brisca::cli {

TerminalSurface::TerminalSurface(Console& console, OutputEncoding encoding,
                                 std::optional<RowFormat> format, bool keepRows, int rowsPerWrite)
    : console_(console),
      encoding_(encoding),
      format_(format),
      keepRows_(keepRows),
      rowsPerWrite_(rowsPerWrite > 0 ? rowsPerWrite : 1) {}

void TerminalSurface::Changed(const Progress& progress, Change, std::unique_lock<std::mutex>&) {
  if (!console_.ShowsProgress()) return;  // no line to build for nobody
  std::string line = progress.caption;
  if (!line.empty()) line += ' ';
  line += std::to_string(progress.position) + '/' + std::to_string(progress.maximum);
  if (!progress.status.empty()) line += ' ' + progress.status;
  for (char& c : line) {
    if (c == '\r' || c == '\n' || c == '\t') c = ' ';
  }
  console_.ShowProgress(ToOutput(line, encoding_));
}

void TerminalSurface::RowShown(const RunRow& row) {
  ResultRow cells = CellsOf(row);
  if (format_) {
    console_.PrintRow(FormatRow(cells, encoding_, *format_));
    // A page's last row is ready: the page goes out in one write.
    if (row.number % rowsPerWrite_ == 0) console_.FlushRows();
  }
  if (keepRows_) kept_.push_back(std::move(cells));
}

}  // namespace brisca::cli
