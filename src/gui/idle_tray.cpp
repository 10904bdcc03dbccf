#include "gui/idle_tray.h"

#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

#include "gui/ui_style.h"
#include "gui/window_texts.h"

namespace brisca::gui {

IdleTray::IdleTray(std::function<void(int)> onEvent, std::function<void()> onQuit,
                   std::function<SearchProgress()> progress)
    : onEvent_(std::move(onEvent)), onQuit_(std::move(onQuit)), progress_(std::move(progress)) {}

IdleTray::~IdleTray() {
  Remove();
}

bool IdleTray::Available() {
  return QSystemTrayIcon::isSystemTrayAvailable();
}

QString IdleTray::ToolTipFor(const SearchProgress& progress) {
  QString tip = QString::fromUtf8(texts::kTrayTip);
  if (progress.running) {
    tip += QLatin1Char('\n') + progress.caption +
           QStringLiteral("  %1/%2").arg(progress.position).arg(progress.maximum);
  }
  if (!progress.status.isEmpty()) tip += QLatin1Char('\n') + progress.status;
  return tip;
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
    if (progress_) {
      // The search draws through the window's controls, from posted work; the icon reads
      // them back at its own pace instead of hooking into every write.
      follow_ = new QTimer(icon_);
      follow_->setInterval(kFollowMilliseconds);
      QObject::connect(follow_, &QTimer::timeout, icon_, [this] { Follow(); });
      searchWasRunning_ = progress_().running;
      follow_->start();
      Follow();
    }
  }
  icon_->show();
}

void IdleTray::Follow() {
  const SearchProgress progress = progress_();
  icon_->setToolTip(ToolTipFor(progress));
  const bool ended = searchWasRunning_ && !progress.running;
  searchWasRunning_ = progress.running;
  if (!ended) return;
  // The run's thread is gone, but the summary it drew may still be queued for the GUI thread:
  // read it after that queue, not now.
  QMetaObject::invokeMethod(
      icon_,
      [this, icon = icon_] {  // dropped with the icon
        icon->showMessage(QString::fromUtf8(texts::kTraySearchEnded), progress_().status,
                          QSystemTrayIcon::Information, kNotificationMilliseconds);
      },
      Qt::QueuedConnection);
}

void IdleTray::Remove() {
  if (icon_ == nullptr) return;
  if (follow_ != nullptr) follow_->stop();
  follow_ = nullptr;  // goes with the icon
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

QString IdleTray::ToolTip() const {
  return icon_ != nullptr ? icon_->toolTip() : QString();
}

bool IdleTray::Shown() const {
  return icon_ != nullptr;
}

}  // namespace brisca::gui
