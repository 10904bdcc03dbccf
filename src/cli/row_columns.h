#pragma once
// A printed row of a merged run: the three cells, then the source's id when several sources
// ran, then the link's state when links are checked. TSV gets them as further columns, JSON
// as the keys "source" and "link".
#include <optional>
#include <string>
#include <string_view>

#include "cli/cli_options.h"
#include "search/result_list.h"

namespace brisca::cli {

struct RowExtras {
  std::optional<std::string> source;  // the source's id (ASCII)
  std::optional<std::string> link;    // "alive", "dead", "unknown" or "-"
};

std::string FormatRowWithExtras(const ResultRow& row, const RowExtras& extras,
                                OutputEncoding encoding, RowFormat format);

}  // namespace brisca::cli
