#include "gui/gui_search_surface.h"

#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

#include "gui/gui_inbox.h"
#include "gui/message_box.h"
#include "gui/qt_text.h"
#include "gui/status_bar.h"
#include "gui/window_texts.h"
#include "search/search_state.h"
#include "text/gbk.h"

namespace brisca::gui {

GuiSearchSurface::GuiSearchSurface(std::shared_ptr<ResultList> results,
                                   std::shared_ptr<GuiInbox> inbox, SurfaceControls controls)
    : results_(std::move(results)), inbox_(std::move(inbox)), controls_(controls) {}

void GuiSearchSurface::SetKeyword(std::string gbk) {
  std::lock_guard lock(mutex_);
  keyword_ = std::move(gbk);
}

std::string GuiSearchSurface::Keyword() const {
  std::lock_guard lock(mutex_);
  return keyword_;
}

std::string GuiSearchSurface::SelectedSite() const {
  return SelectedSiteHost();
}

bool GuiSearchSurface::StopRequested() const {
  return brisca::StopRequested.load() != 0;
}

void GuiSearchSurface::ClearStopRequest() {
  brisca::StopRequested.store(0);
}

ResultList& GuiSearchSurface::Results() {
  return *results_;
}

template <typename Write>
void GuiSearchSurface::Merge(Write write) {
  std::lock_guard lock(mutex_);
  write(pending_);
  if (flushPosted_) return;
  flushPosted_ = true;
  inbox_->Post([weak = weak_from_this()] {
    if (auto self = weak.lock()) self->Flush();
  });
}

void GuiSearchSurface::SetSearchCaption(std::string_view caption) {
  Merge([&](PendingWrites& p) { p.caption = std::string(caption); });
}

void GuiSearchSurface::SetSearchEnabled(bool enabled) {
  // The export asks whether a run is going on before the button has been redrawn.
  SearchRunning.store(!enabled);
  Merge([&](PendingWrites& p) { p.enabled = enabled; });
}

void GuiSearchSurface::SetProgressMaximum(int maximum) {
  progressMaximum_.store(maximum);
  Merge([&](PendingWrites& p) { p.maximum = maximum; });
}

int GuiSearchSurface::ProgressMaximum() const {
  return progressMaximum_.load();
}

void GuiSearchSurface::SetProgressPosition(int position) {
  Merge([&](PendingWrites& p) { p.position = position; });
}

void GuiSearchSurface::SetStatusText(std::string_view text) {
  Merge([&](PendingWrites& p) { p.status = std::string(text); });
}

void GuiSearchSurface::ReportOutcome(const RunOutcome& outcome) {
  // Only a run without rows shows the failure box; the run reports from its own thread, just
  // before the box.
  if (outcome.rows > 0) return;
  std::lock_guard lock(mutex_);
  outcomes_[std::this_thread::get_id()] = outcome;
}

void GuiSearchSurface::ShowFailureMessage(std::string_view text) {
  std::string boxText(text);
  std::string details;
  {
    std::lock_guard lock(mutex_);
    const auto outcome = outcomes_.find(std::this_thread::get_id());
    if (outcome != outcomes_.end()) {
      // The box's own text stays as it is; the verdict is one paragraph more.
      if (!outcome->second.sentence.empty()) boxText += "\r\n\r\n" + outcome->second.sentence;
      details = std::move(outcome->second.trace);
      outcomes_.erase(outcome);
    }
  }
  // Posted after the merged writes, so the box comes up over the run's final state.
  inbox_->Post(
      [window = controls_.window, text = std::move(boxText), details = std::move(details)] {
        static const std::string caption = Gbk(texts::kBoxCaption);
        ShowMessageBox(window, text, caption, BoxIcon::Error, details);
      });
}

void GuiSearchSurface::Flush() {
  PendingWrites writes;
  {
    std::lock_guard lock(mutex_);
    writes = std::move(pending_);
    pending_ = {};
    flushPosted_ = false;
  }
  if (writes.enabled) controls_.searchButton->setEnabled(*writes.enabled);
  if (writes.caption) controls_.searchButton->setText(FromGbk(*writes.caption));
  QProgressBar* bar = controls_.progressBar;
  // Qt draws a range of 0 to 0 as a busy bar; a run that found nothing shows an empty one.
  if (writes.maximum) bar->setRange(0, std::max(1, *writes.maximum));
  // Like the system's progress bar, a position outside the range is pulled into it.
  if (writes.position) bar->setValue(std::clamp(*writes.position, 0, bar->maximum()));
  if (writes.status) controls_.statusBar->SetSectionText(0, FromGbk(*writes.status));
}

}  // namespace brisca::gui
