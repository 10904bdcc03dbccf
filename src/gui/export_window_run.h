#pragma once
// An export run started by the export window: the core run on a detached thread, its progress
// and its end handed to the GUI thread. The window may close while the run goes on: from then
// on the progress is dropped, but the end is still handled (picture buttons of the window
// open by then, the closing message or the failure box).
#include <filesystem>
#include <vector>

#include "export/export_runs.h"
#include "search/result_list.h"

namespace brisca::gui {

class ExportWindow;

// GUI thread; at most one run at a time (RunningExports() is 0 when this is called).
void LaunchExportRun(ExportWindow* window, ExportLayout layout, ExportEncoding encoding,
                     std::vector<ResultRow> rows, std::filesystem::path folder);

}  // namespace brisca::gui
