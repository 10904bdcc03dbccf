#include "export/clean_export_title.h"

#include <gtest/gtest.h>

#include "providers/source_interpreter.h"
#include "providers/source_registry.h"
#include "support/sources_folder.h"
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

namespace brisca {
namespace {

// The export's words are the built-in web definition's: a user's web definition that cleans
// titles otherwise (here: it deletes "资料" and no longer deletes "百度") changes the search's
// titles, never the exported file names.
TEST(CleanExportTitle, AUsersWebDefinitionChangesNoExportedName) {
  testkit::SourcesFolder folder;
  std::string web = testkit::ReplacedOnce(testkit::BuiltInDefinitionText("web.toml"),
                                          "{ delete = \"百度\" },", "{ delete = \"资料\" },");
  ASSERT_FALSE(web.empty());
  folder.Write("web.toml", web);
  const SourceRegistry registry = SourceRegistry::Load(folder.Path());
  ASSERT_TRUE(registry.Rejected().empty());
  ASSERT_NE(registry.Find("web"), nullptr);
  EXPECT_EQ(RowTitleOf(*registry.Find("web"), {Gbk("x>百度资料"), ""}), Gbk("百度"));
  EXPECT_EQ(Utf8(CleanExportTitle(Gbk("百度资料"))), "资料");
}

}  // namespace
}  // namespace brisca
