// The search controls: Search, Stop, the idle button and its tray icon, the CPU option and
// the search box's hint.
#include <QCheckBox>
#include <QCloseEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <thread>

#include "gui/about_sources.h"
#include "gui/gui_run_display.h"
#include "gui/idle_tray.h"
#include "gui/main_window.h"
#include "gui/message_box.h"
#include "gui/program_entry.h"
#include "gui/qt_text.h"
#include "gui/search_history.h"
#include "gui/shell_actions.h"
#include "gui/source_boxes.h"
#include "gui/source_notice.h"
#include "gui/status_bar.h"
#include "gui/window_run.h"
#include "gui/window_state.h"
#include "gui/window_texts.h"
#include "platform/platform.h"
#include "providers/run_source.h"
#include "providers/search_texts.h"
#include "providers/source_registry.h"
#include "providers/source_verdict.h"
#include "providers/user_settings.h"
#include "text/gbk.h"

namespace brisca::gui {

namespace {

const std::string& BoxCaption() {
  static const std::string caption = Gbk(texts::kBoxCaption);
  return caption;
}
}  // namespace

// Why source row `i` cannot run (it, or the chosen cloud-drive site, has no site), or nullopt.
std::optional<std::string> MainWindow::NotConfiguredReasonOf(size_t i) const {
  if (routineReplaced_[i]) return std::nullopt;
  const SourceDefinition* definition = Sources().Find(kSourceBoxes[i].sourceId);
  if (definition == nullptr) return std::nullopt;
  return NotConfiguredReason(*definition, SelectedSiteHost());
}

void MainWindow::SetSourceRoutine(std::string_view sourceId, SourceRoutine routine) {
  for (size_t i = 0; i < kSourceBoxes.size(); ++i) {
    if (kSourceBoxes[i].sourceId != sourceId) continue;
    sources_[i] = std::move(routine);
    routineReplaced_[i] = true;
  }
}

long MainWindow::RunningSources() const {
  return display_.use_count() - 1;
}

void MainWindow::SearchClicked() {
  // A run is going on from the start of its thread, not only once the source has disabled
  // the button: a click or an Enter queued before that (or one that comes while the notice
  // of this click is still open) must not start a second run.
  if (SearchRunning.load() || RunningSources() > 0 || searchStarting_) return;
  if (!IsSearchableKeyword(ToGbk(编辑框1->text()))) {
    static const std::string noKeyword = Gbk(kNoKeywordText);
    ShowMessageBox(this, noKeyword, BoxCaption(), BoxIcon::Error);
    return;
  }
  // The hosts and proxy saved on the 关于软件 page reach the runs from here on.
  about_->TakeSettings();
  // The last search's summary does not belong to this one.
  状态条1->SetSectionText(0, QString());
  searchStarting_ = true;
  if (选择框全部来源->isChecked()) {
    StartAllSources();
    searchStarting_ = false;
    return;
  }
  for (size_t i = 0; i < kSourceBoxes.size(); ++i) {
    if (!(this->*kSourceBoxes[i].box)->isChecked()) continue;
    // A source without a site is refused at once: it would only send requests nowhere.
    if (const std::optional<std::string> reason = NotConfiguredReasonOf(i)) {
      RefuseUnconfigured(kSourceBoxes[i].sourceId, *reason);
      continue;
    }
    // The notice of the source's definition (a built-in one, or the user's file of that id).
    const SourceDefinition* definition = Sources().Find(kSourceBoxes[i].sourceId);
    if (definition != nullptr && !ShowSourceNotice(this, *definition)) continue;
    if (选择框检测链接->isChecked()) {
      if (sources_[i]) StartWindowSearch({kSourceBoxes[i].sourceId}, {sources_[i]}, {});
    } else {
      StartSource(i);
    }
  }
  searchStarting_ = false;
}

// Every loaded source whose host is configured, side by side; the others are skipped with a
// line in the status bar. One notice, the first source's.
void MainWindow::StartAllSources() {
  std::vector<std::string> ids;
  std::vector<RunRoutine> routines;
  std::vector<std::string> skipped;
  for (const LoadedSource& loaded : Sources().Loaded()) {
    const std::string& id = loaded.definition.id;
    std::optional<size_t> row;
    for (size_t i = 0; i < kSourceBoxes.size(); ++i) {
      if (kSourceBoxes[i].sourceId == id) row = i;
    }
    const bool replaced = row && routineReplaced_[*row];
    if (!replaced && NotConfiguredReason(loaded.definition, SelectedSiteHost())) {
      skipped.push_back(id);
      continue;
    }
    RunRoutine routine = row ? sources_[*row] : RunRoutine(RunSource);
    if (!routine) continue;
    ids.push_back(id);
    routines.push_back(std::move(routine));
  }
  if (ids.empty()) {
    状态条1->SetSectionText(0, FromGbk(SkippedSourcesText(skipped)));
    return;
  }
  if (const SourceDefinition* first = Sources().Find(ids.front());
      first != nullptr && !ShowSourceNotice(this, *first)) {
    return;
  }
  StartWindowSearch(std::move(ids), std::move(routines), SkippedSourcesText(skipped));
}

void MainWindow::StartWindowSearch(std::vector<std::string> ids, std::vector<RunRoutine> routines,
                                   std::string skipped) {
  WindowRunSetup setup;
  setup.sourceIds = std::move(ids);
  setup.routines = std::move(routines);
  setup.checkLinks = 选择框检测链接->isChecked();
  setup.linkTimeoutSeconds = linkTimeoutSeconds_;
  setup.proxy = RouteOf(CurrentSettings()->proxy);
  setup.keyword = [keyword = keyword_] { return keyword->Get(); };
  setup.site = [] { return SelectedSiteHost(); };
  setup.skipped = std::move(skipped);
  history_->Remember(编辑框1->text());
  按钮3->setEnabled(true);
  if (!StartWindowRun(std::move(setup), display_, results_)) 按钮3->setEnabled(false);
}

// The refusal of a source without a site; when its host can be entered in the 关于软件 page's
// table, the box says so and its second button opens the table there.
void MainWindow::RefuseUnconfigured(const char* sourceId, const std::string& reason) {
  const SourceDefinition* definition = Sources().Find(sourceId);
  if (definition == nullptr || !TableCanSetUp(*definition)) {
    ShowMessageBox(this, reason, BoxCaption(), BoxIcon::Error);
    return;
  }
  const std::string inWindow =
      Gbk("\n\n在窗口中设置：打开“关于软件”页，在搜索源表格的“网站”一栏双击“") + definition->name +
      Gbk("”一行，填写它的网址（主机名[:端口]），再搜索。");
  static const std::string action = Gbk("设置网站…");
  if (ShowMessageBox(this, reason + inWindow, BoxCaption(), BoxIcon::Error,
                     BoxExtras{{}, {}, {}, action})
          .actionPressed) {
    about_->ShowTable(sourceId);
  }
}

void MainWindow::StartSource(size_t sourceRow) {
  const SourceRoutine& routine = sources_[sourceRow];
  if (!routine) return;
  history_->Remember(编辑框1->text());
  按钮3->setEnabled(true);
  // A Stop pressed between runs is not meant for this one.
  StopRequested.store(0);
  RunRequest request;
  request.sourceId = kSourceBoxes[sourceRow].sourceId;
  request.keyword = [keyword = keyword_] { return keyword->Get(); };
  request.site = [] { return SelectedSiteHost(); };
  request.stop.requested = [] { return StopRequested.load() != 0; };
  request.stop.clear = [] { StopRequested.store(0); };
  request.options.proxy = RouteOf(CurrentSettings()->proxy);
  try {
    // Nobody waits for a source: the thread holds the display (and through it the result
    // list) for as long as it runs.
    std::thread([display = display_, routine, request = std::move(request)] {
      RunDrawing drawing(*display);
      routine(request, [&drawing](const RunEvent& event) { drawing.Draw(event); });
    }).detach();
  } catch (const std::system_error&) {
    // No thread could be made: the search simply does not start.
    按钮3->setEnabled(false);
  }
}

void MainWindow::StopClicked() {
  StopRequested.store(1);
  按钮3->setEnabled(false);
}

void MainWindow::IdleClicked() {
  if (IdleTray::Available()) {
    tray_->Show(this);
    hide();
  } else {
    // Without a notification area a hidden window could not be brought back: say so where
    // the button was pressed, then minimise.
    static const std::string tip = Gbk(texts::kIdleWithoutTrayTip);
    ShowTipAt(按钮2->mapToGlobal(按钮2->rect().bottomLeft()), tip);
    showMinimized();
  }
}

SearchProgress MainWindow::ShownProgress() const {
  return {SearchRunning.load() || RunningSources() > 0, 按钮1->text(), 进度条1->value(),
          进度条1->maximum(), 状态条1->SectionText(0)};
}

void MainWindow::TrayEventReceived(int action) {
  if (action != 1) return;
  tray_->Remove();
  showNormal();
  raise();
  activateWindow();
}

void MainWindow::OptimizeCpuClicked() {
  if (选择框2->isChecked()) {
    时钟1->start(500);
  } else {
    时钟1->stop();
    时钟1->setInterval(0);
  }
}

void MainWindow::TrimWorkingSet() {
  platform::TrimProcessWorkingSet();
}

void MainWindow::SearchBoxFocused() {
  if (编辑框1->text() != QString::fromUtf8(texts::kSearchBoxPlaceholder)) return;
  编辑框1->clear();
  // A run in progress keeps the button disabled: it is the running indicator.
  if (!SearchRunning.load()) 按钮1->setEnabled(true);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Before the process may end below.
  SaveSettings();
  event->accept();
  if (!endProcessOnClose_) return;
  // Sources and exports are never waited for: end the process here, before any destructor
  // could pull state from under a thread that still runs.
  ExitCleanup();
  std::fflush(nullptr);
  std::_Exit(0);
}

}  // namespace brisca::gui
