// Matchers on different threads share nothing: each run sees only its own page's matches.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "regex/regex_matcher.h"
#include "text/gbk.h"

namespace brisca {
namespace {

std::string PageFor(int thread) {
  std::string page;
  for (int entry = 0; entry < 50; ++entry) {
    page += "<a title=\"" + Gbk("标题") + std::to_string(thread) + "-" + std::to_string(entry) +
            "\" target=_blank>";
  }
  return page;
}

TEST(RegexThreads, MatchersOnSeparateThreadsAreIndependent) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 40;
  std::vector<int> failures(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &failures] {
      const std::string page = PageFor(t);
      RegexMatcher titles;
      RegexMatcher links;
      for (int round = 0; round < kRounds; ++round) {
        // Two patterns by turns, so that every Execute compiles afresh.
        titles.Execute(round % 2 ? "title=\"([^\"]*)\"" : "title=\"(.*?)\" target=", page);
        links.Execute("target=(_\\w+)", page);
        if (titles.MatchCount() != 50 || links.MatchCount() != 50) ++failures[t];
        const std::string expected =
            Gbk("标题") + std::to_string(t) + "-" + std::to_string(round % 50);
        if (titles.SubMatch(round % 50 + 1, 1) != expected) ++failures[t];
        if (links.SubMatch(round % 50 + 1, 1) != "_blank") ++failures[t];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures, std::vector<int>(kThreads, 0));
}

}  // namespace
}  // namespace brisca
