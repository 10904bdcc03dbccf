// The caller's wait: time-out, given or omitted, the abandoned transfer, message pumping.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "http/fetch_test_support.h"
#include "http/http_test_server.h"
#include "platform/message_hook.h"
#include "text/gbk.h"

namespace brisca::test {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

long long MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration_cast<milliseconds>(Clock::now() - start).count();
}

class TimeoutFetchTest : public FetchTest {};

TEST_F(TimeoutFetchTest, SilentServerGivesTheTimeOutMessageAndTheTransferEnds) {
  HttpTestServer server([](const RawRequest&) {
    RawReply reply;
    reply.holdUntilClientLeaves = true;
    return reply;
  });
  std::string headers = "keep headers";
  std::string cookies = "keep cookies";
  FetchOptions options;
  options.timeoutSeconds = 1;
  options.responseHeaders = &headers;
  options.responseCookies = &cookies;
  const auto start = Clock::now();
  std::string body = Fetch(server.Url("/slow"), options);
  const long long waited = MillisecondsSince(start);

  EXPECT_EQ(body, Gbk("超时返回，指定网站不能访问，或者你的网络出现问题，你可以把参数中的＂超时"
                      "返回＂的值设置长一些。"));
  EXPECT_EQ(body, FetchTimeoutMessage());
  EXPECT_GE(waited, 1000);
  EXPECT_LT(waited, 1900);
  EXPECT_EQ(headers, "keep headers");
  EXPECT_EQ(cookies, "keep cookies");
  // The abandoned worker hangs up at once and frees everything.
  EXPECT_TRUE(server.WaitForClientsGone(1, milliseconds(1000)));
  EXPECT_TRUE(AllWorkersEnded(milliseconds(1000)));
  EXPECT_EQ(server.RequestCount(), 1);
}

TEST_F(TimeoutFetchTest, AbandonedTransferStopsAtOnceNotAtItsNextPoll) {
  // The head and part of the body arrive shortly before the time-out, then nothing: the worker is
  // in the middle of a wait on the connection when the caller gives up, and must leave at once.
  HttpTestServer server([](const RawRequest&) {
    RawReply reply;
    reply.delay = milliseconds(800);
    reply.raw = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\npart";
    reply.holdUntilClientLeaves = true;
    return reply;
  });
  FetchOptions options;
  options.timeoutSeconds = 1;
  EXPECT_EQ(Fetch(server.Url("/half"), options), FetchTimeoutMessage());
  const auto returned = Clock::now();
  EXPECT_TRUE(server.WaitForClientsGone(1, milliseconds(1000)));
  // Left to its own wait the worker would notice about 800 ms later.
  EXPECT_LT(MillisecondsSince(returned), 400);
}

TEST_F(TimeoutFetchTest, ZeroOrNegativeTimeOutIsReportedAtTheFirstWait) {
  HttpTestServer server([](const RawRequest&) { return RawReply::Text("fast"); });
  for (int seconds : {0, -5}) {
    std::string headers = "keep";
    FetchOptions options;
    options.timeoutSeconds = seconds;
    options.responseHeaders = &headers;
    const auto start = Clock::now();
    EXPECT_EQ(Fetch(server.Url("/"), options), FetchTimeoutMessage()) << seconds;
    EXPECT_LT(MillisecondsSince(start), 500);
    EXPECT_EQ(headers, "keep");
  }
}

TEST_F(TimeoutFetchTest, OmittedTimeOutWaitsLongerThanAGivenOne) {
  HttpTestServer server([](const RawRequest&) {
    RawReply reply = RawReply::Text("late but here");
    reply.delay = milliseconds(1500);
    return reply;
  });
  EXPECT_EQ(Fetch(server.Url("/")), "late but here");
  FetchOptions two;
  two.timeoutSeconds = 2;
  EXPECT_EQ(Fetch(server.Url("/"), two), "late but here");
  FetchOptions one;
  one.timeoutSeconds = 1;
  EXPECT_EQ(Fetch(server.Url("/"), one), FetchTimeoutMessage());
}

TEST_F(TimeoutFetchTest, WaitingThreadKeepsProcessingItsMessages) {
  HttpTestServer server([](const RawRequest&) {
    RawReply reply = RawReply::Text("done");
    reply.delay = milliseconds(500);
    return reply;
  });
  std::atomic<int> pumped{0};
  std::atomic<int> pumpedElsewhere{0};
  const std::thread::id caller = std::this_thread::get_id();
  SetMessageHook([&] { (std::this_thread::get_id() == caller ? pumped : pumpedElsewhere)++; });
  EXPECT_EQ(Fetch(server.Url("/")), "done");
  SetMessageHook({});
  // One pass at most every 50 ms over half a second.
  EXPECT_GE(pumped.load(), 5);
  EXPECT_EQ(pumpedElsewhere.load(), 0);
}

TEST_F(TimeoutFetchTest, ManyAbandonedRequestsAllEnd) {
  HttpTestServer server([](const RawRequest&) {
    RawReply reply;
    reply.holdUntilClientLeaves = true;
    return reply;
  });
  constexpr int kThreads = 6;
  std::vector<std::thread> threads;
  std::atomic<int> timeouts{0};
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&] {
      FetchOptions options;
      options.timeoutSeconds = 1;
      if (Fetch(server.Url("/hold"), options) == FetchTimeoutMessage()) ++timeouts;
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(timeouts.load(), kThreads);
  EXPECT_TRUE(server.WaitForClientsGone(kThreads, milliseconds(1000)));
  EXPECT_TRUE(AllWorkersEnded(milliseconds(1000)));
}

}  // namespace
}  // namespace brisca::test
