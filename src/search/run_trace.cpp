/*
 * Turns what happens during a run into numbered text lines and, beside them, into facts that add
 * up or flag what was seen. A recording method first returns if recording is off, then lets Hold
 * store the call if the trace is holding; otherwise it builds its line before taking mutex_, then
 * updates facts_ and calls Add under one lock, so the two agree for a reader. Held calls leave no
 * line or fact here until CommitTo replays them on another trace. Add keeps the first and the
 * latest lines and drops those between, while the facts still cover everything recorded.
 */
#include "search/run_trace.h"

#include <charconv>
#include <initializer_list>
#include <tuple>
#include <type_traits>

namespace brisca {

namespace {

// Recording must stay cheap next to a page's parsing: a line is built in one allocation.
void AppendNumber(std::string& text, std::int64_t value) {
  // The longest 64-bit value takes 20 characters with its sign, so to_chars cannot run out of
  // room. It writes no terminator, hence the append up to `end`.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  text.append(digits, end);
}

std::string Joined(std::initializer_list<std::string_view> parts) {
  // The spare 24 bytes are for a number the caller appends afterwards.
  std::size_t size = 24;
  for (const std::string_view part : parts) size += part.size();
  std::string text;
  text.reserve(size);
  for (const std::string_view part : parts) text.append(part);
  return text;
}

std::string_view RoleName(RunTrace::MarkerRole role) {
  switch (role) {
    case RunTrace::MarkerRole::Count:
      return "count marker";
    case RunTrace::MarkerRole::Region:
      return "region marker";
    case RunTrace::MarkerRole::Needed:
      return "marker";
    case RunTrace::MarkerRole::Blocked:
      return "blocked marker";
    case RunTrace::MarkerRole::NoResults:
      return "no-results marker";
  }
  // Reached only by a value outside the enumerators.
  return "marker";
}

bool IsSuccess(int status) {
  return status >= 200 && status <= 299;
}

// An argument of a held call as kept until it is committed: texts as strings of their own.
template <typename T>
auto Kept(T&& value) {
  // A view may point at text that is gone by the time of the commit, so whatever converts to one
  // is copied into a string.
  if constexpr (std::is_convertible_v<T, std::string_view>) {
    return std::string(std::string_view(value));
  } else {
    return std::decay_t<T>(value);
  }
}

}  // namespace

// Returns true when the call was stored, and the caller must then stop. On false nothing was
// stored and the caller records the event itself.
template <typename... Params, typename... Args>
bool RunTrace::Hold(void (RunTrace::*method)(Params...), Args&&... args) {
  if (!holding_) return false;
  held_.push_back(
      [method, kept = std::make_tuple(Kept(std::forward<Args>(args))...)](RunTrace& trace) {
        // The kept strings become views again for the method's parameters; they live in the
        // closure, so they outlast the replayed call.
        std::apply([&](const auto&... values) { (trace.*method)(values...); }, kept);
      });
  return true;
}

// Replays in the order held, through the target's own recording methods: the target numbers the
// lines, and if it is holding too, it holds them in turn. Clearing afterwards keeps a second
// commit from repeating them.
void RunTrace::CommitTo(RunTrace& trace) {
  for (const std::function<void(RunTrace&)>& call : held_) call(trace);
  held_.clear();
}

std::string_view RequestFailureName(FetchFailure failure) {
  switch (failure) {
    case FetchFailure::kNone:
      return "";
    case FetchFailure::kOther:
      return "failed";
    default:
      return FetchFailureName(failure);
  }
}

void RunTrace::SetLineListener(std::function<void(const TraceLine&)> listener) {
  std::lock_guard lock(mutex_);
  listener_ = std::move(listener);
}

// Called with the lock held.
void RunTrace::Add(std::string text) {
  // Numbers start at 1 and count dropped lines too.
  TraceLine line{++recorded_, std::move(text)};
  // Must come before the moves below, which empty `line`. The listener runs under mutex_, so it
  // holds up other recording threads, and calling Lines() or Facts() from it would lock mutex_
  // again.
  if (listener_) listener_(line);
  if (head_.size() < kHeadLines) {
    if (head_.empty()) head_.reserve(kHeadLines);
    head_.push_back(std::move(line));
    return;
  }
  tail_.push_back(std::move(line));
  // The tail fills only once the head is full, so what falls out here is always from the middle of
  // the run.
  if (tail_.size() > kTailLines) tail_.pop_front();
}

void RunTrace::Request(const TracedRequest& request) {
  if (!recording_) return;
  if (Hold(&RunTrace::Request, request)) return;
  std::string text;
  text.reserve(96 + request.address.size() + request.contentType.size() + request.purpose.size());
  text += "request";
  if (!request.purpose.empty()) {
    text += " (";
    text += request.purpose;
    text += ')';
  }
  text += ": ";
  text += request.method;
  text += ' ';
  // A failed request shows its failure's name where the status would stand, as in "request
  // (count): GET 200, 5120 bytes, 85 ms, " followed by type and address.
  if (request.failure != FetchFailure::kNone) {
    text += RequestFailureName(request.failure);
  } else {
    AppendNumber(text, request.status);
  }
  text += ", ";
  AppendNumber(text, static_cast<std::int64_t>(request.bytes));
  text += " bytes, ";
  AppendNumber(text, request.milliseconds);
  text += " ms";
  if (request.redirects > 0) {
    text += ", ";
    AppendNumber(text, request.redirects);
    text += " redirects";
  }
  if (!request.contentType.empty()) {
    text += ", ";
    text += request.contentType;
  }
  text += ", ";
  text += request.address;

  std::lock_guard lock(mutex_);
  ++facts_.requests;
  const bool isCount = request.purpose == "count";
  if (isCount) {
    facts_.countRequestDone = true;
    // Overwritten by each count request, so a later one that succeeds puts kNone back.
    facts_.countRequestFailure = request.failure;
  }
  // A bad status is not a failed request: it leaves failedRequests alone. Failures keep the latest
  // address, bad statuses the first, with 0 meaning none so far. A 2xx answer with no bytes sets
  // neither.
  if (request.failure != FetchFailure::kNone) {
    ++facts_.failedRequests;
    facts_.lastFailure = request.failure;
    facts_.lastFailedAddress = request.address;
  } else if (!IsSuccess(request.status)) {
    if (request.status == 403 || request.status == 429) facts_.sawBlockedStatus = true;
    if (facts_.firstBadStatus == 0) {
      facts_.firstBadStatus = request.status;
      facts_.firstBadStatusAddress = request.address;
    }
  } else if (request.bytes > 0) {
    facts_.sawBodyOn2xx = true;
  }
  Add(std::move(text));
}

void RunTrace::Marker(std::string_view where, MarkerRole role, std::string_view marker,
                      std::int64_t offset) {
  if (!recording_) return;
  if (Hold(&RunTrace::Marker, where, role, marker, offset)) return;
  std::string text = Joined({where, ": ", RoleName(role), " \"", marker,
                             offset >= 0 ? "\" found at byte " : "\" missing"});
  if (offset >= 0) AppendNumber(text, offset);

  std::lock_guard lock(mutex_);
  // Offset 0 is a find at the very first byte; only a negative offset means missing.
  const bool found = offset >= 0;
  // For Blocked and NoResults a find is the telling result, for the other roles a miss.
  switch (role) {
    case MarkerRole::Blocked:
      facts_.sawBlockedMarker |= found;
      break;
    case MarkerRole::NoResults:
      facts_.sawNoResultsMarker |= found;
      break;
    case MarkerRole::Count:
      if (!found) {
        // Both flags are tested before either is set, so the first miss of any of these roles
        // keeps its text.
        if (!facts_.countMarkersMissing && !facts_.otherMarkerMissing)
          facts_.firstMissingMarker = marker;
        facts_.countMarkersMissing = true;
      }
      break;
    case MarkerRole::Region:
    case MarkerRole::Needed:
      if (!found) {
        if (!facts_.countMarkersMissing && !facts_.otherMarkerMissing)
          facts_.firstMissingMarker = marker;
        facts_.otherMarkerMissing = true;
      }
      break;
  }
  Add(std::move(text));
}

void RunTrace::Count(std::string_view countText, std::int64_t count) {
  if (!recording_) return;
  if (Hold(&RunTrace::Count, countText, count)) return;
  std::string text = Joined({"count: \"", countText, "\" = "});
  AppendNumber(text, count);
  std::lock_guard lock(mutex_);
  facts_.countRead = true;
  // The latest count replaces the one before, unlike the sums kept for entries and rows.
  facts_.count = count;
  Add(std::move(text));
}

void RunTrace::Entries(std::string_view where, PatternRole role, std::string_view pattern,
                       int matched) {
  if (!recording_) return;
  if (Hold(&RunTrace::Entries, where, role, pattern, matched)) return;
  std::string text = Joined({where, ": pattern \"", pattern, "\" matched "});
  AppendNumber(text, matched);
  std::lock_guard lock(mutex_);
  // Other pattern roles get their line but do not add to the sum.
  if (role == PatternRole::Entry) facts_.entriesMatched += matched;
  Add(std::move(text));
}

void RunTrace::RowsKept(std::string_view where, int rows) {
  if (!recording_) return;
  if (Hold(&RunTrace::RowsKept, where, rows)) return;
  std::string text = Joined({where, ": "});
  AppendNumber(text, rows);
  text += " rows";
  std::lock_guard lock(mutex_);
  facts_.rows += rows;
  Add(std::move(text));
}

void RunTrace::FieldsEmpty(std::string_view where, std::string_view field, std::string_view source,
                           int entries) {
  if (!recording_) return;
  if (Hold(&RunTrace::FieldsEmpty, where, field, source, entries)) return;
  std::string text = Joined({where, ": "});
  AppendNumber(text, entries);
  text += Joined({" entries without a ", field, " (\"", source, "\" found nothing)"});
  // Any field not named exactly "title" is counted as a missing link.
  std::lock_guard lock(mutex_);
  (field == "title" ? facts_.entriesWithoutTitle : facts_.entriesWithoutLink) += entries;
  // Field title with source h3 is kept as: title "h3". That is never empty, so later fields cannot
  // replace it.
  if (facts_.firstEmptyField.empty()) facts_.firstEmptyField = Joined({field, " \"", source, "\""});
  Add(std::move(text));
}

void RunTrace::AddressFailed(int row, std::string_view why) {
  if (!recording_) return;
  if (Hold(&RunTrace::AddressFailed, row, why)) return;
  std::string text = "row " + std::to_string(row) + ": address not made: ";
  text += why;
  std::lock_guard lock(mutex_);
  ++facts_.addressFailures;
  Add(std::move(text));
}

void RunTrace::Note(std::string_view note) {
  if (!recording_) return;
  if (Hold(&RunTrace::Note, note)) return;
  std::lock_guard lock(mutex_);
  Add(std::string(note));
}

TraceFacts RunTrace::Facts() const {
  std::lock_guard lock(mutex_);
  return facts_;
}

std::uint64_t RunTrace::LinesRecorded() const {
  std::lock_guard lock(mutex_);
  return recorded_;
}

std::vector<std::string> RunTrace::Lines() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> lines;
  // One more for the line that marks the gap.
  lines.reserve(head_.size() + tail_.size() + 1);
  for (const TraceLine& line : head_) lines.push_back(line.text);
  // With 1000 lines recorded and 300 kept, the gap line reads "... 700 lines left out ...". It is
  // made for the reader only and is not counted in recorded_.
  const std::uint64_t kept = head_.size() + tail_.size();
  if (recorded_ > kept) {
    lines.push_back("... " + std::to_string(recorded_ - kept) + " lines left out ...");
  }
  for (const TraceLine& line : tail_) lines.push_back(line.text);
  return lines;
}

// Takes no lock itself, because Lines() does and returns copies.
std::string RunTrace::Text() const {
  std::string text;
  for (const std::string& line : Lines()) {
    text += line;
    text += '\n';
  }
  return text;
}

}  // namespace brisca
