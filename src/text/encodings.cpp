#include "text/encodings.h"

#include <unicode/translit.h>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/message_hook.h"
#include "text/ascii_run.h"
#include "text/gbk_table.h"
#include "text/text_search.h"

namespace brisca {

namespace {

struct ConverterCloser {
  void operator()(UConverter* converter) const noexcept { ucnv_close(converter); }
};
using ConverterOwner = std::unique_ptr<UConverter, ConverterCloser>;

// One converter of each kind per thread: opening one costs far more than a short
// conversion, and a converter holds state, so threads must not share one.
struct ThreadConverters {
  ConverterOwner gbk;
  ConverterOwner big5;
  ConverterOwner utf8;
};

const char* ConverterName(int codePage) {
  switch (codePage) {
    case kCodePageAnsi:
    case kCodePageGbk:
      return "windows-936";
    case kCodePageBig5:
      return "windows-950";
    case kCodePageUtf8:
      return "UTF-8";
    default:
      return nullptr;
  }
}

// The thread's converter for `codePage`, reset and ready, or nullptr for an unknown code
// page (or missing ICU data).
UConverter* Converter(int codePage) {
  thread_local ThreadConverters converters;
  const char* name = ConverterName(codePage);
  if (name == nullptr) return nullptr;
  ConverterOwner& slot = codePage == kCodePageBig5   ? converters.big5
                         : codePage == kCodePageUtf8 ? converters.utf8
                                                     : converters.gbk;
  if (!slot) {
    UErrorCode status = U_ZERO_ERROR;  // windows-936 opens with U_AMBIGUOUS_ALIAS_WARNING
    ConverterOwner opened(ucnv_open(name, &status));
    if (U_FAILURE(status) || !opened) return nullptr;
    if (codePage != kCodePageUtf8) {
      // The substitute for a character the code page lacks is "?", one per code point.
      status = U_ZERO_ERROR;
      ucnv_setSubstChars(opened.get(), "?", 1, &status);
    }
    slot = std::move(opened);
  }
  ucnv_reset(slot.get());
  return slot.get();
}

// A growing output buffer, sized once for the worst case of a conversion.
class Output {
 public:
  explicit Output(std::size_t capacity) : bytes_(capacity + 16, '\0') {}
  char* Cursor() { return bytes_.data() + used_; }
  char* Limit() { return bytes_.data() + bytes_.size(); }
  std::size_t Room() const { return bytes_.size() - used_; }
  void Advance(std::size_t count) { used_ += count; }
  void MoveTo(const char* cursor) { used_ = static_cast<std::size_t>(cursor - bytes_.data()); }
  void Grow(std::size_t room) { bytes_.resize(std::max(bytes_.size() * 2, used_ + room + 16)); }
  void Append(std::string_view text) {
    if (Room() < text.size()) Grow(text.size());
    std::memcpy(Cursor(), text.data(), text.size());
    used_ += text.size();
  }
  std::string Take() {
    bytes_.resize(used_);
    return std::move(bytes_);
  }

 private:
  std::string bytes_;
  std::size_t used_ = 0;
};

// A segment through ICU's own UTF-16 pivot: source converter to target converter.
void ConvertSegment(UConverter* source, UConverter* target, std::string_view segment, Output& out) {
  constexpr std::size_t kPivotUnits = 8192;
  UChar pivot[kPivotUnits];
  UChar* pivotSource = pivot;
  UChar* pivotTarget = pivot;
  const char* in = segment.data();
  const char* inLimit = segment.data() + segment.size();
  bool reset = true;
  for (;;) {
    UErrorCode status = U_ZERO_ERROR;
    char* written = out.Cursor();
    ucnv_convertEx(target, source, &written, out.Limit(), &in, inLimit, pivot, &pivotSource,
                   &pivotTarget, pivot + kPivotUnits, reset, true, &status);
    out.MoveTo(written);
    if (status != U_BUFFER_OVERFLOW_ERROR) return;
    out.Grow(segment.size());
    reset = false;
  }
}

// A segment decoded into a cache-sized UTF-16 block and written with u_strToUTF8: about
// 40% faster than ucnv_convertEx through the UTF-8 converter.
void DecodeSegmentToUtf8(UConverter* source, std::string_view segment, Output& out) {
  constexpr std::size_t kBlockUnits = 16384;
  UChar block[kBlockUnits];
  std::size_t carried = 0;  // a lead surrogate left from the previous block
  const char* in = segment.data();
  const char* inLimit = segment.data() + segment.size();
  for (;;) {
    UChar* produced = block + carried;
    UErrorCode status = U_ZERO_ERROR;
    ucnv_toUnicode(source, &produced, block + kBlockUnits, &in, inLimit, nullptr, true, &status);
    const bool more = status == U_BUFFER_OVERFLOW_ERROR;
    auto units = static_cast<int32_t>(produced - block);
    carried = (more && units > 0 && U16_IS_LEAD(block[units - 1])) ? 1 : 0;
    units -= static_cast<int32_t>(carried);
    for (;;) {
      UErrorCode writeStatus = U_ZERO_ERROR;
      int32_t length = 0;
      u_strToUTF8WithSub(out.Cursor(),
                         static_cast<int32_t>(std::min<std::size_t>(out.Room(), INT32_MAX)),
                         &length, block, units, 0xFFFD, nullptr, &writeStatus);
      if (writeStatus == U_BUFFER_OVERFLOW_ERROR ||
          writeStatus == U_STRING_NOT_TERMINATED_WARNING) {
        out.Grow(static_cast<std::size_t>(length) + 1);
        continue;
      }
      if (U_SUCCESS(writeStatus)) out.Advance(static_cast<std::size_t>(length));
      break;
    }
    if (!more) return;
    if (carried) block[0] = block[units];
  }
}

std::size_t AsciiRunEndOf(std::string_view text, std::size_t pos) {
  return AsciiRunEnd(reinterpret_cast<const unsigned char*>(text.data()), text.size(), pos);
}

// Converts `text` (GBK, Big5 or UTF-8, into one of them) piece by piece: long ASCII runs,
// which every one of these code pages maps to itself, are copied as they are and the rest
// goes through ICU. Each piece given to ICU ends on the first byte of such a run; an ASCII
// byte never starts a multi-byte character, so the converter stands between characters
// there and the pieces convert exactly as the whole text would.
template <typename ConvertPiece>
std::string ConvertCopyingAscii(std::string_view text, std::size_t expectedSize,
                                ConvertPiece convert) {
  constexpr std::size_t kShortestCopiedRun = 16;  // shorter runs cost more as an extra call
  Output out(expectedSize);
  std::size_t pending = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (static_cast<unsigned char>(text[pos]) >= 0x80) {
      ++pos;
      continue;
    }
    const std::size_t runEnd = AsciiRunEndOf(text, pos);
    if (runEnd - pos > kShortestCopiedRun) {
      convert(text.substr(pending, pos + 1 - pending), out);
      out.Append(text.substr(pos + 1, runEnd - pos - 1));
      pending = runEnd;
    }
    pos = runEnd;
  }
  if (pending < text.size()) convert(text.substr(pending), out);
  return out.Take();
}

// `expectedSize` is the worst case for the pair, so the output is sized once.
std::string Convert(int sourceCodePage, int targetCodePage, std::string_view text,
                    std::size_t expectedSize) {
  text = TextPart(text);
  if (text.empty()) return {};
  UConverter* source = Converter(sourceCodePage);
  if (source == nullptr) return {};
  if (targetCodePage == kCodePageUtf8) {
    return ConvertCopyingAscii(text, expectedSize, [source](std::string_view piece, Output& out) {
      DecodeSegmentToUtf8(source, piece, out);
    });
  }
  UConverter* target = Converter(targetCodePage);
  if (target == nullptr) return {};
  return ConvertCopyingAscii(text, expectedSize,
                             [source, target](std::string_view piece, Output& out) {
                               ConvertSegment(source, target, piece, out);
                             });
}

std::u16string Decode(UConverter* converter, std::string_view text) {
  std::u16string units(text.size() + 1, u'\0');  // no code page here needs more units than bytes
  for (;;) {
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        ucnv_toUChars(converter, units.data(), static_cast<int32_t>(units.size()), text.data(),
                      static_cast<int32_t>(text.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR || status == U_STRING_NOT_TERMINATED_WARNING) {
      units.assign(static_cast<std::size_t>(length) + 1, u'\0');
      ucnv_reset(converter);
      continue;
    }
    units.resize(U_FAILURE(status) ? 0 : static_cast<std::size_t>(length));
    return units;
  }
}

std::string Encode(UConverter* converter, std::u16string_view units) {
  std::string out(units.size() * 3 + 1, '\0');  // UTF-8 needs at most 3 bytes per unit
  for (;;) {
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        ucnv_fromUChars(converter, out.data(), static_cast<int32_t>(out.size()), units.data(),
                        static_cast<int32_t>(units.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR || status == U_STRING_NOT_TERMINATED_WARNING) {
      out.assign(static_cast<std::size_t>(length) + 1, '\0');
      ucnv_reset(converter);
      continue;
    }
    out.resize(U_FAILURE(status) ? 0 : static_cast<std::size_t>(length));
    return out;
  }
}

std::string UnitsToBytes(std::u16string_view units) {
  std::string bytes(units.size() * 2, '\0');
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(bytes.data(), units.data(), bytes.size());
  } else {
    for (std::size_t i = 0; i < units.size(); ++i) {
      bytes[2 * i] = static_cast<char>(units[i] & 0xFF);
      bytes[2 * i + 1] = static_cast<char>(units[i] >> 8);
    }
  }
  return bytes;
}

// Units of a UTF-16LE byte string up to its first zero unit (an odd last byte is no unit).
std::u16string BytesToUnits(std::string_view bytes) {
  std::u16string units;
  units.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto unit = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                            (static_cast<unsigned char>(bytes[i + 1]) << 8));
    if (unit == 0) break;
    units.push_back(unit);
  }
  return units;
}

struct TransliteratorOwner {
  std::unique_ptr<icu::Transliterator> instance;
  bool tried = false;
};

icu::Transliterator* TraditionalToSimplified() {
  // Building the transliterator takes milliseconds; keep one per thread, since a
  // transliterator is not meant to be used by two threads at once.
  thread_local TransliteratorOwner owner;
  if (!owner.tried) {
    owner.tried = true;
    UErrorCode status = U_ZERO_ERROR;
    owner.instance.reset(icu::Transliterator::createInstance(
        icu::UnicodeString("Traditional-Simplified", -1, US_INV), UTRANS_FORWARD, status));
    if (U_FAILURE(status)) owner.instance.reset();
  }
  return owner.instance.get();
}

constexpr bool IsKeptInUrl(unsigned char byte) {
  return (byte >= 0x2C && byte <= 0x39) || (byte >= 'A' && byte <= 'Z') ||
         (byte >= 'a' && byte <= 'z');
}

}  // namespace

void AppendPercentEscape(std::string& out, unsigned char byte) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out.push_back('%');
  out.push_back(kHex[byte >> 4]);
  out.push_back(kHex[byte & 0x0F]);
}

std::string UrlEncode(std::string_view text, bool keepSafeCharacters) {
  const std::string utf8 = AnsiToUtf8(text);
  std::string out;
  out.reserve(utf8.size() * 3);
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (keepSafeCharacters && IsKeptInUrl(byte)) {
      out.push_back(c);
    } else {
      AppendPercentEscape(out, byte);
    }
    PumpMessages();
  }
  return out;
}

// A GBK byte gives at most 3 UTF-8 bytes (a lone 0x80 is the euro sign, U+20AC).
std::string AnsiToUtf8(std::string_view text) {
  return Convert(kCodePageGbk, kCodePageUtf8, text, text.size() * 3);
}

// No UTF-8 sequence gives more GBK bytes than it has.
std::string Utf8ToAnsiByIcu(std::string_view text) {
  return Convert(kCodePageUtf8, kCodePageGbk, text, text.size());
}

void Utf8ToAnsiInPlace(std::string& text) {
  text.resize(TextPart(text).size());
  const bool converted = Utf8ToGbkInPlace(
      text, [](std::string_view stretch, std::string& out) { out = Utf8ToAnsiByIcu(stretch); });
  if (!converted) text = Utf8ToAnsiByIcu(text);
}

std::string Utf8ToAnsi(std::string_view text) {
  std::string converted(TextPart(text));
  Utf8ToAnsiInPlace(converted);
  return converted;
}

std::string Big5ToGbk(std::string_view text) {
  return Convert(kCodePageBig5, kCodePageGbk, text, text.size());
}

std::string TextToUtf16(std::string_view text, int codePage) {
  text = TextPart(text);
  std::u16string units;
  if (!text.empty()) {
    if (UConverter* converter = Converter(codePage)) units = Decode(converter, text);
  }
  units.push_back(u'\0');
  return UnitsToBytes(units);
}

std::string Utf16ToText(std::string_view utf16Bytes, int codePage) {
  const std::u16string units = BytesToUnits(utf16Bytes);
  if (units.empty()) return {};
  UConverter* converter = Converter(codePage);
  return converter ? Encode(converter, units) : std::string();
}

std::string ToSimplifiedChinese(std::string_view text) {
  text = TextPart(text);
  if (text.empty()) return {};
  UConverter* gbk = Converter(kCodePageGbk);
  icu::Transliterator* transliterator = TraditionalToSimplified();
  if (gbk == nullptr) return {};
  if (transliterator == nullptr) return std::string(text);
  const std::u16string units = Decode(gbk, text);
  icu::UnicodeString mapped(units.data(), static_cast<int32_t>(units.size()));
  transliterator->transliterate(mapped);
  ucnv_reset(gbk);
  return Encode(gbk,
                std::u16string_view(mapped.getBuffer(), static_cast<std::size_t>(mapped.length())));
}

}  // namespace brisca
