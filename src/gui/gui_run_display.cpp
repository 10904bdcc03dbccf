#include "gui/gui_run_display.h"

#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

#include "gui/gui_inbox.h"
#include "gui/message_box.h"
#include "gui/qt_text.h"
#include "gui/status_bar.h"
#include "gui/window_state.h"
#include "gui/window_texts.h"
#include "text/gbk.h"

namespace brisca::gui {

GuiRunDisplay::GuiRunDisplay(std::shared_ptr<ResultList> results, std::shared_ptr<GuiInbox> inbox,
                             SurfaceControls controls)
    : results_(std::move(results)), inbox_(std::move(inbox)), controls_(controls) {}

template <typename Write>
void GuiRunDisplay::Merge(Write write) {
  std::lock_guard lock(mutex_);
  write(pending_);
  if (flushPosted_) return;
  flushPosted_ = true;
  inbox_->Post([weak = weak_from_this()] {
    if (auto self = weak.lock()) self->Flush();
  });
}

void GuiRunDisplay::ShowCaption(std::string_view caption) {
  Merge([&](PendingWrites& p) { p.caption = std::string(caption); });
}

void GuiRunDisplay::ShowRunning(bool running) {
  SearchRunning.store(running);
  Merge([&](PendingWrites& p) { p.enabled = !running; });
}

void GuiRunDisplay::ShowProgressMaximum(int maximum) {
  progressMaximum_.store(maximum);
  Merge([&](PendingWrites& p) { p.maximum = maximum; });
}

int GuiRunDisplay::ProgressMaximum() const {
  return progressMaximum_.load();
}

void GuiRunDisplay::ShowProgressPosition(int position) {
  Merge([&](PendingWrites& p) { p.position = position; });
}

void GuiRunDisplay::ShowStatus(std::string_view text) {
  Merge([&](PendingWrites& p) { p.status = std::string(text); });
}

void GuiRunDisplay::ClearRows() {
  results_->Clear();
}

int GuiRunDisplay::ShowRow(const RunRow& row) {
  // The list numbers its rows: with several sources on it, each row is numbered after every
  // row shown before it.
  return results_->AppendRow(row);
}

int GuiRunDisplay::RowsShown() const {
  return results_->RowCount();
}

void GuiRunDisplay::ShowFailure(std::string_view text, const std::optional<RunOutcome>& outcome) {
  std::string sentence;
  std::string details;
  if (outcome) {
    // The verdict's sentence comes first; the box's own text follows it unchanged.
    sentence = outcome->sentence;
    details = outcome->trace;
  }
  // Posted after the merged writes, so the box comes up over the run's final state.
  inbox_->Post([window = controls_.window, text = std::string(text), sentence = std::move(sentence),
                details = std::move(details)] {
    static const std::string caption = Gbk(texts::kBoxCaption);
    ShowMessageBox(window, text, caption, BoxIcon::Error, BoxExtras{details, sentence, {}, {}});
  });
}

void GuiRunDisplay::Flush() {
  PendingWrites writes;
  {
    std::lock_guard lock(mutex_);
    writes = std::move(pending_);
    pending_ = {};
    flushPosted_ = false;
  }
  if (writes.enabled) {
    controls_.searchButton->setEnabled(*writes.enabled);
    if (controls_.stopButton != nullptr) controls_.stopButton->setEnabled(!*writes.enabled);
  }
  if (writes.caption) controls_.searchButton->setText(FromGbk(*writes.caption));
  QProgressBar* bar = controls_.progressBar;
  // Qt draws a range of 0 to 0 as a busy bar; a run that found nothing shows an empty one.
  if (writes.maximum) bar->setRange(0, std::max(1, *writes.maximum));
  // Like the system's progress bar, a position outside the range is pulled into it.
  if (writes.position) bar->setValue(std::clamp(*writes.position, 0, bar->maximum()));
  if (writes.status) controls_.statusBar->SetSectionText(0, FromGbk(*writes.status));
}

void SharedKeyword::Set(std::string gbk) {
  std::lock_guard lock(mutex_);
  text_ = std::move(gbk);
}

std::string SharedKeyword::Get() const {
  std::lock_guard lock(mutex_);
  return text_;
}

}  // namespace brisca::gui
