// The checker with a scripted fetch: what is asked for, how often, how many at once, in
// which order the results come, and what a stop leaves.
#include "links/link_checker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "links/http_address.h"
#include "text/gbk.h"

namespace brisca {
namespace {

using namespace std::chrono_literals;

const std::string kCancelled = Gbk("分享的文件已经被取消了");

std::vector<LinkSite> Sites() {
  return {{Gbk("甲网盘"), "pan.example", {kCancelled}, {}},
          {Gbk("乙网盘"), "drive.example", {}, {Gbk("提取码")}}};
}

// Answers from a table (200 with an empty page when absent), after a pause; counts calls
// and how many are in flight per host at once.
class ScriptedFetch {
 public:
  std::map<std::string, LinkAnswer> answers;
  std::chrono::milliseconds pause{0};
  std::function<void(int call)> onCall;  // with the 1-based number of the call

  LinkFetch Fetch() {
    return [this](const std::string& address) { return Answer(address); };
  }
  std::vector<std::string> Calls() {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  int MostInFlight(const std::string& host) {
    std::lock_guard lock(mutex_);
    return most_[host];
  }
  int MostInFlightOverall() {
    std::lock_guard lock(mutex_);
    return mostOverall_;
  }
  void ResetMost() {
    std::lock_guard lock(mutex_);
    most_.clear();
    mostOverall_ = 0;
  }

 private:
  LinkAnswer Answer(const std::string& address) {
    const std::string host = ParseHttpAddress(address)->host;
    int call = 0;
    {
      std::lock_guard lock(mutex_);
      calls_.push_back(address);
      call = static_cast<int>(calls_.size());
      most_[host] = std::max(most_[host], ++inFlight_[host]);
      mostOverall_ = std::max(mostOverall_, ++inFlightOverall_);
    }
    if (onCall) onCall(call);
    std::this_thread::sleep_for(pause);
    std::lock_guard lock(mutex_);
    --inFlight_[host];
    --inFlightOverall_;
    auto it = answers.find(address);
    return it == answers.end() ? LinkAnswer{200, false, "", address} : it->second;
  }

  std::mutex mutex_;
  std::vector<std::string> calls_;
  std::map<std::string, int> inFlight_, most_;
  int inFlightOverall_ = 0, mostOverall_ = 0;
};

std::vector<LinkCheck> TakeAll(LinkChecker& checker) {
  std::vector<LinkCheck> checks;
  while (std::optional<LinkCheck> check = checker.TakeNext()) checks.push_back(*check);
  return checks;
}

TEST(LinkCheckerTest, RowsComeBackInOrderEachAddressAskedOnce) {
  ScriptedFetch fetch;
  fetch.answers["http://pan.example/s/gone"] = {200, false, "<p>" + kCancelled + "</p>", ""};
  fetch.answers["http://pan.example/s/removed"] = {404, false, "", ""};
  fetch.answers["http://drive.example/s/ok"] = {200, false, Gbk("请输入提取码"), ""};
  fetch.answers["http://drive.example/s/wait"] = {200, false, Gbk("请稍候"), ""};
  fetch.pause = 5ms;
  LinkChecker checker(Sites(), {}, fetch.Fetch());
  const std::vector<std::string> rows = {
      "http://pan.example/s/gone",
      "magnet:?xt=urn:btih:c12fe1c06bba254a9dc9f519b335aa7c1367a88a",
      "http://pan.example/s/removed",
      Gbk("获取地址失败"),
      "http://drive.example/s/ok",
      "http://elsewhere.example/s/gone",  // not on a drive's host
      "HTTP://PAN.EXAMPLE:80/s/gone",     // the first row again
      "http://drive.example/s/wait",
      "",
      "http://pan.example/s/fine",
      "http://Drive.Example/s/ok",  // the fifth row again
  };
  for (const std::string& row : rows) checker.Submit(row);
  const std::vector<LinkCheck> checks = TakeAll(checker);

  struct Expected {
    LinkState state;
    bool requested, repeat;
    std::string site;
  } expected[] = {
      {LinkState::Dead, true, false, Gbk("甲网盘")},
      {LinkState::NotALink, false, false, ""},
      {LinkState::Dead, true, false, Gbk("甲网盘")},
      {LinkState::NotALink, false, false, ""},
      {LinkState::Alive, true, false, Gbk("乙网盘")},
      {LinkState::NotALink, false, false, ""},
      {LinkState::Dead, false, true, Gbk("甲网盘")},
      {LinkState::Unknown, true, false, Gbk("乙网盘")},
      {LinkState::NotALink, false, false, ""},
      {LinkState::Alive, true, false, Gbk("甲网盘")},
      {LinkState::Alive, false, true, Gbk("乙网盘")},
  };
  ASSERT_EQ(checks.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i]);
    EXPECT_EQ(checks[i].address, rows[i]);
    EXPECT_EQ(checks[i].state, expected[i].state);
    EXPECT_EQ(checks[i].requested, expected[i].requested);
    EXPECT_EQ(checks[i].repeat, expected[i].repeat);
    EXPECT_EQ(checks[i].site, expected[i].site);
    EXPECT_FALSE(checks[i].stopped);
  }
  EXPECT_EQ(checks[0].marker, kCancelled);
  EXPECT_EQ(checks[6].marker, kCancelled);  // a repeat carries the first row's finding
  EXPECT_EQ(checks[2].status, 404);
  std::vector<std::string> calls = fetch.Calls();
  std::sort(calls.begin(), calls.end());
  EXPECT_EQ(calls,
            (std::vector<std::string>{"http://drive.example/s/ok", "http://drive.example/s/wait",
                                      "http://pan.example/s/fine", "http://pan.example/s/gone",
                                      "http://pan.example/s/removed"}));
}

TEST(LinkCheckerTest, AtMostNInFlightPerHostWithTheHostsSideBySide) {
  ScriptedFetch fetch;
  fetch.pause = 10ms;
  LinkCheckOptions options;
  options.parallel = 3;
  LinkChecker checker(Sites(), options, fetch.Fetch());
  for (int i = 0; i < 24; ++i) {
    checker.Submit((i % 2 ? "http://pan.example/s/" : "http://drive.example/s/") +
                   std::to_string(i));
  }
  EXPECT_EQ(TakeAll(checker).size(), 24u);
  EXPECT_LE(fetch.MostInFlight("pan.example"), 3);
  EXPECT_LE(fetch.MostInFlight("drive.example"), 3);
  EXPECT_GE(fetch.MostInFlight("pan.example"), 2);
  EXPECT_GT(fetch.MostInFlightOverall(), 3);  // one host's limit does not hold the other
}

TEST(LinkCheckerTest, ASourceCapLowersTheLimit) {
  ScriptedFetch fetch;
  fetch.pause = 5ms;
  LinkCheckOptions options;
  options.parallel = 8;
  options.sourceCap = 2;
  LinkChecker checker(Sites(), options, fetch.Fetch());
  for (int i = 0; i < 12; ++i) checker.Submit("http://pan.example/s/" + std::to_string(i));
  TakeAll(checker);
  EXPECT_LE(fetch.MostInFlight("pan.example"), 2);
}

// A 429 halves the host's limit for the rest of the checker's life, and says so.
TEST(LinkCheckerTest, TooManyRequestsHalvesTheHostsLimit) {
  ScriptedFetch fetch;
  fetch.answers["http://pan.example/s/busy"] = {429, false, "", ""};
  fetch.pause = 5ms;
  LinkChecker checker(Sites(), {}, fetch.Fetch());  // 4 per host
  checker.Submit("http://pan.example/s/busy");
  const LinkCheck busy = *checker.TakeNext();
  EXPECT_EQ(busy.state, LinkState::Unknown);
  EXPECT_EQ(busy.status, 429);
  const std::vector<LimitHalving> halvings = checker.Halvings();
  ASSERT_EQ(halvings.size(), 1u);
  EXPECT_EQ(halvings[0].host, "pan.example");
  EXPECT_EQ(halvings[0].oldLimit, 4);
  EXPECT_EQ(halvings[0].newLimit, 2);
  EXPECT_EQ(halvings[0].status, 429);

  fetch.ResetMost();
  for (int i = 0; i < 16; ++i) checker.Submit("http://pan.example/s/" + std::to_string(i));
  TakeAll(checker);
  EXPECT_LE(fetch.MostInFlight("pan.example"), 2);
}

// Stop during the third check: it finishes, nothing after it is asked for, and every row
// still comes back, the unchecked ones as stopped and unknown.
TEST(LinkCheckerTest, StopLeavesTheRestUncheckedButReported) {
  std::atomic<bool> stop{false};
  ScriptedFetch fetch;
  fetch.onCall = [&](int call) {
    if (call == 3) stop = true;
  };
  LinkCheckOptions options;
  options.parallel = 1;
  options.stop = [&] { return stop.load(); };
  LinkChecker checker(Sites(), options, fetch.Fetch());
  for (int i = 0; i < 8; ++i) checker.Submit("http://pan.example/s/" + std::to_string(i));
  checker.Submit("http://pan.example/s/7");  // a repeat of a row that was never checked
  checker.Submit("magnet:?xt=urn:btih:c12fe1c06bba254a9dc9f519b335aa7c1367a88a");
  const std::vector<LinkCheck> checks = TakeAll(checker);
  ASSERT_EQ(checks.size(), 10u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(checks[i].state, LinkState::Alive) << i;
    EXPECT_TRUE(checks[i].requested) << i;
  }
  for (size_t i = 3; i < 9; ++i) {
    EXPECT_EQ(checks[i].state, LinkState::Unknown) << i;
    EXPECT_TRUE(checks[i].stopped) << i;
    EXPECT_FALSE(checks[i].requested) << i;
  }
  EXPECT_EQ(checks[9].state, LinkState::NotALink);
  EXPECT_EQ(fetch.Calls().size(), 3u);
}

// A checker going away makes no new request, also not for a check that was already waiting
// for its host's slot when the request under way finishes.
TEST(LinkCheckerTest, GoingAwayMakesNoRequestForChecksStillWaitingForASlot) {
  ScriptedFetch fetch;
  fetch.answers["http://pan.example/s/busy"] = {429, false, "", ""};
  fetch.onCall = [](int call) {
    if (call == 2) std::this_thread::sleep_for(100ms);
  };
  LinkCheckOptions options;
  options.parallel = 2;
  auto checker = std::make_unique<LinkChecker>(Sites(), options, fetch.Fetch());
  checker->Submit("http://pan.example/s/busy");
  checker->TakeNext();  // one at a time from now on, with two threads for the host
  checker->Submit("http://pan.example/s/a");
  checker->Submit("http://pan.example/s/b");
  while (fetch.Calls().size() < 2) std::this_thread::sleep_for(1ms);
  checker.reset();
  EXPECT_EQ(fetch.Calls().size(), 2u);
}

}  // namespace
}  // namespace brisca
