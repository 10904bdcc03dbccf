// Percent-decoding of links and the GBK keyword encoding of the share-search site.
#include "providers/percent_decoding.h"

#include <gtest/gtest.h>

#include "text/gbk.h"

namespace brisca {
namespace {

struct Case {
  std::string input;
  std::string expected;
};

class PercentDecodeTest : public ::testing::TestWithParam<Case> {};

TEST_P(PercentDecodeTest, Decodes) {
  EXPECT_EQ(PercentDecode(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Escapes, PercentDecodeTest,
    ::testing::Values(Case{"%2Fs%2F", "/s/"}, Case{"%2fs%2f", "/s/"},
                      Case{"%e4%BD%a0", "\xE4\xBD\xA0"}, Case{"a+b&amp;c", "a+b&amp;c"},
                      Case{"%00x", std::string("\0x", 2)}, Case{"%FF", "\xFF"},
                      // A "%" without two hexadecimal digits stays, and decoding goes on after it.
                      Case{"%zz%41", "%zzA"}, Case{"%4", "%4"}, Case{"%", "%"}, Case{"a%", "a%"},
                      Case{"%%41", "%A"}, Case{"%4G%41", "%4GA"}, Case{"", ""}));

TEST(UrlDecode, DecodesUtf8EscapesToGbk) {
  EXPECT_EQ(UrlDecode("%2Fs%2F%E4%BD%A0"), "/s/\xC4\xE3");  // 你 in GBK
  EXPECT_EQ(UrlDecode("%2fs%2f%e4%bd%a0"), "/s/\xC4\xE3");
  EXPECT_EQ(Utf8(UrlDecode("http://pan.baidu.com/s/%E6%B5%8B%E8%AF%95")),
            "http://pan.baidu.com/s/测试");
}

TEST(UrlEncodeGbk, EncodesEveryByteInUpperCaseHex) {
  EXPECT_EQ(UrlEncodeGbk(Gbk("测试")), "%B2%E2%CA%D4");
  EXPECT_EQ(UrlEncodeGbk("aZ09 -."), "%61%5A%30%39%20%2D%2E");
  EXPECT_EQ(UrlEncodeGbk(""), "");
  EXPECT_EQ(UrlEncodeGbk(std::string("ab\0cd", 5)), "%61%62");  // a text ends at its zero byte
}

}  // namespace
}  // namespace brisca
