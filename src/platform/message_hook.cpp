/*
 * Keeps one process-wide hook behind a mutex: setting it swaps a shared pointer, and pumping
 * copies that pointer under the lock before calling the hook.
 */
#include "platform/message_hook.h"

#include <memory>
#include <mutex>

namespace brisca {

namespace {
std::mutex& HookMutex() {
  static std::mutex mutex;
  return mutex;
}
std::shared_ptr<const std::function<void()>>& Hook() {
  static std::shared_ptr<const std::function<void()>> hook;
  return hook;
}
}  // namespace

void SetMessageHook(std::function<void()> hook) {
  auto next = hook ? std::make_shared<const std::function<void()>>(std::move(hook)) : nullptr;
  std::lock_guard lock(HookMutex());
  Hook() = std::move(next);
}

void PumpMessages() {
  std::shared_ptr<const std::function<void()>> hook;
  {
    std::lock_guard lock(HookMutex());
    hook = Hook();
  }
  // Called with the mutex released, so the hook may itself call SetMessageHook without
  // deadlocking.
  if (hook) (*hook)();
}

}  // namespace brisca
