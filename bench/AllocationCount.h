#pragma once

// The count of allocations made through operator new in the process, kept by the replacement in
// AllocationCounter.h (when the program includes it; otherwise it stays 0).
#include <atomic>

namespace tilewick::bench {
inline std::atomic<long long> allocations{0};
}  // namespace tilewick::bench
