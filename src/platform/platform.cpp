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
#endif

// Older headers lack the constant; kernels before 5.4 reject it with EINVAL, which we ignore.
#if !defined(_WIN32) && !defined(MADV_PAGEOUT)
#define MADV_PAGEOUT 21
#endif

namespace brisca::platform {

#ifdef _WIN32

void TrimProcessWorkingSet() {
  SetProcessWorkingSetSize(GetCurrentProcess(), static_cast<SIZE_T>(-1), static_cast<SIZE_T>(-1));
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

#endif

}  // namespace brisca::platform
