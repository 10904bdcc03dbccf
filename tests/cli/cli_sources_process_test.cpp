// brisca-cli and the source definitions: the list, a printed definition that works as a user
// file, a source added by a user file run with --source, and refused files on stderr.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/child_process.h"
#include "support/sources_folder.h"
#include "support/torrent_b_emulator.h"

namespace brisca::testkit {
namespace {

// Runs the real brisca-cli binary as a child process and compares its exit code, stdout and stderr
// with what the source definitions should give. The fixture owns one folder: Write puts definition
// files into it and Cli passes its path in BRISCA_SOURCES_DIR, so a file must be written before
// the Cli call that should see it. Each Cli call is a new process; the folder, and the emulated
// site where a test starts one, are what two calls in a test share. Tests that search reach that
// site on loopback, through a host variable or an edited host line.
class CliSourcesTest : public ::testing::Test {
 protected:
  void Write(const std::string& name, const std::string& text) { folder_.Write(name, text); }
  std::string PathOf(const std::string& name) const { return folder_.PathOf(name); }

  ChildResult Cli(const std::vector<std::string>& args, std::vector<std::string> env = {}) {
    env.push_back("BRISCA_SOURCES_DIR=" + folder_.Path());
    return RunChild(BRISCA_CLI_BINARY, args, env);
  }

  SourcesFolder folder_;
};

TEST_F(CliSourcesTest, ListsTheBuiltInsWithTheHostsTheyUseNow) {
  const ChildResult r = Cli({"--list-sources"}, {"BRISCA_TORRENT_B_HOST=127.0.0.1:9"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out,
            "web\t搜索引擎1\t1\tcn.bing.com\tbuilt-in\n"
            "share\t搜索引擎2\t1\tshare-search.invalid\tbuilt-in\n"
            "bt1\tBT种子1\t1\ttorrent-index-a.invalid\tbuilt-in\n"
            "bt2\tBT种子2\t1\t127.0.0.1:9\tbuilt-in\n");
  EXPECT_EQ(r.err, "");
}

TEST_F(CliSourcesTest, HelpNamesEveryHostVariableAndTheSourcesFolderInUse) {
  const ChildResult r = Cli({"--help"});
  EXPECT_EQ(r.exitCode, 0);
  for (const char* name :
       {"BRISCA_WEB_SEARCH_HOST", "BRISCA_SHARE_SEARCH_HOST", "BRISCA_CLOUD_DISK_HOST",
        "BRISCA_TORRENT_A_HOST", "BRISCA_TORRENT_B_HOST", "BRISCA_SOURCES_DIR"}) {
    // The spaces on both sides make this match a whole name at the start of a help entry, not part
    // of a longer one.
    EXPECT_NE(r.out.find(std::string("  ") + name + " "), std::string::npos) << name;
  }
  EXPECT_NE(r.out.find("The user's sources folder now: " + folder_.Path() + "\n"),
            std::string::npos)
      << r.out;
}

// A host variable's value is host[:port]; a scheme and a bare trailing slash are taken off,
// anything else is refused with a sentence naming the variable, before any request.
TEST_F(CliSourcesTest, AHostValueIsAHostOrRefusedBeforeAnyRequest) {
  TorrentBEmulator site;
  site.SetCountText("1");
  site.SetHits(TorrentBEmulator::NumberedHits(1));
  const std::string port = std::to_string(site.Site().Port());
  struct Case {
    std::string value;
    bool taken;  // the run reaches the site
  };
  const std::vector<Case> cases = {
      {"127.0.0.1:" + port, true},         {"http://127.0.0.1:" + port + "/", true},
      {"HTTPS://127.0.0.1:" + port, true}, {"http://127.0.0.1:" + port + "/x", false},
      {"127.0.0.1:" + port + "/", false},  {"http://u@127.0.0.1:" + port + "/", false},
      {"127.0.0.1:" + port + "?q", false}, {"http://", false},
      {"127.0.0.1 :" + port, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // The site is shared by all cases and its count keeps growing, so each case compares with the
    // count just before its own run.
    const int before = site.Site().RequestCount();
    const ChildResult r =
        Cli({"--diagnose", "--source", "bt2", "k"}, {"BRISCA_TORRENT_B_HOST=" + c.value});
    if (c.taken) {
      EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
      EXPECT_GT(site.Site().RequestCount(), before);
      EXPECT_NE(r.out.find("request (count): GET 200, "), std::string::npos) << r.out;
    } else {
      EXPECT_EQ(r.exitCode, 4) << r.out << r.err;
      EXPECT_EQ(site.Site().RequestCount(), before);
      EXPECT_NE(r.out.find("verdict: NOT_CONFIGURED 环境变量 BRISCA_TORRENT_B_HOST 的值不是网站的"
                           "主机名"),
                std::string::npos)
          << r.out;
    }
  }
}

TEST_F(CliSourcesTest, APrintedDefinitionSavedUnderANewIdIsASourceOfItsOwn) {
  TorrentBEmulator site;
  site.SetCountText("1");
  site.SetHits({{"<em>音乐</em> 专辑", "magnet:?xt=urn:btih:M1"}});

  const ChildResult printed = Cli({"--print-source", "bt2"});
  ASSERT_EQ(printed.exitCode, 0) << printed.err;
  std::string text = printed.out;
  // Each pair replaces the first match only. The empty replacement deletes the whole host_variable
  // line, newline included. The first pair spells out its type because the list's element type is
  // deduced from it.
  for (const auto& [from, to] :
       {std::pair<std::string, std::string>{"id = \"bt2\"", "id = \"mirror\""},
        {"host = \"torrent-index-b.invalid\"", "host = \"" + site.HostPort() + "\""},
        {"host_variable = \"BRISCA_TORRENT_B_HOST\"\n", ""}}) {
    const std::size_t at = text.find(from);
    // Without this stop a changed printed layout would leave the text unedited, and the later
    // failures would not say why.
    ASSERT_NE(at, std::string::npos) << from << "\n" << text;
    text.replace(at, from.size(), to);
  }
  Write("mirror.toml", text);

  const ChildResult list = Cli({"--list-sources"});
  EXPECT_NE(
      list.out.find("mirror\tBT种子2\t1\t" + site.HostPort() + "\t" + PathOf("mirror.toml") + "\n"),
      std::string::npos)
      << list.out;
  const ChildResult run = Cli({"--source", "mirror", "音乐"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The title was sent as "<em>音乐</em> 专辑"; the row has neither the tags nor the space.
  EXPECT_EQ(run.out, "1\t音乐专辑\tmagnet:?xt=urn:btih:M1\n");
}

TEST_F(CliSourcesTest, RefusedFilesAreNamedOnStderrBeforeTheRun) {
  Write("bt1.toml", "schema = 1\nid = \"bt1\"\nnmae = \"x\"\n");
  Write("sites.toml", "schema = 1\n[[site]]\n");
  const ChildResult run = Cli({"--source", "bt1", "--print-source", "bt1"});
  EXPECT_EQ(run.exitCode, 0);
  // The whole of stderr is compared, so the order of the two files counts as well. The misspelt
  // key is on the third line, hence 3:1; a missing key is reported at 1:1.
  EXPECT_EQ(run.err, "brisca-cli: " + PathOf("bt1.toml") + ":3:1: nmae: unknown key\n" +
                         "brisca-cli: " + PathOf("sites.toml") + ":1:1: revision: missing\n");
  EXPECT_EQ(run.out.rfind("# from built-in\n", 0), 0u);  // the built-in stays in force

  const ChildResult list = Cli({"--list-sources"});
  // The list repeats the refusal on stdout, as a row starting with "rejected".
  EXPECT_NE(list.out.find("rejected\t" + PathOf("bt1.toml") + ":3:1: nmae: unknown key\n"),
            std::string::npos);
}

TEST_F(CliSourcesTest, UnknownIdsAreRefused) {
  EXPECT_EQ(Cli({"--print-source", "nope"}).exitCode, 2);
  const ChildResult run = Cli({"--source", "nope", "kw"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err.rfind("brisca-cli: unknown source nope\n", 0), 0u) << run.err;
}

}  // namespace
}  // namespace brisca::testkit
