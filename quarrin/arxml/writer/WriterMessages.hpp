#pragma once
// Message builders of the writers (catalog "QDK:autosar"), one per key, named after the key.
#include <string>

#include "bx/BaseMsgID.hpp"

namespace qdk {
namespace autosar {

// A reference whose target has no AUTOSAR path at all (an object without a name): the path of the
// referring element, and the target's qualified name in the host model or "[unnamed]". Pushed as an
// error in the second pass; the reference is written "NO REF FOUND".
resource_core::BaseMsgID xmlWriterCannotReference(const std::u16string& referrer, const std::u16string& element);

} // namespace autosar
} // namespace qdk
