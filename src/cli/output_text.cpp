#include "cli/output_text.h"

#include "text/gbk.h"

namespace brisca::cli {

namespace {
std::string RepairGbk(std::string_view gbk) {
  std::string out;
  out.reserve(gbk.size());
  ForEachGbkCharacter(gbk, [&out](std::string_view character) {
    const bool loneLead = character.size() == 1 && static_cast<unsigned char>(character[0]) > 0x80;
    out += loneLead ? std::string_view("?") : character;
  });
  return out;
}
bool IsLineBreak(char c) {
  return c == '\t' || c == '\r' || c == '\n';
}

bool IsControlByte(unsigned char byte) {
  return byte < 0x20 || byte == 0x7F;
}

// Calls `unit` for each character of a UTF-8 text with its code point; a broken sequence
// comes byte by byte with the code point U+FFFD.
template <typename Unit>
void ForEachUtf8Character(std::string_view utf8, Unit unit) {
  size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const size_t length = lead < 0x80    ? 1
                          : lead >= 0xF0 ? 4
                          : lead >= 0xE0 ? 3
                          : lead >= 0xC0 ? 2
                                         : 0;
    char32_t code = length == 1 ? lead : lead & (0x3F >> length);
    bool whole = length != 0 && i + length <= utf8.size();
    for (size_t k = 1; whole && k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      whole = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    if (!whole) {
      unit(utf8.substr(i, 1), U'\uFFFD');
      ++i;
      continue;
    }
    unit(utf8.substr(i, length), code);
    i += length;
  }
}

}  // namespace

std::string WithoutControls(std::string_view text, OutputEncoding encoding, LineBreaks breaks) {
  std::string out;
  out.reserve(text.size());
  const auto keep = [&out, breaks](std::string_view character, bool control) {
    if (!control) {
      out += character;
    } else if (breaks == LineBreaks::AsSpaces && character.size() == 1 &&
               IsLineBreak(character[0])) {
      out += ' ';
    }
  };
  if (encoding == OutputEncoding::Gbk) {
    // A GBK character of two bytes is never a control; a single byte is ASCII, or 0x80 (the
    // euro sign), or a lone lead byte.
    ForEachGbkCharacter(text, [&keep](std::string_view character) {
      keep(character,
           character.size() == 1 && IsControlByte(static_cast<unsigned char>(character[0])));
    });
  } else {
    ForEachUtf8Character(text, [&keep](std::string_view character, char32_t code) {
      keep(character, code < 0x20 || (code >= 0x7F && code <= 0x9F));
    });
  }
  return out;
}

std::string ToOutputKeepingControls(std::string_view gbk, OutputEncoding encoding) {
  return encoding == OutputEncoding::Gbk ? RepairGbk(gbk) : Utf8(gbk);
}

std::string ToOutput(std::string_view gbk, OutputEncoding encoding, LineBreaks breaks) {
  return WithoutControls(ToOutputKeepingControls(gbk, encoding), encoding, breaks);
}

std::string LiteralToOutput(std::string_view utf8, OutputEncoding encoding) {
  return encoding == OutputEncoding::Gbk ? Gbk(utf8) : std::string(utf8);
}

std::string InputToGbk(std::string_view text, OutputEncoding encoding) {
  return encoding == OutputEncoding::Gbk ? std::string(text) : Gbk(text);
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      lines.push_back(std::move(line));
      line.clear();
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += text[i];
    }
  }
  lines.push_back(std::move(line));
  return lines;
}

}  // namespace brisca::cli
