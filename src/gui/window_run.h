#pragma once
// A search in the window through SideBySideRun: several sources side by side (全部来源), or one
// source with its links checked (检测失效链接), or both. Rows go into the list as they come; a
// later source's row whose address folds into a row already there adds its source to that row;
// a checked row's mark goes Checking, then its state.
//
// What the window shows meanwhile: with one source, what that source draws, as a search
// without checks shows it. With several, the Search button shows the captions of the sources
// still running, the progress bar the sum of their counts and rows, status section 0 each
// source's part ("web 搜索中 3/10", as brisca-cli's progress line) and the sources skipped.
// At the end (after the last check): section 0 gets the summary (one source's own; several
// sources' merged line "共 N 个结果，合并重复 D 个丨web N1…") followed by the checks' tally
// "丨有效 N 丨失效 M 丨未知 K" and the sources skipped; only then are Search enabled and Stop
// disabled. A search that left the list empty shows one failure box: one source's own, or for
// several the failure text with each source's sentence and trace.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "providers/run_request.h"
#include "search/result_list.h"

namespace brisca::gui {

class GuiRunDisplay;

struct WindowRunSetup {
  std::vector<std::string> sourceIds;  // in run order
  std::vector<RunRoutine> routines;    // one per source
  bool checkLinks = false;
  int linkTimeoutSeconds = 20;
  ProxyRoute proxy;                      // of every request: the sources' and the link checks'
  std::function<std::string()> keyword;  // GBK, read at every request
  std::function<std::string()> site;
  std::string skipped;  // GBK: the sources left out for want of a host, shown last; or empty
};

// Starts the search on a detached thread that holds `display` (and the list) while it runs,
// after clearing the list and section 0; false when no thread could be made.
bool StartWindowRun(WindowRunSetup setup, std::shared_ptr<GuiRunDisplay> display,
                    std::shared_ptr<ResultList> results);

// The text of the sources skipped for want of a host, "未设置网站，跳过：share bt2" (GBK).
std::string SkippedSourcesText(const std::vector<std::string>& ids);

}  // namespace brisca::gui
