#pragma once
// Message builders of the AUTOSAR 4.0 writer (catalog "QDK:autosar"), one per key, named after the key.
#include <string>

#include "bx/BaseMsgID.hpp"

namespace qdk {
namespace autosar {

// A sender-receiver interface that AUTOSAR 4.0 cannot hold as one; the two texts in the order given
// (the writer passes the interface's SHORT-NAME as both). Pushed as an error.
resource_core::BaseMsgID Invalid4p0SRInterfaceError(const std::u16string& first, const std::u16string& second);

} // namespace autosar
} // namespace qdk
