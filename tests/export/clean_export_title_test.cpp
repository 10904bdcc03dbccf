#include "export/clean_export_title.h"

#include <gtest/gtest.h>

#include "text/gbk.h"

namespace brisca {
namespace {

struct TitleCase {
  const char* title;  // UTF-8 here, GBK when cleaned
  const char* cleaned;
};

class CleanExportTitleTable : public ::testing::TestWithParam<TitleCase> {};

TEST_P(CleanExportTitleTable, CleansInTheFixedOrder) {
  const TitleCase& c = GetParam();
  EXPECT_EQ(Utf8(CleanExportTitle(Gbk(c.title))), c.cleaned) << "title: " << c.title;
}

INSTANTIATE_TEST_SUITE_P(
    Titles, CleanExportTitleTable,
    ::testing::Values(TitleCase{"", ""}, TitleCase{"普通标题 2014", "普通标题 2014"},
                      // The deletions, one by one.
                      TitleCase{"a_b", "ab"}, TitleCase{"电影百度云网盘-分享无限制", "电影"},
                      TitleCase{"电影免费高速下载", "电影"}, TitleCase{"百度云...资料", "资料"},
                      TitleCase{"百度资料", "资料"}, TitleCase{"云网盘资料", "资料"},
                      TitleCase{"分享资料", "资料"}, TitleCase{"a...b", "ab"},
                      TitleCase{"a｜b", "ab"}, TitleCase{"a-b", "ab"}, TitleCase{"a|b", "ab"},
                      // The look-alikes for what a file name must not hold.
                      TitleCase{"a:b", "a：b"}, TitleCase{"<a>", "《a》"},
                      TitleCase{"a\\b", "a＼b"}, TitleCase{"a/b", "a／b"},
                      TitleCase{"say \"hi\"", "say _hi_"},
                      TitleCase{"http://x/y", "http：／／x／y"},
                      // "*" and "?" are left alone.
                      TitleCase{"a*b?", "a*b?"},
                      // Order: the long phrase goes before its parts; "百度云..." before "百度" and
                      // "..."; the underscore is deleted before quotes turn into underscores.
                      TitleCase{"百度云网盘-分享无限制", ""}, TitleCase{"百度云...x", "x"},
                      TitleCase{"百度云网盘", ""}, TitleCase{"_\"_", "_"},
                      // One pass each: what a deletion brings together is not looked at again.
                      TitleCase{"a....b", "a.b"}, TitleCase{"百百度度", "百度"},
                      TitleCase{"分分享享", "分享"},
                      // Only characters that the cleaning deletes: nothing is left.
                      TitleCase{"_百度云网盘-分享无限制|...-", ""},
                      // Second bytes of double-byte characters are never taken for "\\", "|" or
                      // "_": 誠 is D5 5C, 諀 is D5 7C, 誣 is D5 5F in GBK.
                      TitleCase{"誠諀誣", "誠諀誣"}, TitleCase{"誠\\誣_", "誠＼誣"}));

}  // namespace
}  // namespace brisca
