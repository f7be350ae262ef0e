#pragma once
// Internal-check reporting and the foundation's allocation failure type.
#include <new>

// True when a failed internal check is to be reported through foundation::core::diag::terminate.
bool bx_diag_terminate();

namespace foundation {
namespace core {

namespace except {
// Thrown where the platform reports an allocation failure; catchable as std::bad_alloc.
class bad_alloc : public std::bad_alloc {
public:
    const char* what() const noexcept override;
};
} // namespace except

namespace diag {
// Writes "Internal check failed: <expression> at <file>:<line>: <function>" to standard error and
// returns, so that a failed check stays observable in tests instead of ending the process.
void terminate(const char* expression, const char* file, int line, const char* function);
} // namespace diag

} // namespace core
} // namespace foundation
