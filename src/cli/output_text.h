#pragma once
// Text crossing the terminal edge: the program's GBK texts out in the chosen encoding, and
// the command line's texts in.
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_options.h"

namespace brisca::cli {

// What becomes of a tab, CR or LF in text from outside when it is printed.
enum class LineBreaks {
  Drop,      // a line of its own: they go like every other control
  AsSpaces,  // a TSV cell: each prints as a space, so the columns stay as they are
};

// `text` (in the output encoding) without control characters: C0 controls, DEL and U+0080 to
// U+009F, found character by character after decoding, never byte by byte (the GBK lead bytes
// 0x81 to 0x9F are no controls). A page's title could otherwise move the cursor, clear the
// screen or set the terminal's title. Tab, CR and LF as `breaks` says.
std::string WithoutControls(std::string_view text, OutputEncoding encoding, LineBreaks breaks);

// A GBK text as it is printed, cleaned by WithoutControls. In GBK mode a lead byte without a
// valid second byte becomes "?", so a broken character can never swallow the separator or
// quote printed after it.
std::string ToOutput(std::string_view gbk, OutputEncoding encoding,
                     LineBreaks breaks = LineBreaks::Drop);
// The same conversion with the controls kept, for JSON, which escapes them.
std::string ToOutputKeepingControls(std::string_view gbk, OutputEncoding encoding);
// A UTF-8 literal of the program as it is printed.
std::string LiteralToOutput(std::string_view utf8, OutputEncoding encoding);
// A command-line text (in the chosen encoding) as GBK.
std::string InputToGbk(std::string_view text, OutputEncoding encoding);

// The lines of a text; CR LF, CR and LF each end a line.
std::vector<std::string> SplitLines(std::string_view text);

// Calls `unit` for each character of a GBK text: one byte, or a lead byte with its second
// byte. A lead byte that has no valid second byte comes alone.
template <typename Unit>
void ForEachGbkCharacter(std::string_view gbk, Unit unit) {
  size_t i = 0;
  while (i < gbk.size()) {
    const auto lead = static_cast<unsigned char>(gbk[i]);
    size_t length = 1;
    if (lead >= 0x81 && lead <= 0xFE && i + 1 < gbk.size()) {
      const auto trail = static_cast<unsigned char>(gbk[i + 1]);
      if (trail >= 0x40 && trail <= 0xFE && trail != 0x7F) length = 2;
    }
    unit(gbk.substr(i, length));
    i += length;
  }
}

}  // namespace brisca::cli
