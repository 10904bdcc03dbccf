#pragma once
// Shared pieces of the WebFetch tests.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "http/fetch_worker.h"
#include "http/web_fetch.h"

namespace brisca::test {

// Waits (polling, with a deadline) until every request thread has ended.
inline bool AllWorkersEnded(std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (RunningFetchWorkers() != 0) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// Every fetch test ends with no request thread left behind.
class FetchTest : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_TRUE(AllWorkersEnded()); }
};

// WebFetch on a copy of `url` (most tests do not look at the written-back address).
inline std::string Fetch(std::string url, const FetchOptions& options = {}) {
  return WebFetch(url, options);
}

}  // namespace brisca::test
