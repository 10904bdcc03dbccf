#pragma once
// The request header block as the fetch assembles it, the user agent rule, the lines that
// actually go out, and the cookies a response sets. Pure text functions (GBK bytes).
#include <string>
#include <string_view>
#include <vector>

#include "http/header_field.h"
#include "text/text_search.h"  // TextPart

namespace brisca {

inline constexpr std::string_view kDefaultUserAgent =
    "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; .NET CLR 2.0.50727; "
    ".NET CLR 3.0.04506.648; .NET CLR 3.5.21022)";

inline constexpr std::string_view kDefaultAcceptLine =
    "Accept: image/gif, image/bmp, image/x-xbitmap, image/jpeg, image/pjpeg, "
    "application/x-shockwave-flash, application/vnd.ms-excel, application/vnd.ms-powerpoint, "
    "application/msword, */*\r\n";

// Leading and trailing blanks (space, tab, CR, LF, VT, FF) removed.
std::string_view TrimBlanks(std::string_view text);
// Every CR and LF removed.
std::string WithoutLineBreaks(std::string_view text);
// An HTTP token: the characters a header or cookie name may have; not empty.
bool IsHttpToken(std::string_view text);
// The line of a CR LF-separated block that starts at `start`, without its CR LF; `start`
// moves on to the next line, or to the end of the block after the last one.
std::string_view NextLine(std::string_view block, size_t& start);

// The caller's "User-Agent:" line value, trimmed, when the caller's lines have one;
// otherwise the default agent. Line breaks never survive into it.
std::string UserAgentFor(std::string_view callerHeaders);
// The same with header fields as well: the last field named User-Agent (any case) wins over
// the lines. Only a field's name decides, never text inside another field's value.
std::string UserAgentFor(std::string_view callerHeaders, const std::vector<HeaderField>& fields);

// `text` without its control bytes (below 0x20, and DEL).
std::string WithoutControlBytes(std::string_view text);
// One "Name: value\r\n" line per field whose name is an HTTP token, the value without its
// control bytes and trimmed; fields with other names are dropped.
std::string JoinHeaderFields(const std::vector<HeaderField>& fields);

// The caller's lines, then in this order, each only when the block built so far lacks the
// word (ignoring case): the default Accept line; the Referer line with `url` (unless the
// caller wrote "RefererNo", which is deleted); Accept-Language; for a POST with a body
// Content-Type and Content-Length; finally "Cookie: " + cookies + an empty line when the
// cookie text is not empty. Line breaks inside `url` and `cookies` are removed.
// `fieldLines` (JoinHeaderFields) follow the caller's lines and count in the word tests, but
// the "RefererNo" marker is only looked for in the caller's own lines.
std::string BuildHeaderBlock(std::string_view callerHeaders, std::string_view url, bool post,
                             size_t bodyLength, std::string_view cookies,
                             std::string_view fieldLines = {});

// What goes out of a header block: one entry per line, in order. Empty lines, lines that
// hold a lone CR or LF (they would turn into two headers), lines without a colon and lines
// whose name is not a token are dropped. A line with a blank value is written "Name;" so
// that curl sends it empty instead of taking it as "leave this header out".
struct SendableHeaders {
  std::vector<std::string> lines;
  std::vector<std::string> cookieValues;  // values of the Cookie lines taken out
};
struct SendOptions {
  bool takeCookieLines = false;  // Cookie lines go to cookieValues (merged by curl) instead
  bool dropCredentials = false;  // Cookie and Authorization lines are left out altogether
};
SendableHeaders SendableHeaderLines(std::string_view block, SendOptions options);

// Entries that keep curl from adding lines of its own that the block did not ask for
// ("Accept", "Expect", and for a POST "Content-Type" and, without a body, "Content-Length").
void SuppressClientDefaults(SendableHeaders& headers, bool post, size_t bodyLength);

// The cookies a response sets: every line of the raw header block that contains
// "Set-Cookie: " (ignoring case) loses its first 12 bytes; `pairs` collects the part of each
// before its first ";" (nothing when it has none) followed by ";", and `lines` keeps each
// shortened line for the cookie store.
struct ResponseCookies {
  std::string pairs;
  std::vector<std::string> lines;
};
ResponseCookies CollectResponseCookies(std::string_view headerBlock);

}  // namespace brisca
