// Allocation failures on request for the tests of this folder: this test
// executable replaces the global operator new.
#pragma once

namespace orvl::test {

// Makes allocation number n (counted from 0) throw std::bad_alloc; -1 disarms.
void FailAllocation(long n);
// True when the armed failure has happened (and disarms).
bool AllocationFailed();

}  // namespace orvl::test
