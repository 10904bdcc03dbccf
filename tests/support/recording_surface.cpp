/*
 * Stands in for the window during a run. Request gives the run callbacks that read this object's
 * keyword, site and stop flag; Listener stores each run event and passes it to a RunDrawing, which
 * draws on this same object. What is drawn goes through Record, which appends it to the log and
 * then calls the test's hook. One non-recursive mutex guards the logs and the remembered state, so
 * it is released before drawing and before the hook. The stop flag and the count of its reads are
 * atomics outside that mutex.
 */
#include "support/recording_surface.h"

#include "providers/run_source.h"
#include "search/verdict.h"
#include "text/gbk.h"

namespace brisca::testkit {

using Kind = SurfaceEvent::Kind;

namespace {
// Row and column default to -1, because 0 is a real row.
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
    case Kind::RowShown:
      return "row " + std::to_string(event.row) + " " + Utf8(event.text);
  }
  // Reached only by a value outside the enumerators. With no default case, the compiler can still
  // warn about a Kind that has no line here.
  return "?";
}

std::vector<std::string> Describe(const std::vector<SurfaceEvent>& events) {
  std::vector<std::string> lines;
  lines.reserve(events.size());
  for (const SurfaceEvent& event : events) lines.push_back(Describe(event));
  return lines;
}

std::string Describe(const RunEvent& event) {
  if (const auto* started = std::get_if<RunStarted>(&event)) return "started " + started->sourceId;
  if (const auto* count = std::get_if<CountKnown>(&event)) {
    return "count " + Utf8(count->countText) + ", " + std::to_string(count->pages) + " pages";
  }
  if (const auto* page = std::get_if<PageDone>(&event)) return "page " + std::to_string(page->page);
  if (const auto* ready = std::get_if<RowReady>(&event)) {
    const RunRow& row = ready->row;
    std::string line = "row " + std::to_string(row.number) + " [" + row.sourceId + "]";
    // An untitled row ends after its source, as in "row 3 [web]".
    if (row.titled) line += " " + Utf8(row.title) + " | " + Utf8(row.address);
    return line;
  }
  // Whatever the tests above did not match must be RunEnded. An alternative added to RunEvent
  // without a branch of its own would make std::get throw std::bad_variant_access here.
  const auto& ended = std::get<RunEnded>(event);
  std::string line = "ended " + std::to_string(ended.rows) + " rows";
  if (ended.stopped) line += ", stopped";
  if (ended.cutShort) line += ", cut short";
  if (ended.outcome) line += ", " + std::string(VerdictCode(ended.outcome->verdict));
  return line;
}

std::vector<std::string> Describe(const std::vector<RunEvent>& events) {
  std::vector<std::string> lines;
  lines.reserve(events.size());
  for (const RunEvent& event : events) lines.push_back(Describe(event));
  return lines;
}

RecordingSurface::RecordingSurface() = default;
RecordingSurface::~RecordingSurface() = default;

// The callbacks hold `this`, so the surface must outlive the request and its run. They read the
// current value at each call: a SetKeyword during a run is seen by the next read.
RunRequest RecordingSurface::Request(std::string sourceId, RunOptions options) {
  RunRequest request;
  request.sourceId = std::move(sourceId);
  request.keyword = [this] { return Keyword(); };
  request.site = [this] { return SelectedSite(); };
  request.options = std::move(options);
  request.stop.requested = [this] { return StopRequested(); };
  request.stop.clear = [this] { ClearStopRequest(); };
  return request;
}

RunListener RecordingSurface::Listener(std::string sourceId) {
  // std::function needs a copyable callable; through the shared pointer, copies of the listener
  // draw with one RunDrawing.
  auto drawing = std::make_shared<RunDrawing>(*this);
  return [this, drawing, sourceId = std::move(sourceId)](const RunEvent& event) {
    {
      // The lock ends before Draw, which calls back into the Show methods; those lock mutex_
      // themselves and would deadlock.
      std::lock_guard lock(mutex_);
      runEvents_.emplace_back(sourceId, event);
      if (const auto* ended = std::get_if<RunEnded>(&event)) {
        // An end without an outcome leaves the earlier one in place, and ClearEvents does not
        // reset it either.
        if (ended->outcome) outcome_ = ended->outcome;
      }
    }
    drawing->Draw(event);
  };
}

bool RecordingSurface::Run(std::string_view id, RunOptions options) {
  return RunSource(Request(std::string(id), std::move(options)), Listener(std::string(id)));
}

void RecordingSurface::Run(const SourceDescription& source, RunOptions options) {
  // "test" is also Listener's default id, so RunEventsOf("test") finds the events of these runs.
  RunSearch(Request("test", std::move(options)), source, Listener());
}

std::vector<RunEvent> RecordingSurface::RunEvents() const {
  std::lock_guard lock(mutex_);
  std::vector<RunEvent> events;
  for (const auto& [id, event] : runEvents_) events.push_back(event);
  return events;
}

std::vector<RunEvent> RecordingSurface::RunEventsOf(std::string_view sourceId) const {
  std::lock_guard lock(mutex_);
  std::vector<RunEvent> events;
  for (const auto& [id, event] : runEvents_) {
    if (id == sourceId) events.push_back(event);
  }
  return events;
}

void RecordingSurface::SetKeyword(std::string gbk) {
  std::lock_guard lock(mutex_);
  keyword_ = std::move(gbk);
}

void RecordingSurface::SetSite(std::string host) {
  std::lock_guard lock(mutex_);
  site_ = std::move(host);
}

// Takes no lock, so it can be called from a hook or another thread. The request stays pending
// until ClearStopRequest.
void RecordingSurface::RequestStop() {
  stop_.store(true);
}

// Reads the flag without adding to StopTests, unlike StopRequested, so a test's own look does not
// disturb the count.
bool RecordingSurface::StopPending() const {
  return stop_.load();
}

// An empty function removes the hook. A Record already under way on another thread may still call
// the hook it copied.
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

// Takes no lock here: EventsOf locks and returns a copy, and locking around it would deadlock. The
// texts come back as recorded, without the UTF-8 conversion that Describe makes.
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

// A run that disables the button and then enables it again gives {false, true}.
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
  // The empty test is needed because back() on an empty vector is undefined.
  return captions.empty() ? std::string() : captions.back();
}

std::string RecordingSurface::LastStatus() const {
  const std::vector<std::string> statuses = Statuses();
  return statuses.empty() ? std::string() : statuses.back();
}

// Answers from the remembered state and not from the log, so ClearEvents does not change it.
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

// Forgets the two logs and the stop count only. Keyword, site, button state, progress, rows,
// outcome and a pending stop all carry over into the next run.
void RecordingSurface::ClearEvents() {
  std::lock_guard lock(mutex_);
  events_.clear();
  runEvents_.clear();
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

// Counts each read the run makes through its request; the counter is mutable so that this can stay
// const.
bool RecordingSurface::StopRequested() const {
  stopTests_.fetch_add(1);
  return stop_.load();
}

void RecordingSurface::ClearStopRequest() {
  // Cleared before the event is recorded: a hook that presses Stop on StopCleared then sets the
  // flag for good, where the other order would wipe its request.
  stop_.store(false);
  Record(Event(Kind::StopCleared));
}

void RecordingSurface::ShowCaption(std::string_view caption) {
  Record(Event(Kind::Caption, std::string(caption)));
}

// The flag is inverted: running true stores enabled_ false and logs value 0. State is set before
// Record, so a hook that calls SearchEnabled sees the new value, and the inner block frees the
// mutex that Record takes.
void RecordingSurface::ShowRunning(bool running) {
  {
    std::lock_guard lock(mutex_);
    enabled_ = !running;
  }
  Record(Event(Kind::Enabled, {}, running ? 0 : 1));
}

void RecordingSurface::ShowProgressMaximum(int maximum) {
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

// Same order as ShowRunning: state first, then the event, with the lock released in between.
void RecordingSurface::ShowProgressPosition(int position) {
  {
    std::lock_guard lock(mutex_);
    position_ = position;
  }
  Record(Event(Kind::ProgressPosition, {}, position));
}

void RecordingSurface::ShowStatus(std::string_view text) {
  Record(Event(Kind::Status, std::string(text)));
}

void RecordingSurface::ClearRows() {
  results_.Clear();
  Record(Event(Kind::ListCleared));
}

int RecordingSurface::ShowRow(const RunRow& row) {
  // AppendRow's result is taken as the row count after the append: for the third row it is 3, and
  // the row is read back at index 2. The event thus holds the texts as the list gives them, not
  // the fields of `row`.
  const int rows = results_.AppendRow(row);
  const ResultRow shown = results_.Row(rows - 1);
  Record(Event(Kind::RowShown, shown.number() + " | " + shown.title() + " | " + shown.address(), 0,
               rows - 1));
  return rows;
}

int RecordingSurface::RowsShown() const {
  return results_.RowCount();
}

// The outcome is left unnamed because Listener has already stored it from the RunEnded event.
void RecordingSurface::ShowFailure(std::string_view text, const std::optional<RunOutcome>&) {
  Record(Event(Kind::Failure, std::string(text)));
}

// The event is in the log before the hook runs, so the hook finds it in Events(). The hook is
// copied under the lock and called without it, which lets it use this surface freely; the run's
// thread waits until it returns.
void RecordingSurface::Record(SurfaceEvent event) {
  std::function<void(const SurfaceEvent&)> hook;
  {
    std::lock_guard lock(mutex_);
    events_.push_back(event);
    hook = hook_;
  }
  if (hook) hook(event);
}

std::optional<RunOutcome> RecordingSurface::Outcome() const {
  std::lock_guard lock(mutex_);
  return outcome_;
}

}  // namespace brisca::testkit
