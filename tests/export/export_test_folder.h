#pragma once
// A fresh folder per test under the system's temporary folder, removed afterwards, and the
// little file helpers the export tests share.
#include <filesystem>
#include <string>
#include <vector>

namespace brisca::testing {

class TestFolder {
 public:
  TestFolder();
  ~TestFolder();
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);
// The names in `folder` as the file system spells them (UTF-8 here), sorted.
std::vector<std::string> EntryNames(const std::filesystem::path& folder);
// A path from UTF-8 text, whatever the native encoding.
std::filesystem::path Utf8Path(const std::string& utf8);

}  // namespace brisca::testing
