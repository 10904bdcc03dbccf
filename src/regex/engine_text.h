#pragma once
// The form in which the GBK texts of one Execute reach the engine (UTF-8) and come back.
//
// A pattern of ASCII characters only, naming no character by number or property, cannot tell
// one non-ASCII character from another: "." and [^"] take any of them, \w and \d none.
// For such a pattern each GBK character is carried as one private-use code point, which
// keeps the character boundaries, costs no code-page conversion and gives back the very same
// bytes. Every other pattern needs the real characters (case folding of Greek or Cyrillic
// letters, \uXXXX, Chinese literals) and goes through the code-page converter.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace brisca::regex {

enum class EngineEncoding {
  kPrivateUnits,  // one private-use code point per GBK character; reversible byte for byte
  kUnicode,       // the real characters, through AnsiToUtf8 and Utf8ToAnsi
};

EngineEncoding EncodingFor(std::string_view gbkPattern);

// The code point that carries the two-byte GBK character `lead trail` in the kPrivateUnits form.
constexpr char32_t PrivateUnitOf(unsigned char lead, unsigned char trail) {
  return 0xF0000 + (char32_t{lead} << 8 | trail);
}

// Valid UTF-8 for kPrivateUnits; kUnicode gives the converter's output.
std::string ToEngineText(std::string_view gbk, EngineEncoding encoding);

// A GBK subject with its engine forms, each made the first time a pattern asks for it, so
// that several patterns over one page convert it once. Used by one thread at a time.
//
// A subject may instead be UTF-8 that reads as GBK character for character (Utf8ReadsAsGbk,
// gbk_table.h: a page read in its own encoding). It is then the engine's text for either
// encoding: a pattern of kPrivateUnits cannot tell one non-ASCII character from another, and
// the real characters are what kUnicode would make of its GBK form. Only what the matchers
// take out of it is converted.
class SubjectForms {
 public:
  // Forgets the forms; their storage is kept for the next subject.
  void Assign(std::string_view gbk);
  void Take(std::string&& gbk);
  void TakeUtf8ReadAsGbk(std::string&& utf8);
  // The GBK text (of a UTF-8 subject made the first time it is asked for).
  const std::string& Gbk();
  // The subject as the engine reads it for `encoding`; valid until the next Assign.
  std::string_view Engine(EngineEncoding encoding);
  // A piece of the engine's text as GBK, and a GBK text as the engine reads it beside this
  // subject.
  std::string FromEngine(std::string_view utf8, EngineEncoding encoding) const;
  std::string ToEngine(std::string_view gbk, EngineEncoding encoding) const;
  // Whether the engine's text for `encoding` is known to be well-formed UTF-8 (made so, or
  // checked when it was taken), so that the engine need not check it again.
  bool CheckedUtf8(EngineEncoding encoding) const {
    return utf8Subject_ || encoding == EngineEncoding::kPrivateUnits;
  }

 private:
  // Drops the forms of the subject before, for one taken in GBK or in UTF-8.
  void Forget(bool utf8Subject);

  std::string gbk_;
  bool gbkMade_ = true;
  std::string utf8_;  // a UTF-8 subject, when `utf8Subject_`
  bool utf8Subject_ = false;
  // The private-unit form, written whole into storage that is never zero-filled.
  std::unique_ptr<char[]> units_;
  std::size_t unitsCapacity_ = 0;
  std::size_t unitsLength_ = 0;
  bool unitsMade_ = false;
  std::string unicode_;
  bool unicodeMade_ = false;
};
// `utf8` is a piece of a ToEngineText result (whole characters) or built from such pieces.
std::string FromEngineText(std::string_view utf8, EngineEncoding encoding);

}  // namespace brisca::regex
