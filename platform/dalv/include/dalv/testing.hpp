#pragma once
// Test hooks of the class-object system.
#include "dalv/KVXClassInfo.hpp"

namespace dalv {
namespace testing {
// The n-th next zero-filled allocation (class info or member description) fails with
// foundation::core::except::bad_alloc; 0 turns the failure off.
void failAllocation(int nth);
} // namespace testing
} // namespace dalv
