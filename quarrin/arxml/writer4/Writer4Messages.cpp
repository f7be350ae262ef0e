/*
 * Builds a message from a fixed catalog name, a key spelled like the function, and the caller's
 * two texts in order.
 */
#include "arxml/writer4/Writer4Messages.hpp"

namespace qdk {
namespace autosar {

resource_core::BaseMsgID Invalid4p0SRInterfaceError(const std::u16string& first, const std::u16string& second) {
    using resource_core::BaseMsgID;
    return BaseMsgID("QDK:autosar", "Invalid4p0SRInterfaceError",
                     BaseMsgID::Arguments{BaseMsgID::Argument(first), BaseMsgID::Argument(second)});
}

} // namespace autosar
} // namespace qdk
