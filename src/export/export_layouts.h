#pragma once
// The bytes of the two export layouts (GBK, CR LF line ends, no byte-order mark).
#include <string>
#include <string_view>

namespace brisca {

// One record of the one-file layout: "标题:" (ASCII colon) + title, "地址：" (full-width colon)
// + address, then 57 hyphens; each line ends with CR LF.
void AppendOneFileRecord(std::string& text, std::string_view cleanedTitle,
                         std::string_view address);

// The whole content of a file of the file-per-row layout: "地址：" + address, no line end.
std::string PerRowFileContent(std::string_view address);

}  // namespace brisca
