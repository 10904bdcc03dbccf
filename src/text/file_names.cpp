#include "text/file_names.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include "text/gbk.h"
#endif

namespace brisca {

namespace {

// A text ends at its first zero byte; a file name cannot hold one anyway.
std::string_view UpToFirstZero(std::string_view text) {
  const auto zero = text.find('\0');
  return zero == std::string_view::npos ? text : text.substr(0, zero);
}

}  // namespace

// Windows names files in UTF-16 and has the code page itself; elsewhere file names are UTF-8
// and the program's own converters do the work.
#ifdef _WIN32

std::filesystem::path PathFromGbk(std::string_view gbk) {
  gbk = UpToFirstZero(gbk);
  if (gbk.empty()) return {};
  const int size = static_cast<int>(gbk.size());
  const int units = MultiByteToWideChar(936, 0, gbk.data(), size, nullptr, 0);
  if (units <= 0) return {};
  std::wstring wide(static_cast<size_t>(units), L'\0');
  MultiByteToWideChar(936, 0, gbk.data(), size, wide.data(), units);
  return std::filesystem::path(std::move(wide));
}

std::string GbkFromPath(const std::filesystem::path& path) {
  const std::wstring& wide = path.native();
  if (wide.empty()) return {};
  const int units = static_cast<int>(wide.size());
  const int size = WideCharToMultiByte(936, 0, wide.data(), units, nullptr, 0, "?", nullptr);
  if (size <= 0) return {};
  std::string gbk(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(936, 0, wide.data(), units, gbk.data(), size, "?", nullptr);
  return gbk;
}

#else

std::filesystem::path PathFromGbk(std::string_view gbk) {
  try {
    return std::filesystem::path(Utf8(UpToFirstZero(gbk)));
  } catch (...) {
    return {};
  }
}

std::string GbkFromPath(const std::filesystem::path& path) {
  try {
    return Gbk(path.native());
  } catch (...) {
    return {};
  }
}

#endif

}  // namespace brisca
