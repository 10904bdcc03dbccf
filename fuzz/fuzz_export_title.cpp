// Whatever a row's title holds, its export file lands in the chosen folder.
#include <cstdlib>

#include "export/clean_export_title.h"
#include "export/export_file_name.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view title(reinterpret_cast<const char*>(data), size);
  std::string stem = brisca::SafeFileStem(brisca::CleanExportTitle(title));
  const std::filesystem::path folder = "/export/folder";
  std::error_code error;
  std::filesystem::path path = brisca::ExportFilePath(folder, stem, error);
  if (error) std::abort();  // a stem made by SafeFileStem always passes
  if (path.parent_path() != folder) std::abort();
  std::filesystem::path name = path.filename();
  if (name == "." || name == ".." || name.empty()) std::abort();
  if (path.lexically_normal().parent_path() != folder) std::abort();
  return 0;
}
