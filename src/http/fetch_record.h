#pragma once
// The exchange record between WebFetch and its request thread. Both hold it through a
// shared_ptr, so it lives until the later of the two lets go: a worker that outlives its
// caller's time-out still writes into memory that exists (and nobody reads it).
#include <curl/curl.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "http/fetch_report.h"
#include "http/header_field.h"

namespace brisca {

struct FetchRecord {
  // The seven slots: what goes in, and what the worker leaves in them.
  enum Slot : size_t {
    kUrl = 0,              // in: the address (with scheme)     out: the response body
    kMethod = 1,           // in: "GET" or "POST"               out: collected cookies
    kProxy = 2,            // in: "host:port" or empty
    kHeaders = 3,          // in: the caller's header lines
    kPostData = 4,         // in: the request body
    kCookies = 5,          // in: cookie text to send           out: raw response header block
    kFollowRedirects = 6,  // in: "真" (GBK) follows redirects, any other text does not
  };
  static constexpr Slot kBody = kUrl;
  static constexpr Slot kCollectedCookies = kMethod;
  static constexpr Slot kHeaderBlock = kCookies;

  std::array<std::string, 7> slots;
  // In, beside slot 3: the caller's header fields, joined into the block by the worker.
  std::vector<HeaderField> headerFields;
  std::size_t maxBodyBytes = 0;  // in: the longest body kept (FetchOptions::maxBodyBytes)

  // Hand-over. `slots` is read by the worker at its start and written by it only under
  // `mutex`, and only while the caller still waits; the caller reads it once `finished`.
  std::mutex mutex;
  std::condition_variable finishedSignal;
  bool finished = false;               // guarded by mutex
  std::atomic<bool> abandoned{false};  // set by the caller on time-out
  CURLM* activeTransfer = nullptr;     // guarded by mutex: the current hop's, woken on time-out
  FetchReport report;                  // out, beside the slots; written like them
};

}  // namespace brisca
