#pragma once
// --export-all and --export-each: the export window's two layouts, written after the run.
#include <string>
#include <vector>

#include "cli/console.h"
#include "export/export_runs.h"
#include "search/result_list.h"

namespace brisca::cli {

// Writes `rows` into the folder `folder` (a path as the system gives it on the command line)
// in `layout`. On a failure prints what could not be written on standard error and returns
// false.
bool ExportForCli(const std::vector<ResultRow>& rows, const std::string& folder,
                  ExportLayout layout, Console& console, OutputEncoding encoding);

}  // namespace brisca::cli
