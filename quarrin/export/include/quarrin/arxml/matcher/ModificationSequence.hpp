#pragma once
// An ordered list of modifications, in append order: a small value handle on a shared,
// reference-counted payload that is copied on write, so that a list handed out can be copied cheaply
// and a change to one copy never shows in another.
#include <deque>

#include "quarrin/arxml/matcher/Modification.hpp"
#include "quarrin/arxml/matcher/SharedPayload.hpp"

namespace mmArplatform {
namespace matcher {

// A copy (for detach) holds every entry again, each a new handle on its modification's payload.
struct ModificationSequenceData : CountedPayload {
    ModificationSequenceData() { counter = 1; }

    std::deque<Modification> entries;
};

void destroyPayload(ModificationSequenceData* data);

class ModificationSequence : public SharedPayloadHandle<ModificationSequenceData> {
public:
    using Data = ModificationSequenceData;

    // The payload of every default handle.
    static Data sharedEmpty;

    ModificationSequence() : SharedPayloadHandle(sharedEmpty) {}
    explicit ModificationSequence(Data* data) : SharedPayloadHandle(data) {}

    unsigned long size() const { return static_cast<unsigned long>(fData->entries.size()); }
    // The entry at the zero-based index, in the payload this handle refers to now (no detach);
    // std::out_of_range for an index not below size().
    Modification& at(unsigned long index) { return fData->entries.at(index); }
    const Modification& at(unsigned long index) const { return fData->entries.at(index); }
    // Detaches, then adds a handle that shares the modification's payload.
    void append(const Modification& modification);
};

} // namespace matcher
} // namespace mmArplatform
