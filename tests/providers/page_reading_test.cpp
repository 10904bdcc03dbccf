// The pieces that read pages: the count's number, what a person sees of a piece of HTML,
// the engine's redirect, and the parser's entries with a field missing or a page of garbage.
#include <gtest/gtest.h>

#include <random>

#include "providers/count_number.h"
#include "providers/html_page.h"
#include "providers/html_text.h"
#include "providers/redirect_unwrap.h"
#include "text/gbk.h"

namespace brisca {
namespace {

TEST(CountNumber, ReadsEveryFormOfRealPages) {
  struct Case {
    const char* text;
    std::int64_t number;
  };
  const Case cases[] = {
      {"208,000 条结果", 208000},
      {"约 1,230,000 个结果", 1230000},
      {"About 8,230 results", 8230},
      {"8,230 results", 8230},
      {"7-16 of 104,000,000 results", 104000000},
      {"65.500.000 results", 65500000},
      {"1’100’000 results", 1100000},
      {"3 600 000 results", 3600000},  // the parser's no-break spaces, collapsed
      {"Ungefähr 1.230 Ergebnisse", 1230},
      // A French page writes a no-break or narrow no-break space between the groups: GBK holds
      // neither, so the page brings a "?" there.
      {"Environ 1 230 000 résultats", 1230000},
      {"Environ 1 230 000 résultats", 1230000},
      {"25", 25},
      {"1.5 results", 5},     // no group of three: two numbers, the larger counts
      {"12,34 results", 34},  // likewise
      {"no results", 0},
      {"", 0},
      {"99999999999999 results", 2147483647},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CountNumber(Gbk(c.text)), c.number) << c.text;
  }
}

TEST(HtmlText, DropsTagsDecodesReferencesAndCollapsesBlanks) {
  struct Case {
    const char* html;
    const char* seen;
  };
  const Case cases[] = {
      {"<strong>测试</strong> 资料 &amp; 合集", "测试 资料 & 合集"},
      {"  a\r\n\t b  ", "a b"},
      {"&quot;x&quot; &#39;y&#39; &#233; &eacute; &#xE9;", "\"x\" 'y' é é é"},
      // A decoded "<" is text, never the start of a tag; "a < b" is no tag either.
      {"&lt;b&gt;bold&lt;/b&gt; a < b", "<b>bold</b> a < b"},
      {"x<!-- <b>hidden</b> -->y", "xy"},
      {"3&#160;600&nbsp;000", "3 600 000"},
      // A reference GBK cannot hold, or one that names nothing, stays as written.
      {"&#x1F600; &bogus; &#0; & ;", "&#x1F600; &bogus; &#0; & ;"},
      {"<a href=\"x\">unclosed", "unclosed"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8(HtmlText(Gbk(c.html))), c.seen) << c.html;
  }
  // The trail byte of a GBK character is never taken for a marker.
  EXPECT_EQ(HtmlText("\x81\x3C"), "\x81\x3C");  // not GBK, but no crash or split
}

TEST(UnwrapRedirect, GivesTheAddressTheEngineWrapped) {
  const std::string wrapped =
      "https://www.engine.example/ck/a?!&&p=9e&u=a1aHR0cHM6Ly9wYW4uYmFpZHUuY29tL3MvMWE_cD0x&ntb=1";
  EXPECT_EQ(UnwrapRedirect(wrapped, "u", "a1"), "https://pan.baidu.com/s/1a?p=1");
  // Not base64url, not an address inside, no such field, another prefix: left as it is.
  for (const std::string& link :
       {std::string("https://e.example/ck/a?u=a1%%%"),
        std::string("https://e.example/ck/a?u=a1YWJj"), std::string("https://e.example/ck/a?x=1"),
        std::string("https://e.example/ck/a?u=b1aHR0cDovL3g"), std::string("/ck/a?u=a1aHR0cDovL3g"),
        std::string("magnet:?xt=urn:btih:1")}) {
    EXPECT_EQ(UnwrapRedirect(link, "u", "a1"), link);
  }
  EXPECT_EQ(DecodeBase64Url("aGk"), "hi");
  EXPECT_EQ(DecodeBase64Url("aGk="), "hi");
  EXPECT_FALSE(DecodeBase64Url("a"));
}

TEST(HtmlPage, AnEntryLackingAFieldLeavesItEmptyAndMovesNoOtherRow) {
  const std::string page = Gbk(
      "<html><body><ul><li class=r><h2><a href=\"/one?a=1&amp;b=2\">第一 &amp; one</a></h2>"
      "<span class=s>1 MB</span></li><li class=r><h2>第二</h2></li>"
      "<li class=r><h2><a href=\"https://other.example/3\">third</a></h2></li></ul></body></html>");
  HtmlPage parsed(page, "http://site.example/search?q=1");
  EntryPaths paths;
  paths.container = "//li[@class='r']";
  paths.title = ".//h2";
  paths.link = ".//h2/a/@href";
  paths.size = "string(.//span[@class='s'])";
  const EntryRead read = parsed.Entries(paths);
  ASSERT_EQ(read.entries.size(), 3u);
  EXPECT_EQ(Utf8(read.entries[0].title), "第一 & one");
  EXPECT_EQ(read.entries[0].link, "http://site.example/one?a=1&b=2");
  EXPECT_EQ(read.entries[0].size, "1 MB");
  EXPECT_EQ(Utf8(read.entries[1].title), "第二");
  EXPECT_EQ(read.entries[1].link, "");
  EXPECT_EQ(read.entries[1].size, "");
  EXPECT_EQ(read.entries[2].link, "https://other.example/3");
  EXPECT_EQ(read.withTitle, 3);
  EXPECT_EQ(read.withLink, 2);
  EXPECT_EQ(parsed.Text("//li[2]/h2"), Gbk("第二"));
  EXPECT_FALSE(parsed.Text("//table"));
  EXPECT_FALSE(parsed.Text("//li["));  // does not compile: nothing, and nothing printed
  EXPECT_FALSE(PathCompiles("//li["));
  EXPECT_TRUE(PathCompiles("//li[@class='r']"));
}

TEST(HtmlPage, PagesOfGarbageGiveNothingAndNeverCrash) {
  std::mt19937 random(21);
  std::uniform_int_distribution<int> byte(0, 255);
  EntryPaths paths;
  paths.container = "//li";
  paths.title = ".//a";
  paths.link = ".//a/@href";
  for (int round = 0; round < 50; ++round) {
    std::string page(static_cast<std::size_t>(round * 97), '\0');
    for (char& c : page) c = static_cast<char>(byte(random));
    if (round % 2 == 0)
      page = "<li><a href='x'>" + page + "<!ENTITY e SYSTEM 'file:///etc/passwd'>&e;";
    HtmlPage parsed(page, "http://site.example/");
    for (const PageEntry& entry : parsed.Entries(paths).entries) {
      EXPECT_EQ(entry.link.find("root:"), std::string::npos);
    }
  }
  HtmlPage empty("", "");
  EXPECT_TRUE(empty.Entries(paths).entries.empty());
  EXPECT_FALSE(empty.Text("//a"));
}

}  // namespace
}  // namespace brisca
