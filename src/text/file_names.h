#pragma once
// File and folder names: GBK inside the program, the file system's own encoding outside.
#include <filesystem>
#include <string>
#include <string_view>

namespace brisca {

// A GBK file or folder name as a path in the file system's own encoding.
std::filesystem::path PathFromGbk(std::string_view gbk);
// A path as GBK text (unmappable characters become "?").
std::string GbkFromPath(const std::filesystem::path& path);

}  // namespace brisca
