/*
 * Reduces a piece of GBK HTML to its visible text in three passes. HtmlText copies what lies
 * outside tags, DecodeReferences replaces each reference that has a GBK character, and
 * CollapseBlanks tidies the rest, including blanks that came out of references. A reference goes
 * from its body to a code point (CodeOf), then through UTF-8 (Utf8Of) to GBK (GbkOf); an empty
 * string from GbkOf means that it stays as written.
 */
#include "providers/html_text.h"

#include <libxml/HTMLparser.h>

#include <cstdint>

#include "text/encodings.h"

namespace brisca {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Expects a code point up to 0x10FFFF that is no surrogate, which GbkOf checks first. Example:
// 0x20AC falls in the three-byte range and gives E2 82 AC.
std::string Utf8Of(std::uint32_t code) {
  std::string out;
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
  return out;
}

// The code point a reference's body ("amp", "#233", "#xE9") names; 0 for none.
std::uint32_t CodeOf(std::string_view body) {
  if (body.empty()) return 0;
  if (body.front() != '#') {
    // HTML 4 does not define this name, so it is answered here without relying on the entity
    // table.
    if (body == "apos") return '\'';
    const std::string name(body);
    const htmlEntityDesc* entity = htmlEntityLookup(reinterpret_cast<const xmlChar*>(name.c_str()));
    return entity != nullptr ? entity->value : 0;
  }
  body.remove_prefix(1);
  const bool hex = !body.empty() && (body.front() == 'x' || body.front() == 'X');
  if (hex) body.remove_prefix(1);
  // Eight digits at most keep the sum within 32 bits even in hex (FFFFFFFF). Leading zeros count
  // too, so "#000000065" with its nine digits names nothing.
  if (body.empty() || body.size() > 8) return 0;
  std::uint32_t code = 0;
  for (const char c : body) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return 0;
    // Example: "#xE9" gives 14 * 16 + 9 = 233, the same as "#233".
    code = code * (hex ? 16u : 10u) + static_cast<std::uint32_t>(digit);
  }
  return code;
}

// The GBK text of code point `code`; empty when it is no character GBK can hold.
std::string GbkOf(std::uint32_t code) {
  if (code == 0xA0) return " ";
  // The 0 that CodeOf returns for "none" counts as a control here, so unknown names and malformed
  // numbers end in the same empty result.
  const bool control =
      code < 0x20 ? (code != '\t' && code != '\n' && code != '\r') : (code >= 0x7F && code < 0xA0);
  if (control || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
  // ASCII returns before the converter is asked, so a real "?" from &#63; is not taken for the
  // substitute below.
  if (code < 0x80) return std::string(1, static_cast<char>(code));
  std::string gbk = Utf8ToAnsi(Utf8Of(code));
  // The converter's substitute for an unmappable character is "?".
  return gbk == "?" ? std::string() : gbk;
}

}  // namespace

std::string DecodeReferences(std::string_view text) {
  if (text.find('&') == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t amp = text.find('&', at);
    if (amp == std::string_view::npos) break;
    out.append(text.substr(at, amp - at));
    // A reference is short: its name or number ends in ";" within a few bytes.
    const std::size_t semicolon = text.substr(amp, 34).find(';');
    std::string character;
    if (semicolon != std::string_view::npos) {
      character = GbkOf(CodeOf(text.substr(amp + 1, semicolon - 1)));
    }
    if (character.empty()) {
      // Only the "&" is passed over, not the text up to the semicolon, so in "&&amp;" the second
      // "&" still starts a reference and the result is "&&".
      out.push_back('&');
      at = amp + 1;
    } else {
      out += character;
      // The scan goes on behind the semicolon and the decoded character is not read again:
      // "&amp;lt;" becomes "&lt;", not "<".
      at = amp + semicolon + 1;
    }
  }
  out.append(text.substr(std::min(at, text.size())));
  return out;
}

std::string CollapseBlanks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool blank = false;
  for (const char c : text) {
    if (IsBlank(c)) {
      blank = true;
      continue;
    }
    // A run of blanks is only noted when met and written once another character follows, which
    // drops the runs at both ends: " a  b " gives "a b".
    if (blank && !out.empty()) out.push_back(' ');
    blank = false;
    out.push_back(c);
  }
  return out;
}

std::string HtmlText(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t open = text.find('<', at);
    if (open == std::string_view::npos) break;
    kept.append(text.substr(at, open - at));
    const char next = open + 1 < text.size() ? text[open + 1] : '\0';
    if (!IsAsciiLetter(next) && next != '/' && next != '!' && next != '?') {
      kept.push_back('<');  // "a < b" is text, not a tag
      at = open + 1;
      continue;
    }
    const bool comment = text.substr(open, 4) == "<!--";
    // A comment ends at "-->" and not at the first ">", so "<!-- a > b -->c" leaves "c".
    const std::size_t close = comment ? text.find("-->", open + 4) : text.find('>', open + 1);
    if (close == std::string_view::npos) {
      at = text.size();  // an unclosed tag runs to the end, as a browser reads it
      break;
    }
    at = close + (comment ? 3 : 1);
  }
  kept.append(text.substr(std::min(at, text.size())));
  // Example: "1 < 2 <b>&lt;b&gt;</b>" is kept as "1 < 2 &lt;b&gt;" and decoded to "1 < 2 <b>".
  return CollapseBlanks(DecodeReferences(kept));
}

}  // namespace brisca
