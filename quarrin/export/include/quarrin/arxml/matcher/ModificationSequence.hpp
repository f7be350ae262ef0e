#pragma once
// An ordered list of modifications, in append order: a small value handle on a shared,
// reference-counted payload that is copied on write, so that a list handed out can be copied cheaply
// and a change to one copy never shows in another.
#include <deque>

#include "Tamsk/AtomicCounter.hpp"
#include "quarrin/arxml/matcher/Modification.hpp"

namespace mmArplatform {
namespace matcher {

class ModificationSequence {
public:
    struct Data {
        // Born with the count 0; the constructor sets it to 1 once the queue exists.
        Data();
        // For detach: the count and every entry, each a new handle on its modification's payload.
        Data(const Data& other) = default;
        Data& operator=(const Data&) = delete;

        Tamsk::AtomicCounter counter;
        std::deque<Modification> entries;
    };

    // The payload of every default handle. It counts itself once, so no handle destroys it.
    static Data sharedEmpty;

    ModificationSequence();
    // Takes over the one reference a new payload is born with.
    explicit ModificationSequence(Data* data);
    ModificationSequence(const ModificationSequence& other);
    // Refers to the other payload first, then drops its own: safe for self-assignment.
    ModificationSequence& operator=(const ModificationSequence& other);
    ~ModificationSequence();

    // Makes the payload this handle's own (a copy) unless it is already.
    void detach();

    unsigned long size() const { return static_cast<unsigned long>(fData->entries.size()); }
    // The entry at the zero-based index, in the payload this handle refers to now (no detach);
    // std::out_of_range for an index not below size().
    Modification& at(unsigned long index) { return fData->entries.at(index); }
    const Modification& at(unsigned long index) const { return fData->entries.at(index); }
    // Detaches, then adds a handle that shares the modification's payload.
    void append(const Modification& modification);

private:
    Data* fData;
};

} // namespace matcher
} // namespace mmArplatform
