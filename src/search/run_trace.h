#pragma once
// What happened during one search run, kept in memory so that a run that found nothing can
// say why: every request (its final address, status, bytes, time, failure), every marker
// searched on a page (found at which byte, or missing), the count read, the entries each
// pattern matched, the rows kept and the rows whose address could not be made.
//
// The trace is bounded: a run of thousands of pages keeps its first and last few hundred
// lines and only counts the ones in between. The facts a verdict needs are kept whole (they
// are a handful of counters), so the verdict never depends on which lines were dropped.
// Recording is thread-safe: rows resolved side by side record from several threads.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "http/fetch_report.h"

namespace brisca {

// The HTTP layer's failure kinds, as a trace line names them: its own names, but "failed" for
// kOther (a reset, a malformed answer, an address refused) and nothing for kNone.
std::string_view RequestFailureName(FetchFailure failure);

struct TracedRequest {
  std::string address;  // the final address, after redirects
  std::string method;   // "GET" or "POST"
  int status = 0;       // 0 when no answer came
  std::string contentType;
  std::size_t bytes = 0;
  std::int64_t milliseconds = 0;
  int redirects = 0;
  FetchFailure failure = FetchFailure::kNone;
  // Which request of the run this was: "count", "page N", "row N", "check" …
  std::string purpose;
  // 1, 2, 3 … in the order the run sent its requests (answers may come back in another).
  int number = 0;
};

// One line of the trace, already in words (ASCII around GBK page texts).
struct TraceLine {
  std::uint64_t sequence = 0;  // 1, 2, 3 … over the whole run, dropped lines included
  std::string text;
};

// The counters a verdict is decided from; kept whole, whatever the line bounds drop.
struct TraceFacts {
  int requests = 0;
  int failedRequests = 0;  // no answer at all (a failure kind other than None)
  bool countRequestDone = false;
  FetchFailure countRequestFailure = FetchFailure::kNone;
  FetchFailure lastFailure = FetchFailure::kNone;
  std::string lastFailedAddress;
  int firstBadStatus = 0;  // the first status outside 200-299, 0 when none
  std::string firstBadStatusAddress;
  bool sawBlockedStatus = false;  // 403 or 429
  bool sawBlockedMarker = false;
  bool sawNoResultsMarker = false;
  bool sawBodyOn2xx = false;  // a 2xx answer with a non-empty body
  bool countMarkersMissing = false;
  bool otherMarkerMissing = false;  // a region or other needed marker was missing
  std::string firstMissingMarker;
  bool countRead = false;
  std::int64_t count = 0;
  int entriesMatched = 0;
  // Entries whose title, or link, came out empty, and the first such field with what reads
  // it ("link \".//h2/a/@href\"").
  int entriesWithoutTitle = 0;
  int entriesWithoutLink = 0;
  std::string firstEmptyField;
  int rows = 0;
  int addressFailures = 0;
  // The user stopped the run before its end (set by whoever decides the verdict: a stop is
  // the surface's to know, not the trace's).
  bool stopped = false;
};

class RunTrace {
 public:
  // Lines kept at the start and at the end of a long run; the rest are counted.
  static constexpr std::size_t kHeadLines = 300;
  static constexpr std::size_t kTailLines = 300;

  // A trace that is not recording drops every call at once (a benchmark's baseline, or a
  // caller that wants no trace at all); its facts stay empty.
  explicit RunTrace(bool recording = true) : recording_(recording) {}
  RunTrace(const RunTrace&) = delete;
  RunTrace& operator=(const RunTrace&) = delete;

  // A trace that holds its calls aside instead of recording them: the lines of one way of
  // reading a page, tried before it is known which way reads it. CommitTo records them into
  // `trace`, in order, as if they were made there now; dropping the held trace drops them.
  // Used by one thread.
  struct Held {};
  explicit RunTrace(Held) : recording_(true), holding_(true) {}
  void CommitTo(RunTrace& trace);

  // Called with every line as it is recorded (for a verbose front end); may be empty.
  // Set it before the run starts.
  void SetLineListener(std::function<void(const TraceLine&)> listener);
  // Whether calls are recorded: a source skips the searches it makes only for the trace.
  bool Recording() const { return recording_; }

  void Request(const TracedRequest& request);
  // A marker searched in a page: `offset` is its byte position, or -1 when it is missing.
  // `needed` markers that are missing make the page's layout suspect.
  enum class MarkerRole { Count, Region, Needed, Blocked, NoResults };
  void Marker(std::string_view where, MarkerRole role, std::string_view marker,
              std::int64_t offset);
  void Count(std::string_view countText, std::int64_t count);
  // How many matches a pattern had on a page. The entry pattern's matches are the page's
  // entries (one row each); a field pattern only fills them.
  enum class PatternRole { Entry, Field };
  void Entries(std::string_view where, PatternRole role, std::string_view pattern, int matched);
  void RowsKept(std::string_view where, int rows);
  // `entries` entries of a page whose `field` ("title", "link") is empty; `source` is the
  // pattern or path that reads it.
  void FieldsEmpty(std::string_view where, std::string_view field, std::string_view source,
                   int entries);
  // A row whose address could not be made: which capture was missing, and the text the row
  // got instead.
  void AddressFailed(int row, std::string_view why);
  // Anything else worth a line (a limiter halving its limit, a pattern that hit its limit).
  void Note(std::string_view text);

  TraceFacts Facts() const;
  // The kept lines in order, with one line standing for the dropped ones between head and
  // tail ("... N lines left out ...").
  std::vector<std::string> Lines() const;
  // Lines() joined with LF.
  std::string Text() const;
  std::uint64_t LinesRecorded() const;

 private:
  void Add(std::string text);
  // Held: `method` with its arguments (texts copied) kept for CommitTo; false otherwise.
  template <typename... Params, typename... Args>
  bool Hold(void (RunTrace::*method)(Params...), Args&&... args);

  const bool recording_;
  const bool holding_ = false;
  std::vector<std::function<void(RunTrace&)>> held_;
  mutable std::mutex mutex_;
  std::function<void(const TraceLine&)> listener_;
  TraceFacts facts_;
  std::vector<TraceLine> head_;
  std::deque<TraceLine> tail_;
  std::uint64_t recorded_ = 0;
};

}  // namespace brisca
