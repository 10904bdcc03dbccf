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
}  // namespace

std::string ToOutput(std::string_view gbk, OutputEncoding encoding) {
  return encoding == OutputEncoding::Gbk ? RepairGbk(gbk) : Utf8(gbk);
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
