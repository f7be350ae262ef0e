#include "quarrin/arxml/matcher/ModificationSequence.hpp"

namespace mmArplatform {
namespace matcher {

// Built when the library is loaded; its own count of 1 keeps every handle from destroying it.
ModificationSequence::Data ModificationSequence::sharedEmpty;

void ModificationSequence::append(const Modification& modification) {
    detach();
    fData->entries.push_back(modification);
}

void destroyPayload(ModificationSequenceData* data) { delete data; }

} // namespace matcher
} // namespace mmArplatform
