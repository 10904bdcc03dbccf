/*
 * Sets up libcurl once and grows curl's string lists.
 */
#include "http/curl_handles.h"

#include <mutex>

namespace brisca {

void EnsureCurlReady() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool AppendToList(CurlList& list, const char* line) {
  curl_slist* grown = curl_slist_append(list.get(), line);
  if (grown == nullptr) return false;
  (void)list.release();
  // The head is usually unchanged, so resetting without the release would free the grown list.
  list.reset(grown);
  return true;
}

}  // namespace brisca
