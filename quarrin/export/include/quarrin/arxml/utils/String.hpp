#pragma once
// Compact text of real numbers.
#include <string>

namespace mmArplatform {
namespace utils {

class String {
public:
    // The host's compact real text: shortest round-trip digits, "8" for 8, "0.125", "1e+20",
    // "Inf", "-Inf", "NaN".
    static std::u16string getRealStringCompact(double value);
};

} // namespace utils
} // namespace mmArplatform
