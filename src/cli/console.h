#pragma once
// Standard output and standard error of one run. Rows go to standard output; standard error
// carries the progress line (on a terminal only, redrawn in place) and the closing lines.
// Every write is made under one lock, so a row never lands in the middle of a redraw.
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>

#include "cli/cli_options.h"

namespace brisca::cli {

struct ConsoleStreams {
  std::ostream& out;
  std::ostream& err;
  // Standard error is a terminal: show the progress line while the run goes on.
  bool errIsTerminal = false;
  // The terminal's width; the progress line is cut to fit, since "\r" only returns to the
  // start of the last screen line.
  int columns = 80;
};

// Width of a text on a terminal: wide (CJK, full-width) characters take two columns.
int DisplayWidth(std::string_view text, OutputEncoding encoding);
// The longest start of `text` that fits in `columns` columns, cut between characters.
std::string FitToColumns(std::string_view text, OutputEncoding encoding, int columns);

class Console {
 public:
  Console(const ConsoleStreams& streams, OutputEncoding encoding);

  // One line of standard output (`line` without its line end), flushed at once.
  void PrintRow(std::string_view line);
  // Replaces the progress line; does nothing unless standard error is a terminal, or when the
  // line has not changed.
  void ShowProgress(std::string_view line);
  // Removes the progress line, so the closing lines start on a clean line.
  void EndProgress();
  // A line on standard error (`line` without its line end).
  void PrintError(std::string_view line);

 private:
  // `line` on `stream`, the progress line taken away for it and drawn again after it.
  void PrintLine(std::ostream& stream, std::string_view line);
  void ClearProgressLocked();
  void DrawProgressLocked();

  std::mutex mutex_;
  ConsoleStreams streams_;
  OutputEncoding encoding_;
  std::string progress_;  // as drawn, already cut to the width
  bool progressShown_ = false;
};

}  // namespace brisca::cli
