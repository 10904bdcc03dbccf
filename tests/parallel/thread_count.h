#pragma once
// The number of threads of this process, as the kernel counts them.
namespace brisca::test {

// -1 where the count cannot be read.
int ProcessThreadCount();

// The count once it has come down to `expected`, or as it is after `patienceMs`. A joined
// thread has finished, but the kernel counts it until it has left the thread group, a moment
// after the join returns.
int ThreadCountSettledTo(int expected, int patienceMs = 1000);

// The count with no thread of ours running, after one thread has been started and joined:
// a sanitizer's runtime starts a helper thread of its own with the process's first thread.
int IdleThreadCount();

}  // namespace brisca::test
