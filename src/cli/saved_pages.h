#pragma once
// The folder of --save-pages: every answer of a run as a file of its own, and pages.tsv, one
// line per answer. Each file is made new (an entry of that name is removed first, so nothing
// is ever written through a symbolic link someone left there), and every write is checked.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "search/run_trace.h"

namespace brisca::cli {

class SavedPages {
 public:
  explicit SavedPages(std::filesystem::path folder);

  // Makes the folder and starts pages.tsv; false with `error` (UTF-8) when it cannot.
  bool Open(std::string& error);
  // Writes the answer to `request` and its line; false with `error` (UTF-8) when a write
  // failed (a full disk, a file too large, an entry that cannot be replaced).
  bool Save(const TracedRequest& request, std::string_view body, std::string& error);

 private:
  struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  using File = std::unique_ptr<std::FILE, CloseFile>;

  // `name` in the folder, made new; empty with `error` when it cannot be.
  File OpenNewFile(const std::string& name, std::string& error) const;
  // `name` in the folder, made new and written whole; false with `error` when not.
  bool WriteNewFile(const std::string& name, std::string_view bytes, std::string& error) const;
  bool AppendToIndex(std::string_view line, std::string& error);
  std::string WriteError(const std::string& name, int error) const;

  const std::filesystem::path folder_;
  File index_;
};

}  // namespace brisca::cli
