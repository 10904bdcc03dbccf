/*
 * Keeps one libcurl share for the whole process and turns Set-Cookie lines into entries of its
 * cookie store. The share is built on first use, and curl locks it through callbacks that pick a
 * mutex by kind of data. StoreCookie has CookieStoreLine build a tab-separated line, then loads it
 * through a short-lived easy handle attached to the share. An empty line, or a share or handle
 * that could not be made, drops the cookie silently.
 */
#include "http/cookie_store.h"

#include <array>
#include <ctime>
#include <mutex>

#include "http/curl_handles.h"
#include "http/header_block.h"
#include "text/text_search.h"

namespace brisca {

namespace {

class ProcessShare {
 public:
  ProcessShare() {
    EnsureCurlReady();
    share_.reset(curl_share_init());
    if (!share_) return;
    curl_share_setopt(share_.get(), CURLSHOPT_LOCKFUNC, &ProcessShare::Lock);
    curl_share_setopt(share_.get(), CURLSHOPT_UNLOCKFUNC, &ProcessShare::Unlock);
    // curl passes this pointer back to Lock and Unlock, so the object must stay at one address
    // while the share is in use.
    curl_share_setopt(share_.get(), CURLSHOPT_USERDATA, this);
    curl_share_setopt(share_.get(), CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    curl_share_setopt(share_.get(), CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    curl_share_setopt(share_.get(), CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
  }
  CURLSH* get() const { return share_.get(); }

 private:
  // The access kind is ignored: readers take the mutex exclusively too.
  static void Lock(CURL*, curl_lock_data data, curl_lock_access, void* self) {
    static_cast<ProcessShare*>(self)->MutexFor(data).lock();
  }
  static void Unlock(CURL*, curl_lock_data data, void* self) {
    static_cast<ProcessShare*>(self)->MutexFor(data).unlock();
  }
  std::mutex& MutexFor(curl_lock_data data) {
    auto index = static_cast<size_t>(data);
    // A kind outside the array falls back to the first mutex, so Lock and Unlock still agree on
    // one.
    return mutexes_[index < mutexes_.size() ? index : 0];
  }

  std::array<std::mutex, CURL_LOCK_DATA_LAST> mutexes_;
  CurlShare share_;
};

bool HasControlBytes(std::string_view text) {
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return true;
  }
  return false;
}

// Seconds after "Max-Age=", or false when it is not a number.
bool ParseSeconds(std::string_view text, std::int64_t& seconds) {
  bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  if (text.empty()) return false;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    // Digits past this bound are checked but no longer counted, so the value stays below 10^13 and
    // adding the current time cannot overflow.
    if (value < 1'000'000'000'000) value = value * 10 + (c - '0');
  }
  seconds = negative ? -value : value;
  return true;
}

}  // namespace

CURLSH* ProcessCurlShare() {
  // Never destroyed: request threads nobody waits for may still use it at exit.
  static ProcessShare* share = new ProcessShare;
  return share->get();
}

std::string CookieStoreLine(std::string_view host, std::string_view cookieLine, std::int64_t now) {
  cookieLine = TextPart(cookieLine);
  // Positions from FindText count from 1, so the name is the equals - 1 characters before the sign
  // and data starts right after it.
  int equals = FindText(cookieLine, "=");
  if (equals < 1) return {};
  std::string_view name = TrimBlanks(cookieLine.substr(0, static_cast<size_t>(equals - 1)));
  std::string_view data = cookieLine.substr(static_cast<size_t>(equals));
  size_t semicolon = data.find(';');
  std::string_view value = TrimBlanks(data.substr(0, semicolon));
  // A tab or line break in a field would shift the columns of the stored line.
  if (!IsHttpToken(name) || HasControlBytes(value) || !IsHttpToken(host)) return {};

  std::string path = "/";
  bool secure = false;
  std::int64_t expires = 0;  // 0 = ends with the session
  bool maxAgeSeen = false;
  // Each pass reads one attribute up to the next semicolon; unknown ones, Domain among them, are
  // passed over.
  while (semicolon != std::string_view::npos) {
    data.remove_prefix(semicolon + 1);
    semicolon = data.find(';');
    std::string_view attribute = TrimBlanks(data.substr(0, semicolon));
    size_t eq = attribute.find('=');
    std::string key(TrimBlanks(attribute.substr(0, eq)));
    std::string_view argument =
        eq == std::string_view::npos ? std::string_view() : TrimBlanks(attribute.substr(eq + 1));
    auto is = [&key](std::string_view word) {
      return key.size() == word.size() && FindText(key, word, 1, true) == 1;
    };
    if (is("path")) {
      if (!argument.empty() && argument.front() == '/' && !HasControlBytes(argument))
        path = std::string(argument);
    } else if (is("secure")) {
      secure = true;
    } else if (is("max-age")) {
      std::int64_t seconds = 0;
      if (ParseSeconds(argument, seconds)) {
        maxAgeSeen = true;
        // Max-Age beats Expires in either order: it overwrites an earlier date, and maxAgeSeen
        // blocks a later one.
        expires = seconds <= 0 ? 1 : now + seconds;  // 1 = long past: removes the cookie
      }
    } else if (is("expires") && !maxAgeSeen) {
      std::string date(argument);
      time_t when = curl_getdate(date.c_str(), nullptr);
      // curl_getdate gives -1 for an unreadable date, which leaves the expiry as it was.
      if (when > 0) expires = when;
    }
  }
  std::string line(host);
  // With host a.com, now 1000 and "id=7; Path=/x; Max-Age=60" the fields are a.com, FALSE, /x,
  // FALSE, 1060, id, 7.
  line += "\tFALSE\t" + path + (secure ? "\tTRUE\t" : "\tFALSE\t") + std::to_string(expires) +
          "\t" + std::string(name) + "\t" + std::string(value);
  return line;
}

void StoreCookie(std::string_view host, std::string_view cookieLine) {
  std::string line =
      CookieStoreLine(host, cookieLine, static_cast<std::int64_t>(std::time(nullptr)));
  CURLSH* share = ProcessCurlShare();
  if (line.empty() || share == nullptr) return;
  CurlEasy handle(curl_easy_init());
  if (!handle) return;
  curl_easy_setopt(handle.get(), CURLOPT_SHARE, share);
  // The cookie lands in the share, so it outlives this handle.
  curl_easy_setopt(handle.get(), CURLOPT_COOKIELIST, line.c_str());
}

}  // namespace brisca
