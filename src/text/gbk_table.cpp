#include "text/gbk_table.h"

#include "text/ascii_run.h"

#include <unicode/ucnv.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace brisca {

namespace {

// An entry: 0 for a character ICU writes nothing for (an unassigned default-ignorable one),
// 1 to 0xFF for one byte, and lead << 8 | trail for two. `stored` holds the same bytes so
// that storing it as two bytes writes them in order (the second one then 0 for one byte).
struct GbkTable {
  bool made = false;
  std::array<std::uint16_t, 0x10000> entries{};
  std::array<std::uint16_t, 0x10000> stored{};
};

struct ConverterCloser {
  void operator()(UConverter* converter) const noexcept { ucnv_close(converter); }
};

// Every code point from U+0002 to U+FFFF but the surrogates, each followed by U+0001, in one
// call: no GBK character holds the byte 0x01 (lead bytes are 0x81 or more, trail bytes 0x40
// or more), so the separators cut the output into the code points' own bytes. (Offsets would
// say the same, but take ICU's slow path.) U+0001 is the byte 0x01, as in every code page here.
std::unique_ptr<GbkTable> MakeTable() {
  auto table = std::make_unique<GbkTable>();
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UConverter, ConverterCloser> gbk(ucnv_open("windows-936", &status));
  if (U_FAILURE(status) || !gbk) return table;
  status = U_ZERO_ERROR;
  ucnv_setSubstChars(gbk.get(), "?", 1, &status);  // as the program's GBK converter
  if (U_FAILURE(status)) return table;
  std::vector<UChar> units;
  std::vector<UChar> codes;
  for (std::uint32_t unit = 2; unit <= 0xFFFF; ++unit) {
    if (unit >= 0xD800 && unit <= 0xDFFF) continue;
    codes.push_back(static_cast<UChar>(unit));
    units.push_back(static_cast<UChar>(unit));
    units.push_back(1);
  }
  std::vector<char> bytes(units.size() * 2);
  status = U_ZERO_ERROR;
  const int32_t length =
      ucnv_fromUChars(gbk.get(), bytes.data(), static_cast<int32_t>(bytes.size()), units.data(),
                      static_cast<int32_t>(units.size()), &status);
  if (U_FAILURE(status) || length < 0) return table;
  table->entries[1] = 1;
  std::size_t code = 0;
  std::size_t written = 0;  // bytes of the current code point
  for (int32_t i = 0; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
    if (code >= codes.size()) return table;
    std::uint16_t& entry = table->entries[codes[code]];
    if (byte == 1) {
      ++code;
      written = 0;
      continue;
    }
    // No GBK character is longer, and a lone 0x00 would read as no byte: not this converter.
    if (++written > 2 || byte == 0) return table;
    entry = static_cast<std::uint16_t>(entry << 8 | byte);
  }
  for (std::size_t unit = 0; unit < table->entries.size(); ++unit) {
    const std::uint16_t entry = table->entries[unit];
    const unsigned first = entry > 0xFF ? entry >> 8 : entry;
    const unsigned second = entry > 0xFF ? entry & 0xFF : 0;
    const unsigned char bytes[2] = {static_cast<unsigned char>(first),
                                    static_cast<unsigned char>(second)};
    std::memcpy(&table->stored[unit], bytes, 2);
  }
  table->made = code == codes.size();
  return table;
}

const GbkTable& Table() {
  static const std::unique_ptr<GbkTable> table = MakeTable();
  return *table;
}

bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// The code point of the well-formed two- or three-byte sequence at `p` (with `left` bytes
// from there to the end), or 0 with `length` untouched when there is none.
std::uint32_t DecodeShort(const unsigned char* p, std::size_t left, std::size_t& length) {
  const unsigned char lead = p[0];
  if (lead >= 0xC2 && lead <= 0xDF) {
    if (left < 2 || !IsContinuation(p[1])) return 0;
    length = 2;
    return (lead & 0x1Fu) << 6 | (p[1] & 0x3Fu);
  }
  if (lead < 0xE0 || lead > 0xEF || left < 3) return 0;
  // The second byte's range rules out overlong forms (E0) and surrogates (ED).
  const unsigned char least = lead == 0xE0 ? 0xA0 : 0x80;
  const unsigned char most = lead == 0xED ? 0x9F : 0xBF;
  if (p[1] < least || p[1] > most || !IsContinuation(p[2])) return 0;
  length = 3;
  return (lead & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
}

}  // namespace

bool Utf8ToGbkInPlace(std::string& text, const Utf8StretchConverter& icu) {
  const GbkTable& table = Table();
  if (!table.made) return false;
  // GBK is never longer than the UTF-8 it comes from, so the output (up to `w`) never
  // overtakes the input (from `r`). Locals throughout: a byte written through `p` could
  // otherwise be the string's own size as far as the compiler knows.
  auto* p = reinterpret_cast<unsigned char*>(text.data());
  std::size_t size = text.size();
  std::size_t r = 0, w = 0;
  std::string stretchOut;
  while (r < size) {
    if (p[r] < 0x80) {
      const std::size_t end = AsciiRunEnd(p, size, r);
      if (w != r) std::memmove(p + w, p + r, end - r);
      w += end - r;
      r = end;
      continue;
    }
    // Chinese text: three-byte sequences one after another. Both bytes of an entry are
    // stored whatever its length: the second lands at most on this sequence's own bytes.
    while (r + 4 <= size) {
      std::uint32_t word;
      std::memcpy(&word, p + r, 4);
      if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap32(word);
      // A lead 1110xxxx and two continuation bytes 10xxxxxx, in the order they came.
      if ((word & 0x00C0C0F0u) != 0x008080E0u) break;
      const std::uint32_t code =
          (word & 0x0Fu) << 12 | (word >> 8 & 0x3Fu) << 6 | (word >> 16 & 0x3Fu);
      if (code < 0x800 || code - 0xD800u < 0x800u) break;  // overlong, surrogate
      const std::uint16_t entry = table.entries[code];
      std::memcpy(p + w, &table.stored[code], 2);
      w += static_cast<std::size_t>(entry > 0xFF) + static_cast<std::size_t>(entry != 0);
      r += 3;
    }
    if (r >= size || p[r] < 0x80) continue;
    std::size_t length = 0;
    if (const std::uint32_t code = DecodeShort(p + r, size - r, length); length != 0) {
      const std::uint16_t entry = table.entries[code];
      if (entry > 0xFF) p[w++] = static_cast<unsigned char>(entry >> 8);
      if (entry != 0) p[w++] = static_cast<unsigned char>(entry & 0xFF);
      r += length;
      continue;
    }
    // ICU from here to the next ASCII byte: an ASCII byte ends every sequence, well-formed
    // or not, so ICU stands between characters there as it would in the whole text.
    std::size_t end = r + 1;
    while (end < size && p[end] >= 0x80) ++end;
    stretchOut.clear();
    icu(std::string_view(text).substr(r, end - r), stretchOut);
    // The bytes from `w` to `end` are read: the stretch's output takes their place. It is
    // never longer than the stretch, so the rest of the text stays where it is.
    if (stretchOut.size() <= end - w) {
      std::memcpy(p + w, stretchOut.data(), stretchOut.size());
      w += stretchOut.size();
      r = end;
    } else {
      text.replace(w, end - w, stretchOut);
      w += stretchOut.size();
      r = w;
      p = reinterpret_cast<unsigned char*>(text.data());
      size = text.size();
    }
  }
  text.resize(w);
  return true;
}

}  // namespace brisca
