// The texts of a run, byte for byte, and the count arithmetic.
#include "providers/search_texts.h"

#include <gtest/gtest.h>

#include <limits>

#include "providers/page_count.h"

namespace brisca {
namespace {

TEST(SearchTexts, StatusTextsAreTheProgramsOwnBytes) {
  // 搜索到 = CB D1 CB F7 B5 BD; the ideographic space A1 A1 before 丨 (D8 AD); 成功了 =
  // B3 C9 B9 A6 C1 CB; 个结果 = B8 F6 BD E1 B9 FB.
  const std::string row =
      "\xCB\xD1\xCB\xF7\xB5\xBD 25 "
      "\xB8\xF6\xBD\xE1\xB9\xFB!\xA1\xA1\xD8\xAD\xB3\xC9\xB9\xA6\xC1\xCB"
      " 3\xB8\xF6\xBD\xE1\xB9\xFB!";
  EXPECT_EQ(RowStatusText("25", 3), row);
  // 还有 = BB B9 D3 D0; 个数据未显示噢 = B8 F6 CA FD BE DD CE B4 CF D4 CA BE E0 DE.
  EXPECT_EQ(StoppedSummary("25", 3, 22),
            row +
                "\xA1\xA1\xD8\xAD\xBB\xB9\xD3\xD0 22 \xB8\xF6\xCA\xFD\xBE\xDD\xCE\xB4\xCF\xD4"
                "\xCA\xBE\xE0\xDE!");
  // 过滤了 = B9 FD C2 CB C1 CB; 个错误数据 = B8 F6 B4 ED CE F3 CA FD BE DD.
  EXPECT_EQ(FinishedSummary("25", 3, -2),
            row +
                "\xA1\xA1\xD8\xAD\xB9\xFD\xC2\xCB\xC1\xCB -2 \xB8\xF6\xB4\xED\xCE\xF3\xCA\xFD"
                "\xBE\xDD!");
}

TEST(SearchTexts, Captions) {
  EXPECT_EQ(IdleCaption(), "\xCB\xD1\xCB\xF7/\xBB\xD8\xB3\xB5");
  EXPECT_EQ(SearchingCaption(0), "\xCB\xD1\xCB\xF7\xD6\xD0");
  EXPECT_EQ(SearchingCaption(3), "\xCB\xD1\xCB\xF7\xD6\xD0...");
}

TEST(SearchTexts, FailureMessageHasFiveReasonsOnSeparateParagraphs) {
  const std::string& text = FailureMessageText();
  // 搜索失败 = CB D1 CB F7 CA A7 B0 DC
  EXPECT_EQ(text.rfind("\xCB\xD1\xCB\xF7\xCA\xA7\xB0\xDC", 0), 0u);
  int paragraphs = 0;
  for (std::size_t at = text.find("\r\n\r\n"); at != std::string::npos;
       at = text.find("\r\n\r\n", at + 4)) {
    ++paragraphs;
  }
  EXPECT_EQ(paragraphs, 5);
  EXPECT_NE(text.substr(text.size() - 2), "\r\n");
}

TEST(PageCount, CountValueReadsLeadingDigitsWithoutSeparators) {
  EXPECT_EQ(CountValue("25"), 25);
  EXPECT_EQ(CountValue("1,234"), 1234);
  EXPECT_EQ(CountValue("1,234,567"), 1234567);
  EXPECT_EQ(CountValue("12abc"), 12);
  EXPECT_EQ(CountValue("\xD4\xBC 25"), 0);  // a word in front of the number
  EXPECT_EQ(CountValue(" 25"), 0);
  EXPECT_EQ(CountValue("-5"), 0);
  EXPECT_EQ(CountValue(""), 0);
  EXPECT_EQ(CountValue("99999999999999999999"), std::numeric_limits<int>::max());
}

TEST(PageCount, TenHitsAPage) {
  EXPECT_EQ(PageCountFor(0), 0);
  EXPECT_EQ(PageCountFor(1), 1);
  EXPECT_EQ(PageCountFor(25), 3);
  EXPECT_EQ(PageCountFor(30), 3);
  EXPECT_EQ(PageCountFor(31), 4);
  EXPECT_EQ(PageCountFor(1234), 124);
  EXPECT_EQ(PageCountFor(-3), 0);
  EXPECT_EQ(PageCountFor(std::numeric_limits<int>::max()), 214748365);
}

}  // namespace
}  // namespace brisca
