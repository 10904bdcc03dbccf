#include "cli/console_surface.h"

#include "cli/output_text.h"

namespace brisca::cli {

RunListener ConsoleSurface::Listener() {
  return [this](const RunEvent& event) {
    drawing_.Draw(event);
    if (const auto* ended = std::get_if<RunEnded>(&event)) {
      std::lock_guard lock(mutex_);
      outcome_ = ended->outcome;
    }
  };
}

void ConsoleSurface::Notify(Change change, std::unique_lock<std::mutex>& lock) {
  Changed(Progress{caption_, position_, maximum_, status_}, change, lock);
}

void ConsoleSurface::ShowCaption(std::string_view caption) {
  std::unique_lock lock(mutex_);
  caption_.assign(caption);
  Notify(Change::Caption, lock);
}

void ConsoleSurface::ShowProgressMaximum(int maximum) {
  std::unique_lock lock(mutex_);
  maximum_ = maximum;
  Notify(Change::Progress, lock);
}

int ConsoleSurface::ProgressMaximum() const {
  std::lock_guard lock(mutex_);
  return maximum_;
}

void ConsoleSurface::ShowProgressPosition(int position) {
  std::unique_lock lock(mutex_);
  position_ = position;
  Notify(Change::Progress, lock);
}

void ConsoleSurface::ShowStatus(std::string_view text) {
  std::unique_lock lock(mutex_);
  status_.assign(text);
  Notify(Change::Status, lock);
}

void ConsoleSurface::ClearRows() {
  std::lock_guard lock(mutex_);
  rows_ = 0;
}

int ConsoleSurface::ShowRow(const RunRow& row) {
  RowShown(row);
  std::lock_guard lock(mutex_);
  return ++rows_;
}

int ConsoleSurface::RowsShown() const {
  std::lock_guard lock(mutex_);
  return rows_;
}

void ConsoleSurface::ShowFailure(std::string_view text, const std::optional<RunOutcome>&) {
  std::lock_guard lock(mutex_);
  failure_ = std::string(text);
}

std::string ConsoleSurface::StatusText() const {
  std::lock_guard lock(mutex_);
  return status_;
}

std::optional<std::string> ConsoleSurface::FailureMessage() const {
  std::lock_guard lock(mutex_);
  return failure_;
}

std::optional<RunOutcome> ConsoleSurface::Outcome() const {
  std::lock_guard lock(mutex_);
  return outcome_;
}

void ConsoleSurface::PrintFailureLines(Console& console, OutputEncoding encoding,
                                       std::string_view prefix) const {
  if (RowsShown() != 0) return;
  const std::optional<std::string> failure = FailureMessage();
  if (!failure) return;
  const std::string start = LiteralToOutput(prefix, encoding);
  for (const std::string& line : SplitLines(*failure)) {
    if (line.empty() && !prefix.empty()) continue;
    console.PrintError(start + ToOutput(line, encoding));
  }
}

void ConsoleSurface::PrintClosingLines(Console& console, OutputEncoding encoding,
                                       std::string_view prefix) const {
  const std::string start = LiteralToOutput(prefix, encoding);
  // Why it found nothing, just before the final status.
  const std::optional<RunOutcome> outcome = Outcome();
  if (RowsShown() == 0 && outcome && !outcome->sentence.empty()) {
    console.PrintError(start + ToOutput(outcome->sentence, encoding));
  }
  // The summary comes last, alone on its line, so scripts can take the last line of stderr.
  const std::string status = OneLine(StatusText());
  if (!status.empty()) console.PrintError(start + ToOutput(status, encoding));
}

std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return text;
}

}  // namespace brisca::cli
