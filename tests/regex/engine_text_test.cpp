// The private-unit form a page takes for the engine, against the rule it follows written out
// character by character: long runs of Chinese text go sixteen bytes at a time, so the texts
// put the characters that end such a run (a lone high byte, a lead before an ASCII trail)
// at every place around that width.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "regex/engine_text.h"

namespace brisca::regex {
namespace {

void AppendUtf8(std::string& out, char32_t code) {
  out += static_cast<char>(0xF0 | code >> 18);
  out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
  out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
  out += static_cast<char>(0x80 | (code & 0x3F));
}

// ASCII as it is; a lead 81-FE with a trail 40-FE but 7F as one unit; any other byte alone.
std::string ModelUnits(const std::string& gbk) {
  std::string out;
  for (std::size_t i = 0; i < gbk.size(); ++i) {
    const auto byte = static_cast<unsigned char>(gbk[i]);
    if (byte < 0x80) {
      out += static_cast<char>(byte);
      continue;
    }
    const auto next = i + 1 < gbk.size() ? static_cast<unsigned char>(gbk[i + 1]) : 0;
    if (byte >= 0x81 && byte <= 0xFE && next >= 0x40 && next <= 0xFE && next != 0x7F) {
      AppendUtf8(out, PrivateUnitOf(byte, next));
      ++i;
    } else {
      AppendUtf8(out, 0xF0000 + byte);
    }
  }
  return out;
}

void ExpectForm(const std::string& gbk, SubjectForms& forms) {
  const std::string expected = ModelUnits(gbk);
  EXPECT_EQ(ToEngineText(gbk, EngineEncoding::kPrivateUnits), expected);
  forms.Assign(gbk);
  EXPECT_EQ(forms.Engine(EngineEncoding::kPrivateUnits), expected);
  EXPECT_EQ(FromEngineText(expected, EngineEncoding::kPrivateUnits), gbk);
}

TEST(EngineText, PrivateUnitsFollowTheCharacterRuleAtEveryPlaceOfARun) {
  // 中 and 文, then what may end a run of them or stand inside it.
  const std::string chinese = "\xD6\xD0\xCE\xC4";
  const std::vector<std::string> odd = {
      "\x80",  // no lead: alone
      "\xFF",  //
      "\x81"
      "a",         // a lead with an ASCII trail
      "\x81\x7F",  // a lead with a byte no trail
      "\x81",      // a lead at the end of the text
      "\xFE\xFE",  // the range's last pair
      "\x81\x81",  // its first
      "\xA1\x40",  // a trail below 0x80
      "a",
  };
  SubjectForms forms;  // one for all, as a matcher keeps it from page to page
  for (const std::string& piece : odd) {
    for (std::size_t before = 0; before < 24; ++before) {
      for (std::size_t lead = 0; lead < 3; ++lead) {
        std::string text(lead, 'x');
        for (std::size_t i = 0; i < before; ++i) text += chinese.substr(i % 2 * 2, 2);
        text += piece;
        const std::string around = text;
        SCOPED_TRACE(testing::PrintToString(around));
        ExpectForm(text, forms);
        for (int i = 0; i < 12; ++i) text += chinese;
        ExpectForm(text, forms);
        ExpectForm(text + piece + text, forms);
      }
    }
  }
}

TEST(EngineText, PrivateUnitsOfRandomBytesFollowTheCharacterRule) {
  std::mt19937 random(23);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> high(0x80, 0xFF);
  SubjectForms forms;
  for (int round = 0; round < 400; ++round) {
    std::string text;
    const int length = round % 97 * 3;
    for (int i = 0; i < length; ++i) {
      // Mostly high bytes, so that long runs form, and no zero byte (a text ends there).
      const int value = round % 3 == 0 ? byte(random) : high(random);
      text += static_cast<char>(value == 0 ? 1 : value);
    }
    SCOPED_TRACE(round);
    ExpectForm(text, forms);
  }
}

}  // namespace
}  // namespace brisca::regex
