#pragma once
// The window's own state, shared by its handlers and the worker threads it starts (searches
// and exports). Runs know nothing of it: a run gets its keyword, site and stop in its request.
#include <atomic>
#include <string>
#include <string_view>

namespace brisca::gui {

// 1 = Stop was pressed and no source has acted on it yet.
extern std::atomic<int> StopRequested;
// 1 = the export window's stop button was pressed and no export has acted on it yet.
extern std::atomic<int> ExportStopRequested;
// True from the moment a source disables the Search button until it enables it again.
extern std::atomic<bool> SearchRunning;

// The host of the chosen cloud-drive service. Written by the radio boxes, read by the
// web-search source from its own thread, so it is copied under a lock both ways.
void SetSelectedSite(std::string_view host);
std::string SelectedSiteHost();

}  // namespace brisca::gui
