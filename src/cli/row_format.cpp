#include "cli/row_format.h"

#include <algorithm>
#include <cstdio>

#include "cli/output_text.h"

namespace brisca::cli {

namespace {

void AppendJsonByte(std::string& out, char c) {
  switch (c) {
    case '"':
      out += "\\\"";
      return;
    case '\\':
      out += "\\\\";
      return;
    case '\b':
      out += "\\b";
      return;
    case '\f':
      out += "\\f";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\t':
      out += "\\t";
      return;
    default:
      break;
  }
  const auto byte = static_cast<unsigned char>(c);
  if (byte < 0x20 || byte == 0x7F) {
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\u%04X", byte);
    out += escape;
    return;
  }
  out += c;
}

bool IsPlainDecimal(std::string_view text) {
  if (text.empty() || text.size() > 15) return false;
  if (text.size() > 1 && text[0] == '0') return false;
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string JsonString(std::string_view text, OutputEncoding encoding) {
  std::string out = "\"";
  out.reserve(text.size() + 2);
  if (encoding == OutputEncoding::Gbk) {
    ForEachGbkCharacter(text, [&out](std::string_view character) {
      if (character.size() == 2) {
        out += character;
      } else {
        AppendJsonByte(out, character[0]);
      }
    });
  } else {
    // Every byte of a multi-byte UTF-8 character is 0x80 or above, so a byte-wise walk is safe.
    for (char c : text) AppendJsonByte(out, c);
  }
  out += '"';
  return out;
}

std::string FormatTsvRow(const ResultRow& row, OutputEncoding encoding) {
  return ToOutput(row.number(), encoding, LineBreaks::AsSpaces) + '\t' +
         ToOutput(row.title(), encoding, LineBreaks::AsSpaces) + '\t' +
         ToOutput(row.address(), encoding, LineBreaks::AsSpaces);
}

std::string FormatJsonRow(const ResultRow& row, OutputEncoding encoding) {
  const std::string number =
      IsPlainDecimal(row.number())
          ? row.number()
          : JsonString(ToOutputKeepingControls(row.number(), encoding), encoding);
  return "{\"number\":" + number +
         ",\"title\":" + JsonString(ToOutputKeepingControls(row.title(), encoding), encoding) +
         ",\"address\":" + JsonString(ToOutputKeepingControls(row.address(), encoding), encoding) +
         "}";
}

std::string FormatRow(const ResultRow& row, OutputEncoding encoding, RowFormat format) {
  return format == RowFormat::Json ? FormatJsonRow(row, encoding) : FormatTsvRow(row, encoding);
}

}  // namespace brisca::cli
