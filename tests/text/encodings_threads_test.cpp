// Each thread keeps its own converters: several threads converting at once must neither
// race nor mix up each other's converter state.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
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

// The UTF-8 to GBK table is made a block of 256 characters at a time, when a text first holds
// one: threads meeting blocks not made yet, all at once and in different orders, each get
// ICU's own output.
TEST(EncodingsThreads, ThreadsMakeTheTableTogether) {
  constexpr int kBlocks = 256;
  std::vector<std::string> blocks(kBlocks);
  std::vector<std::string> expected(kBlocks);
  for (int block = 0; block < kBlocks; ++block) {
    for (std::uint32_t code = block * 256u; code < (block + 1) * 256u; ++code) {
      if (code < 0x80 || (code >= 0xD800 && code <= 0xDFFF)) continue;
      if (code < 0x800) {
        blocks[block] += static_cast<char>(0xC0 | code >> 6);
      } else {
        blocks[block] += static_cast<char>(0xE0 | code >> 12);
        blocks[block] += static_cast<char>(0x80 | (code >> 6 & 0x3F));
      }
      blocks[block] += static_cast<char>(0x80 | (code & 0x3F));
    }
    expected[block] = Utf8ToAnsiByIcu(blocks[block]);  // ICU alone: no block made yet
  }
  constexpr int kThreads = 8;
  std::atomic<int> mismatches{0};
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      ready.fetch_add(1);
      while (ready.load() < kThreads) std::this_thread::yield();
      for (int i = 0; i < kBlocks; ++i) {
        // Neighbouring threads take the same blocks at about the same time.
        const int block = (i + t / 2 * (kBlocks / 4)) % kBlocks;
        if (Utf8ToAnsi(blocks[block]) != expected[block]) mismatches.fetch_add(1);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
}  // namespace brisca
