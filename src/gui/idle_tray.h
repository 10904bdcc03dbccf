#pragma once
// The notification-area icon that brings a window hidden by "挂机" back.
#include <functional>

class QSystemTrayIcon;
class QWidget;

namespace brisca::gui {

class IdleTray {
 public:
  // `onEvent` gets the icon's events as the window's tray actions: 1 = left button released
  // over the icon, 2 = double click, 3 = right button or context-menu key.
  explicit IdleTray(std::function<void(int action)> onEvent);
  ~IdleTray();
  IdleTray(const IdleTray&) = delete;
  IdleTray& operator=(const IdleTray&) = delete;

  static bool Available();
  // Places the icon (window icon, tip "Brisca网盘搜索神器") under `owner`.
  void Show(QWidget* owner);
  void Remove();
  bool Shown() const;

 private:
  std::function<void(int)> onEvent_;
  QSystemTrayIcon* icon_ = nullptr;
};

}  // namespace brisca::gui
