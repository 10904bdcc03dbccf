#include "links/link_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/gbk.h"

namespace brisca {
namespace {

TEST(LinkStateTest, StableNames) {
  EXPECT_EQ(LinkStateName(LinkState::Alive), "alive");
  EXPECT_EQ(LinkStateName(LinkState::Dead), "dead");
  EXPECT_EQ(LinkStateName(LinkState::Unknown), "unknown");
  EXPECT_EQ(LinkStateName(LinkState::NotALink), "-");
}

TEST(LinkStateTest, AnswersClassified) {
  const std::string cancelled = Gbk("分享的文件已经被取消了");
  const std::string shareTitle = Gbk("百度网盘-分享无限制");
  const std::string chrome = Gbk("<title>") + shareTitle + Gbk("</title>");
  const std::vector<std::string> dead = {"", cancelled, Gbk("链接不存在")};
  const std::vector<std::string> alive = {Gbk("提取码"), shareTitle};
  const std::vector<std::string> none;
  struct Case {
    int status;
    std::string body;
    const std::vector<std::string>& alive;
    LinkState expected;
    std::string marker;
  } cases[] = {
      {404, "", none, LinkState::Dead, ""},
      {410, cancelled, alive, LinkState::Dead, ""},
      {0, "", none, LinkState::Unknown, ""},  // no answer, time-out
      {403, "", none, LinkState::Unknown, ""},
      {429, "", none, LinkState::Unknown, ""},
      {500, cancelled, none, LinkState::Unknown, ""},  // an error page is the site's
      {503, "", none, LinkState::Unknown, ""},
      {599, "", none, LinkState::Unknown, ""},
      {302, "", none, LinkState::Unknown, ""},  // a redirect to another host
      {400, cancelled, none, LinkState::Unknown, ""},
      {401, "", none, LinkState::Unknown, ""},
      {100, "", none, LinkState::Unknown, ""},
      {200, "<p>" + cancelled + "</p>", none, LinkState::Dead, cancelled},
      {200, Gbk("<p>链接不存在</p>"), alive, LinkState::Dead, Gbk("链接不存在")},
      // Both kinds of markers: dead wins.
      {200, chrome + cancelled, alive, LinkState::Dead, cancelled},
      {200, chrome + Gbk("文件列表"), alive, LinkState::Alive, shareTitle},
      {200, Gbk("请输入提取码"), alive, LinkState::Alive, Gbk("提取码")},
      {200, Gbk("请稍候"), alive, LinkState::Unknown, ""},  // neither: cannot tell
      {200, Gbk("文件列表"), none, LinkState::Alive, ""},   // no alive markers to look for
      {204, "", none, LinkState::Alive, ""},
  };
  for (const Case& c : cases) {
    LinkVerdict verdict = ClassifyLinkAnswer(c.status, c.body, dead, c.alive);
    EXPECT_EQ(verdict.state, c.expected) << c.status << " " << c.body;
    EXPECT_EQ(verdict.marker, c.marker) << c.status << " " << c.body;
  }
}

// GBK marker search steps over whole characters: a marker's bytes straddling two
// characters of the page are not the marker.
TEST(LinkStateTest, MarkersAreFoundOnlyOnCharacterBoundaries) {
  // "丂" is 81 40 and "丄" is 81 41; the bytes 40 81 straddle the two.
  const std::string page = Gbk("丂丄");
  const std::vector<std::string> straddling = {std::string("\x40\x81", 2)};
  EXPECT_EQ(ClassifyLinkAnswer(200, page, straddling, {}).state, LinkState::Alive);
  EXPECT_EQ(ClassifyLinkAnswer(200, page, {Gbk("丄")}, {}).state, LinkState::Dead);
}

}  // namespace
}  // namespace brisca
