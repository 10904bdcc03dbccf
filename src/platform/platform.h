#pragma once
// The few things that differ between Linux and Windows live behind these calls.
#include <filesystem>
#include <string_view>

namespace brisca::platform {

// Page out as much of the process's memory as the system allows; failures are ignored.
void TrimProcessWorkingSet();

// A GBK file or folder name as a path in the file system's own encoding.
std::filesystem::path PathFromGbk(std::string_view gbk);
// A path as GBK text (unmappable characters become "?").
std::string GbkFromPath(const std::filesystem::path& path);

}  // namespace brisca::platform
