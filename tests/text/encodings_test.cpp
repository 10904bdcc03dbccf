// Code-page conversions and the percent-encoding of keywords.
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>

#include "platform/message_hook.h"
#include "text/encodings.h"
#include "text/gbk.h"

namespace brisca {
namespace {

using std::string_literals::operator""s;

struct UrlCase {
  const char* name;
  std::string text;
  // True leaves ASCII letters, digits and , - . / as they are; false escapes every byte, letters
  // included.
  bool keepSafe;
  std::string expected;
};

class UrlEncodeTable : public testing::TestWithParam<UrlCase> {};

TEST_P(UrlEncodeTable, EscapesTheUtf8Bytes) {
  const UrlCase& c = GetParam();
  EXPECT_EQ(UrlEncode(c.text, c.keepSafe), c.expected) << c.name;
}

// 中 is D6 D0 in GBK but E4 B8 AD in UTF-8: two bytes in, three escapes out. The edge row takes
// direct neighbours of the kept ranges, such as : after 9, @ before A and [ after Z, so a range
// one too wide fails here.
INSTANTIATE_TEST_SUITE_P(
    Table, UrlEncodeTable,
    testing::Values(UrlCase{"empty", "", false, ""},
                    UrlCase{"letters escaped by default", "abc", false, "%61%62%63"},
                    UrlCase{"UTF-8 bytes, not GBK bytes", "\xD6\xD0", false, "%E4%B8%AD"},
                    UrlCase{"line feed with a leading zero", "\n", false, "%0A"},
                    UrlCase{"upper-case hex digits", "\x1F?\x7F", false, "%1F%3F%7F"},
                    UrlCase{"kept set", "Az09,-./aZ", true, "Az09,-./aZ"},
                    UrlCase{"blank and underscore escaped", "a b_c", true, "a%20b%5Fc"},
                    UrlCase{"edges of the kept set", "+:@[`{~*", true, "%2B%3A%40%5B%60%7B%7E%2A"},
                    UrlCase{"Chinese with keep", "\xD6\xD0x", true, "%E4%B8%ADx"},
                    UrlCase{"ends at a zero byte", "a\0b"s, false, "%61"}));

// The hook runs for kept bytes as well as escaped ones: a and b go out unchanged and still count
// towards the six.
TEST(UrlEncode, RunsTheMessageHookOncePerByte) {
  int calls = 0;
  SetMessageHook([&calls] { ++calls; });
  const std::string encoded = UrlEncode(Gbk("中a b"), true);  // 3 + 1 + 1 + 1 UTF-8 bytes
  // The hook holds a reference to the local counter, so it must be gone before this test returns;
  // an empty function removes it.
  SetMessageHook({});
  EXPECT_EQ(encoded, "%E4%B8%ADa%20b");
  EXPECT_EQ(calls, 6);
  UrlEncode("abc");
  EXPECT_EQ(calls, 6) << "hook still installed after removal";
}

TEST(Gbk, LiteralsAndBack) {
  EXPECT_EQ(Gbk("中文"), "\xD6\xD0\xCE\xC4");
  EXPECT_EQ(Utf8("\xD6\xD0\xCE\xC4"), "中文");
  EXPECT_EQ(Gbk(""), "");
  EXPECT_EQ(Utf8("\x80"), "€");  // code page 936 puts the euro sign at 0x80
}

TEST(Utf8ToAnsi, CharactersGbkLacksBecomeOneQuestionMarkEach) {
  EXPECT_EQ(Utf8ToAnsi("a😀b"), "a?b");
  EXPECT_EQ(Utf8ToAnsi("😀😀"), "??");
  // A whole page with one such character keeps everything around it.
  const std::string before(50000, 'x');
  const std::string after = "中文" + std::string(50000, 'y');
  EXPECT_EQ(Utf8ToAnsi(before + "😀" + after), before + "?" + Gbk(after));
}

TEST(Utf8ToAnsi, InvalidBytesNeverStopTheConversion) {
  EXPECT_EQ(Utf8ToAnsi("a\xFF"
                       "b"),
            "a?b");
  EXPECT_EQ(Utf8ToAnsi("\xE4\xB8"
                       "c"),
            "?c");  // a sequence cut short
  const std::string tail = std::string(20000, 'z') + "中";
  // C0 can begin no valid sequence and AF can only continue one, so each byte is replaced on its
  // own, while the cut-off E4 B8 above counts as one error.
  EXPECT_EQ(Utf8ToAnsi("\xC0\xAF" + tail), "??" + Gbk(tail));
}

TEST(AnsiToUtf8, InvalidBytesNeverStopTheConversion) {
  // 0x81 opens a two-byte character, but a blank, 0x20, lies below the lowest second byte, 0x40;
  // only the lead is replaced and the blank stays.
  const std::string converted = AnsiToUtf8("a\x81 b" + std::string(10000, 'c'));
  EXPECT_EQ(converted, "a\uFFFD b" + std::string(10000, 'c'));
}

TEST(AnsiToUtf8, LargestGrowthIsConvertedWhole) {
  // Every 0x80 grows from one byte to three: the output buffer must follow.
  std::string euros(100000, '\x80');
  std::string expected;
  for (int i = 0; i < 100000; ++i) expected += "€";
  EXPECT_EQ(AnsiToUtf8(euros), expected);
}

TEST(Encodings, EveryGbkCharacterSurvivesTheRoundTrip) {
  // Build one text from every double-byte code the converter maps, then convert it whole.
  std::string all;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) continue;
      const std::string code{static_cast<char>(lead), static_cast<char>(trail)};
      const std::string utf8 = AnsiToUtf8(code);
      // A code without a character turns into U+FFFD and could not come back as its own bytes, so
      // it is left out.
      if (utf8 != "\uFFFD") all += code;
    }
  }
  for (int ascii = 1; ascii < 0x80; ++ascii) all.push_back(static_cast<char>(ascii));
  // Without this bound a converter that mapped no double-byte code would pass, with only the 127
  // ASCII bytes left to compare.
  ASSERT_GT(all.size(), 40000u);  // about 21,000 characters
  EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(all)), all);
}

// The page conversions copy long ASCII runs themselves and hand the rest to ICU piece by
// piece; converting through one UTF-16 text in a single call must give the same bytes.
TEST(Encodings, PieceByPieceEqualsWholeTextThroughUtf16) {
  const std::string pieces[] = {std::string(40, 'a'),
                                std::string(17, '<'),
                                "ab",
                                "x",
                                "\xD6\xD0\xCE\xC4",  // 中文 in GBK
                                "\xE4\xB8\xAD",      // 中 in UTF-8
                                "\xA4\xA4",          // 中 in Big5
                                "\x81",
                                "\x80",
                                "\xFF",
                                "\xE4\xB8",
                                "\xC0",
                                "\xF0\x9F\x98\x80",
                                "\n\t "};
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    std::string text;
    const int count = 1 + static_cast<int>(random() % 30);
    for (int i = 0; i < count; ++i) text += pieces[random() % std::size(pieces)];
    // TextToUtf16 adds a terminating zero unit and Utf16ToText stops at it, so the pair gives back
    // just the text. The checks below read the same bytes as UTF-8 and as Big5, so pieces of one
    // encoding serve as stray bytes in another.
    ASSERT_EQ(AnsiToUtf8(text), Utf16ToText(TextToUtf16(text, kCodePageGbk), kCodePageUtf8))
        << "round " << round;
    ASSERT_EQ(Utf8ToAnsi(text), Utf16ToText(TextToUtf16(text, kCodePageUtf8), kCodePageGbk))
        << "round " << round;
    ASSERT_EQ(Big5ToGbk(text), Utf16ToText(TextToUtf16(text, kCodePageBig5), kCodePageGbk))
        << "round " << round;
  }
}

TEST(AnsiToUtf8, LeadByteBeforeALongAsciiRunTakesItsFirstByte) {
  // 0x81 0x61 is one GBK character, so the run loses its first "a" to it.
  EXPECT_EQ(AnsiToUtf8("\x81" + std::string(40, 'a')), "乤" + std::string(39, 'a'));
  // In UTF-8 an a cannot continue a sequence, so E4 is replaced alone and all 40 letters stay,
  // unlike the GBK case above.
  EXPECT_EQ(Utf8ToAnsi("\xE4" + std::string(40, 'a')), "?" + std::string(40, 'a'));
}

TEST(Encodings, TextsEndAtTheirFirstZeroByte) {
  // The s suffix keeps all five bytes; a plain literal would already end at the zero before a
  // converter saw it.
  const std::string withZero = "ab\0cd"s;
  EXPECT_EQ(AnsiToUtf8(withZero), "ab");
  EXPECT_EQ(Utf8ToAnsi(withZero), "ab");
  EXPECT_EQ(Big5ToGbk(withZero), "ab");
  EXPECT_EQ(ToSimplifiedChinese(withZero), "ab");
  EXPECT_EQ(TextToUtf16(withZero), "a\0b\0\0\0"s);
  EXPECT_EQ(Utf8ToAnsi("\0abc"s), "");
}

// Units are written low byte first: U+4E2D is 2D 4E. For U+1F600, taking off 0x10000 leaves
// 0xF600; its upper ten bits, 0x3D, give D83D and its lower ten, 0x200, give DE00. Without a code
// page the input is read as UTF-8.
TEST(TextToUtf16, IncludesTheTerminatingUnit) {
  EXPECT_EQ(TextToUtf16("ab"), "a\0b\0\0\0"s);
  EXPECT_EQ(TextToUtf16(""), "\0\0"s);
  EXPECT_EQ(TextToUtf16("\xD6\xD0", kCodePageGbk), "\x2D\x4E\0\0"s);
  EXPECT_EQ(TextToUtf16("\xD6\xD0", kCodePageAnsi), "\x2D\x4E\0\0"s);
  EXPECT_EQ(TextToUtf16("😀"), "\x3D\xD8\x00\xDE\0\0"s);  // one surrogate pair
  EXPECT_EQ(TextToUtf16("ab", 12345), "\0\0"s) << "unknown code page";
}

// The default code page here is GBK, while TextToUtf16 defaults to UTF-8, so a pair of calls
// without code pages does not round-trip Chinese text.
TEST(Utf16ToText, ReadsUpToTheFirstZeroUnit) {
  EXPECT_EQ(Utf16ToText("\x2D\x4E\0\0"s), "\xD6\xD0") << "code page 0 is GBK";
  EXPECT_EQ(Utf16ToText("\x2D\x4E\0\0"s, kCodePageUtf8), "中");
  EXPECT_EQ(Utf16ToText("a\0\0\0b\0"s, kCodePageUtf8), "a");
  EXPECT_EQ(Utf16ToText("a\0b\0"s, kCodePageUtf8), "ab") << "no terminating unit";
  EXPECT_EQ(Utf16ToText("a\0b"s, kCodePageUtf8), "a") << "odd last byte";
  // D800 is the first half of a pair and A is no second half, so it is replaced alone and A
  // survives.
  EXPECT_EQ(Utf16ToText("\0\xD8"
                        "A\0"s),
            "?A")
      << "lone surrogate";
  EXPECT_EQ(Utf16ToText(""), "");
  EXPECT_EQ(Utf16ToText("a\0"s, 12345), "") << "unknown code page";
}

TEST(Utf16, RoundTripsThroughEachCodePage) {
  const std::string utf8 = "Hello, 世界 — 中文 😀";
  EXPECT_EQ(Utf16ToText(TextToUtf16(utf8), kCodePageUtf8), utf8);
  const std::string gbk = Gbk("搜索中 abc，完成");
  EXPECT_EQ(Utf16ToText(TextToUtf16(gbk, kCodePageGbk), kCodePageGbk), gbk);
  const std::string big5 = "\xA4\xA4\xA4\xE5";  // 中文 in Big5
  // Going in as Big5 and out as UTF-8 also catches decoding and encoding faults that cancel out
  // when both use one code page.
  EXPECT_EQ(Utf16ToText(TextToUtf16(big5, kCodePageBig5), kCodePageUtf8), "中文");
}

TEST(Big5ToGbk, KeepsTheCharacters) {
  // 繁體中文 in Big5: traditional characters stay traditional, now in GBK.
  EXPECT_EQ(Big5ToGbk("\xC1\x63\xC5\xE9\xA4\xA4\xA4\xE5 ok"), Gbk("繁體中文 ok"));
  EXPECT_EQ(Big5ToGbk(""), "");
}

TEST(ToSimplifiedChinese, MapsTraditionalCharactersOneForOne) {
  const std::string traditional = Gbk("繁體中文，國際電腦 abc 123");
  const std::string simplified = ToSimplifiedChinese(traditional);
  EXPECT_EQ(simplified, Gbk("繁体中文，国际电脑 abc 123"));
  // Both forms take two bytes in GBK, so a one-for-one mapping cannot change the length.
  EXPECT_EQ(simplified.size(), traditional.size());
  const std::string already = Gbk("简体字和ASCII");
  EXPECT_EQ(ToSimplifiedChinese(already), already);
  EXPECT_EQ(ToSimplifiedChinese(""), "");
}

}  // namespace
}  // namespace brisca
