#pragma once
// The program's own texts are written as UTF-8 literals in the source and used as GBK.
#include <string>
#include <string_view>

namespace brisca {

// UTF-8 -> GBK. For literals: `static const std::string kText = Gbk("搜索中");`
std::string Gbk(std::string_view utf8);
// GBK -> UTF-8, for the edges (display, terminal, file names).
std::string Utf8(std::string_view gbk);

}  // namespace brisca
