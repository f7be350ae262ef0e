#pragma once
// One difference found by the comparator: where it was found (the parent object and its property)
// and the two things compared (first and second). A small value handle on a shared,
// reference-counted payload that is copied on write.
#include "Krel/Object.hpp"
#include "Tamsk/AtomicCounter.hpp"

namespace mmArplatform {
namespace matcher {

class Modification {
public:
    struct Data {
        // Born with the count 0; the constructor sets it to 1 once every field exists.
        Data();
        // For detach: the count and the four handles, each handle gaining a reference.
        Data(const Data& other) = default;
        Data& operator=(const Data&) = delete;

        Tamsk::AtomicCounter counter;
        Krel::Object parent;
        Krel::ImmutableProperty parentProperty;
        Krel::Object first;
        Krel::Object second;
    };

    // The payload of every default handle. It counts itself once, so no handle destroys it.
    static Data sharedEmpty;

    Modification();
    // Takes over the one reference a new payload is born with.
    explicit Modification(Data* data);
    Modification(const Modification& other);
    Modification(const Krel::Object& parent, const Krel::ImmutableProperty& parentProperty, const Krel::Object& first,
                 const Krel::Object& second);
    // Refers to the other payload first, then drops its own: safe for self-assignment.
    Modification& operator=(const Modification& other);
    ~Modification();

    // Makes the payload this handle's own (a copy) unless it is already.
    void detach();

    bool isEmpty() const { return fData == &sharedEmpty; }
    Krel::Object getParent() const { return fData->parent; }
    Krel::ImmutableProperty getParentProperty() const { return fData->parentProperty; }
    Krel::Object getFirst() const { return fData->first; }
    Krel::Object getSecond() const { return fData->second; }

private:
    Data* fData;
};

} // namespace matcher
} // namespace mmArplatform
