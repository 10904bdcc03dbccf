#include "export/export_file_name.h"

#include <gtest/gtest.h>

#include "export/clean_export_title.h"
#include "export_test_folder.h"
#include "text/gbk.h"

namespace brisca {
namespace {

using testing::Utf8Path;

struct StemCase {
  std::string title;  // GBK bytes, possibly malformed
  std::string stem;   // GBK bytes expected from SafeFileStem
};

class SafeFileStemTable : public ::testing::TestWithParam<StemCase> {};

TEST_P(SafeFileStemTable, MapsWhatCouldLeaveTheFolder) {
  EXPECT_EQ(SafeFileStem(GetParam().title), GetParam().stem);
}

INSTANTIATE_TEST_SUITE_P(
    Stems, SafeFileStemTable,
    ::testing::Values(
        StemCase{"", ""}, StemCase{Gbk("电影 2014"), Gbk("电影 2014")}, StemCase{"..", ".."},
        StemCase{".", "."}, StemCase{" . ", " . "},
        // Any byte of 0x80 or more shields the next byte from CleanExportTitle's search; here
        // it is mapped all the same. 80 is the euro sign; a lead byte without a trail and FF
        // are no characters and become "?".
        StemCase{"\x80/..\x80/x", "\x80" + Gbk("／") + ".." + "\x80" + Gbk("／") + "x"},
        StemCase{"\xFF\\", "?" + Gbk("＼")}, StemCase{"\x81:", "?" + Gbk("：")},
        // 81 7C is a double-byte character of its own, so its "|" stays.
        StemCase{"\x81<\x81>\x81|\x81\"", "?" + Gbk("《") + "?" + Gbk("》") + "\x81|?_"},
        StemCase{"\xD5", "?"},
        // Real double-byte characters whose second byte is "\\" or "|" stay whole.
        StemCase{Gbk("誠諀"), Gbk("誠諀")},
        // NUL and other control bytes are dropped.
        StemCase{std::string("a\0b", 3), "ab"}, StemCase{"a\tb\r\n\x7F", "ab"},
        // Device names of Windows get a leading underscore, whatever the case or extension.
        StemCase{"CON", "_CON"}, StemCase{"con.tar", "_con.tar"}, StemCase{"Nul ", "_Nul "},
        StemCase{"COM1", "_COM1"}, StemCase{"lpt9", "_lpt9"}, StemCase{"COM0", "COM0"},
        StemCase{"CONSOLE", "CONSOLE"}, StemCase{"AUX" + Gbk("文件"), "AUX" + Gbk("文件")}));

// Whatever the title, the exported file is a direct entry of the chosen folder.
TEST(ExportFilePath, EveryTitleStaysInsideTheFolder) {
  const std::filesystem::path folder = "/tmp/brisca_folder";
  const std::string titles[] = {"..",
                                ".",
                                "../../etc/passwd",
                                "/etc/passwd",
                                "\\..\\..\\x",
                                "\x80/../x",
                                "\x81/..",
                                "\x80/\x80/",
                                "a/../../b",
                                std::string("\0/..", 4),
                                "..\x80/..\x80",
                                Gbk("百度"),
                                ""};
  for (const std::string& title : titles) {
    std::error_code error;
    const std::filesystem::path file =
        ExportFilePath(folder, SafeFileStem(CleanExportTitle(title)), error);
    ASSERT_FALSE(error) << "title bytes: " << title;
    EXPECT_EQ(file.parent_path(), folder) << file;
    EXPECT_EQ(file.lexically_relative(folder), file.filename()) << file;
    EXPECT_TRUE(file.filename().string().ends_with(".txt")) << file;
  }
}

TEST(ExportFilePath, RefusesNamesThatAreNotOnePlainEntry) {
  const std::filesystem::path folder = "/tmp/brisca_folder";
  for (const char* stem : {"a/b", "../x", "/etc/passwd", "x/"}) {
    std::error_code error;
    EXPECT_TRUE(ExportFilePath(folder, stem, error).empty()) << stem;
    EXPECT_EQ(error, std::errc::invalid_argument) << stem;
  }
}

TEST(ExportFilePath, ConvertsTheNameToTheFileSystemsEncoding) {
  std::error_code error;
  const std::filesystem::path file = ExportFilePath("/data", Gbk("中文标题"), error);
  ASSERT_FALSE(error);
  EXPECT_EQ(file, std::filesystem::path("/data") / Utf8Path("中文标题.txt"));
  // An empty title still gives a file, ".txt".
  EXPECT_EQ(ExportFilePath("/data", "", error), std::filesystem::path("/data/.txt"));
}

TEST(OneFileStem, CarriesTheRowCount) {
  EXPECT_EQ(OneFileStem(0), Gbk("导出结果共为0个！"));
  EXPECT_EQ(OneFileStem(100000), Gbk("导出结果共为100000个！"));
}

}  // namespace
}  // namespace brisca
