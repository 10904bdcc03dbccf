/*
 * Turns each run event into display calls, chosen by the event's type. RunStarted has to come
 * first, because it stores the pacing that later captions follow; CountKnown then stores the count
 * text and number that the row statuses and the closing summary reuse.
 */
#include "providers/run_drawing.h"

#include "providers/search_texts.h"

namespace brisca {

void RunDrawing::Caption(int dots) {
  if (dots != RunPacing::kNoCaption) display_.ShowCaption(SearchingCaption(dots));
}

void RunDrawing::Idle() {
  display_.ShowCaption(IdleCaption());
  display_.ShowRunning(false);
  display_.ShowProgressPosition(display_.ProgressMaximum());
}

void RunDrawing::Draw(const RunEvent& event) {
  if (const auto* started = std::get_if<RunStarted>(&event)) {
    pacing_ = started->pacing;
    display_.ClearRows();
    display_.ShowProgressPosition(0);
    display_.ShowRunning(true);
    Caption(pacing_.start);
  } else if (const auto* count = std::get_if<CountKnown>(&event)) {
    Caption(pacing_.count);
    display_.ShowProgressMaximum(count->count);
    countText_ = count->countText;
    count_ = count->count;
    Caption(pacing_.pages);
  } else if (const auto* page = std::get_if<PageDone>(&event)) {
    (void)page;
    Caption(pacing_.page);
  } else if (const auto* ready = std::get_if<RowReady>(&event)) {
    const int rows = display_.ShowRow(ready->row);
    Caption(pacing_.row);
    // Just one of the two opposite tests passes, so the position is set once per row, before or
    // after the status.
    if (pacing_.positionBeforeStatus) display_.ShowProgressPosition(rows);
    display_.ShowStatus(RowStatusText(countText_, rows));
    if (!pacing_.positionBeforeStatus) display_.ShowProgressPosition(rows);
    Caption(pacing_.rowDone);
  } else if (const auto* ended = std::get_if<RunEnded>(&event)) {
    if (ended->cutShort) Idle();
    // The list's rows: a list several runs fill counts them all.
    const int rows = display_.RowsShown();
    // Counts the display's rows, so with a shared list it can differ from ended->summary, which
    // counts this run's rows alone.
    display_.ShowStatus(RunSummary(countText_, count_, rows, ended->stopped));
    Idle();
    if (rows == 0) display_.ShowFailure(FailureMessageText(), ended->outcome);
  }
}

}  // namespace brisca
