/*
 * Reports failed internal checks on standard error and hands control back to the caller, and gives
 * the allocation failure type its text.
 */
#include "bx/diag.hpp"

#include <cstdio>

bool bx_diag_terminate() { return true; }

namespace foundation {
namespace core {

const char* except::bad_alloc::what() const noexcept { return "foundation::core::except::bad_alloc"; }

void diag::terminate(const char* expression, const char* file, int line, const char* function) {
    // Null texts print as empty, because "%s" must not get a null pointer.
    std::fprintf(stderr, "Internal check failed: %s at %s:%d: %s\n", expression ? expression : "",
                 file ? file : "", line, function ? function : "");
    std::fflush(stderr);
}

} // namespace core
} // namespace foundation
