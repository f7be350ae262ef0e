#pragma once
// Message builders of the writers (catalog "QDK:autosar"), one per key, named after the key.
#include <string>

#include "bx/BaseMsgID.hpp"

namespace qdk {
namespace autosar {

// A reference to an element that was never named: its qualified name in the host model, or
// "[unnamed]". Pushed as an error in the second pass; the reference is written "NO REF FOUND".
resource_core::BaseMsgID xmlWriterCannotReference(const std::u16string& element);

} // namespace autosar
} // namespace qdk
