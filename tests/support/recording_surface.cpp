#include "support/recording_surface.h"

#include "text/gbk.h"

namespace brisca::testkit {

using Kind = SurfaceEvent::Kind;

namespace {
SurfaceEvent Event(Kind kind, std::string text = {}, int value = 0, int row = -1, int column = -1) {
  return SurfaceEvent{kind, std::move(text), value, row, column};
}
}  // namespace

std::string Describe(const SurfaceEvent& event) {
  switch (event.kind) {
    case Kind::Caption:
      return "caption " + Utf8(event.text);
    case Kind::Enabled:
      return event.value != 0 ? "enabled" : "disabled";
    case Kind::ProgressMaximum:
      return "maximum " + std::to_string(event.value);
    case Kind::ProgressPosition:
      return "position " + std::to_string(event.value);
    case Kind::Status:
      return "status " + Utf8(event.text);
    case Kind::Failure:
      return "failure " + Utf8(event.text);
    case Kind::StopCleared:
      return "stop cleared";
    case Kind::ListCleared:
      return "list cleared";
    case Kind::RowAppended:
      return "row " + std::to_string(event.row) + " appended";
    case Kind::CellSet:
      return "cell " + std::to_string(event.row) + "," + std::to_string(event.column) + " " +
             Utf8(event.text);
  }
  return "?";
}

std::vector<std::string> Describe(const std::vector<SurfaceEvent>& events) {
  std::vector<std::string> lines;
  lines.reserve(events.size());
  for (const SurfaceEvent& event : events) lines.push_back(Describe(event));
  return lines;
}

RecordingSurface::RecordingSurface() {
  results_.SetListener([this](const ResultListChange& change) {
    switch (change.kind) {
      case ResultListChange::Kind::Cleared:
        Record(Event(Kind::ListCleared));
        break;
      case ResultListChange::Kind::RowAppended:
        Record(Event(Kind::RowAppended, {}, 0, change.row));
        break;
      case ResultListChange::Kind::CellChanged:
        Record(Event(Kind::CellSet, results_.Cell(change.row, change.column), 0, change.row,
                     change.column));
        break;
    }
  });
}

RecordingSurface::~RecordingSurface() {
  results_.SetListener(nullptr);
}

void RecordingSurface::SetKeyword(std::string gbk) {
  std::lock_guard lock(mutex_);
  keyword_ = std::move(gbk);
}

void RecordingSurface::SetSite(std::string host) {
  std::lock_guard lock(mutex_);
  site_ = std::move(host);
}

void RecordingSurface::RequestStop() {
  stop_.store(true);
}

bool RecordingSurface::StopPending() const {
  return stop_.load();
}

void RecordingSurface::SetEventHook(std::function<void(const SurfaceEvent&)> hook) {
  std::lock_guard lock(mutex_);
  hook_ = std::move(hook);
}

std::vector<SurfaceEvent> RecordingSurface::Events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

std::vector<SurfaceEvent> RecordingSurface::EventsOf(Kind kind) const {
  std::lock_guard lock(mutex_);
  std::vector<SurfaceEvent> selected;
  for (const SurfaceEvent& event : events_) {
    if (event.kind == kind) selected.push_back(event);
  }
  return selected;
}

std::vector<std::string> RecordingSurface::TextsOf(Kind kind) const {
  std::vector<std::string> texts;
  for (const SurfaceEvent& event : EventsOf(kind)) texts.push_back(event.text);
  return texts;
}

std::vector<std::string> RecordingSurface::Captions() const {
  return TextsOf(Kind::Caption);
}
std::vector<std::string> RecordingSurface::Statuses() const {
  return TextsOf(Kind::Status);
}
std::vector<std::string> RecordingSurface::Failures() const {
  return TextsOf(Kind::Failure);
}

std::vector<bool> RecordingSurface::EnabledStates() const {
  std::vector<bool> states;
  for (const SurfaceEvent& event : EventsOf(Kind::Enabled)) states.push_back(event.value != 0);
  return states;
}

std::vector<int> RecordingSurface::ProgressPositions() const {
  std::vector<int> positions;
  for (const SurfaceEvent& event : EventsOf(Kind::ProgressPosition)) {
    positions.push_back(event.value);
  }
  return positions;
}

std::string RecordingSurface::LastCaption() const {
  const std::vector<std::string> captions = Captions();
  return captions.empty() ? std::string() : captions.back();
}

std::string RecordingSurface::LastStatus() const {
  const std::vector<std::string> statuses = Statuses();
  return statuses.empty() ? std::string() : statuses.back();
}

bool RecordingSurface::SearchEnabled() const {
  std::lock_guard lock(mutex_);
  return enabled_;
}

int RecordingSurface::ProgressPositionNow() const {
  std::lock_guard lock(mutex_);
  return position_;
}

int RecordingSurface::StopTests() const {
  return stopTests_.load();
}

void RecordingSurface::ClearEvents() {
  std::lock_guard lock(mutex_);
  events_.clear();
  stopTests_.store(0);
}

std::string RecordingSurface::Keyword() const {
  std::lock_guard lock(mutex_);
  return keyword_;
}

std::string RecordingSurface::SelectedSite() const {
  std::lock_guard lock(mutex_);
  return site_;
}

bool RecordingSurface::StopRequested() const {
  stopTests_.fetch_add(1);
  return stop_.load();
}

void RecordingSurface::ClearStopRequest() {
  stop_.store(false);
  Record(Event(Kind::StopCleared));
}

void RecordingSurface::SetSearchCaption(std::string_view caption) {
  Record(Event(Kind::Caption, std::string(caption)));
}

void RecordingSurface::SetSearchEnabled(bool enabled) {
  {
    std::lock_guard lock(mutex_);
    enabled_ = enabled;
  }
  Record(Event(Kind::Enabled, {}, enabled ? 1 : 0));
}

void RecordingSurface::SetProgressMaximum(int maximum) {
  {
    std::lock_guard lock(mutex_);
    maximum_ = maximum;
  }
  Record(Event(Kind::ProgressMaximum, {}, maximum));
}

int RecordingSurface::ProgressMaximum() const {
  std::lock_guard lock(mutex_);
  return maximum_;
}

void RecordingSurface::SetProgressPosition(int position) {
  {
    std::lock_guard lock(mutex_);
    position_ = position;
  }
  Record(Event(Kind::ProgressPosition, {}, position));
}

void RecordingSurface::SetStatusText(std::string_view text) {
  Record(Event(Kind::Status, std::string(text)));
}

void RecordingSurface::ShowFailureMessage(std::string_view text) {
  Record(Event(Kind::Failure, std::string(text)));
}

void RecordingSurface::Record(SurfaceEvent event) {
  std::function<void(const SurfaceEvent&)> hook;
  {
    std::lock_guard lock(mutex_);
    events_.push_back(event);
    hook = hook_;
  }
  if (hook) hook(event);
}

void RecordingSurface::ReportOutcome(const RunOutcome& outcome) {
  std::lock_guard lock(mutex_);
  outcome_ = outcome;
}

std::optional<RunOutcome> RecordingSurface::Outcome() const {
  std::lock_guard lock(mutex_);
  return outcome_;
}

}  // namespace brisca::testkit
