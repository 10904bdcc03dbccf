#pragma once
// A fresh user folder of source definitions for one test, removed afterwards; and the text of
// a built-in definition file, for tests that save a changed copy of it.
#include <filesystem>
#include <string>
#include <string_view>

namespace brisca::testkit {

class SourcesFolder {
 public:
  SourcesFolder();  // a new folder under the system's temporary folder
  ~SourcesFolder();
  SourcesFolder(const SourcesFolder&) = delete;
  SourcesFolder& operator=(const SourcesFolder&) = delete;

  std::string Path() const { return path_.string(); }
  std::string PathOf(const std::string& name) const { return (path_ / name).string(); }
  void Write(const std::string& name, const std::string& text) const;

 private:
  std::filesystem::path path_;
};

// The built-in file `name` ("bt1.toml" ...) as compiled in; empty when there is none.
std::string BuiltInDefinitionText(std::string_view name);

// `text` with the first `from` replaced by `to`; empty when `from` does not occur, so that the
// test's file is refused and the test fails on it.
std::string ReplacedOnce(std::string text, std::string_view from, std::string_view to);

}  // namespace brisca::testkit
