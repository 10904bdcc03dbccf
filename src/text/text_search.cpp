#include "text/text_search.h"

#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace brisca {

namespace {

constexpr std::size_t kNotFound = std::string_view::npos;

// "#引号" in GBK (引 = D2 FD, 号 = BA C5) and in UTF-8.
constexpr std::string_view kQuotePlaceholder = "#\xD2\xFD\xBA\xC5";
constexpr std::string_view kQuotePlaceholderUtf8 = "#\xE5\xBC\x95\xE5\x8F\xB7";

constexpr unsigned char Fold(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}
constexpr bool IsLetter(unsigned char c) {
  return Fold(c) >= 'a' && Fold(c) <= 'z';
}

// Start of the run of high bytes (0x80 or more) that ends just before `pos`, looking no
// further back than `boundary`; 32 bytes at a time (SSE2, which every x86-64 has), then
// eight, since a page of Chinese text holds long runs.
std::size_t HighRunStart(const unsigned char* data, std::size_t pos, std::size_t boundary) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  if (pos == boundary || data[pos - 1] < 0x80) return pos;  // the usual case in markup
#if defined(__SSE2__)
  while (pos - boundary >= 32) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos - 32));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos - 16));
    if (_mm_movemask_epi8(_mm_and_si128(low, high)) != 0xFFFF) break;
    pos -= 32;
  }
#endif
  while (pos - boundary >= 8) {
    std::uint64_t word;
    std::memcpy(&word, data + pos - 8, 8);
    if ((word & kHighBits) != kHighBits) break;
    pos -= 8;
  }
  while (pos > boundary && data[pos - 1] >= 0x80) --pos;
  return pos;
}

// Whether `pos` starts a character of the text, given `boundary`, a known character start at
// most `pos` (the text's first byte will do). Only the run of high bytes just before `pos`
// decides it: a byte below 0x80 always ends a character (alone or as a second byte), so the
// byte after it starts one, and from there high bytes pair up. On return `boundary` is the
// first character start at or after `pos`, so the total scanning over one search stays linear.
bool StartsCharacter(const unsigned char* data, std::size_t pos, std::size_t& boundary) {
  if (pos < boundary) return false;
  const bool starts = (pos - HighRunStart(data, pos, boundary)) % 2 == 0;
  boundary = starts ? pos : pos + 1;
  return starts;
}

// How often a byte turns up in the pages searched (markup, ASCII and GBK text), roughly:
// the rarest byte of a pattern makes the fewest false candidates.
int Commonness(unsigned char byte, bool ignoreCase) {
  if (byte >= 'a' && byte <= 'z') return 3;
  if (byte >= 'A' && byte <= 'Z') return ignoreCase ? 3 : 2;
  switch (byte) {
    case ' ':
    case '<':
    case '>':
    case '"':
    case '=':
    case '/':
    case '\n':
      return 3;
    case '.':
    case ':':
      return 2;
    default:
      return (byte >= '0' && byte <= '9') || byte >= 0x80 ? 2 : 1;
  }
}

std::size_t AnchorIndex(std::string_view pattern, bool ignoreCase) {
  std::size_t anchor = 0;
  for (std::size_t i = 1; i < pattern.size(); ++i) {
    if (Commonness(static_cast<unsigned char>(pattern[i]), ignoreCase) <
        Commonness(static_cast<unsigned char>(pattern[anchor]), ignoreCase)) {
      anchor = i;
    }
  }
  return anchor;
}

// Next position in [from, last] holding the anchor byte (either case of a letter when
// folding), or kNotFound. Two memchr cursors keep the folded search at memchr speed.
class AnchorScanner {
 public:
  AnchorScanner(const unsigned char* data, std::size_t last, unsigned char anchor, bool ignoreCase)
      : data_(data), last_(last) {
    const bool bothCases = ignoreCase && IsLetter(anchor);
    bytes_[0] = bothCases ? Fold(anchor) : anchor;
    bytes_[1] = bothCases ? static_cast<unsigned char>(Fold(anchor) - ('a' - 'A')) : anchor;
    count_ = bothCases ? 2 : 1;
  }

  std::size_t Next(std::size_t from) {
    std::size_t best = kNotFound;
    for (int i = 0; i < count_; ++i) {
      if (cursor_[i] == kNotFound) continue;  // no more of this byte
      if (!valid_[i] || cursor_[i] < from) {
        cursor_[i] = Scan(bytes_[i], from);
        valid_[i] = true;
      }
      if (cursor_[i] < best) best = cursor_[i];
    }
    return best;
  }

 private:
  std::size_t Scan(unsigned char byte, std::size_t from) const {
    if (from > last_) return kNotFound;
    const void* hit = std::memchr(data_ + from, byte, last_ - from + 1);
    return hit ? static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - data_)
               : kNotFound;
  }

  const unsigned char* data_;
  std::size_t last_;
  unsigned char bytes_[2] = {0, 0};
  std::size_t cursor_[2] = {0, 0};
  bool valid_[2] = {false, false};
  int count_ = 1;
};

bool EqualsFolded(const unsigned char* a, const unsigned char* b, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    if (Fold(a[i]) != Fold(b[i])) return false;
  }
  return true;
}

// The search rule on 0-based indices: the first match at or after `from` that starts a
// character of the text. `boundary` is a character start at or before `from`: the text's
// first byte, or a match found before (so that a pass of searches never looks back past it).
// Candidates come from memchr on the pattern's rarest byte, in increasing order, so the
// stepping check stays linear. In UTF-8 every match starts a character.
std::size_t Search(std::string_view text, std::string_view pattern, std::size_t from,
                   bool ignoreCase, TextEncoding encoding, std::size_t boundary = 0) {
  if (from >= text.size()) return kNotFound;  // empty range: nothing, not even ""
  if (pattern.empty()) return from;
  if (pattern.size() > text.size() - from) return kNotFound;

  const auto* data = reinterpret_cast<const unsigned char*>(text.data());
  const auto* pat = reinterpret_cast<const unsigned char*>(pattern.data());
  const std::size_t length = pattern.size();
  const std::size_t anchor = AnchorIndex(pattern, ignoreCase);

  AnchorScanner scanner(data, text.size() - length + anchor, pat[anchor], ignoreCase);
  for (std::size_t hit = scanner.Next(from + anchor); hit != kNotFound;
       hit = scanner.Next(hit + 1)) {
    const std::size_t pos = hit - anchor;
    if (encoding == TextEncoding::kGbk && !StartsCharacter(data, pos, boundary)) continue;
    const bool matches = ignoreCase ? EqualsFolded(data + pos, pat, length)
                                    : std::memcmp(data + pos, pat, length) == 0;
    if (matches) return pos;
  }
  return kNotFound;
}

std::size_t StartIndex(int startPosition) {
  return startPosition < 1 ? 0 : static_cast<std::size_t>(startPosition) - 1;
}

int ToPosition(std::size_t index) {
  return index == kNotFound ? -1 : static_cast<int>(index + 1);
}

}  // namespace

std::string_view TextPart(std::string_view bytes) {
  return bytes.substr(0, bytes.find('\0'));
}

int FindText(std::string_view text, std::string_view pattern, int startPosition, bool ignoreCase,
             TextEncoding encoding) {
  return ToPosition(Search(text, pattern, StartIndex(startPosition), ignoreCase, encoding));
}

std::string ReplaceText(std::string_view text, std::string_view from, std::string_view to,
                        TextEncoding encoding) {
  if (from.empty()) return std::string(text);
  std::string result;
  result.reserve(text.size());
  std::size_t copied = 0;
  for (std::size_t hit = Search(text, from, 0, false, encoding); hit != kNotFound;
       hit = Search(text, from, copied, false, encoding, hit)) {
    result.append(text.substr(copied, hit - copied));
    result.append(to);
    copied = hit + from.size();
  }
  result.append(text.substr(copied));
  return result;
}

void ReplaceTextInPlace(std::string& text, std::string_view from, std::string_view to,
                        TextEncoding encoding) {
  if (from.empty()) return;
  if (to.size() > from.size()) {
    text = ReplaceText(text, from, to, encoding);
    return;
  }
  // Every occurrence first, in the text as it is: the search steps characters from bytes
  // before its position, which must not have moved yet.
  std::vector<std::size_t> hits;
  for (std::size_t hit = Search(text, from, 0, false, encoding); hit != kNotFound;
       hit = Search(text, from, hit + from.size(), false, encoding, hit)) {
    hits.push_back(hit);
  }
  if (hits.empty()) return;
  char* data = text.data();
  std::size_t write = hits.front();
  for (std::size_t i = 0; i < hits.size(); ++i) {
    std::memcpy(data + write, to.data(), to.size());
    write += to.size();
    const std::size_t keptFrom = hits[i] + from.size();
    const std::size_t keptTo = i + 1 < hits.size() ? hits[i + 1] : text.size();
    std::memmove(data + write, data + keptFrom, keptTo - keptFrom);
    write += keptTo - keptFrom;
  }
  text.resize(write);
}

std::string TextBetween(std::string_view text, std::string_view leftMarker,
                        std::string_view rightMarker, int startPosition, bool caseSensitive,
                        TextEncoding encoding) {
  const std::string_view placeholder =
      encoding == TextEncoding::kGbk ? kQuotePlaceholder : kQuotePlaceholderUtf8;
  const std::string left = ReplaceText(leftMarker, placeholder, "\"", encoding);
  const std::string right = ReplaceText(rightMarker, placeholder, "\"", encoding);
  const bool ignoreCase = !caseSensitive;

  const std::size_t leftAt = Search(text, left, StartIndex(startPosition), ignoreCase, encoding);
  if (leftAt == kNotFound) return {};
  const std::string_view rest = text.substr(leftAt + left.size());
  const std::size_t rightAt = Search(rest, right, 0, ignoreCase, encoding);
  if (rightAt == kNotFound) return {};
  return std::string(rest.substr(0, rightAt));
}

std::string TextLeftOf(std::string_view text, std::string_view marker, int startPosition,
                       bool ignoreCase) {
  const std::size_t at =
      Search(text, marker, StartIndex(startPosition), ignoreCase, TextEncoding::kGbk);
  if (at == kNotFound) return {};
  return std::string(text.substr(0, at));
}

}  // namespace brisca
