#include "platform/platform.h"

#include <string>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <sys/mman.h>

#include <charconv>
#include <cstdint>
#include <fstream>
#include <vector>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "text/gbk.h"
#endif

// Older headers lack the constant; kernels before 5.4 reject it with EINVAL, which we ignore.
#if !defined(_WIN32) && !defined(MADV_PAGEOUT)
#define MADV_PAGEOUT 21
#endif

namespace brisca::platform {

namespace {

// A text ends at its first zero byte; a file name cannot hold one anyway.
std::string_view UpToFirstZero(std::string_view text) {
  const auto zero = text.find('\0');
  return zero == std::string_view::npos ? text : text.substr(0, zero);
}

}  // namespace

#ifdef _WIN32

void TrimProcessWorkingSet() {
  SetProcessWorkingSetSize(GetCurrentProcess(), static_cast<SIZE_T>(-1), static_cast<SIZE_T>(-1));
}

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

namespace {

struct Range {
  std::uintptr_t begin;
  std::uintptr_t end;
};

// The private writable mappings of this process: heap, stacks, anonymous memory and the
// copied-on-write parts of loaded files. Shared mappings would page out other processes'
// memory too; [vvar] and [vsyscall] are the kernel's and refuse the advice.
std::vector<Range> PrivateWritableMappings() {
  std::vector<Range> ranges;
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    // "begin-end perms offset dev inode [name]", addresses in hex.
    const auto dash = line.find('-');
    const auto space = line.find(' ');
    if (dash == std::string::npos || space == std::string::npos || dash > space) continue;
    if (line.size() < space + 5) continue;
    const std::string_view perms(line.data() + space + 1, 4);
    if (perms[1] != 'w' || perms[3] != 'p') continue;
    if (line.find("[vvar]") != std::string::npos || line.find("[vsyscall]") != std::string::npos)
      continue;
    Range range{};
    const char* text = line.data();
    if (std::from_chars(text, text + dash, range.begin, 16).ec != std::errc{}) continue;
    if (std::from_chars(text + dash + 1, text + space, range.end, 16).ec != std::errc{}) continue;
    if (range.end > range.begin) ranges.push_back(range);
  }
  return ranges;
}

}  // namespace

void TrimProcessWorkingSet() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
  std::vector<Range> ranges;
  try {
    ranges = PrivateWritableMappings();
  } catch (...) {
    return;  // out of memory while listing: nothing to trim then
  }
  // Paging out keeps the contents (swap or the backing file), unlike MADV_DONTNEED, which
  // would zero private pages under the program's feet.
  for (const Range& range : ranges)
    madvise(reinterpret_cast<void*>(range.begin), range.end - range.begin, MADV_PAGEOUT);
}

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

}  // namespace brisca::platform
