// When a list-page source asks for its next result page: ahead, as soon as the page before has
// passed its stop test, before that page is converted, traced and read; one request at a time,
// only after its rows. A page asked for after the one that ends the results is given up unseen.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "providers/run_source.h"
#include "support/recording_surface.h"
#include "support/trace_lines.h"
#include "support/web_search_emulator.h"
#include "text/gbk.h"

namespace brisca {
namespace {

using testkit::RecordingSurface;
using testkit::SiteRequest;
using testkit::WebSearchEmulator;

constexpr auto kPatience = std::chrono::seconds(10);

// The requests the site has received, waited for from the run's thread. The count lives as
// long as the site's hook that raises it, which may still run once the test is done.
class Arrivals {
 public:
  explicit Arrivals(testkit::LoopbackSite& site) : state_(std::make_shared<State>()) {
    site.SetRequestHook([state = state_](const SiteRequest&) {
      std::lock_guard lock(state->mutex);
      ++state->count;
      state->changed.notify_all();
    });
  }
  // Whether `count` requests have arrived within the patience (at once when `wait` is false).
  bool Reached(int count, bool wait) {
    std::unique_lock lock(state_->mutex);
    if (!wait) return state_->count >= count;
    return state_->changed.wait_for(lock, kPatience, [&] { return state_->count >= count; });
  }

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable changed;
    int count = 0;
  };
  std::shared_ptr<State> state_;
};

// An answer the site holds back until the test lets it go (or the patience is out); shared
// with the site's thread, which may still hold it once the test is done.
struct HeldAnswer {
  std::mutex mutex;
  std::condition_variable released;
  bool free = false;
  std::atomic<bool> answered{false};

  void Wait() {
    std::unique_lock lock(mutex);
    released.wait_for(lock, kPatience, [&] { return free; });
    answered = true;
  }
  void Release() {
    std::lock_guard lock(mutex);
    free = true;
    released.notify_all();
  }
};

// A run of the web source into `trace`; `atPage` is called with a result page's number as its
// request is traced (once the page is converted, before it is read), on the run's thread.
void RunWeb(RecordingSurface& surface, RunOptions options, RunTrace& trace,
            const std::function<void(int page)>& atPage) {
  trace.SetLineListener([&](const TraceLine& line) {
    constexpr std::string_view kPage = "request (page ";
    if (line.text.starts_with(kPage)) atPage(std::atoi(line.text.c_str() + kPage.size()));
  });
  options.trace = &trace;
  surface.Run("web", std::move(options));
}

struct WebSite {
  WebSearchEmulator web;
  WebSite(int hits, std::string countText) {
    web.SetCountText(std::move(countText));
    web.SetHits(WebSearchEmulator::NumberedHits(hits));
    web.PointHostVariable();
  }
};

RecordingSurface& Prepared(RecordingSurface& surface) {
  surface.SetKeyword(Gbk("测试"));
  surface.SetSite("pan.baidu.com");
  return surface;
}

// While the run holds at page k's trace line, page k + 1 has been asked for ahead, and never
// at one request at a time (the count request and pages 1 … k are all the site has seen).
TEST(NextPage, LeavesAheadOnlyWhenTheRunMayHaveSeveralRequests) {
  for (const int parallel : {1, 4}) {
    SCOPED_TRACE("parallel " + std::to_string(parallel));
    WebSite site(50, "50");
    Arrivals arrivals(site.web.Site());
    RecordingSurface surface;
    RunTrace trace;
    RunOptions options;
    options.parallel = parallel;
    std::vector<int> askedAhead;
    RunWeb(Prepared(surface), options, trace, [&](int page) {
      if (page < 5 && arrivals.Reached(page + 2, parallel > 1)) askedAhead.push_back(page);
    });
    EXPECT_EQ(surface.Results().RowCount(), 50);
    EXPECT_EQ(site.web.Site().RequestCount(), 6);
    if (parallel == 1) {
      EXPECT_TRUE(askedAhead.empty());
    } else {
      EXPECT_THAT(askedAhead, ::testing::ElementsAre(1, 2, 3, 4));
    }
  }
}

// The engine serves its last page again past its end: page 4 repeats page 3 and ends the
// results. Ahead, page 5 was asked for before page 4 was read; it is given up while the site
// still holds its answer back, and leaves no row, no trace line and no saved page: the run
// shows what a run one request at a time shows.
TEST(NextPage, APageAskedForAfterTheLastIsGivenUpUnseen) {
  struct Seen {
    std::vector<std::string> trace;
    std::vector<std::string> answered;  // the purposes of the answers handed to onResponse
    int rows = 0;
    std::vector<std::string> statuses;
  };
  Seen seen[2];
  for (const int parallel : {1, 4}) {
    SCOPED_TRACE("parallel " + std::to_string(parallel));
    WebSite site(25, "1,000");
    site.web.RepeatLastPage(true);
    Arrivals arrivals(site.web.Site());
    // Page 5's answer is held back until the run has ended (or the patience is out).
    auto page5 = std::make_shared<HeldAnswer>();
    site.web.Site().SetOverride(
        [page5](const SiteRequest& request) -> std::optional<testkit::SiteReply> {
          if (request.query.find("first=41&") != std::string::npos) page5->Wait();
          return std::nullopt;
        });
    RecordingSurface surface;
    RunTrace trace;
    RunOptions options;
    options.parallel = parallel;
    std::mutex answeredMutex;
    Seen& mine = seen[parallel == 1 ? 0 : 1];
    options.onResponse = [&](const TracedRequest& request, std::string_view) {
      std::lock_guard lock(answeredMutex);
      mine.answered.push_back(request.purpose);
    };
    bool page5AskedForAhead = false;
    RunWeb(Prepared(surface), options, trace, [&](int page) {
      if (page == 4 && parallel > 1) page5AskedForAhead = arrivals.Reached(6, true);
    });
    const bool endedBeforePage5Answered = !page5->answered.load();
    page5->Release();

    EXPECT_EQ(page5AskedForAhead, parallel > 1);
    EXPECT_TRUE(endedBeforePage5Answered);
    mine.trace = testkit::ComparableLines(trace);
    mine.rows = surface.Results().RowCount();
    mine.statuses = surface.Statuses();
    EXPECT_EQ(mine.rows, 25);
    EXPECT_EQ(trace.Facts().requests, 5);  // the count and pages 1 to 4
    EXPECT_EQ(trace.Text().find("page 5"), std::string::npos) << trace.Text();
  }
  EXPECT_EQ(seen[0].trace, seen[1].trace);
  EXPECT_EQ(seen[0].answered, seen[1].answered);
  EXPECT_EQ(seen[0].statuses, seen[1].statuses);
}

}  // namespace
}  // namespace brisca
