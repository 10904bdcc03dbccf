#pragma once
// What a search source may touch while it runs. The window implements it by posting every
// write to the GUI thread; the CLI by printing; tests by recording. A source never sees a
// widget. All texts are GBK.
#include <string>
#include <string_view>

#include "search/result_list.h"
#include "search/verdict.h"

namespace brisca {

class SearchSurface {
 public:
  virtual ~SearchSurface() = default;

  // The search box's text, as it is now (sources read it again for later requests).
  virtual std::string Keyword() const = 0;
  // The chosen cloud-drive host, as it is now.
  virtual std::string SelectedSite() const = 0;

  // The stop request: tested by a source once per page (and per row for some), cleared by
  // the source that acts on it.
  virtual bool StopRequested() const = 0;
  virtual void ClearStopRequest() = 0;

  // The result list the source fills with the row protocol.
  virtual ResultList& Results() = 0;

  // The Search button: its caption is the progress indicator, and it is disabled while a
  // run is in progress (the running indicator).
  virtual void SetSearchCaption(std::string_view caption) = 0;
  virtual void SetSearchEnabled(bool enabled) = 0;

  virtual void SetProgressMaximum(int maximum) = 0;
  virtual int ProgressMaximum() const = 0;
  virtual void SetProgressPosition(int position) = 0;

  // Section 0 of the status bar.
  virtual void SetStatusText(std::string_view text) = 0;

  // The failure message box (error icon, caption "Tovik温馨提醒：") at the end of an empty run.
  virtual void ShowFailureMessage(std::string_view text) = 0;

  // Why the run ended as it did; called once per run, just before its end-of-search report
  // (and so before the failure message). A surface that shows no verdict ignores it.
  virtual void ReportOutcome(const RunOutcome& outcome) { (void)outcome; }
};

}  // namespace brisca
