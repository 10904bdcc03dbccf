// Each thread keeps its own converters: several threads converting at once must neither
// race nor mix up each other's converter state.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "text/encodings.h"
#include "text/gbk.h"

namespace brisca {
namespace {

TEST(EncodingsThreads, ThreadsConvertAtOnce) {
  std::string page;
  for (int i = 0; i < 200; ++i) page += "<li>第" + std::to_string(i) + "条 國際 résumé 😀</li>";
  const std::string gbk = Utf8ToAnsi(page);
  const std::string utf8Back = AnsiToUtf8(gbk);
  const std::string simplified = ToSimplifiedChinese(gbk);
  const std::string encoded = UrlEncode(Gbk("关键词 a"));
  const std::string big5 = "\xA4\xA4\xA4\xE5";

  constexpr int kThreads = 8;
  std::atomic<int> mismatches{0};
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      ready.fetch_add(1);
      while (ready.load() < kThreads) std::this_thread::yield();  // start together
      for (int round = 0; round < 30; ++round) {
        if (Utf8ToAnsi(page) != gbk) mismatches.fetch_add(1);
        if (AnsiToUtf8(gbk) != utf8Back) mismatches.fetch_add(1);
        if (ToSimplifiedChinese(gbk) != simplified) mismatches.fetch_add(1);
        if (UrlEncode(Gbk("关键词 a")) != encoded) mismatches.fetch_add(1);
        if (Big5ToGbk(big5) != Gbk("中文")) mismatches.fetch_add(1);
        if (Utf16ToText(TextToUtf16(page), kCodePageUtf8) != page) mismatches.fetch_add(1);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches.load(), 0);
  EXPECT_NE(simplified, gbk) << "the page holds traditional characters to map";
}

}  // namespace
}  // namespace brisca
