#pragma once
// State shared by the window's handlers and the worker threads (searches and exports).
#include <atomic>
#include <string>
#include <string_view>

namespace brisca {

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

}  // namespace brisca
