// The text steps of the sources, on GBK texts.
#include "providers/text_cleaners.h"

#include <gtest/gtest.h>

#include "text/gbk.h"

namespace brisca {
namespace {

struct Case {
  const char* inputUtf8;
  const char* expectedUtf8;
};

class CleanWebTitleTest : public ::testing::TestWithParam<Case> {};

TEST_P(CleanWebTitleTest, CleansTheTitle) {
  EXPECT_EQ(Utf8(CleanWebTitle(Gbk(GetParam().inputUtf8))), GetParam().expectedUtf8);
}

INSTANTIATE_TEST_SUITE_P(
    Titles, CleanWebTitleTest,
    ::testing::Values(
        // The site text, an underscore and a file name: the bare file name.
        Case{"百度云网盘-分享无限制_报告.doc", "报告.doc"},
        Case{"年度报告_免费高速下载|百度云 网盘-无限制", "年度报告"},
        Case{"报告 百度云...更多", "报告 更多"}, Case{"百度一下", "一下"},
        Case{"我的云网盘资料...", "我的资料"}, Case{"资料｜合集-2013", "资料合集2013"},
        // Characters a file name may not hold.
        Case{"a:b/c<d>e\\f\"g|h", "a：b／c《d》e＼f_gh"}, Case{"问答*通配?", "问答*通配?"},
        // The three deletions with blanks, which come last.
        Case{"资料云 网盘无限制", "资料"}, Case{"资料云 网盘 合集", "资料合集"},
        Case{"资料云 网盘无 …", "资料"},
        // Second bytes of Chinese characters equal to "\", "_" and "|" stay untouched.
        Case{"淺沖東億", "淺沖東億"}, Case{"淺\\沖_東|億", "淺＼沖東億"}, Case{"", ""}));

TEST(StripStrongTags, DeletesClosingThenOpeningTags) {
  EXPECT_EQ(StripStrongTags("<strong>a</strong>b<strong>c</strong>"), "abc");
  // Exact case only.
  EXPECT_EQ(StripStrongTags("<STRONG>a</Strong>"), "<STRONG>a</Strong>");
  // The closing tags go first, so a tag assembled by the first deletion survives it.
  EXPECT_EQ(StripStrongTags("<stro</strong>ng>x"), "x");
  EXPECT_EQ(StripStrongTags("<str<strong>ong>x"), "<strong>x");
}

TEST(TextRightOfLast, TakesTheTextAfterTheLastMarker) {
  EXPECT_EQ(TextRightOfLast("a>b>c", ">"), "c");
  EXPECT_EQ(TextRightOfLast("a>b>", ">"), "");
  EXPECT_EQ(TextRightOfLast("abc", ">"), "");
  EXPECT_EQ(TextRightOfLast("h=\"ID=1\">title", ">"), "title");
  EXPECT_EQ(TextRightOfLast("aaa", "aa"), "");  // overlapping occurrences count
  EXPECT_EQ(TextRightOfLast("xAbab", "ab"), "");
  EXPECT_EQ(TextRightOfLast("xAbc", "ab"), "");  // letters compared exactly
  EXPECT_EQ(TextRightOfLast("abc", ""), "");
  // A marker equal to the second byte of a character is not found inside it.
  EXPECT_EQ(Utf8(TextRightOfLast(Gbk("a|b東c"), "|")), "b東c");
}

TEST(StripHighlightTags, DeletesEveryHighlightForm) {
  EXPECT_EQ(StripHighlightTags("<span class='highlight'>kw</span> x"), "kw x");
  EXPECT_EQ(StripHighlightTags("<spanclass='highlight'>kw</span>x"), "kwx");
  EXPECT_EQ(StripHighlightTags("<em>kw</em>"), "kw");
  EXPECT_EQ(StripHighlightTags("<EM>kw</EM><span class=\"highlight\">"),
            "<EM>kw</EM><span class=\"highlight\">");
  EXPECT_EQ(Utf8(StripHighlightTags(Gbk("<em>电影</em>东京"))), "电影东京");
}

TEST(Blanks, SpacesTabsAndLineBreaks) {
  EXPECT_EQ(DeleteSpaces(" a b\tc\r\n "), "ab\tc\r\n");
  EXPECT_EQ(DeleteBlanksAndLineBreaks(" a\tb\r\nc\nd\re"), "abcd\re");
  // A CR LF split by a tab becomes a pair once the tab is gone, and goes too.
  EXPECT_EQ(DeleteBlanksAndLineBreaks("a\r\t\nb"), "ab");
}

}  // namespace
}  // namespace brisca
