// Trimming the working set must never cost the process its data: paging out is fine, dropping
// pages (as MADV_DONTNEED or MADV_FREE would for private memory) is not.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"

namespace brisca {
namespace {

using platform::TrimProcessWorkingSet;

// The resident set in kB as the system reports it; -1 where there is no /proc.
long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

std::uint8_t PatternByte(std::size_t i) {
  return static_cast<std::uint8_t>((i * 131 + 7) & 0xFF);
}

std::array<std::uint8_t, 1 << 16> g_writableGlobal;  // .bss: a private writable file mapping

TEST(WorkingSet, TrimKeepsHeapStackAndGlobalData) {
  constexpr std::size_t kHeapBytes = 32u << 20;  // large enough for its own anonymous mapping
  std::unique_ptr<std::uint8_t[]> heap(new std::uint8_t[kHeapBytes]);
  for (std::size_t i = 0; i < kHeapBytes; ++i) heap[i] = PatternByte(i);
  // Many small blocks from the main arena, some freed so malloc_trim has holes to return.
  std::vector<std::unique_ptr<std::string>> small;
  for (int i = 0; i < 20000; ++i) small.push_back(std::make_unique<std::string>(200, 'a' + i % 26));
  for (std::size_t i = 0; i < small.size(); i += 2) small[i].reset();
  std::array<std::uint8_t, 8192> stack{};
  for (std::size_t i = 0; i < stack.size(); ++i) stack[i] = PatternByte(i + 3);
  for (std::size_t i = 0; i < g_writableGlobal.size(); ++i)
    g_writableGlobal[i] = PatternByte(i + 5);

  const long before = ResidentKilobytes();
  TrimProcessWorkingSet();
  TrimProcessWorkingSet();  // the timer calls it again and again
  const long after = ResidentKilobytes();
  RecordProperty("rss_kb_before", std::to_string(before));
  RecordProperty("rss_kb_after", std::to_string(after));

  std::size_t heapMismatches = 0;
  for (std::size_t i = 0; i < kHeapBytes; ++i) heapMismatches += heap[i] != PatternByte(i);
  EXPECT_EQ(heapMismatches, 0u);
  for (std::size_t i = 1; i < small.size(); i += 2)
    ASSERT_EQ(*small[i], std::string(200, static_cast<char>('a' + i % 26))) << i;
  for (std::size_t i = 0; i < stack.size(); ++i) ASSERT_EQ(stack[i], PatternByte(i + 3)) << i;
  for (std::size_t i = 0; i < g_writableGlobal.size(); ++i)
    ASSERT_EQ(g_writableGlobal[i], PatternByte(i + 5)) << i;
  // The process goes on allocating and writing as before.
  std::vector<std::uint8_t> fresh(1 << 20, 0x5A);
  EXPECT_TRUE(std::all_of(fresh.begin(), fresh.end(), [](std::uint8_t b) { return b == 0x5A; }));
}

TEST(WorkingSet, TrimWhileAnotherThreadWrites) {
  // The GUI's timer trims while a search thread fills its buffers.
  constexpr std::size_t kWords = 1 << 20;
  std::vector<std::uint64_t> words(kWords);
  std::atomic<bool> go{false};
  std::thread writer([&] {
    while (!go.load()) std::this_thread::yield();
    for (int round = 1; round <= 8; ++round)
      for (std::size_t i = 0; i < kWords; ++i) words[i] = i * 3 + static_cast<std::uint64_t>(round);
  });
  go = true;
  for (int i = 0; i < 4; ++i) TrimProcessWorkingSet();
  writer.join();
  std::size_t mismatches = 0;
  for (std::size_t i = 0; i < kWords; ++i) mismatches += words[i] != i * 3 + 8;
  EXPECT_EQ(mismatches, 0u);
}

}  // namespace
}  // namespace brisca
