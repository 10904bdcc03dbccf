#include "gui/gui_inbox.h"

namespace brisca::gui {

std::shared_ptr<GuiInbox> GuiInbox::Create(QObject* owner) {
  auto inbox = std::make_shared<GuiInbox>();
  auto* receiver = new InboxReceiver(inbox, owner);
  std::lock_guard lock(inbox->mutex_);
  inbox->receiver_ = receiver;
  return inbox;
}

void GuiInbox::Post(std::function<void()> work) {
  std::lock_guard lock(mutex_);
  if (receiver_ == nullptr) return;
  queue_.push_back(std::move(work));
  if (wakeScheduled_) return;
  wakeScheduled_ = true;
  // Under the lock, so the receiver cannot be destroyed between the test and the call.
  QMetaObject::invokeMethod(receiver_, "Drain", Qt::QueuedConnection);
}

QObject* GuiInbox::Receiver() const {
  std::lock_guard lock(mutex_);
  return receiver_;
}

void GuiInbox::Drain() {
  size_t batch;
  {
    std::lock_guard lock(mutex_);
    wakeScheduled_ = false;  // work posted from here on wakes us again
    batch = queue_.size();
  }
  // Only what was there when we woke: a worker posting faster than we run must not keep the
  // GUI thread from the rest of its events. One at a time, because a function may open a
  // modal box whose nested loop drains the next ones, and the order must hold across that.
  for (; batch > 0; --batch) {
    std::function<void()> work;
    {
      std::lock_guard lock(mutex_);
      if (queue_.empty()) return;
      work = std::move(queue_.front());
      queue_.pop_front();
    }
    work();
  }
}

void GuiInbox::Detach() {
  std::deque<std::function<void()>> dropped;
  std::lock_guard lock(mutex_);
  receiver_ = nullptr;
  dropped.swap(queue_);
}

InboxReceiver::InboxReceiver(std::shared_ptr<GuiInbox> inbox, QObject* parent)
    : QObject(parent), inbox_(std::move(inbox)) {}

InboxReceiver::~InboxReceiver() {
  inbox_->Detach();
}

void InboxReceiver::Drain() {
  inbox_->Drain();
}

}  // namespace brisca::gui
