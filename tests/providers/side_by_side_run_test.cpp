// Several sources side by side through SideBySideRun, as both front ends use it: where each
// row goes (a new file, or folded into one), the checks in the rows' order, the counts, and
// the stop that every lane sees until it has acted on it.
#include "providers/side_by_side_run.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <mutex>
#include "support/run_row.h"
#include "text/gbk.h"

namespace brisca {
namespace {

using ::testing::ElementsAre;

// No request leaves the process: /s/dead… is removed, anything else busy (unknown).
LinkAnswer FakeFetch(const std::string& address) {
  LinkAnswer answer;
  answer.status = address.find("/s/dead") != std::string::npos ? 404 : 503;
  answer.finalAddress = address;
  return answer;
}

// FakeFetch, counting the requests.
LinkFetch CountedFetch(std::atomic<int>& asked) {
  return [&asked](const std::string& address) {
    ++asked;
    return FakeFetch(address);
  };
}

// What the sink was told, in order.
struct SinkLog {
  std::mutex mutex;
  std::vector<std::string> told;
  RowSink Sink() {
    return {[this](size_t index, const RunRow& row, bool checked) {
              std::lock_guard lock(mutex);
              told.push_back("joined " + std::to_string(index) + " " + row.sourceId +
                             (checked ? " checked" : ""));
            },
            [this](size_t index, const RunRow& row) {
              std::lock_guard lock(mutex);
              told.push_back("folded " + std::to_string(index) + " " + row.sourceId);
            }};
  }
};

const std::string kMagnet = "magnet:?xt=urn:btih:" + std::string(40, 'a');

// 百度网盘 on its own host: the rows' share links are on a checked site.
class SideBySideRunTest : public ::testing::Test {
 protected:
  void SetUp() override { unsetenv("BRISCA_CLOUD_DISK_HOST"); }
};

TEST_F(SideBySideRunTest, LaterSourcesFoldIntoTheFirstRowAndChecksComeInRowOrder) {
  SideBySideSetup setup;
  setup.sourceIds = {"web", "bt1"};
  setup.checkLinks = true;
  setup.linkFetch = FakeFetch;
  std::atomic<int> stop{0};
  SinkLog log;
  SideBySideRun run(setup, stop, log.Sink());
  ASSERT_TRUE(run.Several());
  std::promise<void> firstDone;
  std::shared_future<void> first = firstDone.get_future().share();
  ASSERT_TRUE(run.Start([&](size_t lane) {
    if (lane == 0) {
      run.Offer(0, Row("web", "http://pan.baidu.com/s/dead1"));
      run.Offer(0, Row("web", kMagnet));
      firstDone.set_value();
    } else {
      first.wait();
      // The same magnet, its hash in other case; then a file of its own.
      run.Offer(1, Row("bt1", "magnet:?xt=urn:btih:" + std::string(40, 'A')));
      run.Offer(1, Row("bt1", "http://pan.baidu.com/s/busy"));
    }
  }));
  std::vector<std::vector<std::string>> sources;
  std::vector<LinkState> states;
  while (std::optional<FoldedRow> row = run.TakeRow()) {
    sources.push_back(row->sources);
    const std::optional<LinkCheck> check = run.TakeCheck();
    ASSERT_TRUE(check);
    states.push_back(check->state);
  }
  run.Finish();
  EXPECT_THAT(log.told, ElementsAre("joined 0 web checked", "joined 1 web", "folded 1 bt1",
                                    "joined 2 bt1 checked"));
  ASSERT_EQ(sources.size(), 3u);
  EXPECT_EQ(sources[0], std::vector<std::string>{"web"});
  EXPECT_EQ(states,
            (std::vector<LinkState>{LinkState::Dead, LinkState::NotALink, LinkState::Unknown}));
  const MergedCounts counts = run.Counts();
  EXPECT_EQ(counts.folded, 1);
  EXPECT_EQ(counts.found, (std::vector<std::pair<std::string, int>>{{"web", 2}, {"bt1", 2}}));
  EXPECT_FALSE(run.LanesRunning());
}

TEST_F(SideBySideRunTest, OneSourceKeepsEveryRowAndAsksForARepeatOnce) {
  SideBySideSetup setup;
  setup.sourceIds = {"web"};
  setup.checkLinks = true;
  std::atomic<int> asked{0};
  setup.linkFetch = CountedFetch(asked);
  std::atomic<int> stop{0};
  SinkLog log;
  SideBySideRun run(setup, stop, log.Sink());
  run.Start([&](size_t) {
    run.Offer(0, Row("web", "http://pan.baidu.com/s/dead1"));
    run.Offer(0, Row("web", "http://PAN.baidu.com:80/s/dead1"));
  });
  int rows = 0;
  while (run.TakeRow()) {
    ++rows;
    const std::optional<LinkCheck> check = run.TakeCheck();
    ASSERT_TRUE(check);
    EXPECT_EQ(check->state, LinkState::Dead);
    EXPECT_EQ(check->repeat, rows == 2);
  }
  run.Finish();
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(asked.load(), 1);
  EXPECT_THAT(log.told, ElementsAre("joined 0 web checked", "joined 1 web checked"));
}

TEST_F(SideBySideRunTest, EveryLaneSeesTheStopUntilItActsAndNoCheckStartsAfterIt) {
  SideBySideSetup setup;
  setup.sourceIds = {"web", "share"};
  setup.checkLinks = true;
  std::atomic<int> asked{0};
  setup.linkFetch = CountedFetch(asked);
  std::atomic<int> stop{0};
  SideBySideRun run(setup, stop);
  RunStopRequest web = run.LaneStop(0);
  RunStopRequest share = run.LaneStop(1);
  EXPECT_FALSE(web.Requested());
  stop.store(1);
  ASSERT_TRUE(web.Requested());
  web.Clear();  // the first source acts on it, as a source clears its request
  stop.store(0);
  EXPECT_FALSE(web.Requested());
  EXPECT_TRUE(share.Requested()) << "latched for the source that has not acted yet";
  run.Start([&](size_t lane) {
    if (lane == 0) run.Offer(0, Row("web", "http://pan.baidu.com/s/dead1"));
  });
  ASSERT_TRUE(run.TakeRow());
  const std::optional<LinkCheck> check = run.TakeCheck();
  ASSERT_TRUE(check);
  EXPECT_TRUE(check->stopped);
  EXPECT_EQ(check->state, LinkState::Unknown);
  EXPECT_FALSE(run.TakeRow());
  run.Finish();
  EXPECT_EQ(asked.load(), 0);
  stop.store(1);
  run.Stop().Clear();
  EXPECT_EQ(stop.load(), 0);
}

TEST(SideBySideRun, TextsOfTheEnd) {
  EXPECT_EQ(LinkTallyText({3, 2, 1}), Gbk("丨有效 3 丨失效 2 丨未知 1"));
  EXPECT_EQ(LaneProgressText("web", Gbk("搜索中"), 3, 10), "web " + Gbk("搜索中") + " 3/10");
  EXPECT_EQ(LaneProgressText("bt1", "", 0, 0), "bt1 0/0");
}

}  // namespace
}  // namespace brisca
