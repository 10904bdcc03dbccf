/*
 * Defines the stop and running flags as atomics, and keeps the chosen host behind one mutex.
 */
#include "gui/window_state.h"

#include <mutex>

namespace brisca::gui {

std::atomic<int> StopRequested{0};
std::atomic<int> ExportStopRequested{0};
std::atomic<bool> SearchRunning{false};

namespace {
// Built on first use, so calls made during static initialisation work too.
std::mutex& SiteMutex() {
  static std::mutex mutex;
  return mutex;
}
std::string& SiteText() {
  static std::string host;
  return host;
}
}  // namespace

void SetSelectedSite(std::string_view host) {
  std::lock_guard lock(SiteMutex());
  SiteText().assign(host);
}

std::string SelectedSiteHost() {
  std::lock_guard lock(SiteMutex());
  return SiteText();
}

}  // namespace brisca::gui
