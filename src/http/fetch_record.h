#pragma once
// The exchange record between the fetch and its request thread. Both hold it through a
// shared_ptr, so it lives until the later of the two lets go: a worker that outlives its
// caller's time-out still writes into memory that exists (and nobody reads it).
#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "http/fetch_request.h"

namespace brisca {

struct FetchRecord {
  // In: read by the worker at its start. The address has its scheme.
  FetchRequest request;
  // Out: the body as received (not decoded), the header block, the cookies and the report;
  // written by the worker only under `mutex`, and only while the caller still waits; the
  // caller reads it once `finished`.
  FetchResult result;

  std::mutex mutex;
  std::condition_variable finishedSignal;
  bool finished = false;               // guarded by mutex
  std::atomic<bool> abandoned{false};  // set by the caller on time-out
  CURLM* activeTransfer = nullptr;     // guarded by mutex: the current hop's, woken on time-out
};

}  // namespace brisca
