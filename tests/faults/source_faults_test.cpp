// Every source against every fault at each of its requests, over the real HTTP path: the run
// ends on time with the rows it could make, the right summary, and the failure message when
// the list stays empty.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <tuple>

#include "faults/fault_server.h"
#include "faults/faulting_fetcher.h"
#include "faults/source_benches.h"
#include "http/fetch_worker.h"
#include "providers/search_texts.h"
#include "support/one_at_a_time.h"
#include "support/recording_surface.h"
#include "text/gbk.h"

namespace brisca::faults {
namespace {

using Clock = std::chrono::steady_clock;
using Row = std::array<std::string, 3>;  // number, title, address (UTF-8)

// A hung request costs its time-out; the others never come near theirs.
constexpr int kHangTimeoutSeconds = 1;
constexpr int kFetchTimeoutSeconds = 30;
// Far beyond what a run with one hung request needs, however loaded the machine.
constexpr auto kRunLimit = std::chrono::seconds(40);

struct RunOutcome {
  std::vector<Row> rows;
  std::string lastStatus;
  std::string lastCaption;
  std::vector<std::string> failures;
  bool searchEnabled = false;
  int position = -1;
  int maximum = -1;
  std::vector<std::string> urls;
  bool diverted = false;
  std::vector<FaultRequest> faultRequests;
  int held = 0;
  bool heldReleased = false;
  Clock::duration elapsed{};
};

RunOutcome RunWithFault(const SourceBench& bench, Fault fault, int ordinal) {
  FaultServer server(fault, ProxyTo(bench.SiteHostPort()));
  const FaultingFetcher fetcher(bench.SiteHostPort(), server.HostPort(), ordinal,
                                FaultHangs(fault) ? kHangTimeoutSeconds : kFetchTimeoutSeconds,
                                kFetchTimeoutSeconds);
  testkit::RecordingSurface surface;
  surface.SetKeyword(Gbk("测试"));
  surface.SetSite("pan.baidu.com");

  RunOutcome outcome;
  const Clock::time_point start = Clock::now();
  // One request at a time: the faulted request is chosen by its place in the run's order.
  surface.Run(bench.Source(fetcher.Fetcher()), testkit::OneAtATime());
  outcome.elapsed = Clock::now() - start;

  for (const ResultRow& row : surface.Results().Snapshot())
    outcome.rows.push_back({Utf8(row.number()), Utf8(row.title()), Utf8(row.address())});
  outcome.lastStatus = surface.LastStatus();
  outcome.lastCaption = surface.LastCaption();
  outcome.failures = surface.Failures();
  outcome.searchEnabled = surface.SearchEnabled();
  outcome.position = surface.ProgressPositionNow();
  outcome.maximum = surface.ProgressMaximum();
  outcome.urls = fetcher.Urls();
  outcome.diverted = fetcher.Diverted();
  outcome.held = server.HeldConnections();
  // The abandoned request lets go of its connection soon after the time-out.
  outcome.heldReleased = server.WaitForClientsGone(outcome.held, std::chrono::seconds(10));
  outcome.faultRequests = server.Requests();
  return outcome;
}

struct Expected {
  std::vector<Row> rows;
  std::string status;  // GBK
  bool failureMessage = false;
  int maximum = kHits;
};

std::vector<Row> HealthyRows(const SourceBench& bench) {
  std::vector<Row> rows;
  for (int k = 1; k <= kHits; ++k) {
    auto [title, address] = bench.HealthyRow(k);
    rows.push_back({std::to_string(k), title, address});
  }
  return rows;
}

Expected ExpectedAfter(const SourceBench& bench, const FaultStep& step, bool pageArrives) {
  Expected expected;
  expected.rows = HealthyRows(bench);
  const std::string count = std::to_string(kHits);
  if (!pageArrives) {
    switch (step.loses) {
      case FaultStep::Loses::Count:
        expected.rows.clear();
        expected.maximum = 0;
        expected.failureMessage = true;
        expected.status = FinishedSummary("0", 0, 0);
        return expected;
      case FaultStep::Loses::ResultPage: {
        const int first = (step.page - 1) * 10;
        expected.rows.erase(expected.rows.begin() + first,
                            expected.rows.begin() + std::min(first + 10, kHits));
        for (std::size_t i = 0; i < expected.rows.size(); ++i)
          expected.rows[i][0] = std::to_string(i + 1);
        break;
      }
      case FaultStep::Loses::RowAddress:
        expected.rows[static_cast<std::size_t>(step.row - 1)][2] = step.lostAddress;
        break;
    }
  }
  const int rows = static_cast<int>(expected.rows.size());
  expected.status = FinishedSummary(count, rows, kHits - rows);
  return expected;
}

std::string TargetOf(const std::string& url) {
  const std::size_t path = url.find('/', std::string_view("http://").size());
  return path == std::string::npos ? "/" : url.substr(path);
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

class SourceFaultTest : public ::testing::TestWithParam<std::tuple<std::string, Fault>> {
 protected:
  void SetUp() override { bench_ = MakeBench(std::get<0>(GetParam())); }
  void TearDown() override {
    // No request thread outlives the test (abandoned ones included).
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
    while (RunningFetchWorkers() != 0 && Clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(RunningFetchWorkers(), 0);
  }

  std::unique_ptr<SourceBench> bench_;
};

TEST_P(SourceFaultTest, EndsWithTheRowsSoFarAndTheRightSummary) {
  const Fault fault = std::get<1>(GetParam());
  const std::vector<FaultStep> steps = bench_->Steps();

  // The steps run side by side, each against its own fault server; the site is shared.
  std::vector<std::future<RunOutcome>> runs;
  for (const FaultStep& step : steps)
    runs.push_back(
        std::async(std::launch::async, RunWithFault, std::cref(*bench_), fault, step.ordinal));
  const Clock::time_point deadline = Clock::now() + kRunLimit + std::chrono::seconds(20);
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (runs[i].wait_until(deadline) != std::future_status::ready) {
      // A run that never ends would keep this test waiting for ever.
      std::fprintf(stderr, "%s with %s at the %s: the run hangs\n", std::get<0>(GetParam()).c_str(),
                   FaultName(fault).c_str(), steps[i].label.c_str());
      std::abort();
    }
  }

  for (std::size_t i = 0; i < runs.size(); ++i) {
    const FaultStep& step = steps[i];
    SCOPED_TRACE(FaultName(fault) + " at the " + step.label);
    const RunOutcome outcome = runs[i].get();

    // The fault was met where it was meant to be.
    ASSERT_GT(outcome.urls.size(), static_cast<std::size_t>(step.ordinal));
    EXPECT_TRUE(EndsWith(outcome.urls[static_cast<std::size_t>(step.ordinal)], step.urlEnd))
        << outcome.urls[static_cast<std::size_t>(step.ordinal)];
    ASSERT_TRUE(outcome.diverted);
    ASSERT_FALSE(outcome.faultRequests.empty());
    EXPECT_EQ(outcome.faultRequests[0].target,
              TargetOf(outcome.urls[static_cast<std::size_t>(step.ordinal)]));

    const Expected expected = ExpectedAfter(*bench_, step, FaultDeliversPage(fault));
    EXPECT_EQ(outcome.rows, expected.rows);
    EXPECT_EQ(Utf8(outcome.lastStatus), Utf8(expected.status));
    if (expected.failureMessage) {
      EXPECT_THAT(outcome.failures, ::testing::ElementsAre(FailureMessageText()));
    } else {
      EXPECT_TRUE(outcome.failures.empty());
    }
    EXPECT_EQ(outcome.maximum, expected.maximum);
    EXPECT_EQ(outcome.position, expected.maximum);
    EXPECT_EQ(outcome.lastCaption, IdleCaption());
    EXPECT_TRUE(outcome.searchEnabled);
    if (fault == Fault::None) {
      EXPECT_EQ(outcome.urls.size(), static_cast<std::size_t>(bench_->HealthyRequestCount()));
    }
    if (step.loses == FaultStep::Loses::Count && !FaultDeliversPage(fault)) {
      EXPECT_EQ(outcome.urls.size(), 1u);  // no result page without a count
    }

    // A hang costs its time-out and no more; its connection is let go.
    EXPECT_LT(outcome.elapsed, kRunLimit);
    if (FaultHangs(fault)) {
      EXPECT_GE(outcome.elapsed, std::chrono::seconds(kHangTimeoutSeconds));
      EXPECT_EQ(outcome.held, 1);
      EXPECT_TRUE(outcome.heldReleased);
    } else {
      EXPECT_EQ(outcome.held, 0);
    }
  }
}

std::vector<Fault> FaultsAndNone() {
  std::vector<Fault> faults{Fault::None};
  faults.insert(faults.end(), AllFaults().begin(), AllFaults().end());
  return faults;
}

INSTANTIATE_TEST_SUITE_P(AllSources, SourceFaultTest,
                         ::testing::Combine(::testing::ValuesIn(BenchNames()),
                                            ::testing::ValuesIn(FaultsAndNone())),
                         [](const ::testing::TestParamInfo<SourceFaultTest::ParamType>& info) {
                           return std::get<0>(info.param) + "_" +
                                  FaultName(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace brisca::faults
