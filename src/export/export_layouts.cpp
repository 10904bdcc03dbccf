/*
 * Builds the export text by appending GBK pieces; the fixed labels are converted once, on first
 * use, and then reused.
 */
#include "export/export_layouts.h"

#include "text/gbk.h"

namespace brisca {

namespace {
const std::string& AddressLabel() {
  static const std::string kLabel = Gbk("地址：");
  return kLabel;
}
}  // namespace

void AppendOneFileRecord(std::string& text, std::string_view cleanedTitle,
                         std::string_view address) {
  static const std::string kTitleLabel = Gbk("标题:");
  // The parentheses matter: braces would make a two-character string instead of 57 hyphens.
  static const std::string kRule = std::string(57, '-') + "\r\n";
  text += kTitleLabel;
  text += cleanedTitle;
  text += "\r\n";
  text += AddressLabel();
  text += address;
  text += "\r\n";
  text += kRule;
}

std::string PerRowFileContent(std::string_view address) {
  std::string content = AddressLabel();
  content += address;
  return content;
}

}  // namespace brisca
