#include "text/gbk_table.h"

#include "text/ascii_run.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace brisca {

namespace {

// An entry: the GBK bytes ICU writes for a character, stored so that writing its low 16 bits
// as two bytes puts them in order (the second one 0 for one byte), their number (0 for an
// unassigned default-ignorable character ICU writes nothing for, 1 or 2) above them, and
// flags on top: kNotThreeBytes for the code points a well-formed three-byte sequence never
// has (below U+0800, the surrogates), so that the loops over three-byte sequences need no test
// of their own; kUnmade for a block of 256 code points not made yet; kByIcu for characters ICU
// converts itself (a block whose conversion could not be read); kNotAlike for a character
// whose GBK form is not one two-byte character that ICU reads back as the same code point
// (a substitute "?", nothing, one byte, or a mapping one way only), which the conversion
// takes like any other but which keeps a text from being read in place of its GBK form
// (Utf8ReadsAsGbk).
constexpr std::uint32_t kLengthShift = 16;
constexpr std::uint32_t kLengthMask = 3;
constexpr std::uint32_t kNotThreeBytes = 1u << 31;
constexpr std::uint32_t kUnmade = 1u << 30;
constexpr std::uint32_t kByIcu = 1u << 29;
constexpr std::uint32_t kNotAlike = 1u << 28;
constexpr std::uint32_t kFlags = kNotThreeBytes | kUnmade | kByIcu;
constexpr std::uint32_t kBlockSize = 256;
constexpr std::uint32_t kBlocks = 0x10000 / kBlockSize;

std::uint32_t EntryOf(std::uint16_t bytes) {
  const unsigned first = bytes > 0xFF ? bytes >> 8 : bytes;
  const unsigned second = bytes > 0xFF ? bytes & 0xFF : 0;
  const unsigned char ordered[2] = {static_cast<unsigned char>(first),
                                    static_cast<unsigned char>(second)};
  std::uint16_t stored;
  std::memcpy(&stored, ordered, 2);
  const std::uint32_t length = bytes > 0xFF ? 2 : bytes != 0 ? 1 : 0;
  return stored | length << kLengthShift;
}

bool IsThreeByteCode(std::uint32_t code) {
  return code >= 0x800 && (code < 0xD800 || code > 0xDFFF);
}

struct ConverterCloser {
  void operator()(UConverter* converter) const noexcept { ucnv_close(converter); }
};

// The table is made a block at a time, the first time a page holds one of its characters:
// a page uses few of the plane's 256 blocks, and asking ICU for all of them costs several
// milliseconds at every start. Each entry is read and written whole (relaxed atomics, plain
// moves on x86-64), so a thread reading an entry while another makes its block sees either
// kUnmade or the made entry; the converter is used under the lock only.
class GbkTable {
 public:
  GbkTable() {
    for (auto& entry : entries_) entry.store(kUnmade, std::memory_order_relaxed);
    UErrorCode status = U_ZERO_ERROR;
    converter_.reset(ucnv_open("windows-936", &status));
    if (U_FAILURE(status) || !converter_) return;
    status = U_ZERO_ERROR;
    ucnv_setSubstChars(converter_.get(), "?", 1, &status);  // as the program's GBK converter
    opened_ = U_SUCCESS(status);
  }

  bool Opened() const { return opened_; }

  // One conversion each way with the table's converter, from its initial state: the length
  // written, or -1 when ICU failed (the output too small among the ways).
  int32_t FromUnicode(const UChar* units, std::size_t count, char* out, std::size_t room) {
    UErrorCode status = U_ZERO_ERROR;
    ucnv_reset(converter_.get());
    const int32_t length = ucnv_fromUChars(converter_.get(), out, static_cast<int32_t>(room), units,
                                           static_cast<int32_t>(count), &status);
    return U_SUCCESS(status) ? length : -1;
  }
  int32_t ToUnicode(const char* bytes, std::size_t count, UChar* out, std::size_t room) {
    UErrorCode status = U_ZERO_ERROR;
    ucnv_reset(converter_.get());
    const int32_t length = ucnv_toUChars(converter_.get(), out, static_cast<int32_t>(room), bytes,
                                         static_cast<int32_t>(count), &status);
    return U_SUCCESS(status) ? length : -1;
  }

  // The entry, which may still be kUnmade: the loops over many characters take it so.
  std::uint32_t Peek(std::uint32_t code) const {
    return entries_[code].load(std::memory_order_relaxed);
  }

  std::uint32_t Entry(std::uint32_t code) {
    std::uint32_t entry = Peek(code);
    if (entry & kUnmade) {
      MakeBlock(code / kBlockSize);
      entry = Peek(code);
    }
    return entry;
  }

  // Whether every character of U+4E00 to U+9EFF (CJK Unified Ideographs, all in GBK) is
  // alike in both forms, two bytes of GBK each: then a run of them needs no look into the
  // table (Utf8ReadsAsGbk). Asked of ICU once, in one conversion each way: 2 bytes for each of
  // the code points, which read back as the very same code points.
  bool IdeographsAlike() {
    std::call_once(ideographsChecked_, [this] {
      const std::lock_guard<std::mutex> lock(mutex_);
      constexpr std::size_t kCount = kLastIdeograph - kFirstIdeograph + 1;
      std::vector<UChar> units(kCount);
      for (std::size_t i = 0; i < kCount; ++i) units[i] = static_cast<UChar>(kFirstIdeograph + i);
      std::vector<char> bytes(2 * kCount + 1);
      const int32_t length = FromUnicode(units.data(), kCount, bytes.data(), bytes.size());
      if (length != static_cast<int32_t>(2 * kCount)) return;
      std::vector<UChar> back(kCount + 1);
      const int32_t read = ToUnicode(bytes.data(), 2 * kCount, back.data(), back.size());
      ideographsAlike_ = read == static_cast<int32_t>(kCount) &&
                         std::equal(units.begin(), units.end(), back.begin());
    });
    return ideographsAlike_;
  }

  static constexpr std::uint32_t kFirstIdeograph = 0x4E00;
  static constexpr std::uint32_t kLastIdeograph = 0x9EFF;

 private:
  // The block's code points (not U+0000, U+0001 or the surrogates), each followed by U+0001,
  // in one call: no GBK character holds the byte 0x01 (lead bytes are 0x81 or more, trail
  // bytes 0x40 or more), so the separators cut the output into the code points' own bytes.
  // (Offsets would say the same, but take ICU's slow path.) U+0001 is the byte 0x01, as in
  // every code page here. Each code point converts as it would alone, so it does not matter
  // which block comes first.
  void MakeBlock(std::uint32_t block) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (made_[block]) return;
    const std::uint32_t first = block * kBlockSize;
    std::array<std::uint16_t, kBlockSize> mapped{};  // lead << 8 | trail, or the one byte
    std::array<UChar, 2 * kBlockSize> units{};
    std::array<std::uint32_t, kBlockSize> codes{};
    std::size_t count = 0;
    std::size_t used = 0;
    for (std::uint32_t code = first; code < first + kBlockSize; ++code) {
      if (code < 2 || (code >= 0xD800 && code <= 0xDFFF)) continue;
      codes[count++] = code;
      units[used++] = static_cast<UChar>(code);
      units[used++] = 1;
    }
    bool read = true;
    if (count > 0) {
      std::array<char, 4 * kBlockSize> bytes{};
      const int32_t length = FromUnicode(units.data(), used, bytes.data(), bytes.size());
      read = length >= 0 && ReadConversion({bytes.data(), static_cast<std::size_t>(length)},
                                           {codes.data(), count}, first, mapped);
    }
    if (first == 0) mapped[1] = 1;
    std::array<bool, kBlockSize> alike{};
    if (read) ReadBack(first, mapped, alike);
    for (std::uint32_t i = 0; i < kBlockSize; ++i) {
      const std::uint32_t code = first + i;
      std::uint32_t flags = IsThreeByteCode(code) ? 0 : kNotThreeBytes;
      if (!alike[i]) flags |= kNotAlike;
      const std::uint32_t entry = read ? EntryOf(mapped[i]) | flags : kByIcu | flags;
      entries_[code].store(entry, std::memory_order_relaxed);
    }
    made_[block] = true;
  }

  // Which of the block's code points ICU reads back from their GBK bytes as themselves, for
  // those written as one two-byte character: the characters again each followed by 0x01
  // (U+0001 in every code page here), in one call the other way.
  void ReadBack(std::uint32_t first, const std::array<std::uint16_t, kBlockSize>& mapped,
                std::array<bool, kBlockSize>& alike) {
    std::array<char, 3 * kBlockSize> bytes{};
    std::array<std::uint32_t, kBlockSize> codes{};
    std::size_t count = 0;
    std::size_t used = 0;
    for (std::uint32_t i = 0; i < kBlockSize; ++i) {
      const std::uint16_t gbk = mapped[i];
      // Not ASCII (the substitute among them), nothing at all, or one byte (the euro sign's
      // 0x80), which the GBK text search takes for a lead with the byte after it.
      if (gbk <= 0xFF) continue;
      bytes[used++] = static_cast<char>(gbk >> 8);
      bytes[used++] = static_cast<char>(gbk & 0xFF);
      bytes[used++] = 1;
      codes[count++] = first + i;
    }
    if (count == 0) return;
    std::array<UChar, 3 * kBlockSize> units{};
    const int32_t length = ToUnicode(bytes.data(), used, units.data(), units.size());
    if (length < 0) return;  // none counts as alike
    // Each character must read as one unit, its own code point, before its separator; output
    // that does not cut into one piece a character leaves them all unlike.
    std::array<bool, kBlockSize> found{};
    std::size_t code = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(length); ++i) {
      if (units[i] != 1) continue;
      if (code == count) return;
      found[codes[code] - first] = i - start == 1 && units[start] == codes[code];
      ++code;
      start = i + 1;
    }
    if (code == count && start == static_cast<std::size_t>(length)) alike = found;
  }

  // Cuts ICU's output at the separators into `mapped` (by code point less `first`); false
  // when it is not what this converter writes.
  static bool ReadConversion(std::string_view bytes, std::span<const std::uint32_t> codes,
                             std::uint32_t first, std::array<std::uint16_t, kBlockSize>& mapped) {
    std::size_t code = 0;
    std::size_t written = 0;  // bytes of the current code point
    for (const char c : bytes) {
      const auto byte = static_cast<unsigned char>(c);
      if (code >= codes.size()) return false;
      std::uint16_t& entry = mapped[codes[code] - first];
      if (byte == 1) {
        ++code;
        written = 0;
        continue;
      }
      // No GBK character is longer, and a lone 0x00 would read as no byte.
      if (++written > 2 || byte == 0) return false;
      entry = static_cast<std::uint16_t>(entry << 8 | byte);
    }
    return code == codes.size();
  }

  std::array<std::atomic<std::uint32_t>, 0x10000> entries_;
  std::mutex mutex_;
  std::unique_ptr<UConverter, ConverterCloser> converter_;
  std::array<bool, kBlocks> made_{};
  bool opened_ = false;
  std::once_flag ideographsChecked_;
  bool ideographsAlike_ = false;
};

GbkTable& Table() {
  static GbkTable table;
  return table;
}

bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// The code point of the three bytes at the bottom of `bytes` (the first one lowest), taken for
// a lead and two continuation bytes.
std::uint32_t ThreeByteCode(std::uint64_t bytes) {
  return static_cast<std::uint32_t>((bytes & 0x0F) << 12 | (bytes >> 2 & 0xFC0) |
                                    (bytes >> 16 & 0x3F));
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

#if defined(__SSE2__)
// Whether bytes 0 to 14 are five three-byte sequences in form: leads 1110xxxx at 0, 3, 6, 9
// and 12, continuation bytes 10xxxxxx in between (byte 15 is not looked at).
// The form of five three-byte sequences, as a mask and the bits it leaves.
__m128i FiveSequencesMask() {
  return _mm_setr_epi8(-16, -64, -64, -16, -64, -64, -16, -64, -64, -16, -64, -64, -16, -64, -64,
                       0);
}
__m128i FiveSequencesBits() {
  return _mm_setr_epi8(-32, -128, -128, -32, -128, -128, -32, -128, -128, -32, -128, -128, -32,
                       -128, -128, 0);
}

bool FiveThreeByteSequences(__m128i bytes) {
  return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(bytes, FiveSequencesMask()),
                                          FiveSequencesBits())) == 0xFFFF;
}

// Their code points: at each lead's place the top byte of its code point,
// (lead & 0F) << 4 | c1 >> 2 & 0F, and the bottom one, (c1 & 03) << 6 | c2 & 3F (shifts of
// 16-bit lanes, masked, shift the bytes); so lane j of `low` holds the code point of the
// sequence at byte j, lane j of `high` that at byte 8 + j: lanes 0, 3 and 6, then 1 and 4.
void CodePointsOfFive(__m128i bytes, __m128i& low, __m128i& high) {
  const __m128i c1 = _mm_srli_si128(bytes, 1);
  const __m128i c2 = _mm_srli_si128(bytes, 2);
  const __m128i top =
      _mm_or_si128(_mm_and_si128(_mm_slli_epi16(bytes, 4), _mm_set1_epi8(static_cast<char>(0xF0))),
                   _mm_and_si128(_mm_srli_epi16(c1, 2), _mm_set1_epi8(0x0F)));
  const __m128i bottom =
      _mm_or_si128(_mm_and_si128(_mm_slli_epi16(c1, 6), _mm_set1_epi8(static_cast<char>(0xC0))),
                   _mm_and_si128(c2, _mm_set1_epi8(0x3F)));
  low = _mm_unpacklo_epi8(bottom, top);
  high = _mm_unpackhi_epi8(bottom, top);
}
#endif

}  // namespace

bool Utf8ToGbkInPlace(std::string& text, const Utf8StretchConverter& icu) {
  GbkTable& table = Table();
  if (!table.Opened()) return false;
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
    // Chinese text: three-byte sequences one after another, five at a time (SSE2, which every
    // x86-64 has), four at a time, then one.
    // Both bytes of an entry are stored whatever its length: the second lands at most on
    // this sequence's own bytes, which are read by then.
    auto put = [&](std::uint32_t entry) {
      const auto stored = static_cast<std::uint16_t>(entry);
      std::memcpy(p + w, &stored, 2);
      w += entry >> kLengthShift & kLengthMask;
    };
#if defined(__SSE2__)
    while (r + 16 <= size) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + r));
      if (!FiveThreeByteSequences(bytes)) break;
      __m128i codes0, codes8;
      CodePointsOfFive(bytes, codes0, codes8);
      const std::uint32_t e0 = table.Peek(static_cast<unsigned>(_mm_extract_epi16(codes0, 0)));
      const std::uint32_t e1 = table.Peek(static_cast<unsigned>(_mm_extract_epi16(codes0, 3)));
      const std::uint32_t e2 = table.Peek(static_cast<unsigned>(_mm_extract_epi16(codes0, 6)));
      const std::uint32_t e3 = table.Peek(static_cast<unsigned>(_mm_extract_epi16(codes8, 1)));
      const std::uint32_t e4 = table.Peek(static_cast<unsigned>(_mm_extract_epi16(codes8, 4)));
      if ((e0 | e1 | e2 | e3 | e4) & kFlags) break;  // overlong, surrogate, not made yet
      put(e0);
      put(e1);
      put(e2);
      put(e3);
      put(e4);
      r += 15;
    }
#endif
    while (r + 12 <= size) {
      std::uint64_t first, second;  // bytes r to r + 7, and r + 4 to r + 11
      std::memcpy(&first, p + r, 8);
      std::memcpy(&second, p + r + 4, 8);
      if constexpr (std::endian::native == std::endian::big) {
        first = __builtin_bswap64(first);
        second = __builtin_bswap64(second);
      }
      // Leads 1110xxxx and continuation bytes 10xxxxxx at bytes 0 to 5 of `first` and 2 to 7
      // of `second`.
      if ((first & 0x0000C0C0F0C0C0F0ull) != 0x00008080E08080E0ull ||
          (second & 0xC0C0F0C0C0F00000ull) != 0x8080E08080E00000ull) {
        break;
      }
      const std::uint32_t e0 = table.Peek(ThreeByteCode(first));
      const std::uint32_t e1 = table.Peek(ThreeByteCode(first >> 24));
      const std::uint32_t e2 = table.Peek(ThreeByteCode(second >> 16));
      const std::uint32_t e3 = table.Peek(ThreeByteCode(second >> 40));
      if ((e0 | e1 | e2 | e3) & kFlags) break;
      put(e0);
      put(e1);
      put(e2);
      put(e3);
      r += 12;
    }
    while (r + 4 <= size) {
      std::uint32_t word;
      std::memcpy(&word, p + r, 4);
      if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap32(word);
      if ((word & 0x00C0C0F0u) != 0x008080E0u) break;
      const std::uint32_t entry = table.Entry(ThreeByteCode(word));
      if (entry & (kNotThreeBytes | kByIcu)) break;
      put(entry);
      r += 3;
    }
    if (r >= size || p[r] < 0x80) continue;
    std::size_t length = 0;
    const std::uint32_t code = DecodeShort(p + r, size - r, length);
    if (const std::uint32_t entry = length != 0 ? table.Entry(code) : kByIcu; !(entry & kByIcu)) {
      const auto stored = static_cast<std::uint16_t>(entry);
      unsigned char bytes[2];
      std::memcpy(bytes, &stored, 2);
      const std::uint32_t count = entry >> kLengthShift & kLengthMask;
      for (std::uint32_t i = 0; i < count; ++i) p[w++] = bytes[i];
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

namespace {

// The top bytes of the code points the runs of ideographs take: 4E to 9E.
constexpr char kLeastTop = static_cast<char>(GbkTable::kFirstIdeograph >> 8);
constexpr char kTopSpan =
    static_cast<char>((GbkTable::kLastIdeograph >> 8) - (GbkTable::kFirstIdeograph >> 8));

// Whether the 16 bytes at `r` (within the text) begin with five ideographs, each taken when
// the top byte of its code point, (lead & 0F) << 4 | c1 >> 2 & 0F, is 4E to 9E (U+4E00 to
// U+9EFF; the rest of the range goes through the table). A byte is in that span when its
// distance from 4E, less the span, saturates at 0.
bool FiveIdeographs(const unsigned char* p, std::size_t size, std::size_t r) {
#if defined(__SSE2__)
  if (r + 16 > size) return false;
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + r));
  if (!FiveThreeByteSequences(bytes)) return false;
  const __m128i top =
      _mm_or_si128(_mm_and_si128(_mm_slli_epi16(bytes, 4), _mm_set1_epi8(static_cast<char>(0xF0))),
                   _mm_and_si128(_mm_srli_epi16(_mm_srli_si128(bytes, 1), 2), _mm_set1_epi8(0x0F)));
  const __m128i over =
      _mm_subs_epu8(_mm_sub_epi8(top, _mm_set1_epi8(kLeastTop)), _mm_set1_epi8(kTopSpan));
  const int inSpan = _mm_movemask_epi8(_mm_cmpeq_epi8(over, _mm_setzero_si128()));
  return (inSpan & 0x1249) == 0x1249;  // the leads' places: 0, 3, 6, 9 and 12
#else
  (void)p;
  (void)size;
  (void)r;
  return false;
#endif
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define BRISCA_AVX2_RUNS 1
// Ten at a time, the two halves of an AVX2 register each holding a 16-byte piece 15 bytes
// from the other; for processors that have AVX2.
__attribute__((target("avx2"))) std::size_t TenIdeographsAtATime(const unsigned char* p,
                                                                 std::size_t size, std::size_t r) {
  const __m256i form = _mm256_broadcastsi128_si256(FiveSequencesMask());
  const __m256i wanted = _mm256_broadcastsi128_si256(FiveSequencesBits());
  const __m256i least = _mm256_set1_epi8(kLeastTop);
  const __m256i span = _mm256_set1_epi8(kTopSpan);
  while (r + 31 <= size) {
    const __m256i bytes = _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + r))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + r + 15)), 1);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_and_si256(bytes, form), wanted)) != -1) {
      break;
    }
    const __m256i top = _mm256_or_si256(
        _mm256_and_si256(_mm256_slli_epi16(bytes, 4), _mm256_set1_epi8(static_cast<char>(0xF0))),
        _mm256_and_si256(_mm256_srli_epi16(_mm256_srli_si256(bytes, 1), 2),
                         _mm256_set1_epi8(0x0F)));
    const __m256i over = _mm256_subs_epu8(_mm256_sub_epi8(top, least), span);
    const auto inSpan = static_cast<unsigned>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(over, _mm256_setzero_si256())));
    if ((inSpan & 0x12491249u) != 0x12491249u) break;
    r += 30;
  }
  return r;
}
#endif

// The end of the run of ideographs from `r` on: `r` plus a multiple of 15. One piece first:
// most non-ASCII characters of a page of markup start no run.
std::size_t IdeographRunEnd(const unsigned char* p, std::size_t size, std::size_t r) {
  if (!FiveIdeographs(p, size, r)) return r;
  r += 15;
#if defined(BRISCA_AVX2_RUNS)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) r = TenIdeographsAtATime(p, size, r);
#endif
  while (FiveIdeographs(p, size, r)) r += 15;
  return r;
}

}  // namespace

bool Utf8ReadsAsGbk(std::string_view utf8, std::size_t& gbkBytes) {
  GbkTable& table = Table();
  if (!table.Opened() || utf8.find('\0') != std::string_view::npos) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const std::size_t size = utf8.size();
  const bool ideographs = table.IdeographsAlike();
  std::size_t r = 0;
  std::size_t gbk = 0;
  while (r < size) {
    if (p[r] < 0x80) {
      const std::size_t end = AsciiRunEnd(p, size, r);
      gbk += end - r;
      r = end;
      continue;
    }
    if (ideographs) {
      const std::size_t end = IdeographRunEnd(p, size, r);
      gbk += (end - r) / 3 * 2;
      r = end;
    }
    // Three-byte sequences one at a time, then any other.
    while (r + 4 <= size) {
      std::uint32_t word;
      std::memcpy(&word, p + r, 4);
      if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap32(word);
      if ((word & 0x00C0C0F0u) != 0x008080E0u) break;
      const std::uint32_t entry = table.Entry(ThreeByteCode(word));
      if (entry & (kNotThreeBytes | kByIcu | kNotAlike)) return false;
      gbk += entry >> kLengthShift & kLengthMask;
      r += 3;
    }
    if (r >= size || p[r] < 0x80) continue;
    std::size_t length = 0;
    const std::uint32_t code = DecodeShort(p + r, size - r, length);
    if (length == 0) return false;  // no UTF-8, or a character beyond the table's plane
    const std::uint32_t entry = table.Entry(code);
    if (entry & (kByIcu | kNotAlike)) return false;
    gbk += entry >> kLengthShift & kLengthMask;
    r += length;
  }
  gbkBytes = gbk;
  return true;
}

}  // namespace brisca
