// The table's UTF-8 to GBK conversion against ICU's own: every code point, one at a time and
// all in one text, and the malformed sequences a page may hold, alone and among characters.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "text/encodings.h"
#include "text/gbk_table.h"

namespace brisca {
namespace {

std::string Utf8Of(std::uint32_t code) {
  std::string out;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | code >> 6);
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | code >> 12);
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | code >> 18);
    out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
  return out;
}

std::string InPlace(std::string text) {
  Utf8ToAnsiInPlace(text);
  return text;
}

TEST(GbkTable, EveryCodePointConvertsAsIcuConvertsIt) {
  std::string all;
  std::string block;  // the code points beyond the table's plane, 4096 at a time
  int differing = 0;
  for (std::uint32_t code = 1; code <= 0x10FFFF; ++code) {
    if (code >= 0xD800 && code <= 0xDFFF) continue;  // no UTF-8 for these
    const std::string utf8 = Utf8Of(code);
    if (code <= 0xFFFF && Utf8ToAnsi(utf8) != Utf8ToAnsiByIcu(utf8) && ++differing <= 10) {
      ADD_FAILURE() << "U+" << std::hex << code;
    }
    if (code > 0xFFFF) block += utf8;
    if (block.size() == 4 * 4096) {
      if (Utf8ToAnsi(block) != Utf8ToAnsiByIcu(block) && ++differing <= 10) {
        ADD_FAILURE() << "the 4096 code points up to U+" << std::hex << code;
      }
      block.clear();
    }
    // All in one text too, now and then next to an ASCII byte or a Chinese character.
    all += utf8;
    all += code % 7 == 0 ? "a" : code % 7 == 1 ? "\xE4\xB8\xAD" : "";
  }
  EXPECT_EQ(differing, 0);
  const std::string expected = Utf8ToAnsiByIcu(all);
  EXPECT_EQ(Utf8ToAnsi(all), expected);
  EXPECT_EQ(InPlace(all), expected);
}

TEST(GbkTable, MalformedUtf8ConvertsAsIcuConvertsIt) {
  const std::vector<std::string> sequences = {
      "\x80",                  // a continuation byte alone
      "\xBF\x80",              // two of them
      "\xC0\x80",              // overlong two-byte forms
      "\xC1\xBF",              //
      "\xC2",                  // a lead cut short
      "\xE4\xB8",              //
      "\xE0\x80\x80",          // overlong three-byte form
      "\xE0\x9F\xBF",          //
      "\xED\xA0\x80",          // a surrogate
      "\xED\xBF\xBF",          //
      "\xEF\xBF",              // cut short at the plane's end
      "\xF0\x80\x80\x80",      // overlong four-byte form
      "\xF0\x9F\x98",          // a character beyond the plane, cut short
      "\xF0\x9F\x98\x80",      // and whole
      "\xF4\x8F\xBF\xBF",      // the last code point
      "\xF4\x90\x80\x80",      // beyond it
      "\xF5\x80\x80\x80",      // leads no UTF-8 has
      "\xF8\x88\x80\x80\x80",  //
      "\xFC\x84\x80\x80\x80\x80",
      "\xFE",
      "\xFF",
      "\xE4\xB8\xE4\xB8\xAD",  // a cut sequence before a whole one
      "\xC2\xE4\xB8\xAD\x80",  //
  };
  const std::vector<std::pair<std::string, std::string>> surroundings = {
      {"", ""}, {"a", "b"}, {"\xE4\xB8\xAD", "\xE6\x96\x87"}, {"\xC2\xA9", "z"}};
  for (const std::string& sequence : sequences) {
    for (const auto& [before, after] : surroundings) {
      const std::string text = before + sequence + after;
      SCOPED_TRACE(testing::PrintToString(text));
      const std::string expected = Utf8ToAnsiByIcu(text);
      EXPECT_EQ(Utf8ToAnsi(text), expected);
      EXPECT_EQ(InPlace(text), expected);
      // Among a page's worth of text, past the first ASCII run the conversion copies.
      const std::string page = std::string(40, 'x') + text + std::string(40, 'y') + text;
      EXPECT_EQ(Utf8ToAnsi(page), Utf8ToAnsiByIcu(page));
    }
  }
}

// Runs of Chinese characters go several three-byte sequences at a time (five, then four):
// whatever ends a run (a malformed, overlong or surrogate sequence, a character of another
// length, one that writes one byte or none) at every place of those groups, and the text's
// end too.
TEST(GbkTable, WhatEndsARunOfChineseConvertsAsIcuConvertsIt) {
  const std::vector<std::string> enders = {
      "",
      "a",
      "\xC2\xA9",          // two bytes
      "\xE2\x82\xAC",      // the euro sign: one byte
      "\xEF\xBB\xBF",      // a zero-width no-break space
      "\xE2\x80\x8B",      // a zero-width space
      "\xE0\xA4\x85",      // no GBK character: "?"
      "\xF0\x9F\x98\x80",  // beyond the plane
      "\xE0\x80\x80",      // overlong
      "\xED\xA0\x80",      // a surrogate
      "\xE4\xB8",          // cut short
      "\xE4\xB8"
      "a",     //
      "\x80",  // a continuation byte alone
  };
  const std::string chinese[] = {"\xE4\xB8\xAD", "\xE6\x96\x87", "\xE7\xBD\x91"};
  for (const std::string& ender : enders) {
    for (std::size_t before = 0; before <= 21; ++before) {
      for (std::size_t after = 0; after <= 5; ++after) {
        std::string text;
        for (std::size_t i = 0; i < before; ++i) text += chinese[i % 3];
        text += ender;
        for (std::size_t i = 0; i < after; ++i) text += chinese[i % 3];
        SCOPED_TRACE(testing::PrintToString(text));
        const std::string expected = Utf8ToAnsiByIcu(text);
        EXPECT_EQ(InPlace(text), expected);
        EXPECT_EQ(InPlace("<p>" + text + text + "</p>"),
                  Utf8ToAnsiByIcu("<p>" + text + text + "</p>"));
      }
    }
  }
}

TEST(GbkTable, TextsEndAtTheirFirstZeroByte) {
  EXPECT_EQ(InPlace(std::string("\xE4\xB8\xAD\0\xE6\x96\x87", 7)), "\xD6\xD0");
  EXPECT_EQ(Utf8ToAnsi(std::string("a\0b", 3)), "a");
  EXPECT_EQ(InPlace(""), "");
}

// A character may be read in place of its GBK form when ICU writes it as one two-byte GBK
// character and reads that back as itself (ASCII other than the zero byte always).
bool AloneAlikeByIcu(std::uint32_t code) {
  if (code < 0x80) return code != 0;
  const std::string utf8 = Utf8Of(code);
  const std::string gbk = Utf8ToAnsiByIcu(utf8);
  const bool oneCharacter = gbk.size() == 2 && static_cast<unsigned char>(gbk[0]) >= 0x81;
  return oneCharacter && AnsiToUtf8(gbk) == utf8;
}

// The reading's answer and the GBK size it gives, against ICU's conversion of the whole text.
void ExpectReading(const std::string& text, bool alike) {
  std::size_t gbkBytes = 12345;
  ASSERT_EQ(Utf8ReadsAsGbk(text, gbkBytes), alike) << testing::PrintToString(text);
  if (alike) {
    EXPECT_EQ(gbkBytes, Utf8ToAnsiByIcu(text).size()) << testing::PrintToString(text);
  } else {
    EXPECT_EQ(gbkBytes, 12345u);
  }
}

TEST(Utf8ReadsAsGbk, EveryCodePointAsIcuReadsItBothWays) {
  int differing = 0;
  int alike = 0;
  for (std::uint32_t code = 0; code <= 0x10FFFF; ++code) {
    if (code >= 0xD800 && code <= 0xDFFF) continue;
    const bool expected = AloneAlikeByIcu(code);
    alike += expected ? 1 : 0;
    std::size_t gbkBytes = 0;
    if (Utf8ReadsAsGbk(Utf8Of(code), gbkBytes) != expected && ++differing <= 10) {
      ADD_FAILURE() << "U+" << std::hex << code << " should " << (expected ? "" : "not ")
                    << "read alike";
    }
  }
  EXPECT_EQ(differing, 0);
  // GBK's own repertoire: far more than the ideographs, far less than the plane.
  EXPECT_GT(alike, 21000);
  EXPECT_LT(alike, 30000);
  // The ASCII letters' other cases beyond ASCII would let a pattern that ignores case tell
  // such a character from any other; GBK has neither.
  EXPECT_FALSE(AloneAlikeByIcu(0x212A));  // KELVIN SIGN, a "k"
  EXPECT_FALSE(AloneAlikeByIcu(0x017F));  // LATIN SMALL LETTER LONG S, an "s"
}

// Runs of ideographs are read five or ten sequences at a time: a character of every kind at
// every place of such a group, among ideographs, in ASCII and at the text's ends.
TEST(Utf8ReadsAsGbk, WhatEndsARunOfIdeographs) {
  const std::vector<std::pair<std::string, bool>> enders = {
      {"", true},
      {"a", true},
      {"\xE4\xB8\x80", true},         // U+4E00, the first ideograph
      {"\xE9\xBB\xBF", true},         // U+9EFF, the last read without the table
      {"\xE9\xBC\x80", true},         // U+9F00, the first read with it
      {"\xE9\xBE\xA5", true},         // U+9FA5, the last ideograph of GBK
      {"\xE4\xB7\xBF", false},        // U+4DFF, before it: a hexagram, no GBK
      {"\xE9\xBE\xA6", false},        // U+9FA6, after it: "?"
      {"\xEF\xBC\x8C", true},         // a full-width comma
      {"\xE3\x80\x80", true},         // the ideographic space
      {"\xC2\xB7", true},             // a middle dot, two bytes of UTF-8
      {"\xE2\x82\xAC", false},        // the euro sign: GBK's one byte 0x80
      {"\xE2\x80\x8B", false},        // a zero-width space: nothing in GBK
      {"\xE0\xA4\x85", false},        // no GBK character: "?"
      {"\xF0\x9F\x98\x80", false},    // beyond the plane
      {"\xE0\x80\x80", false},        // overlong
      {"\xED\xA0\x80", false},        // a surrogate
      {"\xE4\xB8", false},            // cut short
      {"\x80", false},                // a continuation byte alone
      {std::string("\0", 1), false},  // a zero byte
  };
  const std::string ideographs[] = {"\xE4\xB8\xAD", "\xE6\x96\x87", "\xE7\xBD\x91"};
  for (const auto& [ender, alike] : enders) {
    for (std::size_t before = 0; before <= 31; ++before) {
      for (std::size_t after : {0, 1, 5, 10}) {
        std::string text;
        for (std::size_t i = 0; i < before; ++i) text += ideographs[i % 3];
        text += ender;
        for (std::size_t i = 0; i < after; ++i) text += ideographs[i % 3];
        ExpectReading(text, alike);
        ExpectReading("<p>" + text + "</p>" + text, alike);
      }
    }
  }
}

TEST(Utf8ReadsAsGbk, MalformedUtf8IsNeverAlike) {
  for (const std::string_view sequence :
       {"\x80", "\xC0\x80", "\xC1\xBF", "\xC2", "\xE0\x9F\xBF", "\xED\xBF\xBF", "\xEF\xBF",
        "\xF0\x80\x80\x80", "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xFE", "\xFF",
        "\xE4\xB8\xE4\xB8\xAD"}) {
    ExpectReading(std::string(sequence), false);
    ExpectReading(std::string(40, 'x') + "\xE4\xB8\xAD" + std::string(sequence), false);
  }
  ExpectReading("", true);
}

}  // namespace
}  // namespace brisca
