#pragma once
// Work handed from any thread to the GUI thread. A worker never touches a widget: it posts a
// function here and the GUI thread runs it. The hand-off goes through a std::mutex (visible
// to ThreadSanitizer) and wakes the GUI thread with a queued call by name, so no data of ours
// travels inside Qt's own, uninstrumented event queue.
#include <QObject>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace brisca::gui {

class InboxReceiver;

class GuiInbox {
 public:
  // The receiver becomes a child of `owner` (which lives on the GUI thread); once it is
  // destroyed, posted work is dropped.
  static std::shared_ptr<GuiInbox> Create(QObject* owner);

  // Any thread. Functions run on the GUI thread in the order they were posted.
  void Post(std::function<void()> work);

  // The receiver, so an owner can destroy it first when it goes away.
  QObject* Receiver() const;

 private:
  friend class InboxReceiver;
  void Drain();   // GUI thread
  void Detach();  // GUI thread, from the receiver's destructor

  mutable std::mutex mutex_;
  InboxReceiver* receiver_ = nullptr;
  std::deque<std::function<void()>> queue_;
  bool wakeScheduled_ = false;
};

class InboxReceiver : public QObject {
  Q_OBJECT
 public:
  InboxReceiver(std::shared_ptr<GuiInbox> inbox, QObject* parent);
  ~InboxReceiver() override;

 public slots:
  void Drain();

 private:
  std::shared_ptr<GuiInbox> inbox_;
};

}  // namespace brisca::gui
