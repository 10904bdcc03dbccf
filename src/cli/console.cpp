/*
 * Keeps result rows, error lines and one redrawn progress line from running into each other on two
 * streams. Rows bound for a terminal are printed at once, others are collected and written in
 * blocks. The functions whose names end in Locked expect the caller to hold the mutex and do not
 * take it themselves.
 */
#include "cli/console.h"

#include <cstdint>

namespace brisca::cli {

namespace {

// Back to the first column, then the ANSI sequence that erases to the end of the line.
constexpr std::string_view kClearLine = "\r\x1b[K";

bool IsWide(std::uint32_t code) {
  return (code >= 0x1100 && code <= 0x115F) || (code >= 0x2E80 && code <= 0xA4CF) ||
         (code >= 0xAC00 && code <= 0xD7A3) || (code >= 0xF900 && code <= 0xFAFF) ||
         (code >= 0xFE30 && code <= 0xFE4F) || (code >= 0xFF00 && code <= 0xFF60) ||
         (code >= 0xFFE0 && code <= 0xFFE6) || code >= 0x1F000;
}

// Walks `text` one character at a time, giving each character's byte length and width.
template <typename Step>
void ForEachCell(std::string_view text, OutputEncoding encoding, Step step) {
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length = 1;
    int width = 1;
    if (encoding == OutputEncoding::Gbk) {
      // A lead byte that ends the text has no partner and counts as one byte, one column.
      if (lead >= 0x81 && lead <= 0xFE && i + 1 < text.size()) {
        length = 2;
        width = 2;
      }
    } else if (lead >= 0xC0) {
      length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
      // The mask keeps the lead byte's payload bits. For E7 99 BE the length is 3 and the mask
      // 0x0F, giving 7, then 0x1D9, then 0x767E, which is two columns wide.
      std::uint32_t code = lead & (0x3F >> (length - 1));
      size_t taken = 1;
      while (taken < length && i + taken < text.size() &&
             (static_cast<unsigned char>(text[i + taken]) & 0xC0) == 0x80) {
        code = (code << 6) | (static_cast<unsigned char>(text[i + taken]) & 0x3F);
        ++taken;
      }
      // A sequence cut short covers only the bytes found, at least one, so the walk still advances
      // and the next character is read whole.
      length = taken;
      width = IsWide(code) ? 2 : 1;
    }
    if (!step(text.substr(i, length), width)) return;
    i += length;
  }
}

}  // namespace

int DisplayWidth(std::string_view text, OutputEncoding encoding) {
  int width = 0;
  ForEachCell(text, encoding, [&width](std::string_view, int cells) {
    width += cells;
    return true;
  });
  return width;
}

std::string FitToColumns(std::string_view text, OutputEncoding encoding, int columns) {
  std::string out;
  int width = 0;
  ForEachCell(text, encoding, [&](std::string_view character, int cells) {
    // Stops at the first character that does not fit: two wide characters in 3 columns leave one,
    // 2 columns wide.
    if (width + cells > columns) return false;
    width += cells;
    out += character;
    return true;
  });
  return out;
}

Console::Console(const ConsoleStreams& streams, OutputEncoding encoding)
    : streams_(streams), encoding_(encoding) {}

Console::~Console() {
  FlushRows();
}

void Console::PrintRow(std::string_view line) {
  if (streams_.outIsTerminal) {
    PrintLine(streams_.out, line);
    return;
  }
  std::lock_guard lock(mutex_);
  keptRows_.append(line);
  keptRows_ += '\n';
  if (writeAtOnce_) FlushRowsLocked();
}

void Console::WriteRowsAtOnce() {
  std::lock_guard lock(mutex_);
  writeAtOnce_ = true;
  // Rows kept so far go out now instead of waiting for the next one.
  FlushRowsLocked();
}

void Console::FlushRows() {
  std::lock_guard lock(mutex_);
  FlushRowsLocked();
}

void Console::FlushRowsLocked() {
  if (keptRows_.empty()) return;
  streams_.out.write(keptRows_.data(), static_cast<std::streamsize>(keptRows_.size()));
  streams_.out.flush();
  keptRows_.clear();
}

void Console::ShowProgress(std::string_view line) {
  if (!streams_.errIsTerminal) return;
  // One column stays free: a line that fills the width would wrap on some terminals.
  std::string fitted =
      FitToColumns(line, encoding_, streams_.columns > 1 ? streams_.columns - 1 : 1);
  std::lock_guard lock(mutex_);
  if (progressShown_ && fitted == progress_) return;
  progress_ = std::move(fitted);
  DrawProgressLocked();
}

void Console::EndProgress() {
  std::lock_guard lock(mutex_);
  FlushRowsLocked();
  ClearProgressLocked();
}

void Console::PrintError(std::string_view line) {
  PrintLine(streams_.err, line);
}

void Console::PrintLine(std::ostream& stream, std::string_view line) {
  std::lock_guard lock(mutex_);
  // Kept rows go first, so an error line never overtakes rows printed before it.
  FlushRowsLocked();
  // Read before clearing, which resets the flag but leaves the text in place to be drawn again.
  const bool redraw = progressShown_;
  ClearProgressLocked();
  stream << line << '\n';
  stream.flush();
  if (redraw) DrawProgressLocked();
}

void Console::ClearProgressLocked() {
  if (!progressShown_) return;
  streams_.err << kClearLine;
  streams_.err.flush();
  progressShown_ = false;
}

void Console::DrawProgressLocked() {
  streams_.err << kClearLine << progress_;
  streams_.err.flush();
  progressShown_ = true;
}

}  // namespace brisca::cli
