#include "quarrin/arxml/utils/String.hpp"

#include "bx/i18n.hpp"
#include "yv/YvqdkFltToAscii.hpp"

namespace mmArplatform {
namespace utils {

std::u16string String::getRealStringCompact(double value) {
    YvqdkFltToAscii formatter;
    formatter.setTarget(static_cast<YVSV_Flt2Ascii::TargetEnum>(13));
    // The bare compact form: integral values without ".0".
    formatter.fAppendDotZero = false;
    char buffer[YvqdkFltToAscii::kBufferSize];
    formatter.writeDoubleFltDefaultCompact(value, buffer);
    return bx::i18n::to_ustring(buffer);
}

} // namespace utils
} // namespace mmArplatform
