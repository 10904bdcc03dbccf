#include "regex/engine_text.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "text/encodings.h"

namespace brisca::regex {
namespace {

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Escapes whose meaning depends on real code points: characters by number (\u, \x and octal
// digits). Digits also cover back references, which merely take the slower way. The escapes
// that PCRE2 alone gives a Unicode meaning (\p, \h, \R …) stand for their letters in the
// dialect (pattern_dialect.h).
bool NamesCodePoints(char escaped) {
  return escaped == 'u' || escaped == 'x' || (escaped >= '0' && escaped <= '9');
}

// GBK: a lead byte 0x81-0xFE with a trail byte 0x40-0xFE other than 0x7F is one character;
// any other byte of 0x80 or more stands alone, as the converter treats it.
bool IsLead(unsigned char byte) {
  return byte >= 0x81 && byte <= 0xFE;
}
bool IsTrail(unsigned char byte) {
  return byte >= 0x40 && byte <= 0xFE && byte != 0x7F;
}

// Plane 15 is private use: no case, no class, no property that a pattern could test.
// A lone byte b is U+F0000 + b; a pair is U+F0000 + (lead << 8 | trail), so above U+F8000.
// Either way four bytes of UTF-8: F3, B0 + the top four bits, then two groups of six bits.
constexpr std::size_t kPrivateLength = 4;

// Four bytes packed so that storing the word writes them in this order.
constexpr uint32_t Pack(uint32_t b0, uint32_t b1, uint32_t b2, uint32_t b3) {
  if constexpr (std::endian::native == std::endian::little) {
    return b0 | b1 << 8 | b2 << 16 | b3 << 24;
  } else {
    return b0 << 24 | b1 << 16 | b2 << 8 | b3;
  }
}

// The code of a unit is the code of its lead byte (0 for a lone byte) OR that of its trail
// byte (the lone byte itself): two table reads per character.
struct UnitCodeTables {
  uint32_t lead[256];
  uint32_t trail[256];
};

constexpr UnitCodeTables MakeUnitCodeTables() {
  UnitCodeTables tables{};
  for (uint32_t byte = 0; byte < 256; ++byte) {
    tables.lead[byte] = Pack(0xF3, 0xB0 | byte >> 4, 0x80 | (byte & 0x0F) << 2, 0x80);
    tables.trail[byte] = Pack(0, 0, byte >> 6, byte & 0x3F);
  }
  return tables;
}

constexpr UnitCodeTables kUnitCodes = MakeUnitCodeTables();

char* WriteUnit(char* out, unsigned char lead, unsigned char trail) {
  const uint32_t code = kUnitCodes.lead[lead] | kUnitCodes.trail[trail];
  std::memcpy(out, &code, kPrivateLength);
  return out + kPrivateLength;
}

// The pairs of the bytes at `in` (`size` of them), sixteen at a time while all sixteen are
// 0x81 to 0xFE: every such byte is both a lead and a trail. Writes their units at `out` and
// gives the number of bytes read, a multiple of 16 (0 where SSE2, which every x86-64 has, is
// not there).
std::size_t WritePairRun(const unsigned char* in, std::size_t size, char* out) {
  std::size_t done = 0;
#if defined(__SSE2__)
  for (; done + 16 <= size; done += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + done));
    // Signed, b - 0x80 is 1 to 126 for the bytes wanted.
    const __m128i centred = _mm_xor_si128(bytes, _mm_set1_epi8(static_cast<char>(0x80)));
    const __m128i wanted = _mm_andnot_si128(_mm_cmpeq_epi8(centred, _mm_set1_epi8(127)),
                                            _mm_cmpgt_epi8(centred, _mm_setzero_si128()));
    if (_mm_movemask_epi8(wanted) != 0xFFFF) break;
    // A 16-bit lane holds lead | trail << 8; its unit's bytes are F3, B0 | lead >> 4, then
    // 80 | (lead & 0F) << 2 | trail >> 6 and 80 | (trail & 3F), as in kUnitCodes.
    const __m128i low =
        _mm_or_si128(_mm_set1_epi16(static_cast<short>(0xB0F3)),
                     _mm_and_si128(_mm_slli_epi16(bytes, 4), _mm_set1_epi16(0x0F00)));
    const __m128i high = _mm_or_si128(
        _mm_or_si128(_mm_set1_epi16(static_cast<short>(0x8080)),
                     _mm_and_si128(_mm_slli_epi16(bytes, 2), _mm_set1_epi16(0x003C))),
        _mm_or_si128(_mm_srli_epi16(bytes, 14), _mm_and_si128(bytes, _mm_set1_epi16(0x3F00))));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * done), _mm_unpacklo_epi16(low, high));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * done + 16),
                     _mm_unpackhi_epi16(low, high));
  }
#else
  (void)in;
  (void)size;
  (void)out;
#endif
  return done;
}

uint32_t ReadUnit(const unsigned char* in) {
  return (uint32_t{in[1]} & 0x0F) << 12 | (uint32_t{in[2]} & 0x3F) << 6 | (uint32_t{in[3]} & 0x3F);
}

// Room for the private-unit form of a text, grown without zero-filling; the first `keep`
// bytes are kept.
class UnitsBuffer {
 public:
  UnitsBuffer(std::unique_ptr<char[]>& data, std::size_t& capacity)
      : data_(data), capacity_(capacity) {}
  char* data() { return data_.get(); }
  std::size_t size() const { return capacity_; }
  char* Grow(std::size_t size, std::size_t keep) {
    if (size > capacity_) {
      std::unique_ptr<char[]> grown(new char[size]);
      if (keep > 0) std::memcpy(grown.get(), data_.get(), keep);
      data_ = std::move(grown);
      capacity_ = size;
    }
    return data_.get();
  }

 private:
  std::unique_ptr<char[]>& data_;
  std::size_t& capacity_;
};

// Writes the form into `out` and gives its length.
template <typename Buffer>
std::size_t GbkToPrivateUnits(std::string_view gbk, Buffer& out) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(gbk.data());
  const std::size_t size = gbk.size();
  // ASCII bytes and pairs take at most two output bytes per input byte; only a lone byte
  // takes four, and it makes room for itself. `out` keeps its storage from the last page.
  char* write = out.Grow(2 * size + 8, 0);
  std::size_t i = 0;
  while (i < size) {
    // Most of a page is markup: eight ASCII bytes at a time where they come in a row.
    if (i + 8 <= size) {
      uint64_t word;
      std::memcpy(&word, bytes + i, sizeof word);
      if ((word & 0x8080808080808080ULL) == 0) {
        std::memcpy(write, &word, sizeof word);
        write += sizeof word;
        i += sizeof word;
        continue;
      }
    }
    if (bytes[i] < 0x80) {
      *write++ = static_cast<char>(bytes[i]);
      i += 1;
      continue;
    }
    // A run of characters that begin with a high byte: Chinese text, sixteen bytes at a time
    // while they are all leads and trails (i is a character's start throughout).
    do {
      if (const std::size_t run = WritePairRun(bytes + i, size - i, write); run > 0) {
        write += 2 * run;
        i += run;
        if (i >= size || bytes[i] < 0x80) break;
      }
      if (i + 1 < size && IsLead(bytes[i]) && IsTrail(bytes[i + 1])) {
        write = WriteUnit(write, bytes[i], bytes[i + 1]);
        i += 2;
        continue;
      }
      const std::size_t used = static_cast<std::size_t>(write - out.data());
      if (out.size() - used < 2 * (size - i) + 8) {
        write = out.Grow(out.size() + 2 * (size - i) + 8, used) + used;
      }
      write = WriteUnit(write, 0, bytes[i]);
      i += 1;
    } while (i < size && bytes[i] >= 0x80);
  }
  return static_cast<std::size_t>(write - out.data());
}

// A std::string as the buffer, for the short texts of patterns and replacements.
class StringBuffer {
 public:
  explicit StringBuffer(std::string& text) : text_(text) {}
  char* data() { return text_.data(); }
  std::size_t size() const { return text_.size(); }
  char* Grow(std::size_t size, std::size_t) {
    if (size > text_.size()) text_.resize(size);
    return text_.data();
  }

 private:
  std::string& text_;
};

std::string PrivateUnitsToGbk(std::string_view utf8) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
  const std::size_t size = utf8.size();
  std::string out(size, '\0');  // never longer than its UTF-8
  char* write = out.data();
  std::size_t i = 0;
  while (i < size) {
    if (bytes[i] < 0x80) {
      *write++ = static_cast<char>(bytes[i++]);
    } else if (i + kPrivateLength <= size) {
      const uint32_t unit = ReadUnit(bytes + i);
      if (unit > 0xFF) *write++ = static_cast<char>(unit >> 8);
      *write++ = static_cast<char>(unit & 0xFF);
      i += kPrivateLength;
    } else {
      break;  // not a whole character: cannot come from ToEngineText
    }
  }
  out.resize(static_cast<std::size_t>(write - out.data()));
  return out;
}

}  // namespace

EngineEncoding EncodingFor(std::string_view gbkPattern) {
  if (!IsAscii(gbkPattern)) return EngineEncoding::kUnicode;
  for (std::size_t i = 0; i + 1 < gbkPattern.size(); ++i) {
    if (gbkPattern[i] != '\\') continue;
    if (NamesCodePoints(gbkPattern[i + 1])) return EngineEncoding::kUnicode;
    ++i;  // the escaped character is no escape of its own
  }
  return EngineEncoding::kPrivateUnits;
}

// The real characters: ASCII is the same in both.
std::string GbkToUnicode(std::string_view gbk) {
  return IsAscii(gbk) ? std::string(gbk) : AnsiToUtf8(gbk);
}

std::string ToEngineText(std::string_view gbk, EngineEncoding encoding) {
  if (encoding == EngineEncoding::kUnicode) return GbkToUnicode(gbk);
  std::string out;
  StringBuffer buffer(out);
  out.resize(GbkToPrivateUnits(gbk, buffer));
  return out;
}

void SubjectForms::Forget(bool utf8Subject) {
  utf8Subject_ = utf8Subject;
  gbkMade_ = !utf8Subject;
  unitsMade_ = false;
  unicodeMade_ = false;
}

void SubjectForms::Assign(std::string_view gbk) {
  gbk_.assign(gbk);
  Forget(false);
}

void SubjectForms::Take(std::string&& gbk) {
  gbk_ = std::move(gbk);
  Forget(false);
}

void SubjectForms::TakeUtf8ReadAsGbk(std::string&& utf8) {
  utf8_ = std::move(utf8);
  Forget(true);
}

const std::string& SubjectForms::Gbk() {
  if (!gbkMade_) gbk_ = Utf8ToAnsi(utf8_);
  gbkMade_ = true;
  return gbk_;
}

std::string_view SubjectForms::Engine(EngineEncoding encoding) {
  if (utf8Subject_) return utf8_;
  if (encoding == EngineEncoding::kUnicode) {
    if (!unicodeMade_) unicode_ = GbkToUnicode(gbk_);
    unicodeMade_ = true;
    return unicode_;
  }
  if (!unitsMade_) {
    UnitsBuffer buffer(units_, unitsCapacity_);
    unitsLength_ = GbkToPrivateUnits(gbk_, buffer);
    unitsMade_ = true;
  }
  return {units_.get(), unitsLength_};
}

std::string SubjectForms::FromEngine(std::string_view utf8, EngineEncoding encoding) const {
  if (utf8Subject_) return IsAscii(utf8) ? std::string(utf8) : Utf8ToAnsi(utf8);
  return FromEngineText(utf8, encoding);
}

std::string SubjectForms::ToEngine(std::string_view gbk, EngineEncoding encoding) const {
  return ToEngineText(gbk, utf8Subject_ ? EngineEncoding::kUnicode : encoding);
}

std::string FromEngineText(std::string_view utf8, EngineEncoding encoding) {
  if (IsAscii(utf8)) return std::string(utf8);
  return encoding == EngineEncoding::kPrivateUnits ? PrivateUnitsToGbk(utf8) : Utf8ToAnsi(utf8);
}

}  // namespace brisca::regex
