// GBK file names reach the disk in the file system's own encoding and come back unchanged.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "text/file_names.h"
#include "text/gbk.h"

namespace brisca {
namespace {

namespace fs = std::filesystem;

std::string Utf8Name(const fs::path& path) {
  const std::u8string name = path.filename().u8string();
  return std::string(name.begin(), name.end());
}

class FileNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / (std::string("brisca_platform_") + info->name() + "_" +
                                        std::to_string(std::random_device{}()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // Names found in `folder`, as UTF-8.
  static std::vector<std::string> NamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
      names.push_back(Utf8Name(entry.path()));
    return names;
  }

  fs::path dir_;
};

TEST_F(FileNamesTest, ChineseNamesRoundTripThroughTheDisk) {
  // The export's own names, full-width punctuation, traditional characters (GBK holds them),
  // the euro sign GBK keeps at 0x80, and plain ASCII.
  const std::vector<std::string> names = {"导出结果共为2个！.txt", "1.标题（副本） [高清].txt",
                                          "繁體中文.txt", "€价格.txt", "plain.txt"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::string gbk = Gbk(name);
    const fs::path file = dir_ / PathFromGbk(gbk);
    {
      std::ofstream out(file, std::ios::binary);
      ASSERT_TRUE(out) << "cannot create the file";
      out << gbk;
    }
    bool found = false;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      if (Utf8Name(entry.path()) != name) continue;
      found = true;
      EXPECT_EQ(GbkFromPath(entry.path().filename()), gbk);
    }
    EXPECT_TRUE(found) << "no file with the UTF-8 name on disk";
    std::ifstream in(file, std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, gbk);
    fs::remove(file);
  }
}

TEST_F(FileNamesTest, NestedChineseFoldersAreCreatedAndListed) {
  const fs::path folder = dir_ / PathFromGbk(Gbk("导出目录")) / PathFromGbk(Gbk("第二层"));
  ASSERT_TRUE(fs::create_directories(folder));
  std::ofstream(folder / PathFromGbk(Gbk("结果.txt"))) << "x";
  EXPECT_EQ(NamesIn(dir_), std::vector<std::string>{"导出目录"});
  EXPECT_EQ(NamesIn(dir_ / u8"导出目录"), std::vector<std::string>{"第二层"});
  EXPECT_EQ(NamesIn(dir_ / u8"导出目录" / u8"第二层"), std::vector<std::string>{"结果.txt"});
  // A whole path converts too, separators and all.
  EXPECT_EQ(GbkFromPath(PathFromGbk(Gbk("导出目录/第二层/结果.txt"))),
            Gbk("导出目录/第二层/结果.txt"));
}

TEST(FileNameConversion, EdgeCases) {
  EXPECT_TRUE(PathFromGbk("").empty());
  EXPECT_TRUE(GbkFromPath(fs::path()).empty());
  // A text ends at its first zero byte; the rest must not reach the file name.
  EXPECT_EQ(Utf8Name(PathFromGbk(std::string("a\0b", 3))), "a");
  EXPECT_EQ(Utf8Name(PathFromGbk(Gbk("名") + std::string("\0tail", 5))), "名");
  // A character GBK cannot hold becomes "?".
  EXPECT_EQ(GbkFromPath(fs::path(u8"表情\U0001F600.txt")), Gbk("表情?.txt"));
}

TEST_F(FileNamesTest, BrokenGbkStillGivesAUsableName) {
  // A lone lead byte and a byte GBK leaves undefined: the name must still be valid text for
  // the file system, so the file can be created and found again.
  const fs::path name = PathFromGbk(std::string("bad\x81") + "\xFF" + ".txt");
  ASSERT_FALSE(name.empty());
  std::ofstream(dir_ / name) << "x";
  const std::vector<fs::directory_entry> entries(fs::directory_iterator(dir_), {});
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].path().filename(), name);
  EXPECT_EQ(GbkFromPath(entries[0].path().filename()).substr(0, 3), "bad");
}

}  // namespace
}  // namespace brisca
