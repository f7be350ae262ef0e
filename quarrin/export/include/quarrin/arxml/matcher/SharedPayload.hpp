#pragma once
// What Modification and ModificationSequence have in common: a small value handle on a payload that
// counts the handles referring to it, copied on write. The handle that drops the last reference
// destroys the payload; a static payload counts itself once, so no handle ever destroys it.
#include "Tamsk/AtomicCounter.hpp"

namespace mmArplatform {
namespace matcher {

// The head of every payload. A payload under construction counts 0; its constructor sets 1 once its
// fields exist. A copy (for detach) takes the count along, and detach then sets 1.
struct CountedPayload {
    CountedPayload() : counter(0) {}
    CountedPayload(const CountedPayload& other) = default;
    CountedPayload& operator=(const CountedPayload&) = delete;

    Tamsk::AtomicCounter counter;
};

template <class Data>
class SharedPayloadHandle {
public:
    SharedPayloadHandle(const SharedPayloadHandle& other) : fData(other.fData) { fData->counter.ref(); }
    // Refers to the other payload first, then drops its own: safe for self-assignment.
    SharedPayloadHandle& operator=(const SharedPayloadHandle& other) {
        other.fData->counter.ref();
        Data* const previous = fData;
        fData = other.fData;
        release(previous);
        return *this;
    }
    ~SharedPayloadHandle() { release(fData); }

    // Makes the payload this handle's own: a copy (counter 1) unless this handle is the only one
    // referring to it.
    void detach() {
        if (fData->counter == 1) return;
        Data* const copy = new Data(*fData);
        copy->counter = 1;
        Data* const previous = fData;
        fData = copy;
        release(previous);
    }

    // The payload this handle refers to now; script objects are bound to it.
    Data* data() const noexcept { return fData; }

protected:
    // Takes over the one reference a new payload is born with.
    explicit SharedPayloadHandle(Data* data) : fData(data) {}
    // Adds a reference to a payload that stays where it is, such as the static empty one.
    explicit SharedPayloadHandle(Data& shared) : fData(&shared) { fData->counter.ref(); }

    Data* fData;

private:
    // The payload's own source frees it (destroyPayload, found by the payload's type): a static
    // payload is never freed, and inlined here the compiler could not tell.
    static void release(Data* data) {
        if (!data->counter.deref()) destroyPayload(data);
    }
};

} // namespace matcher
} // namespace mmArplatform
