/*
 * Supplies the result table's captions and start widths and derives cell texts and sort values
 * from a row's data. The lookups by column answer out-of-range numbers with an empty caption or
 * width 0. Texts are returned in GBK, converted once and kept in statics where they are constants.
 */
#include "gui/result_columns.h"

#include <array>
#include <cmath>

#include "gui/window_texts.h"
#include "http/address.h"
#include "providers/source_registry.h"
#include "text/ascii_case.h"
#include "text/gbk.h"

namespace brisca::gui {

namespace {
struct ColumnFacts {
  const char* caption;
  int startWidth;
};
// The first three keep the widths the window starts with; the others sit to their right.
constexpr std::array<ColumnFacts, kColumnCount> kColumns{{
    {texts::kNumberHeader, 50},
    {texts::kTitleHeader, 350},
    {texts::kAddressHeader, 225},
    {texts::kSourcesHeader, 120},
    {texts::kDriveHeader, 80},
    {texts::kStateHeader, 56},
    {texts::kCodeHeader, 64},
    {texts::kSizeHeader, 80},
    {texts::kDateHeader, 100},
}};

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
}  // namespace

const char* ColumnCaption(int column) {
  return column >= 0 && column < kColumnCount ? kColumns[column].caption : "";
}

int ColumnStartWidth(int column) {
  return column >= 0 && column < kColumnCount ? kColumns[column].startWidth : 0;
}

const std::string& MarkText(RowLinkMark mark) {
  // The mark's numeric value is the index, so this order has to follow the enumerators of
  // RowLinkMark.
  static const std::array<std::string, 5> texts{std::string(), Gbk(texts::kMarkChecking),
                                                Gbk(texts::kMarkAlive), Gbk(texts::kMarkDead),
                                                Gbk(texts::kMarkUnknown)};
  return texts[static_cast<std::size_t>(mark)];
}

std::string SourceNames(const std::vector<std::string>& sourceIds) {
  static const std::string separator = Gbk(texts::kSourceSeparator);
  std::string names;
  for (const std::string& id : sourceIds) {
    if (!names.empty()) names += separator;
    const SourceDefinition* definition = Sources().Find(id);
    // A definition with an empty name is treated like a missing one: the id stands in.
    names += definition != nullptr && !definition->name.empty() ? definition->name : id;
  }
  return names;
}

std::string ExtractionCode(std::string_view address, const RowFields& fields) {
  if (const std::size_t query = address.find('?'); query != std::string_view::npos) {
    std::string_view fieldsPart = address.substr(query + 1);
    // The fragment is cut off first, so "?pwd=ab12#list" gives "ab12" and not "ab12#list". An
    // empty pwd value falls through to the row's own code.
    fieldsPart = fieldsPart.substr(0, fieldsPart.find('#'));
    if (const auto code = QueryField(fieldsPart, "pwd"); code && !code->empty()) {
      return std::string(*code);
    }
  }
  return fields.code.value_or(std::string());
}

std::int64_t SizeInBytes(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && IsBlank(text[at])) ++at;
  double value = 0;
  double fraction = 0;  // the place of the next digit after the point; 0 before it
  bool digits = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c >= '0' && c <= '9') {
      digits = true;
      // For "1.5", 1 is read as a whole digit, the point sets fraction to 0.1, and 5 adds 0.5.
      if (fraction > 0) {
        value += (c - '0') * fraction;
        fraction /= 10;
      } else {
        value = value * 10 + (c - '0');
      }
    } else if (c == '.' && fraction == 0) {
      fraction = 0.1;
    } else if (c != ',' || fraction > 0) {
      // Commas are skipped only before the point. Whatever else stops the number is left for the
      // unit, so "1.2.3" reads 1.2, then the unit ".3", and is refused.
      break;
    }
  }
  if (!digits) return -1;
  while (at < text.size() && IsBlank(text[at])) ++at;
  std::string unit;
  for (; at < text.size() && !IsBlank(text[at]); ++at) unit += AsciiLower(text[at]);
  while (at < text.size() && IsBlank(text[at])) ++at;
  if (at != text.size()) return -1;
  static const std::string bytesWord = Gbk("字节");
  double scale = 1;
  if (!unit.empty() && unit != "b" && unit != "byte" && unit != "bytes" && unit != bytesWord) {
    constexpr std::string_view kPrefixes = "kmgtp";
    const std::size_t power = kPrefixes.find(unit[0]);
    const std::string_view rest = std::string_view(unit).substr(1);
    if (power == std::string_view::npos ||
        !(rest.empty() || rest == "b" || rest == "ib" || rest == "i"))
      return -1;
    // The prefix's position gives the power: "g" is at 2, so "1.5 GB" becomes 1.5 * 1024^3 =
    // 1610612736.
    scale = std::pow(1024.0, static_cast<double>(power + 1));
  }
  return static_cast<std::int64_t>(std::llround(value * scale));
}

}  // namespace brisca::gui
