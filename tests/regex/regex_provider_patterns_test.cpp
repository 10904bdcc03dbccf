// The sources' own title and link patterns over small pages shaped like the sites' result
// pages, after each source's clean-up (the share-search and torrent pages have lost their
// blanks, torrent site B's page its line ends too). Every entry must give its own title and
// link, the Chinese texts whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "regex/regex_matcher.h"
#include "text/gbk.h"

namespace brisca {
namespace {

struct ProviderCase {
  const char* source;
  const char* titlePattern;
  const char* linkPattern;
  const char* page;  // UTF-8, given as GBK
  std::vector<const char*> titles;
  std::vector<const char*> links;
};

std::vector<std::string> FirstGroups(const char* pattern, const std::string& page) {
  RegexMatcher m;
  EXPECT_TRUE(m.Execute(pattern, page));
  std::vector<std::string> texts;
  for (int i = 1; i <= m.MatchCount(); ++i) texts.push_back(m.SubMatch(i, 1));
  return texts;
}

std::vector<std::string> AsGbk(const std::vector<const char*>& texts) {
  std::vector<std::string> out;
  for (const char* text : texts) out.push_back(Gbk(text));
  return out;
}

const ProviderCase kCases[] = {
    {"web search",
     R"re(target="_blank" (.*?)</a></h2>)re",
     R"re(<h2><a href="(.*?)" target="_blank)re",
     "<ol id=\"b_results\"><li class=\"b_algo\"><h2><a href=\"http://pan.baidu.com/s/1qW\" "
     "target=\"_blank\" h=\"ID=SERP,5.1\">三体 全集 百度网盘</a></h2><p>分享</p></li>\n"
     "<li class=\"b_algo\"><h2><a href=\"http://pan.baidu.com/share/link?uk=7&amp;shareid=9\" "
     "target=\"_blank\" h=\"ID=SERP,6.1\">球状闪电.pdf_免费高速下载</a></h2></li>"
     "<li class=\"b_algo\"><H2><A HREF=\"http://pan.baidu.com/s/2x\" TARGET=\"_blank\" "
     "h=\"ID=SERP,7.1\">流浪地球</A></H2></li></ol>",
     {"h=\"ID=SERP,5.1\">三体 全集 百度网盘", "h=\"ID=SERP,6.1\">球状闪电.pdf_免费高速下载",
      "h=\"ID=SERP,7.1\">流浪地球"},
     {"http://pan.baidu.com/s/1qW", "http://pan.baidu.com/share/link?uk=7&amp;shareid=9",
      "http://pan.baidu.com/s/2x"}},
    {"share search",
     R"re(title="(.*?)"target="_blank)re",
     R"re(<ahref="view-(.*?)"title=)re",
     "你正在搜索<divclass=\"r\"><ahref=\"view-MTIz%3D\"title=\"三体(全三册).epub\""
     "target=\"_blank\">三体</a></div><divclass=\"r\"><ahref=\"view-NDU2\"title=\"\""
     "target=\"_blank\"></a></div>\n<divclass=\"r\"><ahref=\"view-Nzg5\"title=\"刘慈欣合集."
     "zip\"target=\"_blank\">刘慈欣</a></div>",
     {"三体(全三册).epub", "", "刘慈欣合集.zip"},
     {"MTIz%3D", "NDU2", "Nzg5"}},
    {"torrent site A",
     R"re(title="(.*?)"target=)re",
     R"re("><ahref="(.*?)")re",
     "精确搜索<divclass=\"item\"><ahref=\"/h/7a1f.html\"title=\"三体.S01.2023.4K.mkv\""
     "target=\"_blank\">三体</a></div><divclass=\"item\"><ahref=\"/h/9c2e.html\"title=\""
     "[高清]流浪地球2\"target=\"_blank\">流浪地球</a></div>",
     {"三体.S01.2023.4K.mkv", "[高清]流浪地球2"},
     {"/h/7a1f.html", "/h/9c2e.html"}},
    {"torrent site B",
     R"re(<h5class="h">(.*?)</h5>)re",
     R"re(</span></span><ahref="(.*?)"><imgsrc=)re",
     "<divclass=\"list\"><h5class=\"h\"><em>三体</em>第一季</h5><span>大小：<span>2GB</span>"
     "</span></span><ahref=\"magnet:?xt=urn:btih:AB12\"><imgsrc=\"/m.png\"></div>"
     "<divclass=\"list\"><h5class=\"h\">球状<em>闪电</em></h5><span>大小：<span>1GB</span>"
     "</span></span><ahref=\"magnet:?xt=urn:btih:CD34&dn=x\"><imgsrc=\"/m.png\"></div>",
     {"<em>三体</em>第一季", "球状<em>闪电</em>"},
     {"magnet:?xt=urn:btih:AB12", "magnet:?xt=urn:btih:CD34&dn=x"}},
};

// The same pattern with one character written as \xXX: it then needs the real characters and
// goes through the code-page converter instead of the private-unit form.
std::string ThroughConverter(std::string pattern) {
  const std::size_t at = pattern.find('=');
  return pattern.replace(at, 1, "\\x3d");
}

TEST(RegexProviderPatterns, EveryEntryGivesItsOwnTitleAndLink) {
  for (const ProviderCase& c : kCases) {
    SCOPED_TRACE(c.source);
    const std::string page = Gbk(c.page);
    EXPECT_EQ(FirstGroups(c.titlePattern, page), AsGbk(c.titles));
    EXPECT_EQ(FirstGroups(c.linkPattern, page), AsGbk(c.links));
    EXPECT_EQ(FirstGroups(ThroughConverter(c.titlePattern).c_str(), page), AsGbk(c.titles));
    EXPECT_EQ(FirstGroups(ThroughConverter(c.linkPattern).c_str(), page), AsGbk(c.links));
  }
}

}  // namespace
}  // namespace brisca
