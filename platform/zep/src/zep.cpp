/*
 * Formats a printf-style message and throws it as zep::HostError, and reads text out of arrays.
 * Both array helpers switch on the class first, so a non-text array gives false or an empty
 * string.
 */
#include "zep/zep.hpp"

#include <cstdarg>
#include <cstdio>
#include <vector>

using namespace matrix::detail::noninlined::zq_array_api;

void zepErrMsgIdAndTxt(const char* id, const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::va_list again;
    va_copy(again, args);
    // Measuring uses up args, so the second pass reads the copy.
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    // One char more for the terminator; a zero or negative length leaves empty text.
    std::vector<char> text(length > 0 ? static_cast<std::size_t>(length) + 1 : 1, '\0');
    if (length > 0) std::vsnprintf(text.data(), text.size(), format, again);
    va_end(again);
    throw zep::HostError(id ? id : "", text.data());
}

namespace Quennel {
namespace String {

bool isNonMissingScalarText(const zqArray_tag* array, int) {
    switch (zqClassOf(array)) {
    case zqClass::Char:
        return zqRowCount(array) == 1;
    case zqClass::String:
        return zqRowCount(array) == 1 && zqColumnCount(array) == 1 && !zqIsMissing(array);
    default:
        return false;
    }
}

std::u16string getUString(const zqArray_tag* array) {
    const zqClass cls = zqClassOf(array);
    if (cls != zqClass::Char && cls != zqClass::String) return std::u16string();
    return matrix::textOf(array);
}

} // namespace String
} // namespace Quennel
