#include "cli/row_format.h"

#include <algorithm>
#include <cstdio>

#include "cli/output_text.h"

namespace brisca::cli {

namespace {

std::string TsvCell(std::string_view gbk, OutputEncoding encoding) {
  std::string cell = ToOutput(gbk, encoding);
  // Tab, CR and LF never occur as the second byte of a GBK or UTF-8 character.
  std::replace_if(
      cell.begin(), cell.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
  return cell;
}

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
  return TsvCell(row.number(), encoding) + '\t' + TsvCell(row.title(), encoding) + '\t' +
         TsvCell(row.address(), encoding);
}

std::string FormatJsonRow(const ResultRow& row, OutputEncoding encoding) {
  const std::string number = IsPlainDecimal(row.number())
                                 ? row.number()
                                 : JsonString(ToOutput(row.number(), encoding), encoding);
  return "{\"number\":" + number +
         ",\"title\":" + JsonString(ToOutput(row.title(), encoding), encoding) +
         ",\"address\":" + JsonString(ToOutput(row.address(), encoding), encoding) + "}";
}

std::string FormatRow(const ResultRow& row, OutputEncoding encoding, RowFormat format) {
  return format == RowFormat::Json ? FormatJsonRow(row, encoding) : FormatTsvRow(row, encoding);
}

}  // namespace brisca::cli
