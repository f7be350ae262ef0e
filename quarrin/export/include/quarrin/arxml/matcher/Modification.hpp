#pragma once
// One difference found by the comparator: where it was found (the parent object and its property)
// and the two things compared (first and second). A small value handle on a shared,
// reference-counted payload that is copied on write.
#include "Krel/Object.hpp"
#include "quarrin/arxml/matcher/SharedPayload.hpp"

namespace mmArplatform {
namespace matcher {

struct ModificationData : CountedPayload {
    ModificationData() { counter = 1; }

    Krel::Object parent;
    Krel::ImmutableProperty parentProperty;
    Krel::Object first;
    Krel::Object second;
};

void destroyPayload(ModificationData* data);

class Modification : public SharedPayloadHandle<ModificationData> {
public:
    using Data = ModificationData;

    // The payload of every default handle.
    static Data sharedEmpty;

    Modification() : SharedPayloadHandle(sharedEmpty) {}
    explicit Modification(Data* data) : SharedPayloadHandle(data) {}
    // A payload of its own holding the four handles, even when all four are null.
    Modification(const Krel::Object& parent, const Krel::ImmutableProperty& parentProperty, const Krel::Object& first,
                 const Krel::Object& second);

    bool isEmpty() const { return fData == &sharedEmpty; }
    Krel::Object getParent() const { return fData->parent; }
    Krel::ImmutableProperty getParentProperty() const { return fData->parentProperty; }
    Krel::Object getFirst() const { return fData->first; }
    Krel::Object getSecond() const { return fData->second; }
};

} // namespace matcher
} // namespace mmArplatform
