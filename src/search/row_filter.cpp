#include "search/row_filter.h"

#include <cstddef>

namespace brisca {

namespace {

constexpr unsigned char kFullWidthRow = 0xA3;  // GBK's full-width ASCII: ０ = A3B0, Ａ = A3C1
constexpr unsigned char kSymbolRow = 0xA1;     // 　 = A1A1, “ = A1B0, ” = A1B1

// A byte of 0x80 or more starts a two-byte character (as the text search rule reads GBK);
// a lone one at the very end stands alone.
std::size_t CharacterLength(std::string_view text, std::size_t at) {
  return static_cast<unsigned char>(text[at]) >= 0x80 && at + 1 < text.size() ? 2 : 1;
}

// The single byte a two-byte character is taken for, or 0 when it keeps both bytes.
unsigned char FoldedPair(unsigned char lead, unsigned char trail) {
  if (lead == kFullWidthRow) {
    if (trail >= 0xB0 && trail <= 0xB9) return static_cast<unsigned char>('0' + (trail - 0xB0));
    if (trail >= 0xC1 && trail <= 0xDA) return static_cast<unsigned char>('a' + (trail - 0xC1));
    if (trail >= 0xE1 && trail <= 0xFA) return static_cast<unsigned char>('a' + (trail - 0xE1));
  } else if (lead == kSymbolRow && trail == 0xA1) {
    return ' ';
  }
  return 0;
}

// Writes `text` folded to `out` and, for each byte written, whether it starts a character to
// `starts`; both must hold text.size() bytes (folding never lengthens a text). Returns the
// folded length. Folded texts keep the character structure: a folded pair is one ASCII byte,
// every other character is copied whole.
std::size_t Fold(std::string_view text, char* out, char* starts) {
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  std::size_t length = 0;
  std::size_t i = 0;
  while (i < size) {
    const unsigned char byte = in[i];
    if (byte < 0x80 || i + 1 == size) {  // ASCII, or a lone first byte at the end
      out[length] = static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte);
      starts[length++] = 1;
      ++i;
    } else if (const unsigned char single = FoldedPair(byte, in[i + 1]); single != 0) {
      out[length] = static_cast<char>(single);
      starts[length++] = 1;
      i += 2;
    } else {
      out[length] = static_cast<char>(byte);
      out[length + 1] = static_cast<char>(in[i + 1]);
      starts[length] = 1;
      starts[length + 1] = 0;
      length += 2;
      i += 2;
    }
  }
  return length;
}

std::string Folded(std::string_view text) {
  std::string folded(text.size(), '\0');
  std::string starts(text.size(), '\0');
  folded.resize(Fold(text, folded.data(), starts.data()));
  return folded;
}

// The length of the double quote at `at` of a folded query, or 0 when none is there.
std::size_t QuoteAt(std::string_view query, std::size_t at) {
  if (query[at] == '"') return 1;
  const bool chinese = at + 1 < query.size() &&
                       static_cast<unsigned char>(query[at]) == kSymbolRow &&
                       (static_cast<unsigned char>(query[at + 1]) == 0xB0 ||
                        static_cast<unsigned char>(query[at + 1]) == 0xB1);
  return chinese ? 2 : 0;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// Whether `needle` occurs in `text` at a character start (`starts` marks them).
bool ContainsAtStart(std::string_view text, const char* starts, std::string_view needle) {
  for (std::size_t at = text.find(needle); at != std::string_view::npos;
       at = text.find(needle, at + 1)) {
    if (starts[at] != 0) return true;
  }
  return false;
}

// The folded texts of the row being tried; kept by the thread so that filtering a list
// allocates nothing after its longest row.
struct FoldedRow {
  std::string text;
  std::string starts;
};

}  // namespace

RowFilter::RowFilter(std::string_view query) {
  // Folding first turns a full-width blank into a space; quotes keep their bytes.
  const std::string folded = Folded(query);
  const std::string_view q = folded;
  std::size_t i = 0;
  while (i < q.size()) {
    if (IsBlank(q[i])) {
      ++i;
      continue;
    }
    const bool exclude = q[i] == '-';
    if (exclude && (++i == q.size() || IsBlank(q[i]))) continue;  // a lone "-"
    std::size_t start = i;
    if (const std::size_t quote = QuoteAt(q, i); quote != 0) {
      start = i += quote;
      while (i < q.size() && QuoteAt(q, i) == 0) i += CharacterLength(q, i);
    } else {
      while (i < q.size() && !IsBlank(q[i])) i += CharacterLength(q, i);
    }
    const std::string_view word = q.substr(start, i - start);
    if (i < q.size() && !IsBlank(q[i])) i += QuoteAt(q, i);  // the closing quote
    if (!word.empty()) (exclude ? excluded_ : included_).emplace_back(word);
  }
}

bool RowFilter::Matches(std::string_view title, std::string_view address) const {
  if (Empty()) return true;
  thread_local FoldedRow row;
  const std::size_t need = title.size() + address.size();
  if (row.text.size() < need) {
    row.text.resize(need);
    row.starts.resize(need);
  }
  char* text = row.text.data();
  char* starts = row.starts.data();
  const std::size_t titleLength = Fold(title, text, starts);
  const std::size_t addressLength = Fold(address, text + titleLength, starts + titleLength);
  const std::string_view foldedTitle(text, titleLength);
  const std::string_view foldedAddress(text + titleLength, addressLength);
  const auto holds = [&](const std::string& word) {
    return ContainsAtStart(foldedTitle, starts, word) ||
           ContainsAtStart(foldedAddress, starts + titleLength, word);
  };
  for (const std::string& word : included_) {
    if (!holds(word)) return false;
  }
  for (const std::string& word : excluded_) {
    if (holds(word)) return false;
  }
  return true;
}

}  // namespace brisca
