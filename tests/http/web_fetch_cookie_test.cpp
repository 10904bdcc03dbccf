// The shared cookie store: kept by one request, sent by later ones on any thread; a request
// with its own cookie text stays out of it except for what its final response sets.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "http/fetch_test_support.h"
#include "http/http_test_server.h"

namespace brisca::test {
namespace {

bool HasCookie(const std::string& cookieHeader, const std::string& pair) {
  // pairs are separated by "; " (a trailing ";" may follow the last)
  std::string padded = "; " + cookieHeader + ";";
  return padded.find("; " + pair + ";") != std::string::npos;
}

// "/set/NAME=VALUE" sets that cookie; "/hop/NAME=VALUE" sets it and redirects to
// "/set/final-NAME=VALUE"; anything else sets nothing. Every reply echoes the Cookie line.
class CookieFetchTest : public FetchTest {
 protected:
  HttpTestServer server_{[](const RawRequest& request) {
    RawReply reply = RawReply::Text(request.Header("Cookie"));
    const std::string& t = request.target;
    if (t.rfind("/set/", 0) == 0)
      reply.headers.emplace_back("Set-Cookie", t.substr(5) + "; Path=/");
    if (t.rfind("/hop/", 0) == 0) {
      reply = RawReply::Redirect("/set/final-" + t.substr(5));
      reply.headers.emplace_back("Set-Cookie", t.substr(5) + "; Path=/");
    }
    return reply;
  }};

  int CookieLines() const { return server_.Requests().back().HeaderCount("Cookie"); }
};

TEST_F(CookieFetchTest, CookieSetByOneRequestIsSentByAnotherThread) {
  Fetch(server_.Url("/set/shared1=abc"));
  std::string seen;
  std::thread other([&] { seen = Fetch(server_.Url("/echo")); });
  other.join();
  EXPECT_TRUE(HasCookie(seen, "shared1=abc")) << seen;
  EXPECT_EQ(CookieLines(), 1);
}

TEST_F(CookieFetchTest, SetCookieWithoutSemicolonIsStillStored) {
  HttpTestServer bare([](const RawRequest& request) {
    RawReply reply = RawReply::Text(request.Header("Cookie"));
    if (request.target == "/set") reply.headers.emplace_back("Set-Cookie", "bare1=zh");
    return reply;
  });
  std::string collected;
  FetchOptions options;
  options.responseCookies = &collected;
  Fetch(bare.Url("/set"), options);
  EXPECT_EQ(collected, ";");
  EXPECT_TRUE(HasCookie(Fetch(bare.Url("/echo")), "bare1=zh"));
}

TEST_F(CookieFetchTest, OwnCookieTextNeitherSendsNorKeepsAutomatically) {
  Fetch(server_.Url("/set/auto2=1"));
  FetchOptions own;
  own.cookies = "mine=1";
  // Only the request's own text goes out, in one line.
  EXPECT_EQ(Fetch(server_.Url("/echo"), own), "mine=1");
  EXPECT_EQ(CookieLines(), 1);

  // Through a redirect: the first hop's cookie is not kept (nothing stores it), the final
  // response's cookie is handed to the store.
  EXPECT_EQ(Fetch(server_.Url("/hop/own3=x"), own), "mine=1");
  std::string later = Fetch(server_.Url("/echo"));
  EXPECT_TRUE(HasCookie(later, "auto2=1")) << later;
  EXPECT_TRUE(HasCookie(later, "final-own3=x")) << later;
  EXPECT_FALSE(HasCookie(later, "own3=x")) << later;

  // The same chain in automatic mode keeps both.
  Fetch(server_.Url("/hop/auto4=y"));
  later = Fetch(server_.Url("/echo"));
  EXPECT_TRUE(HasCookie(later, "auto4=y")) << later;
  EXPECT_TRUE(HasCookie(later, "final-auto4=y")) << later;
}

TEST_F(CookieFetchTest, BlankCookieTextIsSentAndTheStoreStaysOn) {
  Fetch(server_.Url("/set/blank5=1"));
  FetchOptions blanks;
  blanks.cookies = "   ";
  std::string seen = Fetch(server_.Url("/set/blank6=2"), blanks);
  EXPECT_EQ(CookieLines(), 1);  // one Cookie line: the store's cookies and the blank text
  EXPECT_TRUE(HasCookie(seen, "blank5=1")) << seen;
  EXPECT_TRUE(HasCookie(Fetch(server_.Url("/echo")), "blank6=2"));

  HttpTestServer fresh([](const RawRequest& request) {
    return RawReply::Text(std::to_string(request.HeaderCount("Cookie")) + "[" +
                          request.Header("Cookie") + "]");
  });
  // No cookie is kept for "localhost": the blank line goes out on its own, empty.
  EXPECT_EQ(Fetch("http://localhost:" + std::to_string(fresh.Port()) + "/", blanks), "1[]");
}

TEST_F(CookieFetchTest, ConcurrentRequestsShareTheStoreSafely) {
  constexpr int kThreads = 8;
  std::vector<std::string> seen(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      const std::string pair = "many" + std::to_string(i) + "=" + std::to_string(i * 7);
      Fetch(server_.Url("/set/" + pair));
      seen[i] = Fetch(server_.Url("/echo"));
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int i = 0; i < kThreads; ++i) {
    const std::string pair = "many" + std::to_string(i) + "=" + std::to_string(i * 7);
    EXPECT_TRUE(HasCookie(seen[i], pair)) << seen[i];
  }
}

}  // namespace
}  // namespace brisca::test
