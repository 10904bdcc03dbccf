// Definitions in the user's folder against the site emulators: a file that fixes a source
// after its site changed, one that adds a source, which host wins, and files that are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "providers/search_run.h"
#include "providers/source_interpreter.h"
#include "providers/source_registry.h"
#include "support/loopback_site.h"
#include "support/recording_surface.h"
#include "support/sources_folder.h"
#include "support/torrent_a_emulator.h"
#include "support/torrent_b_emulator.h"
#include "text/gbk.h"

namespace brisca {
namespace {

using testkit::BuiltInDefinitionText;
using testkit::RecordingSurface;
using testkit::ReplacedOnce;
using testkit::SetEnvironment;
using testkit::SourcesFolder;
using testkit::TorrentAEmulator;
using testkit::TorrentBEmulator;

class UserDefinitionsTest : public ::testing::Test {
 protected:
  void SetUp() override { surface.SetKeyword(Gbk("电影")); }
  void TearDown() override {
    SetEnvironment("BRISCA_TORRENT_A_HOST", "");
    SetEnvironment("BRISCA_TORRENT_B_HOST", "");
  }

  void Write(const std::string& name, const std::string& text) { folder_.Write(name, text); }
  SourceRegistry Load() const { return SourceRegistry::Load(folder_.Path()); }
  std::string PathOf(const std::string& name) const { return folder_.PathOf(name); }

  void Run(const SourceRegistry& registry, std::string_view id) {
    const SourceDefinition* definition = registry.Find(id);
    ASSERT_NE(definition, nullptr) << id;
    surface.Run(DescribeSource(*definition));
  }

  SourcesFolder folder_;
  RecordingSurface surface;
};

TEST_F(UserDefinitionsTest, AUserFileFixesASourceWhoseSiteRewordedItsRegionMarker) {
  TorrentAEmulator site;
  site.PointHostVariable();
  site.SetCountText("3");
  site.SetHits(TorrentAEmulator::NumberedHits(3));
  site.ReplaceMarker("精确搜索", "精确查找");

  // The built-in definition finds nothing on the changed site.
  Run(Load(), "bt1");
  EXPECT_EQ(surface.Results().RowCount(), 0);

  Write("bt1.toml",
        ReplacedOnce(BuiltInDefinitionText("bt1.toml"), "\"精确搜索\"", "\"精确查找\""));
  const SourceRegistry registry = Load();
  EXPECT_TRUE(registry.Rejected().empty());
  EXPECT_EQ(registry.Loaded()[2].origin, PathOf("bt1.toml"));
  Run(registry, "bt1");
  const std::vector<ResultRow> rows = surface.Results().Snapshot();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(Utf8(rows[2].title()), "电影第3部高清");
  EXPECT_EQ(rows[2].address(), "magnet:?xt=urn:btih:HASH3");
}

TEST_F(UserDefinitionsTest, AFileWithANewIdAddsASource) {
  TorrentBEmulator site;
  site.SetCountText("2");
  site.SetHits(TorrentBEmulator::NumberedHits(2));
  std::string text =
      ReplacedOnce(BuiltInDefinitionText("bt2.toml"), "id = \"bt2\"", "id = \"mirror\"");
  text = ReplacedOnce(text, "host = \"torrent-index-b.invalid\"",
                      "host = \"" + site.HostPort() + "\"");
  text = ReplacedOnce(text, "host_variable = \"BRISCA_TORRENT_B_HOST\"", "");
  Write("mirror.toml", text);

  const SourceRegistry registry = Load();
  ASSERT_EQ(registry.Loaded().size(), 5u);
  EXPECT_EQ(registry.Loaded()[4].definition.id, "mirror");
  EXPECT_EQ(registry.Loaded()[4].origin, PathOf("mirror.toml"));
  EXPECT_EQ(registry.Find("bt2")->host, "torrent-index-b.invalid");  // the built-in stays
  Run(registry, "mirror");
  ASSERT_EQ(surface.Results().RowCount(), 2);
  EXPECT_EQ(surface.Results().Cell(1, 2), "magnet:?xt=urn:btih:B2");
}

TEST_F(UserDefinitionsTest, TheVariableWinsOverTheUserFileWhichWinsOverTheBuiltIn) {
  TorrentBEmulator fileSite;
  TorrentBEmulator variableSite;
  for (TorrentBEmulator* site : {&fileSite, &variableSite}) {
    site->SetCountText("1");
    site->SetHits(TorrentBEmulator::NumberedHits(1));
  }
  Write("bt2.toml",
        ReplacedOnce(BuiltInDefinitionText("bt2.toml"), "host = \"torrent-index-b.invalid\"",
                     "host = \"" + fileSite.HostPort() + "\""));
  const SourceRegistry registry = Load();
  EXPECT_EQ(EffectiveHost(*SourceRegistry::Load("").Find("bt2")), "torrent-index-b.invalid");
  EXPECT_EQ(EffectiveHost(*registry.Find("bt2")), fileSite.HostPort());

  // The count page and the one result page.
  Run(registry, "bt2");
  EXPECT_EQ(fileSite.Site().Targets().size(), 2u);

  variableSite.PointHostVariable();
  EXPECT_EQ(EffectiveHost(*registry.Find("bt2")), variableSite.HostPort());
  Run(registry, "bt2");
  EXPECT_EQ(variableSite.Site().Targets().size(), 2u);
  EXPECT_EQ(fileSite.Site().Targets().size(), 2u);  // nothing more went to the file's host
}

TEST_F(UserDefinitionsTest, ARefusedFileLeavesTheBuiltInInForce) {
  Write("bt1.toml", ReplacedOnce(BuiltInDefinitionText("bt1.toml"), "pacing = ", "pacnig = "));
  Write("sites.toml",
        "schema = 1\nrevision = 1\n[[site]]\ncaption = \"Good网盘\"\nhost = \"good.example\"\n");
  Write("notes.txt", "not a definition");
  const SourceRegistry registry = Load();
  ASSERT_EQ(registry.Rejected().size(), 1u);
  EXPECT_EQ(registry.Rejected()[0].path, PathOf("bt1.toml"));
  EXPECT_EQ(registry.Rejected()[0].message.rfind(PathOf("bt1.toml") + ":", 0), 0u);
  EXPECT_NE(registry.Rejected()[0].message.find(": pacnig: unknown key"), std::string::npos);
  EXPECT_EQ(registry.Loaded()[2].origin, kBuiltInOrigin);
  EXPECT_EQ(registry.Loaded().size(), 4u);
  // The sites file corrected its one site and left the others as they were.
  EXPECT_EQ(registry.SitesOrigin(), PathOf("sites.toml"));
  EXPECT_EQ(registry.Sites()[14].host, "good.example");
  EXPECT_EQ(registry.Sites()[0].host, "pan.baidu.com");
}

TEST_F(UserDefinitionsTest, ACatastrophicPatternEndsThatPagesMatchingOnly) {
  std::string text =
      ReplacedOnce(BuiltInDefinitionText("bt2.toml"), "title_pattern = '<h5class=\"h\">(.*?)</h5>'",
                   "title_pattern = '(a|aa)+[0-9]'");
  Write("bt2.toml", text);
  const SourceRegistry registry = Load();
  ASSERT_TRUE(registry.Rejected().empty());
  PageMatchers matchers;
  // Alternatives that cover the same run of letters, without the digit that would end it,
  // backtrack exponentially; the engine's limits end the matching, and the page has no
  // entries.
  const std::string page(5000, 'a');
  EXPECT_TRUE(PageEntriesOf(*registry.Find("bt2"), page, matchers).empty());
}

// Each start position within the engine's limits, but a long page of them: the page's time
// for patterns ends its matching, the trace names the pattern, the other pages give their rows.
TEST_F(UserDefinitionsTest, APatternThatRunsOutOfThePagesTimeEndsThatPageOnly) {
  TorrentBEmulator site;
  site.PointHostVariable();
  std::vector<testkit::TorrentBHit> hits;
  for (int k = 1; k <= 25; ++k) {
    hits.push_back({std::string(static_cast<std::size_t>(k), 'a'),
                    "magnet:?xt=urn:btih:B" + std::to_string(k)});
  }
  // On page 2: runs of letters the pattern's nested repetition takes in 2^22 ways each, none
  // followed by the end of the heading.
  std::string trap;
  while (trap.size() < 35000) trap += std::string(22, 'a') + "b";
  hits[12].title = trap;
  site.SetCountText("25");
  site.SetHits(hits);
  constexpr std::string_view kPattern = "((a+)+)</h5>";
  Write("bt2.toml", ReplacedOnce(BuiltInDefinitionText("bt2.toml"),
                                 "title_pattern = '<h5class=\"h\">(.*?)</h5>'",
                                 "title_pattern = '" + std::string(kPattern) + "'"));
  const SourceRegistry registry = Load();
  ASSERT_TRUE(registry.Rejected().empty());

  RunTrace trace;
  RunOptions options;
  options.trace = &trace;
  surface.Run(DescribeSource(*registry.Find("bt2")), options);

  // Pages 1 and 3 (ten and five rows) in order; page 2 gave none.
  const std::vector<ResultRow> rows = surface.Results().Snapshot();
  ASSERT_EQ(rows.size(), 15u);
  EXPECT_EQ(rows[9].title(), std::string(10, 'a'));
  EXPECT_EQ(rows[10].title(), std::string(21, 'a'));
  EXPECT_EQ(rows[14].address(), "magnet:?xt=urn:btih:B25");
  const std::vector<std::string> lines = trace.Lines();
  const std::string stopped = "page 2: pattern \"" + std::string(kPattern) +
                              "\" ran out of the 1000 ms a page's patterns get; no entries taken "
                              "from this page";
  EXPECT_NE(std::find(lines.begin(), lines.end(), stopped), lines.end()) << trace.Text();
  EXPECT_EQ(
      std::count_if(lines.begin(), lines.end(),
                    [](const std::string& line) { return line.find("ran out") != line.npos; }),
      1);
  EXPECT_EQ(site.Site().Targets().size(), 4u);  // the count page, then pages 1 to 3
}

// A follow page's captures share the same time: the row whose page ran it out gets the
// definition's `missing` text, the trace names the pattern, the other rows their addresses.
TEST_F(UserDefinitionsTest, ACapturePatternThatRunsOutOfTimeEmptiesThatRowsCaptureOnly) {
  TorrentAEmulator site;
  site.PointHostVariable();
  std::string trap;
  while (trap.size() < 35000) trap += std::string(22, 'a') + "b";
  site.SetCountText("3");
  site.SetHits(
      {{"one", "/d/1.html", "a"}, {trap, "/d/2.html", "aa"}, {"three", "/d/3.html", "aaa"}});
  constexpr std::string_view kPattern = "((a+)+)</textarea>";
  Write("bt1.toml", ReplacedOnce(BuiltInDefinitionText("bt1.toml"),
                                 "between = [\"magnet:?xt=urn:btih:\", \"</textarea>\"]",
                                 "pattern = '" + std::string(kPattern) + "'"));
  const SourceRegistry registry = Load();
  ASSERT_TRUE(registry.Rejected().empty());

  RunTrace trace;
  RunOptions options;
  options.trace = &trace;
  surface.Run(DescribeSource(*registry.Find("bt1")), options);

  const std::vector<ResultRow> rows = surface.Results().Snapshot();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].address(), "magnet:?xt=urn:btih:a");
  EXPECT_EQ(Utf8(rows[1].address()), "地址已和谐");
  EXPECT_EQ(rows[2].address(), "magnet:?xt=urn:btih:aaa");
  const std::vector<std::string> lines = trace.Lines();
  const std::string stopped = "row 2: pattern \"" + std::string(kPattern) +
                              "\" ran out of the 1000 ms a page's patterns get; capture \"hash\" "
                              "left empty";
  EXPECT_NE(std::find(lines.begin(), lines.end(), stopped), lines.end()) << trace.Text();
}

}  // namespace
}  // namespace brisca
