/*
 * Gives each test a folder of its own and reads, writes and lists its files as raw bytes and
 * sorted names.
 */
#include "export_test_folder.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>

namespace brisca::testing {

TestFolder::TestFolder() {
  static std::atomic<int> counter{0};
  // The process id keeps test programs running side by side apart, the counter the folders within
  // one program.
  path_ = std::filesystem::temp_directory_path() /
          ("brisca_export_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
  // Process ids come round again, so an earlier run may have left this folder behind.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TestFolder::~TestFolder() {
  // With an error_code a failed removal cannot throw out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<std::string> EntryNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::filesystem::path Utf8Path(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

}  // namespace brisca::testing
