#pragma once
// Writing one exported file.
#include <filesystem>
#include <string_view>
#include <system_error>

namespace brisca {

// Creates `file` or truncates it, writes `bytes` and closes it. Returns the error, if any (the
// system's reason where it gave one); never throws.
std::error_code WriteFileBytes(const std::filesystem::path& file, std::string_view bytes);

}  // namespace brisca
