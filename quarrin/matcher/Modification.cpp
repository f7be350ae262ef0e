#include "quarrin/arxml/matcher/Modification.hpp"

namespace mmArplatform {
namespace matcher {

// Built when the library is loaded; its own count of 1 keeps every handle from destroying it.
Modification::Data Modification::sharedEmpty;

Modification::Modification(const Krel::Object& parent, const Krel::ImmutableProperty& parentProperty,
                           const Krel::Object& first, const Krel::Object& second)
    : Modification() {
    detach();
    fData->parent = parent;
    fData->parentProperty = parentProperty;
    fData->first = first;
    fData->second = second;
}

void destroyPayload(ModificationData* data) { delete data; }

} // namespace matcher
} // namespace mmArplatform
