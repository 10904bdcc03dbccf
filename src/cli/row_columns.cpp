#include "cli/row_columns.h"

#include <utility>
#include <vector>

#include "cli/output_text.h"
#include "cli/row_format.h"

namespace brisca::cli {

std::string FormatRowWithExtras(const ResultRow& row, const RowExtras& extras,
                                OutputEncoding encoding, RowFormat format) {
  std::vector<std::pair<std::string_view, const std::string*>> columns;
  if (extras.source) columns.emplace_back("source", &*extras.source);
  if (extras.link) columns.emplace_back("link", &*extras.link);
  std::string line = FormatRow(row, encoding, format);
  if (format == RowFormat::Json) {
    line.pop_back();  // the closing brace; the object goes on
    for (const auto& [key, value] : columns) {
      line += ",\"" + std::string(key) +
              "\":" + JsonString(ToOutputKeepingControls(*value, encoding), encoding);
    }
    line += '}';
    return line;
  }
  for (const auto& [key, value] : columns) {
    // Ids and state names are plain ASCII words: nothing to replace.
    line += '\t';
    line += *value;
  }
  return line;
}

}  // namespace brisca::cli
