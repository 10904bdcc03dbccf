// The filter box's rule: words, exclusions, phrases, case, and GBK characters never split.
#include "search/row_filter.h"

#include <gtest/gtest.h>

#include <string>

#include "text/gbk.h"

namespace brisca {
namespace {

struct Case {
  const char* why;
  const char* query;  // UTF-8, as typed
  const char* title;  // UTF-8
  const char* address;
  bool matches;
};

const Case kCases[] = {
    // Words: each in the title or the address, all of them.
    {"no query", "", "任何标题", "http://a.test/", true},
    {"only blanks", "  \t　", "任何标题", "http://a.test/", true},
    {"a word of the title", "电影", "高清电影合集", "http://a.test/", true},
    {"a word of the address", "baidu", "高清电影合集", "https://pan.baidu.com/s/1x", true},
    {"a word that is nowhere", "音乐", "高清电影合集", "https://pan.baidu.com/s/1x", false},
    {"one word in each", "电影 baidu", "高清电影合集", "https://pan.baidu.com/s/1x", true},
    {"every word is needed", "电影 音乐", "高清电影合集", "https://pan.baidu.com/s/1x", false},
    {"the full-width space separates", "电影　合集", "高清电影 的合集", "http://a.test/", true},
    {"no word across title and address", "集http", "高清电影合集", "http://a.test/", false},
    // Exclusions.
    {"an excluded word in the title", "电影 -预告", "电影预告片", "http://a.test/", false},
    {"an excluded word in the address", "电影 -baidu", "高清电影", "https://pan.baidu.com/s/1",
     false},
    {"an excluded word absent", "电影 -预告", "高清电影", "http://a.test/", true},
    {"only exclusions, absent", "-预告 -花絮", "高清电影", "http://a.test/", true},
    {"only exclusions, one present", "-预告 -花絮", "电影花絮", "http://a.test/", false},
    {"a lone minus is ignored", "电影 -", "高清电影", "http://a.test/", true},
    {"a lone minus alone", "-", "高清电影", "http://a.test/", true},
    {"a minus inside a word is a character", "mp-4", "视频 mp-4", "http://a.test/", true},
    {"a minus inside a word, absent", "mp-4", "视频 mp4", "http://a.test/", false},
    // Phrases.
    {"a phrase in order", "\"高清 电影\"", "高清 电影 合集", "http://a.test/", true},
    {"a phrase's words apart", "\"高清 电影\"", "高清 的电影", "http://a.test/", false},
    {"the words of the phrase apart, unquoted", "高清 电影", "高清 的电影", "http://a.test/", true},
    {"Chinese quotes", "“高清 电影”", "高清 电影 合集", "http://a.test/", true},
    {"Chinese quotes, words apart", "“高清 电影”", "高清 的电影", "http://a.test/", false},
    {"an excluded phrase", "合集 -\"高清 电影\"", "高清 电影 合集", "http://a.test/", false},
    {"an excluded phrase, words apart", "合集 -\"高清 电影\"", "高清 的电影 合集", "http://a.test/",
     true},
    {"empty quotes are ignored", "\"\" 电影", "高清电影", "http://a.test/", true},
    {"empty quotes alone", "\"\"", "高清电影", "http://a.test/", true},
    {"an unclosed quote takes the rest", "电影 \"第一 部", "电影 第一 部分", "http://a.test/",
     true},
    {"an unclosed quote, phrase absent", "电影 \"第一 部", "电影 部 第一", "http://a.test/", false},
    {"a closed phrase ends at its quote", "\"第一 部\" 合集", "合集 第一 部", "http://a.test/",
     true},
    // Case.
    {"ASCII case in the title", "mp4", "电影 MP4", "http://a.test/", true},
    {"ASCII case in the query", "BAIDU", "电影", "https://pan.baidu.com/s/1", true},
    {"a full-width query finds ASCII", "ＭＰ４", "电影 mp4", "http://a.test/", true},
    {"an ASCII query finds full-width", "mp4", "电影 ｍｐ４", "http://a.test/", true},
    {"full-width upper and lower", "ａｂ", "电影 ＡＢ", "http://a.test/", true},
    {"full-width digits are digits", "2023", "电影 ２０２３", "http://a.test/", true},
    {"an excluded word in another case", "-Mp4", "电影 mP4", "http://a.test/", false},
    // GBK: a word never starts on a character's second byte (說 = D5 66 "f", 點 = FC 63 "c",
    // 分 = B7 D6 and 小 = D0 A1 hold 中 = D6 D0 across them); case is folded only in characters.
    {"an ASCII letter equal to a second byte", "f", "說明", "http://a.test/", false},
    {"two letters starting on a second byte", "fx", "說x", "http://a.test/", false},
    {"the letter itself still found", "f", "說f", "http://a.test/", true},
    {"an upper-case query against a second byte", "C", "點", "http://a.test/", false},
    {"a character across two others", "中", "分小", "http://a.test/", false},
    {"the character itself", "中", "分中小", "http://a.test/", true},
    {"an excluded letter on a second byte only", "-f", "說明", "http://a.test/", true},
    {"a second byte after ASCII text", "fc", "ab說c", "http://a.test/", false},
    {"second bytes keep their case (網 = BE 57, 緒 = BE 77)", "網", "緒論", "http://a.test/",
     false},
    {"a traditional character itself", "網", "網盘", "http://a.test/", true},
};

TEST(RowFilter, TableOfQueriesAndRows) {
  for (const Case& c : kCases) {
    const RowFilter filter(Gbk(c.query));
    EXPECT_EQ(filter.Matches(Gbk(c.title), c.address), c.matches)
        << c.why << ": query \"" << c.query << "\" on \"" << c.title << "\" " << c.address;
  }
}

TEST(RowFilter, EmptyOnlyWithoutWords) {
  EXPECT_TRUE(RowFilter().Empty());
  EXPECT_TRUE(RowFilter("").Empty());
  EXPECT_TRUE(RowFilter(Gbk(" -  \"\"　“”")).Empty());
  EXPECT_FALSE(RowFilter("a").Empty());
  EXPECT_FALSE(RowFilter("-a").Empty());
  EXPECT_TRUE(RowFilter().Matches("", ""));
}

// The folded row lives in a buffer of the thread: a long row, then a short one, then bytes
// a folded text shrinks, must not leave stale bytes that a word could match.
TEST(RowFilter, NoStaleBytesBetweenRows) {
  const RowFilter filter("tail");
  EXPECT_TRUE(filter.Matches(std::string(500, 'x') + "tail", ""));
  EXPECT_FALSE(filter.Matches("xx", ""));
  EXPECT_FALSE(filter.Matches(Gbk("ＸＸ"), "ta"));  // "il" of the earlier row is past the end
  EXPECT_FALSE(filter.Matches("ta", "il"));
}

// Bytes a query cannot be read by (a lone first byte at its end, a zero byte) neither throw
// nor crash; a lone first byte is a character of its own.
TEST(RowFilter, ReadsAnyBytes) {
  const std::string lone("\xD6", 1);
  EXPECT_TRUE(RowFilter(lone).Matches(lone, ""));
  EXPECT_FALSE(RowFilter(lone).Matches("abc", ""));
  const std::string withZero("a\0b", 3);
  EXPECT_TRUE(RowFilter(withZero).Matches(withZero, ""));
  EXPECT_FALSE(RowFilter(withZero).Matches("ab", ""));
}

}  // namespace
}  // namespace brisca
