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
  // Standard output is a terminal: each row is written the moment it is printed. Otherwise
  // rows are kept until FlushRows (a page of them at a time: one write, not one a row).
  bool outIsTerminal = false;
};

// Width of a text on a terminal: wide (CJK, full-width) characters take two columns.
int DisplayWidth(std::string_view text, OutputEncoding encoding);
// The longest start of `text` that fits in `columns` columns, cut between characters.
std::string FitToColumns(std::string_view text, OutputEncoding encoding, int columns);

class Console {
 public:
  Console(const ConsoleStreams& streams, OutputEncoding encoding);

  ~Console();  // writes the rows still kept
  // One line of standard output (`line` without its line end): written at once on a
  // terminal, otherwise kept for FlushRows.
  void PrintRow(std::string_view line);
  // Writes the rows kept so far, in one write. A line on standard error, the end of the
  // progress line and the console's end write them too, so their order with those lines
  // stays the order they were printed in.
  void FlushRows();
  // Writes the rows kept so far, and every later row the moment it is printed (after a stop
  // request: the rows of a page cut short must not wait for the page's end).
  void WriteRowsAtOnce();
  // Whether a progress line is shown at all (standard error is a terminal): a surface builds
  // none otherwise.
  bool ShowsProgress() const { return streams_.errIsTerminal; }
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
  void FlushRowsLocked();

  std::mutex mutex_;
  bool writeAtOnce_ = false;
  ConsoleStreams streams_;
  OutputEncoding encoding_;
  std::string progress_;  // as drawn, already cut to the width
  bool progressShown_ = false;
  std::string keptRows_;  // rows not written yet, each with its line end
};

}  // namespace brisca::cli
