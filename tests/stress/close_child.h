#pragma once
// The program under test for closing the window during a search and an export: the stress
// test starts its own executable with kCloseDuringBoth and a folder.

namespace brisca::stress {

inline constexpr char kCloseDuringBoth[] = "--close-during-search-and-export";

// A finished search of many rows is being exported (slowed down, so it is still writing)
// while a second search appends rows as fast as it can, and then the main window is closed.
// Prints "closing" just before; the process must end there with status 0. argv[2]: the
// export folder.
int RunCloseChild(int argc, char** argv);

}  // namespace brisca::stress
