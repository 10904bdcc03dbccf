#pragma once
// "Let the calling thread process its pending window messages": long-running core routines
// call PumpMessages() at the points where the window would otherwise freeze. The GUI installs
// a hook that pumps its event loop when called on the GUI thread; everywhere else, and in the
// CLI, it does nothing.
#include <functional>

namespace brisca {

void SetMessageHook(std::function<void()> hook);  // empty function removes it
void PumpMessages();

}  // namespace brisca
