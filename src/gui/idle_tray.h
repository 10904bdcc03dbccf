#pragma once
// The notification-area icon that brings a window hidden by "挂机" back: a left click shows
// the window, and its menu (right button) offers "显示窗口" and "退出". While it is placed, its
// tip follows the search (the Search button's caption, the progress, the status text), and a
// notification says when a search ends.
#include <QString>
#include <functional>

class QMenu;
class QSystemTrayIcon;
class QTimer;
class QWidget;

namespace brisca::gui {

// What the window shows of its search, as the icon's tip repeats it.
struct SearchProgress {
  bool running = false;  // a search is going on (its thread still draws)
  QString caption;       // the Search button's caption
  int position = 0;      // the progress bar's
  int maximum = 0;
  QString status;  // the status bar's first section: progress text, then the summary
};

class IdleTray {
 public:
  // How often the placed icon reads the search's progress.
  static constexpr int kFollowMilliseconds = 250;
  // How long the notification of a search's end stays.
  static constexpr int kNotificationMilliseconds = 10000;

  // `onEvent` gets the icon's events as the window's tray actions: 1 = left button released
  // over the icon, 2 = double click, 3 = right button or context-menu key. The menu's
  // "显示窗口" counts as action 1; its "退出" calls `onQuit`. `progress` tells the window's
  // search (may be empty: the tip then stays the program's name).
  IdleTray(std::function<void(int action)> onEvent, std::function<void()> onQuit,
           std::function<SearchProgress()> progress = {});
  ~IdleTray();
  IdleTray(const IdleTray&) = delete;
  IdleTray& operator=(const IdleTray&) = delete;

  static bool Available();
  // Places the icon (window icon, tip "Brisca网盘搜索神器" and the search's state) under
  // `owner`.
  void Show(QWidget* owner);
  void Remove();
  bool Shown() const;
  // The icon's menu while the icon is placed, else nullptr.
  QMenu* Menu() const;
  // The icon's tip while the icon is placed, else an empty text.
  QString ToolTip() const;

  // The tip for a state of the search: the program's name, then the caption and the progress
  // while a search runs, then the status text.
  static QString ToolTipFor(const SearchProgress& progress);

 private:
  void Follow();

  std::function<void(int)> onEvent_;
  std::function<void()> onQuit_;
  std::function<SearchProgress()> progress_;
  QSystemTrayIcon* icon_ = nullptr;
  QMenu* menu_ = nullptr;     // owned by the icon's owner window, like the icon
  QTimer* follow_ = nullptr;  // owned by the icon
  bool searchWasRunning_ = false;
};

}  // namespace brisca::gui
