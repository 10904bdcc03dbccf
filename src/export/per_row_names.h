#pragma once
// The names a file-per-row export gives its files. Rows whose cleaned titles are equal would
// write one file; the second gets "title (2).txt", the third "title (3).txt", and so on. A file
// that was in the folder before the export began is replaced, as ever; a file the export wrote
// itself (or one that appeared while it ran) never is.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace brisca {

class PerRowNames {
 public:
  // Notes the names `folder` holds now (none when it cannot be read: the writes fail then).
  explicit PerRowNames(const std::filesystem::path& folder);

  // The stem for a row whose safe stem is `stem` (GBK): `stem` itself while no file of this
  // export holds that name, else `stem` + " (N)" with the smallest free N from 2 on. Whether a
  // name is held is the file system's to say (which names it takes as one, by case or
  // otherwise), so a name that is merely spelt differently is never taken for a free one.
  std::string StemFor(std::string_view stem);
  // `file` (a path ExportFilePath made) now holds a row of this export.
  void Written(const std::filesystem::path& file);

 private:
  bool Held(const std::filesystem::path& file) const;

  std::filesystem::path folder_;
  std::set<std::filesystem::path> before_;   // names in the folder when the export began
  std::set<std::filesystem::path> written_;  // names this export wrote
  // For each stem, the number its last row got: a run of many rows of one title looks at each
  // number once.
  std::map<std::string, int, std::less<>> lastNumber_;
};

}  // namespace brisca
