// A whole brisca-cli run in-process, with a scripted source in place of a site: the keyword
// checks, what reaches standard output and error and when, the exit status, the exports.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <process.h>
// The export fixture below puts getpid() into its folder's name; on Windows <process.h> declares
// that call as _getpid.
#define getpid _getpid
#else
#include <unistd.h>
#endif

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_run.h"
#include "cli/output_text.h"
#include "support/scripted_run.h"
#include "text/gbk.h"

namespace brisca::cli {
namespace {

// What one run left behind. The routineRan field separates a command line refused before the
// source was asked from a search that ran and found nothing, which the exit status and the output
// alone would show less directly.
struct RunResult {
  int code = -1;
  std::string out;
  std::string err;
  bool routineRan = false;
};

// The defaults stand for a run whose output goes to a pipe, so a test names a field only when it
// wants the progress line.
struct RunSetup {
  bool terminal = false;
  int columns = 80;
};

// Runs the CLI with its streams captured as strings. The stop flag starts at 0 and nothing here
// raises it; a test about stopping or about output during the run calls RunBriscaCli itself. The
// routine is wrapped only to note that it was reached; request and listener pass through
// unchanged.
RunResult RunCli(std::vector<std::string> args, const SourceRoutine& routine, RunSetup setup = {}) {
  std::ostringstream out, err;
  std::atomic<int> stop{0};
  RunResult result;
  // Four fields are given, and the one after columns keeps its default. This third field turns on
  // the progress line on standard error; whether rows are written one by one or by the page is
  // that last field's business.
  const ConsoleStreams streams{out, err, setup.terminal, setup.columns};
  result.code = RunBriscaCli(args, streams, stop,
                             [&](const RunRequest& request, const RunListener& listener) {
                               result.routineRan = true;
                               routine(request, listener);
                             });
  result.out = out.str();
  result.err = err.str();
  return result;
}

using testkit::ScriptedRun;

// The failure message box's text as brisca-cli prints it: one line each.
std::string FailureLines() {
  // The lines are converted one at a time and each gets a plain "\n", whatever line ends the
  // message box text has, so the result compares byte for byte with standard error.
  std::string lines;
  for (const std::string& line : SplitLines(FailureMessageText())) lines += Utf8(line) + "\n";
  return lines;
}

// Tells the end without a count or a row, which is how a site that finds nothing looks to the CLI:
// the summary then reports zeros and the exit status is kExitNoRows.
void EmptyRun(const RunRequest& request, const RunListener& listener) {
  ScriptedRun run(request, listener);
  run.End();
}

// The announced count equals the rows sent, so the summary reads 2 found, 2 succeeded and 0
// filtered, and a terminal's progress goes 0/2, 1/2, 2/2.
void TwoRowRun(const RunRequest& request, const RunListener& listener) {
  ScriptedRun run(request, listener);
  run.Count("2");
  run.Row("第一", "http://pan.example/1");
  run.Row("第二", "http://pan.example/2");
  run.End();
}

// getline drops the "\n" and adds no empty item after a final one, so back() is the last line
// printed. Empty text gives an empty vector, hence the size assertions before back() is used.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

const std::string kNoKeyword = "请输入相应要搜索的关键字！\n";
const std::string kPlaceholder = "(可搜索网盘资源,也可搜索BT种子,记得勾选右边)";

TEST(CliRun, KeywordChecksRefuseBeforeAnyRequest) {
  struct Case {
    std::vector<std::string> args;
    // Only the beginning is compared, because with no keyword argument at all the usage text
    // follows the message.
    std::string errStart;
  };
  const std::vector<Case> cases = {
      {{""}, kNoKeyword},
      {{kPlaceholder}, kNoKeyword},
      {{"--encoding", "gbk", Gbk(kPlaceholder)}, Gbk(kNoKeyword)},
      {{"--source", "bt1"}, kNoKeyword + "Usage: brisca-cli"},
  };
  for (const Case& c : cases) {
    const RunResult r = RunCli(c.args, TwoRowRun);
    EXPECT_EQ(r.code, kExitUsage) << testing::PrintToString(c.args);
    EXPECT_FALSE(r.routineRan);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.substr(0, c.errStart.size()), c.errStart);
  }
  // Exactly the message, nothing more, when a keyword was given but is empty.
  EXPECT_EQ(RunCli({""}, TwoRowRun).err, kNoKeyword);
}

// The hint is matched as a whole and nothing is trimmed: one character less or more, or spaces
// alone, is searched for as typed. Here substr(1) cuts just the one-byte "(", so the rest is still
// valid UTF-8 for Gbk().
TEST(CliRun, NearPlaceholdersAndSpacesAreKeywords) {
  for (const std::string& keyword :
       {kPlaceholder.substr(1), kPlaceholder + "x", std::string(" "), std::string("  ")}) {
    std::string seen;
    const RunResult r = RunCli({keyword}, [&](const RunRequest& request, const RunListener&) {
      seen = request.Keyword();
    });
    EXPECT_TRUE(r.routineRan) << keyword;
    EXPECT_EQ(seen, Gbk(keyword));
  }
}

TEST(CliRun, BadCommandLinePrintsUsageAndExits2) {
  const RunResult r = RunCli({"--format", "xml", "kw"}, TwoRowRun);
  EXPECT_EQ(r.code, kExitUsage);
  EXPECT_FALSE(r.routineRan);
  EXPECT_NE(r.err.find("unknown format xml"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Usage: brisca-cli [--source web|share|bt1|bt2]"), std::string::npos);
  EXPECT_EQ(r.out, "");
}

TEST(CliRun, HelpAndVersionGoToStandardOutput) {
  const RunResult help = RunCli({"--help"}, TwoRowRun);
  EXPECT_EQ(help.code, 0);
  EXPECT_FALSE(help.routineRan);
  EXPECT_EQ(help.out.rfind("Usage: brisca-cli", 0), 0u);
  EXPECT_NE(help.out.find("搜索引擎2"), std::string::npos);
  // The encoding applies to the help text even though its option comes after --help.
  EXPECT_NE(RunCli({"--help", "--encoding", "gbk"}, TwoRowRun).out.find(Gbk("搜索引擎2")),
            std::string::npos);
  const RunResult version = RunCli({"--version"}, TwoRowRun);
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, "brisca-cli " BRISCA_TEST_VERSION "\n");
}

TEST(CliRun, KeywordAndSiteReachTheSurfaceAsGbk) {
  struct Case {
    std::vector<std::string> args;
    std::string keyword;  // GBK
    std::string site;
  };
  // The first two cases type the same word in two encodings and must give the same four bytes. A
  // known caption is replaced by its host, while a host name is passed on as typed, capitals
  // included. Without --site the host is pan.baidu.com.
  const std::vector<Case> cases = {
      {{"你好"}, "\xC4\xE3\xBA\xC3", "pan.baidu.com"},
      {{"--encoding", "gbk", "\xC4\xE3\xBA\xC3"}, "\xC4\xE3\xBA\xC3", "pan.baidu.com"},
      {{"--site", "115网盘", "k"}, "k", "115.com"},
      {{"--site", "城通网盘", "k"}, "k", "www.ctfile.com"},
      {{"--encoding", "gbk", "--site", Gbk("迅雷快传"), "k"}, "k", "kuai.xunlei.com"},
      {{"--site", "Example.COM", "k"}, "k", "Example.COM"},
      {{"--site", "百度网盘", "k"}, "k", "pan.baidu.com"},
  };
  for (const Case& c : cases) {
    std::string keyword, site;
    const RunResult r = RunCli(c.args, [&](const RunRequest& request, const RunListener&) {
      keyword = request.Keyword();
      site = request.Site();
    });
    EXPECT_TRUE(r.routineRan) << testing::PrintToString(c.args);
    EXPECT_EQ(keyword, c.keyword);
    EXPECT_EQ(site, c.site);
  }
}

TEST(CliRun, SiteThatIsNeitherCaptionNorHostIsRefused) {
  // A path, a space, query characters and a leading hyphen each rule out a host name; the last
  // entry is only the beginning of a caption, which has to match in full.
  for (const char* site : {"pan.baidu.com/x", "a b", "site&q=1", "-x", "百度"}) {
    const RunResult r = RunCli({"--site", site, "k"}, TwoRowRun);
    EXPECT_EQ(r.code, kExitUsage) << site;
    EXPECT_FALSE(r.routineRan);
  }
  // The UTF-8 caption does not match in GBK mode (its bytes are not GBK).
  EXPECT_EQ(RunCli({"--encoding", "gbk", "--site", "百度网盘", "k"}, TwoRowRun).code, kExitUsage);
}

// A row is printed the moment it is ready. On a terminal it is written then; into a pipe or
// file the rows go a page at a time (the web source's 10 rows): a page's rows once its last
// is ready, the rest at the end.
TEST(CliRun, RowIsPrintedTheMomentItIsReady) {
  const auto rowsUpTo = [](int n) {
    std::string text;
    for (int i = 1; i <= n; ++i) {
      text += std::to_string(i) + "\tt" + std::to_string(i) + "\ta" + std::to_string(i) + "\n";
    }
    return text;
  };
  for (const bool terminal : {true, false}) {
    SCOPED_TRACE(terminal ? "terminal" : "pipe");
    std::ostringstream out, err;
    std::atomic<int> stop{0};
    std::vector<std::string> seenBeforeEachRow;
    // Standard error is never a terminal here, so no progress is drawn; only the last field
    // changes, and with it when rows reach standard output.
    const ConsoleStreams streams{out, err, false, 80, terminal};
    const std::vector<std::string> args = {"kw"};
    const int code = RunBriscaCli(args, streams, stop,
                                  [&](const RunRequest& request, const RunListener& listener) {
                                    ScriptedRun run(request, listener);
                                    // Twelve rows make one full page of 10 and a remainder of 2,
                                    // so both the write at a full page and the one at the end are
                                    // exercised.
                                    for (int i = 1; i <= 12; ++i) {
                                      // The snapshot comes before the row is told, so entry n
                                      // holds the output after n rows: entry 0 is taken before the
                                      // first row, and the push after the loop adds entry 12.
                                      seenBeforeEachRow.push_back(out.str());
                                      run.Row("t" + std::to_string(i), "a" + std::to_string(i));
                                    }
                                    seenBeforeEachRow.push_back(out.str());
                                    run.End();
                                  });
    EXPECT_EQ(code, kExitFound);
    ASSERT_EQ(seenBeforeEachRow.size(), 13u);
    for (int told = 0; told <= 12; ++told) {
      // For a pipe, 9 rows told means 0 written, and 10, 11 or 12 told means 10 written. For a
      // terminal, 7 told means 7 written.
      const int written = terminal ? told : told >= 10 ? 10 : 0;
      EXPECT_EQ(seenBeforeEachRow[static_cast<std::size_t>(told)], rowsUpTo(written))
          << "after " << told << " rows were ready";
    }
    // By now the run has ended, so rows 11 and 12 must be out for a pipe as well.
    EXPECT_EQ(out.str(), rowsUpTo(12));
  }
}

TEST(CliRun, RowsFoundExitZeroWithTheSummaryAloneOnTheLastLine) {
  const RunResult r = RunCli({"kw"}, TwoRowRun);
  EXPECT_EQ(r.code, kExitFound);
  EXPECT_EQ(r.out, "1\t第一\thttp://pan.example/1\n2\t第二\thttp://pan.example/2\n");
  // Not a terminal: nothing but the summary.
  EXPECT_EQ(r.err, "搜索到 2 个结果!　丨成功了 2个结果!　丨过滤了 0 个错误数据!\n");

  const RunResult gbk = RunCli({"--encoding", "gbk", "--format", "json", "kw"}, TwoRowRun);
  EXPECT_EQ(gbk.out,
            Gbk("{\"number\":1,\"title\":\"第一\",\"address\":\"http://pan.example/1\"}\n"
                "{\"number\":2,\"title\":\"第二\",\"address\":\"http://pan.example/2\"}\n"));
  EXPECT_EQ(gbk.err, Gbk("搜索到 2 个结果!　丨成功了 2个结果!　丨过滤了 0 个错误数据!\n"));
}

TEST(CliRun, EmptyRunPrintsTheFailureTextThenTheSummaryAndExits1) {
  const RunResult r = RunCli({"kw"}, EmptyRun);
  EXPECT_EQ(r.code, kExitNoRows);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            FailureLines() + "搜索到 0 个结果!　丨成功了 0个结果!　丨过滤了 0 个错误数据!\n");
  // A source that tells nothing (not even its end) still exits 1, and prints nothing.
  const RunResult silent = RunCli({"kw"}, [](const RunRequest&, const RunListener&) {});
  EXPECT_EQ(silent.code, kExitNoRows);
  EXPECT_EQ(silent.err, "");
}

// The request holds no copy of the flag: Requested() sees the 1 set before the run, and Clear()
// puts 0 into the caller's own atomic. It also shows that the run does not reset a stop that
// arrived before the search began.
TEST(CliRun, StopFlagIsTheRequestsStopRequest) {
  std::ostringstream out, err;
  std::atomic<int> stop{1};
  const ConsoleStreams streams{out, err, false, 80};
  const std::vector<std::string> args = {"kw"};
  bool seen = false;
  RunBriscaCli(args, streams, stop, [&](const RunRequest& request, const RunListener&) {
    seen = request.stop.Requested();
    request.stop.Clear();
  });
  EXPECT_TRUE(seen);
  EXPECT_EQ(stop.load(), 0);
}

TEST(CliRun, TerminalShowsOneProgressLineRedrawnInPlace) {
  const RunResult r = RunCli({"kw"}, TwoRowRun, {.terminal = true, .columns = 30});
  EXPECT_EQ(r.code, kExitFound);
  // Each redraw returns to the start of the line and clears it; no line end until the end.
  const std::string clear = "\r\x1b[K";
  // The last clear sequence splits standard error in two: the summary, which replaces the progress
  // line, follows it, and every redraw comes before it.
  const size_t lastClear = r.err.rfind(clear);
  ASSERT_NE(lastClear, std::string::npos);
  EXPECT_EQ(r.err.substr(lastClear + clear.size()),
            "搜索到 2 个结果!　丨成功了 2个结果!　丨过滤了 0 个错误数据!\n");
  const std::string progress = r.err.substr(0, lastClear);
  EXPECT_EQ(progress.find('\n'), std::string::npos);
  EXPECT_NE(progress.find(clear + "0/2"), std::string::npos) << progress;
  // The caption, position/maximum and the status text, cut to 29 columns.
  EXPECT_NE(progress.find(clear + "0/2 搜索到 2 个结果!　丨成功\r"), std::string::npos) << progress;
  // The text before "\r" is 28 columns wide: the next character takes two and would make 30, past
  // the limit of 29, so it is left out whole rather than split.
  EXPECT_NE(progress.find(clear + "1/2 搜索到 2 个结果!　丨成功\r"), std::string::npos) << progress;
  EXPECT_NE(progress.find(clear + "搜索/回车 2/2 搜索到 2 个结"), std::string::npos) << progress;
  size_t at = 0;
  // Each pass steps over one clear sequence and takes the text up to the next "\r", which begins
  // the following redraw. For the last redraw find gives npos, and substr then runs to the end.
  while ((at = progress.find(clear, at)) != std::string::npos) {
    at += clear.size();
    const std::string line = progress.substr(at, progress.find('\r', at) - at);
    EXPECT_LE(DisplayWidth(line, OutputEncoding::Utf8), 29) << line;
  }
  EXPECT_EQ(r.out, "1\t第一\thttp://pan.example/1\n2\t第二\thttp://pan.example/2\n");
}

class CliExport : public testing::Test {
 protected:
  void SetUp() override {
    // Unique per process: the same suite may run in several builds at once.
    folder_ = std::filesystem::temp_directory_path() /
              ("brisca_cli_export_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A process id can come round again, so a folder left by a run that was cut short is removed
    // before the test counts files in it.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Binary mode keeps "\r\n" as written, since the exports are compared byte for byte. A file that
  // cannot be opened reads as an empty string, so a test expecting empty content has to check the
  // file's name too.
  static std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      names.push_back(entry.path().filename().string());
    }
    // A directory iterator promises no order, so the names are sorted to make the comparisons
    // stable.
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path folder_;
};

TEST_F(CliExport, BothLayoutsWriteTheExportWindowsBytes) {
  const std::filesystem::path all = folder_ / "all", each = folder_ / "each";
  std::filesystem::create_directories(all);
  std::filesystem::create_directories(each);
  const RunResult r =
      RunCli({"--export-all", all.string(), "--export-each", each.string(), "kw"}, TwoRowRun);
  EXPECT_EQ(r.code, kExitFound) << r.err;
  // A line of 57 dashes closes each row's block, the last one included.
  const std::string dashes(57, '-');
  EXPECT_EQ(Read(all / "导出结果共为2个！.txt"),
            Gbk("标题:第一\r\n地址：http://pan.example/1\r\n" + dashes + "\r\n" +
                "标题:第二\r\n地址：http://pan.example/2\r\n" + dashes + "\r\n"));
  // In this layout the title is only in the file's name; the content is the address line without a
  // line end.
  EXPECT_EQ(Read(each / "第一.txt"), Gbk("地址：http://pan.example/1"));
  EXPECT_EQ(Read(each / "第二.txt"), Gbk("地址：http://pan.example/2"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(each), {}), 2);
}

TEST_F(CliExport, EqualTitlesGetNumberedFilesAndALineSaysSo) {
  const RunResult r =
      RunCli({"--export-each", folder_.string(), "kw"},
             [](const RunRequest& request, const RunListener& listener) {
               ScriptedRun run(request, listener);
               for (const char* address : {"http://pan.example/1", "http://pan.example/2"}) {
                 run.Row("同名", address);
               }
               run.End();
             });
  EXPECT_EQ(r.code, kExitFound) << r.err;
  // The first row keeps the plain name and the second gets " (2)". The numbered name sorts first
  // because a space is a lower byte than a dot.
  EXPECT_EQ(Files(), (std::vector<std::string>{"同名 (2).txt", "同名.txt"}));
  EXPECT_EQ(Read(folder_ / "同名 (2).txt"), Gbk("地址：http://pan.example/2"));
  const std::vector<std::string> lines = LinesOf(r.err);
  ASSERT_GE(lines.size(), 2u) << r.err;
  EXPECT_EQ(lines[0], "有1行的标题与前面的行相同，文件名后加了编号，第一个是：") << r.err;
  EXPECT_EQ(lines[1], (folder_ / "同名 (2).txt").string());
}

TEST_F(CliExport, EmptyRunStillWritesTheEmptyOneFileExport) {
  const RunResult r = RunCli({"--export-all", folder_.string(), "kw"}, EmptyRun);
  EXPECT_EQ(r.code, kExitNoRows);
  // The name is checked before the content because Read() would also give "" for a file that does
  // not exist.
  EXPECT_EQ(Files(), std::vector<std::string>{"导出结果共为0个！.txt"});
  EXPECT_EQ(Read(folder_ / "导出结果共为0个！.txt"), "");
}

TEST_F(CliExport, FolderThatCannotBeWrittenExits3WithTheReasonAndTheSummaryLast) {
  // A plain file where the folder should be: no file can be made inside it.
  const std::filesystem::path notAFolder = folder_ / "plain";
  // The temporary stream closes at the end of this statement, so the plain file is on disk before
  // the first run starts.
  std::ofstream(notAFolder) << "x";
  for (const std::string option : {"--export-all", "--export-each"}) {
    const RunResult r = RunCli({option, notAFolder.string(), "kw"}, TwoRowRun);
    EXPECT_EQ(r.code, kExitExportFailed) << option;
    // A failed export changes the exit status but costs no rows: both are on standard output as
    // usual.
    EXPECT_EQ(r.out, "1\t第一\thttp://pan.example/1\n2\t第二\thttp://pan.example/2\n");
    const std::vector<std::string> lines = LinesOf(r.err);
    ASSERT_GE(lines.size(), 2u) << r.err;
    EXPECT_EQ(lines.back(), "搜索到 2 个结果!　丨成功了 2个结果!　丨过滤了 0 个错误数据!");
    EXPECT_NE(r.err.find("plain"), std::string::npos) << r.err;
  }
  // A failed export outranks an empty run.
  EXPECT_EQ(RunCli({"--export-all", (folder_ / "missing").string(), "kw"}, EmptyRun).code,
            kExitExportFailed);
}

}  // namespace
}  // namespace brisca::cli
