#pragma once
// The few things that differ between Linux and Windows live behind these calls.

namespace brisca::platform {

// Page out as much of the process's memory as the system allows; failures are ignored.
void TrimProcessWorkingSet();

}  // namespace brisca::platform
