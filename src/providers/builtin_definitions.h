#pragma once
// The built-in definition files (sources/*.toml of the repository), compiled into the
// programs so that no file is needed at run time.
#include <span>
#include <string_view>

namespace brisca {

struct BuiltinFile {
  std::string_view name;  // "bt1.toml" ...
  std::string_view text;  // UTF-8 TOML
};

// In the order of their names.
std::span<const BuiltinFile> BuiltinDefinitionFiles();

}  // namespace brisca
