#include "gui/idle_tray.h"

#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>

#include "gui/ui_style.h"
#include "gui/window_texts.h"

namespace brisca::gui {

IdleTray::IdleTray(std::function<void(int)> onEvent, std::function<void()> onQuit)
    : onEvent_(std::move(onEvent)), onQuit_(std::move(onQuit)) {}

IdleTray::~IdleTray() {
  Remove();
}

bool IdleTray::Available() {
  return QSystemTrayIcon::isSystemTrayAvailable();
}

void IdleTray::Show(QWidget* owner) {
  if (icon_ == nullptr) {
    icon_ = new QSystemTrayIcon(WindowIcon(), owner);
    icon_->setToolTip(QString::fromUtf8(texts::kTrayTip));
    menu_ = new QMenu(owner);
    menu_->setObjectName(QStringLiteral("托盘菜单"));
    QObject::connect(menu_->addAction(QString::fromUtf8(texts::kTrayShowWindow)),
                     &QAction::triggered, menu_, [this] { onEvent_(1); });
    QObject::connect(menu_->addAction(QString::fromUtf8(texts::kTrayQuit)), &QAction::triggered,
                     menu_, [this] { onQuit_(); });
    icon_->setContextMenu(menu_);
    QObject::connect(icon_, &QSystemTrayIcon::activated, icon_,
                     [this](QSystemTrayIcon::ActivationReason reason) {
                       switch (reason) {
                         case QSystemTrayIcon::Trigger:
                           onEvent_(1);
                           break;
                         case QSystemTrayIcon::DoubleClick:
                           onEvent_(2);
                           break;
                         case QSystemTrayIcon::Context:
                           onEvent_(3);
                           break;
                         default:
                           break;
                       }
                     });
  }
  icon_->show();
}

void IdleTray::Remove() {
  if (icon_ == nullptr) return;
  icon_->hide();
  icon_->deleteLater();
  icon_ = nullptr;
  // Later too: Remove may run from one of the menu's own items.
  menu_->deleteLater();
  menu_ = nullptr;
}

QMenu* IdleTray::Menu() const {
  return menu_;
}

bool IdleTray::Shown() const {
  return icon_ != nullptr;
}

}  // namespace brisca::gui
