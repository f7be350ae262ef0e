/*
 * Turns bools, integers and doubles into text that does not depend on the locale.
 */
#include "Tamsk/TypeInfo.hpp"

#include <charconv>
#include <cmath>

namespace Tamsk {

std::string TypeInfo::convertToString(bool value) { return value ? "true" : "false"; }

std::string TypeInfo::convertToString(std::int64_t value) { return std::to_string(value); }

std::string TypeInfo::convertToString(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char buf[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // at most 24 characters, so buf is large enough.
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

} // namespace Tamsk
