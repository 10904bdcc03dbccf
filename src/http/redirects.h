#pragma once
// Following redirects in our own code: a proxy serves plain HTTP only, so each hop chooses
// its own way out, which libcurl's built-in following cannot do.
#include <optional>
#include <string>
#include <string_view>

namespace brisca {

inline constexpr int kMaxRedirects = 10;

// 301, 302, 303, 307 and 308 are followed.
bool IsFollowedRedirect(long status);
// A POST answered with 301, 302 or 303 continues as a GET without its body (307 and 308
// keep the method, as browsers do).
bool RedirectTurnsIntoGet(long status);
// The Location line's value in a raw header block (trimmed), or empty.
std::string LocationOf(std::string_view headerBlock);
// `location` (blanks and control bytes escaped) resolved against `base` by ResolveReference,
// without its fragment; nothing unless the result is an http or https address without user
// info and without a "\" in its authority.
std::optional<std::string> ResolveRedirect(std::string_view base, std::string_view location);

}  // namespace brisca
