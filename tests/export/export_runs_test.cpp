/*
 * Runs both export layouts, one file for all rows and one file per row, against a temporary folder
 * and checks the bytes, file names and report that a run leaves behind. Row() turns UTF-8 text
 * into the GBK cells a run takes in, while Record() and OneFileName() build what should come out.
 * The fixture's ExportControl ties a run to stop_ and to a progress callback, so a test steers a
 * run by setting the flag or swapping the callback before it starts. Results are read back from
 * disk through the shared folder helpers.
 */
#include "export/export_runs.h"

#include <gtest/gtest.h>

#include <fstream>

#include "export/export_failure_text.h"
#include "export_test_folder.h"
#include "text/file_names.h"
#include "text/gbk.h"

namespace brisca {
namespace {

using testing::EntryNames;
using testing::ReadBytes;
using testing::TestFolder;
using testing::Utf8Path;
using testing::WriteBytes;

// The title goes into cells[1] and the address into cells[2], both as GBK; cells[0] is the same
// "1" for each row because no expectation here depends on it.
ResultRow Row(const std::string& utf8Title, const std::string& address) {
  ResultRow row;
  row.cells = {"1", Gbk(utf8Title), Gbk(address)};
  return row;
}

// Counts from 1, so row i carries the same number that the progress callback reports once it is
// done.
std::vector<ResultRow> NumberedRows(int count) {
  std::vector<ResultRow> rows;
  for (int i = 1; i <= count; ++i) {
    rows.push_back(Row("标题" + std::to_string(i), "http://x/" + std::to_string(i)));
  }
  return rows;
}

// The record of one row as the one-file layout writes it, from UTF-8 texts.
std::string Record(const std::string& utf8Title, const std::string& address) {
  return Gbk("标题:" + utf8Title + "\r\n地址：" + address + "\r\n") + std::string(57, '-') + "\r\n";
}

// The name carries the number of rows handed in, not of records written, so a stopped run still
// shows the full count.
std::string OneFileName(int rowCount) {
  return "导出结果共为" + std::to_string(rowCount) + "个！.txt";
}

class ExportRunTest : public ::testing::Test {
 protected:
  ExportReport RunOneFile(const std::vector<ResultRow>& rows) {
    return ExportAllToOneFile(rows, folder_.path(), control_);
  }
  ExportReport RunPerRow(const std::vector<ResultRow>& rows) {
    return ExportOneFilePerRow(rows, folder_.path(), control_);
  }
  std::string Content(const std::string& utf8Name) const {
    return ReadBytes(folder_.path() / Utf8Path(utf8Name));
  }
  // Sets the stop flag once `rows` rows are done, as the stop button would between two rows.
  void StopAfter(int rows) {
    // Takes the place of the fixture's callback but goes on recording. The test for equality
    // raises the flag at that one row only, so a later check that the run cleared stop_ sees the
    // run's own doing.
    control_.progress = [this, rows](int handled) {
      progressSeen_.push_back(handled);
      if (handled == rows) stop_ = 1;
    };
  }

  TestFolder folder_;
  // stop_ has to be declared before control_, whose initializer refers to it: members are built in
  // the order of their declaration.
  std::atomic<int> stop_{0};
  std::vector<int> progressSeen_;
  ExportControl control_{stop_, [this](int handled) { progressSeen_.push_back(handled); }};
};

// Only the title is cleaned: the "/" in "资料/B" becomes full-width, while slashes, colons and
// spaces in the addresses stay as given.
TEST_F(ExportRunTest, OneFileHoldsThreeLinesPerRowInGbk) {
  const ExportReport report = RunOneFile(
      {Row("电影 A", "http://pan.baidu.com/s/1abc"), Row("资料/B", "magnet:?xt=urn:btih:1 2 3")});
  EXPECT_EQ(EntryNames(folder_.path()), std::vector<std::string>{OneFileName(2)});
  EXPECT_EQ(Content(OneFileName(2)), Record("电影 A", "http://pan.baidu.com/s/1abc") +
                                         Record("资料／B", "magnet:?xt=urn:btih:1 2 3"));
  // The labels byte for byte: "标题" + ASCII colon, "地址" + the full-width colon A3 BA.
  EXPECT_EQ(Content(OneFileName(2)).substr(0, 9), "\xB1\xEA\xCC\xE2:\xB5\xE7\xD3\xB0");
  // The leading CR LF pins the address label to the start of a line.
  EXPECT_NE(Content(OneFileName(2)).find("\r\n\xB5\xD8\xD6\xB7\xA3\xBAhttp://pan"),
            std::string::npos);
  EXPECT_TRUE(report.succeeded());
  EXPECT_EQ(report.rowCount, 2);
  EXPECT_EQ(report.rowsHandled, 2);
  EXPECT_EQ(report.filesWritten, 1);
  EXPECT_FALSE(report.stopped);
  // Progress is a running count, reported once per row after that row is done.
  EXPECT_EQ(progressSeen_, (std::vector<int>{1, 2}));
}

TEST_F(ExportRunTest, OneFileKeepsEmptyTitlesAndReplacesAnOlderFile) {
  // 1000 bytes are far more than the new record needs, so a tail of "x" would show if the old
  // content were not cut off.
  WriteBytes(folder_.path() / Utf8Path(OneFileName(1)), std::string(1000, 'x'));
  // Cleaning takes everything out of this title, yet the row keeps its record, with nothing after
  // the title label.
  RunOneFile({Row("百度_分享", "addr")});
  EXPECT_EQ(Content(OneFileName(1)), Record("", "addr"));
}

TEST_F(ExportRunTest, NoRowsGiveAnEmptyOneFileAndNoPerRowFiles) {
  const ExportReport oneFile = RunOneFile({});
  // Without rows the one-file layout still creates its file, with 0 as the count in the name.
  EXPECT_EQ(EntryNames(folder_.path()), std::vector<std::string>{OneFileName(0)});
  EXPECT_EQ(std::filesystem::file_size(folder_.path() / Utf8Path(OneFileName(0))), 0u);
  EXPECT_TRUE(oneFile.succeeded());

  // Taken away so that the next listing shows only what the per-row run creates.
  std::filesystem::remove(folder_.path() / Utf8Path(OneFileName(0)));
  const ExportReport perRow = RunPerRow({});
  EXPECT_TRUE(EntryNames(folder_.path()).empty());
  EXPECT_EQ(perRow.filesWritten, 0);
}

TEST_F(ExportRunTest, PerRowFilesAreNamedInUtf8AndHoldTheGbkAddress) {
  const ExportReport report =
      RunPerRow({Row("中文标题", "http://a b/c"), Row("百度云网盘-分享无限制", "only-deleted"),
                 Row("a:b", "x")});
  // The second title is cleaned down to nothing, which leaves the bare extension as its name. The
  // order is by bytes: "." (2E), then "a" (61), then the UTF-8 lead byte of "中" (E4).
  EXPECT_EQ(EntryNames(folder_.path()),
            (std::vector<std::string>{".txt", "a：b.txt", "中文标题.txt"}));
  // A per-row file holds the address line alone, without the title and without a line break at its
  // end.
  EXPECT_EQ(Content("中文标题.txt"),
            "\xB5\xD8\xD6\xB7\xA3\xBA"
            "http://a b/c");
  EXPECT_EQ(Content(".txt"), Gbk("地址：only-deleted"));
  EXPECT_EQ(report.filesWritten, 3);
  EXPECT_EQ(progressSeen_, (std::vector<int>{1, 2, 3}));
}

// UTF-8 files: the same text as the GBK ones, converted, without a byte-order mark; the
// names are the same in both encodings.
TEST_F(ExportRunTest, Utf8FilesHoldTheSameTextInUtf8) {
  const std::vector<ResultRow> rows{Row("电影 A", "http://pan.baidu.com/s/1abc"),
                                    Row("资料/B", "magnet:?xt=urn:btih:1")};
  const ExportReport oneFile =
      ExportAllToOneFile(rows, folder_.path(), control_, ExportEncoding::Utf8);
  EXPECT_TRUE(oneFile.succeeded());
  // Comparing from the first byte also rules out a byte-order mark. The full-width colon takes
  // three bytes here (EF BC 9A) instead of the two in GBK (A3 BA); the colon after the title label
  // is ASCII in both.
  EXPECT_EQ(Content(OneFileName(2)),
            "\xE6\xA0\x87\xE9\xA2\x98:\xE7\x94\xB5\xE5\xBD\xB1 A\r\n"  // 标题:电影 A
            "\xE5\x9C\xB0\xE5\x9D\x80\xEF\xBC\x9Ahttp://pan.baidu.com/s/1abc\r\n" +
                std::string(57, '-') + "\r\n" + Utf8(Record("资料／B", "magnet:?xt=urn:btih:1")));

  std::filesystem::remove(folder_.path() / Utf8Path(OneFileName(2)));
  const ExportReport perRow =
      ExportOneFilePerRow(rows, folder_.path(), control_, ExportEncoding::Utf8);
  EXPECT_EQ(perRow.filesWritten, 2);
  EXPECT_EQ(EntryNames(folder_.path()), (std::vector<std::string>{"电影 A.txt", "资料／B.txt"}));
  EXPECT_EQ(Content("电影 A.txt"), "地址：http://pan.baidu.com/s/1abc");
  EXPECT_EQ(Content("资料／B.txt"), "地址：magnet:?xt=urn:btih:1");
}

// "a_b", "ab" and "a-b" all clean to "ab" and take ab.txt, ab (2).txt and ab (3).txt in row order.
// The title "ab (2)" then finds its own name used by the second row and is numbered in turn,
// giving "ab (2) (2).txt". Names are therefore compared after cleaning and numbering, not by the
// titles as given.
TEST_F(ExportRunTest, PerRowEqualTitlesGetNumberedNamesAndOlderFilesAreReplaced) {
  // There before the export: replaced by the first row of its name, never by a later one.
  WriteBytes(folder_.path() / "ab.txt", std::string(100, 'x'));
  WriteBytes(folder_.path() / "ab (2).txt", std::string(100, 'y'));
  const ExportReport report =
      RunPerRow({Row("a_b", "first"), Row("ab", "second"), Row("电影", "m1"), Row("a-b", "third"),
                 Row("电影", "m2"), Row("ab (2)", "fourth"), Row("电影", "m3")});
  EXPECT_EQ(EntryNames(folder_.path()),
            (std::vector<std::string>{"ab (2) (2).txt", "ab (2).txt", "ab (3).txt", "ab.txt",
                                      "电影 (2).txt", "电影 (3).txt", "电影.txt"}));
  EXPECT_EQ(Content("ab.txt"), Gbk("地址：first"));
  EXPECT_EQ(Content("ab (2).txt"), Gbk("地址：second"));
  EXPECT_EQ(Content("ab (3).txt"), Gbk("地址：third"));
  EXPECT_EQ(Content("ab (2) (2).txt"), Gbk("地址：fourth"));
  EXPECT_EQ(Content("电影.txt"), Gbk("地址：m1"));
  EXPECT_EQ(Content("电影 (3).txt"), Gbk("地址：m3"));
  EXPECT_TRUE(report.succeeded());
  EXPECT_EQ(report.filesWritten, 7);
  // Two numbered files come from "ab", one from "ab (2)" and two from "电影"; the first row of each
  // name is not counted.
  EXPECT_EQ(report.numberedFiles, 5);
  EXPECT_EQ(report.firstNumberedFile, folder_.path() / "ab (2).txt");
  EXPECT_EQ(Utf8(ExportNumberingText(report)),
            "有5行的标题与前面的行相同，文件名后加了编号，第一个是：\r\n" +
                Utf8(GbkFromPath(folder_.path() / "ab (2).txt")));
  // Numbering has a text of its own and does not count as a failure.
  EXPECT_EQ(ExportFailureText(report), "");
}

TEST_F(ExportRunTest, PerRowNumberingSaysNothingWithoutEqualTitles) {
  const ExportReport report = RunPerRow(NumberedRows(3));
  EXPECT_EQ(report.numberedFiles, 0);
  EXPECT_EQ(ExportNumberingText(report), "");
}

// A file that appears under a free name while the export runs (here: made by the test between
// two rows) is no file of the folder from before, so it is not replaced.
TEST_F(ExportRunTest, PerRowKeepsAFileThatAppearedDuringTheRun) {
  // Called after row 1 is done and before row 2 picks its file, so b.txt turns up in the middle of
  // the run.
  control_.progress = [this](int handled) {
    if (handled == 1) WriteBytes(folder_.path() / "b.txt", "theirs");
  };
  const ExportReport report = RunPerRow({Row("a", "1"), Row("b", "2")});
  EXPECT_EQ(Content("b.txt"), "theirs");
  EXPECT_EQ(Content("b (2).txt"), Gbk("地址：2"));
  // Counted as numbered although no two titles are equal: a name that is taken is enough.
  EXPECT_EQ(report.numberedFiles, 1);
}

TEST_F(ExportRunTest, PerRowTitlesCannotLeaveTheFolder) {
  // The export goes one level down, so a title that climbed out by one step would leave an entry
  // beside "inner".
  const std::filesystem::path inner = folder_.path() / "inner";
  std::filesystem::create_directory(inner);
  // A stray lead byte shields the "/" behind it from the cleaning; the file name is still safe.
  ResultRow shielded;
  // 0x81 opens a two-byte GBK character, but "/" (2F) lies below the trail bytes, which start at
  // 40, so the pair is malformed. In the file name the stray byte becomes "?" and the slash
  // full-width.
  shielded.cells = {"4", "\x81/x", "4"};
  const ExportReport report = ExportOneFilePerRow(
      {Row("../../escape", "1"), Row("..", "2"), Row("\\..\\up", "3"), shielded}, inner, control_);
  EXPECT_EQ(EntryNames(folder_.path()), std::vector<std::string>{"inner"});
  // The title ".." plus ".txt" gives "...txt", an ordinary name; dots may stay because the
  // separators around them have been replaced.
  EXPECT_EQ(EntryNames(inner),
            (std::vector<std::string>{"...txt", "..／..／escape.txt", "?／x.txt", "＼..＼up.txt"}));
  EXPECT_TRUE(report.succeeded());
}

TEST_F(ExportRunTest, OneFileStopKeepsTheRecordsSoFarAndTheFullCount) {
  StopAfter(30);
  const ExportReport report = RunOneFile(NumberedRows(100));
  std::string expected;
  for (int i = 1; i <= 30; ++i) {
    expected += Record("标题" + std::to_string(i), "http://x/" + std::to_string(i));
  }
  // The flag goes up in the callback for row 30 and is seen before row 31 is written, so the file
  // named for 100 rows holds exactly 30 records.
  EXPECT_EQ(Content(OneFileName(100)), expected);
  EXPECT_TRUE(report.stopped);
  EXPECT_EQ(report.rowsHandled, 30);
  EXPECT_EQ(stop_.load(), 0) << "the run that acts on the flag clears it";
}

TEST_F(ExportRunTest, PerRowStopCreatesNoFurtherFiles) {
  StopAfter(4);
  const ExportReport report = RunPerRow(NumberedRows(10));
  // Row 4 raises the flag once its own file is complete, so four files exist and the name for row
  // 5 is never created.
  EXPECT_EQ(EntryNames(folder_.path()).size(), 4u);
  EXPECT_TRUE(std::filesystem::exists(folder_.path() / Utf8Path("标题4.txt")));
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / Utf8Path("标题5.txt")));
  EXPECT_TRUE(report.stopped);
  EXPECT_EQ(stop_.load(), 0);
}

TEST_F(ExportRunTest, AStopAlreadyRequestedEndsTheRunBeforeTheFirstRow) {
  stop_ = 1;
  const ExportReport report = RunOneFile(NumberedRows(5));
  // The file is created before the flag is looked at, so it exists but stays empty.
  EXPECT_EQ(Content(OneFileName(5)), "");
  EXPECT_TRUE(report.stopped);
  EXPECT_EQ(report.rowsHandled, 0);
  EXPECT_EQ(stop_.load(), 0);
  EXPECT_TRUE(progressSeen_.empty());
}

TEST_F(ExportRunTest, UnwritableFolderIsReported) {
  // A folder below a plain file cannot exist, even for root.
  WriteBytes(folder_.path() / "plain", "x");
  const std::filesystem::path folder = folder_.path() / "plain" / "sub";

  const ExportReport oneFile = ExportAllToOneFile(NumberedRows(3), folder, control_);
  EXPECT_FALSE(oneFile.succeeded());
  // One file stands for all three rows here and fails once; the per-row run below fails once for
  // each row.
  EXPECT_EQ(oneFile.failedFiles, 1);
  EXPECT_EQ(oneFile.filesWritten, 0);
  EXPECT_EQ(oneFile.firstFailedFile, folder / Utf8Path(OneFileName(3)));
  // Comparing with std::errc tests the portable meaning of the error rather than a system's own
  // number.
  EXPECT_EQ(oneFile.firstError, std::errc::not_a_directory);
  const std::string text = ExportFailureText(oneFile);
  EXPECT_NE(text.find(GbkFromPath(folder / Utf8Path(OneFileName(3)))), std::string::npos)
      << Utf8(text);
  EXPECT_NE(text.find(Gbk("原因：路径中有一项不是文件夹")), std::string::npos) << Utf8(text);

  const ExportReport perRow = ExportOneFilePerRow(NumberedRows(3), folder, control_);
  EXPECT_EQ(perRow.failedFiles, 3);
  // A row whose file failed still counts as handled, so the run reaches the last row.
  EXPECT_EQ(perRow.rowsHandled, 3);
  EXPECT_EQ(perRow.firstFailedFile, folder / Utf8Path("标题1.txt"));
  EXPECT_NE(ExportFailureText(perRow).find(Gbk("有3个文件无法写入")), std::string::npos);
}

TEST_F(ExportRunTest, PerRowSkipsAFileThatCannotBeWrittenAndGoesOn) {
  // A folder that already has the name makes opening the file fail. It was there before the run,
  // so row 2 reports the failure instead of moving on to "b (2).txt".
  std::filesystem::create_directory(folder_.path() / "b.txt");
  const ExportReport report = RunPerRow({Row("a", "1"), Row("b", "2"), Row("c", "3")});
  EXPECT_EQ(report.failedFiles, 1);
  EXPECT_EQ(report.filesWritten, 2);
  EXPECT_EQ(report.firstFailedFile, folder_.path() / "b.txt");
  EXPECT_EQ(report.firstError, std::errc::is_a_directory);
  EXPECT_EQ(Content("c.txt"), Gbk("地址：3"));
  // Position 0 means that the text opens with the count of failed files.
  EXPECT_EQ(ExportFailureText(report).find(Gbk("有1个文件无法写入")), 0u);
  // A further run over the same folder starts with a fresh report: the earlier failure does not
  // carry over, and without failures the text is empty.
  EXPECT_TRUE(ExportFailureText(RunPerRow({Row("a", "1")})).empty());
}

}  // namespace
}  // namespace brisca
