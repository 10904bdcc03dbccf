#include "gui/idle_tray.h"

#include <QSystemTrayIcon>
#include <QWidget>

#include "gui/ui_style.h"
#include "gui/window_texts.h"

namespace brisca::gui {

IdleTray::IdleTray(std::function<void(int)> onEvent) : onEvent_(std::move(onEvent)) {}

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
}

bool IdleTray::Shown() const {
  return icon_ != nullptr;
}

}  // namespace brisca::gui
