#pragma once
// The request thread: one HTTP request (and its redirects) for one FetchRecord.
#include <memory>

#include "http/fetch_record.h"

namespace brisca {

// Body of the request thread. Reads the request from the record, performs it and, unless
// the caller has given up by then, leaves the results in the record and signals `finished`.
void FetchWorker(std::shared_ptr<FetchRecord> record);

// Starts FetchWorker on a request thread of its own; false when no thread could be made.
bool StartFetchWorker(const std::shared_ptr<FetchRecord>& record);

// Called by the caller on time-out: the worker stops its transfer at once, drops its
// results and frees everything it holds when it ends.
void AbandonFetch(FetchRecord& record);

// Request threads that have not ended yet (started and not finished freeing).
int RunningFetchWorkers();

}  // namespace brisca
