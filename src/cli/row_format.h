#pragma once
// One result row as one line of standard output (without the line end).
#include <string>
#include <string_view>

#include "cli/cli_options.h"
#include "search/result_list.h"

namespace brisca::cli {

// number<TAB>title<TAB>address; a tab, CR or LF inside a cell becomes a space, every other
// control character is left out (WithoutControls).
std::string FormatTsvRow(const ResultRow& row, OutputEncoding encoding);
// {"number":1,"title":"...","address":"..."}: the number as a JSON number when the cell is
// a plain decimal, otherwise as a string; control characters escaped.
std::string FormatJsonRow(const ResultRow& row, OutputEncoding encoding);
std::string FormatRow(const ResultRow& row, OutputEncoding encoding, RowFormat format);

// `text` (already in the output encoding) as a JSON string with its quotes. In GBK mode it is
// walked character by character: the second byte of a GBK character may be 0x5C, which must
// not be taken for a backslash.
std::string JsonString(std::string_view text, OutputEncoding encoding);

}  // namespace brisca::cli
