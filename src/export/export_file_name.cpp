#include "export/export_file_name.h"

#include <array>
#include <string>

#include "text/file_names.h"
#include "text/gbk.h"

namespace brisca {

namespace {

bool IsLeadByte(unsigned char byte) {
  return byte >= 0x81 && byte <= 0xFE;
}
bool IsTrailByte(unsigned char byte) {
  return byte >= 0x40 && byte <= 0xFE && byte != 0x7F;
}

// What a single-byte character that a file name must not hold becomes: the same look-alikes
// as in CleanExportTitle. nullptr: keep the byte.
const std::string* Substitute(unsigned char byte) {
  static const std::string kSlash = Gbk("／"), kBackslash = Gbk("＼"), kColon = Gbk("："),
                           kLess = Gbk("《"), kGreater = Gbk("》"), kNothing, kQuote = Gbk("_");
  switch (byte) {
    case '/':
      return &kSlash;
    case '\\':
      return &kBackslash;
    case ':':
      return &kColon;
    case '<':
      return &kLess;
    case '>':
      return &kGreater;
    case '|':
      return &kNothing;
    case '"':
      return &kQuote;
    default:
      if (byte < 0x20 || byte == 0x7F) return &kNothing;
      return nullptr;
  }
}

char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Windows opens the device, not a file, for these names whatever follows the first dot.
bool IsReservedDeviceName(std::string_view stem) {
  std::string base(stem.substr(0, stem.find('.')));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  for (char& c : base) c = AsciiUpper(c);
  static const std::array<std::string_view, 4> kDevices = {"CON", "PRN", "AUX", "NUL"};
  for (std::string_view device : kDevices) {
    if (base == device) return true;
  }
  return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) &&
         base[3] >= '1' && base[3] <= '9';
}

}  // namespace

std::string SafeFileStem(std::string_view cleanedTitle) {
  std::string stem;
  stem.reserve(cleanedTitle.size());
  for (size_t i = 0; i < cleanedTitle.size(); ++i) {
    const auto byte = static_cast<unsigned char>(cleanedTitle[i]);
    if (IsLeadByte(byte) && i + 1 < cleanedTitle.size() &&
        IsTrailByte(static_cast<unsigned char>(cleanedTitle[i + 1]))) {
      stem.append(cleanedTitle.substr(i, 2));
      ++i;
      continue;
    }
    if (byte >= 0x81) {
      // A lead byte without its trail, or 0xFF: no character at all. "?" is what the
      // conversion would show for it, and it cannot pair up with the byte that follows.
      stem.push_back('?');
    } else if (const std::string* substitute = Substitute(byte)) {
      stem += *substitute;
    } else {
      stem.push_back(static_cast<char>(byte));
    }
  }
  if (IsReservedDeviceName(stem)) stem.insert(0, "_");
  return stem;
}

std::filesystem::path ExportFilePath(const std::filesystem::path& folder, std::string_view stem,
                                     std::error_code& error) {
  std::string gbkName(stem);
  gbkName += ".txt";
  const std::filesystem::path name = PathFromGbk(gbkName);
  if (name.empty() || name.has_root_path() || name.has_parent_path() || name != name.filename() ||
      name == "." || name == "..") {
    error = std::make_error_code(std::errc::invalid_argument);
    return {};
  }
  error.clear();
  return folder / name;
}

std::string OneFileStem(int rowCount) {
  static const std::string kPrefix = Gbk("导出结果共为"), kSuffix = Gbk("个！");
  return kPrefix + std::to_string(rowCount) + kSuffix;
}

}  // namespace brisca
