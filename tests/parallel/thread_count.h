#pragma once
// The number of threads of this process, as the kernel counts them.
namespace brisca::test {

// -1 where the count cannot be read.
int ProcessThreadCount();

}  // namespace brisca::test
