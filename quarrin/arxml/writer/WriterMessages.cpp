/*
 * Builds the identifier of the message about a reference that cannot be written, from its catalog,
 * its key and two arguments, the referrer before the element.
 */
#include "arxml/writer/WriterMessages.hpp"

namespace qdk {
namespace autosar {

resource_core::BaseMsgID xmlWriterCannotReference(const std::u16string& referrer, const std::u16string& element) {
    return resource_core::BaseMsgID("QDK:autosar", "xmlWriterCannotReference",
                                    resource_core::BaseMsgID::Arguments{resource_core::BaseMsgID::Argument(referrer),
                                                                        resource_core::BaseMsgID::Argument(element)});
}

} // namespace autosar
} // namespace qdk
