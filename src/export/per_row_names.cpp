#include "export/per_row_names.h"

#include <system_error>

#include "export/export_file_name.h"

namespace brisca {

PerRowNames::PerRowNames(const std::filesystem::path& folder) : folder_(folder) {
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    before_.insert(it->path().filename());
  }
}

bool PerRowNames::Held(const std::filesystem::path& file) const {
  const std::filesystem::path name = file.filename();
  if (written_.contains(name)) return true;
  // Present now under a name that was not there before: written by this export under another
  // spelling of the same name (on a file system that ignores case), or by someone else since.
  std::error_code error;  // set for a name that is not there too
  const std::filesystem::file_type type = std::filesystem::symlink_status(file, error).type();
  const bool present =
      type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::none;
  return present && !before_.contains(name);
}

std::string PerRowNames::StemFor(std::string_view stem) {
  auto last = lastNumber_.try_emplace(std::string(stem), 1).first;
  for (int& number = last->second;; ++number) {
    const std::string candidate =
        number == 1 ? std::string(stem) : std::string(stem) + " (" + std::to_string(number) + ")";
    std::error_code error;
    const std::filesystem::path file = ExportFilePath(folder_, candidate, error);
    // An unusable name is the write's to report.
    if (error || !Held(file)) return candidate;
  }
}

void PerRowNames::Written(const std::filesystem::path& file) {
  written_.insert(file.filename());
}

}  // namespace brisca
