#pragma once
// The result table's columns and the texts its cells are made of: the three columns every
// search fills, then what the list knows besides (the sources of a row, the drive its address
// is on, its link check, its extraction code, size and date).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "search/result_list.h"

namespace brisca::gui {

enum ResultColumn : int {
  kNumberColumn,
  kTitleColumn,
  kAddressColumn,
  kSourcesColumn,
  kDriveColumn,
  kStateColumn,
  kCodeColumn,
  kSizeColumn,
  kDateColumn,
  kColumnCount
};

// The header's caption (UTF-8).
const char* ColumnCaption(int column);
// A column's width when it is first shown.
int ColumnStartWidth(int column);

// The 状态 column's text for a mark (GBK; empty for None).
const std::string& MarkText(RowLinkMark mark);

// The sources' names (GBK) joined as the 来源 column shows them; an id no definition has
// stands as it is.
std::string SourceNames(const std::vector<std::string>& sourceIds);

// The extraction code: the address's "pwd=" query value, else the row's code field (GBK).
std::string ExtractionCode(std::string_view address, const RowFields& fields);

// A size as the sites write it ("1.5 GB", "700 MB", "123 KB", "2.3G", "1,024" bytes) in
// bytes (1024-based units); -1 when the text is no size.
std::int64_t SizeInBytes(std::string_view text);

}  // namespace brisca::gui
