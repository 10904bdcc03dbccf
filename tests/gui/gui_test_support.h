#pragma once
// Helpers shared by the main window's tests: finding controls by form name, answering
// message boxes, filling rows with the sources' row protocol.
#include <QAbstractButton>
#include <QPoint>
#include <QStringList>
#include <QTest>
#include <QUrl>
#include <QWidget>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "gui/main_window.h"
#include "gui/message_box.h"
#include "gui/shell_actions.h"
#include "gui/window_settings.h"
#include "gui/window_state.h"
#include "search/result_list.h"
#include "support/private_config_home.h"
#include "text/gbk.h"

namespace brisca::gui::testing {

template <typename T>
T* Find(const QWidget* root, const char* formName) {
  return root->findChild<T*>(QString::fromUtf8(formName));
}

inline QString U(const char* utf8) {
  return QString::fromUtf8(utf8);
}

// Records every message box instead of showing it (as if OK were pressed at once).
class BoxLog {
 public:
  BoxLog() {
    SetMessageBoxRecorder([this](const ShownBox& box) {
      boxes.push_back(box);
      if (onBox) onBox(box);
    });
  }
  ~BoxLog() { SetMessageBoxRecorder({}); }
  BoxLog(const BoxLog&) = delete;
  BoxLog& operator=(const BoxLog&) = delete;

  std::vector<ShownBox> boxes;
  std::function<void(const ShownBox&)> onBox;  // runs while the box is "open"
};

// A click where a user clicks a check box or radio box: on its indicator, not its centre.
inline void ClickIndicator(QAbstractButton* button) {
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(7, button->height() / 2));
}

// The row protocol of every source: append, number, title, address.
inline int AppendRow(ResultList& list, const std::string& titleUtf8,
                     const std::string& addressUtf8) {
  const int row = list.AppendEmptyRow();
  list.SetCell(row, 0, std::to_string(list.RowCount()));
  list.SetCell(row, 1, Gbk(titleUtf8));
  list.SetCell(row, 2, Gbk(addressUtf8));
  return row;
}

// A one-shot gate a worker waits at until the test opens it.
class Gate {
 public:
  void Open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  void Wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return open_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = false;
};

// The state shared with the runs, as a fresh process has it, and no window settings (an
// earlier window of the test process may have written them when it closed).
inline void ResetSharedState() {
  StopRequested.store(0);
  ExportStopRequested.store(0);
  SearchRunning.store(false);
  const std::unique_ptr<QSettings> settings = OpenWindowSettings();
  settings->clear();
  settings->sync();
}

// Records the addresses and folders the window hands to the system instead of opening them.
class OpenedAddresses {
 public:
  OpenedAddresses() {
    SetAddressOpener([this](const QUrl& url) {
      list << url.toString();
      return succeeds;
    });
  }
  ~OpenedAddresses() { SetAddressOpener({}); }
  OpenedAddresses(const OpenedAddresses&) = delete;
  OpenedAddresses& operator=(const OpenedAddresses&) = delete;

  QStringList list;
  bool succeeds = true;  // false: as if the system had no program for the address
};

// A new main window, shown and exposed, with the settings an earlier window left (as after a
// restart); nullptr when the window never came on screen.
inline std::unique_ptr<MainWindow> OpenMainWindow() {
  auto window = std::make_unique<MainWindow>();
  window->show();
  if (!QTest::qWaitForWindowExposed(window.get())) return nullptr;
  return window;
}

// A new main window, shown and exposed, in a process whose shared state is as fresh; nullptr
// when the window never came on screen.
inline std::unique_ptr<MainWindow> OpenFreshMainWindow() {
  ResetSharedState();
  return OpenMainWindow();
}

}  // namespace brisca::gui::testing
