// The run trace: lines in words, bounds on a long run, facts kept whole, threads.
#include "search/run_trace.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace brisca {
namespace {

// Only the purpose, status and byte count vary. The remaining values appear word for word in the
// lines LinesSayWhatHappened expects, so a change to the address, the 12 ms or the content type
// must be made there too.
TracedRequest Answer(std::string purpose, int status, std::size_t bytes) {
  TracedRequest request;
  request.address = "http://127.0.0.1:8080/q";
  request.method = "GET";
  request.status = status;
  request.bytes = bytes;
  request.milliseconds = 12;
  request.contentType = "text/html";
  request.purpose = std::move(purpose);
  return request;
}

// One call of each kind, its texts in strings that are gone once it returns.
void RecordEveryKind(RunTrace& trace) {
  TracedRequest request = Answer("count", 200, 1234);
  request.redirects = 2;
  trace.Request(request);
  // With status 0 the recorded line shows the failure where the status would stand, and the
  // request counts among both the requests and the failed ones.
  TracedRequest failed = Answer("page 2", 0, 0);
  failed.failure = FetchFailure::kConnectionRefused;
  trace.Request(failed);
  const std::string page = "page 1";
  // The last argument is the byte position of the marker: 4711 reads as "found at byte 4711",
  // while the -1 in the next call reads as "missing".
  trace.Marker(std::string("count page"), RunTrace::MarkerRole::Count, "sb_count", 4711);
  trace.Marker(page, RunTrace::MarkerRole::Region, std::string("<ol>"), -1);
  trace.Count(std::string("1,200"), 1200);
  trace.Entries(page, RunTrace::PatternRole::Entry, std::string("<h2>(.*?)</h2>"), 10);
  trace.RowsKept(page, 9);
  trace.AddressFailed(3, std::string("capture \"uk\" missing"));
}

TEST(RunTraceTest, LinesSayWhatHappened) {
  RunTrace trace;
  RecordEveryKind(trace);

  const std::vector<std::string> lines = trace.Lines();
  // An assertion that ends the test here, because the checks below index up to lines[7] and would
  // read past the end of a shorter vector.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0],
            "request (count): GET 200, 1234 bytes, 12 ms, 2 redirects, text/html, "
            "http://127.0.0.1:8080/q");
  EXPECT_EQ(lines[1],
            "request (page 2): GET connection refused, 0 bytes, 12 ms, text/html, "
            "http://127.0.0.1:8080/q");
  EXPECT_EQ(lines[2], "count page: count marker \"sb_count\" found at byte 4711");
  EXPECT_EQ(lines[3], "page 1: region marker \"<ol>\" missing");
  EXPECT_EQ(lines[4], "count: \"1,200\" = 1200");
  EXPECT_EQ(lines[5], "page 1: pattern \"<h2>(.*?)</h2>\" matched 10");
  EXPECT_EQ(lines[6], "page 1: 9 rows");
  EXPECT_EQ(lines[7], "row 3: address not made: capture \"uk\" missing");
  EXPECT_EQ(trace.Text().back(), '\n');
}

// A held trace records nothing until it is committed; then the lines and facts are those of
// the same calls made on the trace itself, after what the trace had before.
TEST(RunTraceTest, AHeldTraceRecordsItsCallsOnlyWhenCommitted) {
  // The reference for the comparison: the same calls in the same order, made without holding.
  // Comparing whole line lists also shows that committed lines land after "before".
  RunTrace direct;
  direct.Note("before");
  RecordEveryKind(direct);

  RunTrace trace;
  trace.Note("before");
  auto held = std::make_unique<RunTrace>(RunTrace::Held{});
  RecordEveryKind(*held);
  EXPECT_EQ(trace.Lines(), std::vector<std::string>{"before"});
  EXPECT_TRUE(held->Lines().empty());
  EXPECT_EQ(held->Facts().requests, 0);
  held->CommitTo(trace);
  // Destroyed before the trace is read, so the committed lines and facts cannot lean on storage of
  // the held trace.
  held.reset();
  EXPECT_EQ(trace.Lines(), direct.Lines());
  const TraceFacts facts = trace.Facts();
  EXPECT_EQ(facts.requests, 2);
  EXPECT_EQ(facts.failedRequests, 1);
  EXPECT_EQ(facts.firstMissingMarker, "<ol>");
  EXPECT_EQ(facts.count, 1200);
  EXPECT_EQ(facts.entriesMatched, 10);
  EXPECT_EQ(facts.rows, 9);
  EXPECT_EQ(facts.addressFailures, 1);
}

TEST(RunTraceTest, ALongRunKeepsItsHeadAndTailAndCountsTheRest) {
  RunTrace trace;
  const int total = 10000;
  for (int i = 1; i <= total; ++i) trace.Note("line " + std::to_string(i));
  const std::vector<std::string> lines = trace.Lines();
  ASSERT_EQ(lines.size(), RunTrace::kHeadLines + RunTrace::kTailLines + 1);
  EXPECT_EQ(lines.front(), "line 1");
  EXPECT_EQ(lines[RunTrace::kHeadLines - 1], "line 300");
  EXPECT_EQ(lines[RunTrace::kHeadLines], "... 9400 lines left out ...");
  EXPECT_EQ(lines[RunTrace::kHeadLines + 1], "line 9701");
  EXPECT_EQ(lines.back(), "line 10000");
  // Counts the dropped lines too, unlike the size of Lines().
  EXPECT_EQ(trace.LinesRecorded(), static_cast<std::uint64_t>(total));
}

TEST(RunTraceTest, FactsAreKeptWholeWhateverTheLinesDrop) {
  RunTrace trace;
  for (int i = 0; i < 2000; ++i) trace.Request(Answer("page", 200, 10));
  // Request 2001, the first whose status is not 200. Far more lines than head and tail hold have
  // been recorded by now, so the facts cannot be rebuilt from the kept lines; they have to be
  // updated with each call.
  trace.Request(Answer("page", 429, 0));
  trace.Marker("page", RunTrace::MarkerRole::Blocked, "captcha", -1);
  const TraceFacts facts = trace.Facts();
  EXPECT_EQ(facts.requests, 2001);
  EXPECT_TRUE(facts.sawBlockedStatus);
  EXPECT_EQ(facts.firstBadStatus, 429);
  EXPECT_FALSE(facts.sawBlockedMarker);  // searched, not found
  EXPECT_TRUE(facts.sawBodyOn2xx);
}

TEST(RunTraceTest, TheFirstMissingMarkerIsRemembered) {
  RunTrace trace;
  // A marker that was found must not be taken for the first missing one. Of the two missing ones
  // after it, the earlier keeps its place, and one Region and one Count miss together leave both
  // flags set.
  trace.Marker("page 1", RunTrace::MarkerRole::Region, "found", 3);
  trace.Marker("page 1", RunTrace::MarkerRole::Region, "first", -1);
  trace.Marker("page 2", RunTrace::MarkerRole::Count, "second", -1);
  const TraceFacts facts = trace.Facts();
  EXPECT_EQ(facts.firstMissingMarker, "first");
  EXPECT_TRUE(facts.otherMarkerMissing);
  EXPECT_TRUE(facts.countMarkersMissing);
}

TEST(RunTraceTest, ThreadsRecordSideBySideAndTheListenerSeesEveryLineOnce) {
  RunTrace trace;
  std::vector<std::uint64_t> seen;  // the listener runs under the trace's lock
  // The vector has no lock of its own; it relies on the listener being called by one thread at a
  // time.
  trace.SetLineListener([&](const TraceLine& line) { seen.push_back(line.sequence); });
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // The thread number is captured by value since the loop goes on changing it; the trace by
    // reference, which holds because the threads are joined before it goes out of scope.
    threads.emplace_back([&trace, t] {
      for (int i = 0; i < 500; ++i) {
        trace.Request(Answer("row " + std::to_string(t), 200, 1));
        trace.AddressFailed(i, "missing");
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(trace.Facts().requests, 2000);
  EXPECT_EQ(trace.Facts().addressFailures, 2000);
  // 4 threads x 500 rounds x 2 calls = 4000 lines.
  ASSERT_EQ(seen.size(), 4000u);
  // Sequence numbers start at 1 and arrive in order without a gap. That holds only if a line gets
  // its number and reaches the listener under the same hold of the lock.
  for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], i + 1);
}

}  // namespace
}  // namespace brisca
