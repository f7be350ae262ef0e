#pragma once
// Whether this build runs under the address or the thread sanitizer (gcc says so by
// __SANITIZE_ADDRESS__ and __SANITIZE_THREAD__, clang by __has_feature): 1 or 0, for the code and
// the tests that work otherwise there.
#if defined(__SANITIZE_ADDRESS__)
#define BX_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BX_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef BX_ADDRESS_SANITIZER
#define BX_ADDRESS_SANITIZER 0
#endif

#if defined(__SANITIZE_THREAD__)
#define BX_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define BX_THREAD_SANITIZER 1
#endif
#endif
#ifndef BX_THREAD_SANITIZER
#define BX_THREAD_SANITIZER 0
#endif

namespace bx {
constexpr bool kAddressSanitizer = BX_ADDRESS_SANITIZER != 0;
constexpr bool kThreadSanitizer = BX_THREAD_SANITIZER != 0;
} // namespace bx
