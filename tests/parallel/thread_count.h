#pragma once
// The number of threads of this process, as the kernel counts them.
namespace brisca::test {

// -1 where the count cannot be read.
int ProcessThreadCount();

// The count with no thread of ours running, after one thread has been started and joined:
// a sanitizer's runtime starts a helper thread of its own with the process's first thread.
int IdleThreadCount();

}  // namespace brisca::test
