#pragma once
// When two rows' addresses are the same one, so that a run over several sources can print
// each file once.
#include <optional>
#include <string>
#include <string_view>

namespace brisca {

// The text two addresses share exactly when they are the same (GBK bytes in):
// - a magnet link: "magnet:" + its BitTorrent info-hash as 40 lower-case hex digits, the
//   hash read from its first "xt=urn:btih:" parameter in any case, 40 hex digits or the 32
//   base32 characters of the same 20 bytes;
// - an http(s) address as the one parser reads it (ParseHttpAddress, so as a request to it
//   would go): scheme and host in lower case, the port left out when it is the scheme's
//   default (80, 443), a path of just "/" left out; the path (dot segments removed, as
//   libcurl sends it), query and fragment otherwise exactly as written.
// Nothing for everything else (no address, a failure text, another scheme, a magnet link
// without a usable info-hash, an http(s) address without a usable host or port, or one that
// does not name its host plainly: user info, a "\" in the authority): such rows are never
// folded.
std::optional<std::string> FoldKey(std::string_view address);

}  // namespace brisca
