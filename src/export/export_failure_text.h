#pragma once
// What the user is told when an export could not write its files, or gave files numbered names.
#include <string>

#include "export/export_runs.h"

namespace brisca {

// GBK text naming the (first) file that could not be written and why, and for the
// file-per-row layout how many; empty when the report has no failure.
std::string ExportFailureText(const ExportReport& report);

// GBK text saying how many rows' files got a numbered name ("title (2).txt") because an earlier
// row had the same title, and the first of them; empty when none did.
std::string ExportNumberingText(const ExportReport& report);

}  // namespace brisca
