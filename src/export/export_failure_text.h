#pragma once
// What the user is told when an export could not write its files.
#include <string>

#include "export/export_runs.h"

namespace brisca {

// GBK text naming the (first) file that could not be written and why, and for the
// file-per-row layout how many; empty when the report has no failure.
std::string ExportFailureText(const ExportReport& report);

}  // namespace brisca
