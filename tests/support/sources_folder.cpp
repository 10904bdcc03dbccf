#include "support/sources_folder.h"

#include <stdlib.h>

#include <fstream>

#include "providers/builtin_definitions.h"

namespace brisca::testkit {

SourcesFolder::SourcesFolder() {
  std::string name = (std::filesystem::temp_directory_path() / "brisca-sources-XXXXXX").string();
  if (::mkdtemp(name.data()) != nullptr) path_ = name;
}

SourcesFolder::~SourcesFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void SourcesFolder::Write(const std::string& name, const std::string& text) const {
  std::ofstream(path_ / name, std::ios::binary) << text;
}

std::string BuiltInDefinitionText(std::string_view name) {
  for (const BuiltinFile& file : BuiltinDefinitionFiles()) {
    if (file.name == name) return std::string(file.text);
  }
  return {};
}

std::string ReplacedOnce(std::string text, std::string_view from, std::string_view to) {
  const std::size_t at = text.find(from);
  if (at == std::string::npos) return {};
  text.replace(at, from.size(), to);
  return text;
}

}  // namespace brisca::testkit
