#pragma once
// The notification-area icon that brings a window hidden by "挂机" back: a left click shows
// the window, and its menu (right button) offers "显示窗口" and "退出".
#include <functional>

class QMenu;
class QSystemTrayIcon;
class QWidget;

namespace brisca::gui {

class IdleTray {
 public:
  // `onEvent` gets the icon's events as the window's tray actions: 1 = left button released
  // over the icon, 2 = double click, 3 = right button or context-menu key. The menu's
  // "显示窗口" counts as action 1; its "退出" calls `onQuit`.
  IdleTray(std::function<void(int action)> onEvent, std::function<void()> onQuit);
  ~IdleTray();
  IdleTray(const IdleTray&) = delete;
  IdleTray& operator=(const IdleTray&) = delete;

  static bool Available();
  // Places the icon (window icon, tip "Brisca网盘搜索神器") under `owner`.
  void Show(QWidget* owner);
  void Remove();
  bool Shown() const;
  // The icon's menu while the icon is placed, else nullptr.
  QMenu* Menu() const;

 private:
  std::function<void(int)> onEvent_;
  std::function<void()> onQuit_;
  QSystemTrayIcon* icon_ = nullptr;
  QMenu* menu_ = nullptr;  // owned by the icon's owner window, like the icon
};

}  // namespace brisca::gui
