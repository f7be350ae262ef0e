#include "quarrin/arxml/matcher/Modification.hpp"

#include "matcher/CopyOnWrite.hpp"

namespace mmArplatform {
namespace matcher {

Modification::Data::Data() : counter(0) { counter = 1; }

// Built when the library is loaded; its own count of 1 keeps every handle from destroying it.
Modification::Data Modification::sharedEmpty;

Modification::Modification() : fData(&sharedEmpty) { fData->counter.ref(); }

Modification::Modification(Data* data) : fData(data) {}

Modification::Modification(const Modification& other) : fData(other.fData) { fData->counter.ref(); }

Modification::Modification(const Krel::Object& parent, const Krel::ImmutableProperty& parentProperty,
                           const Krel::Object& first, const Krel::Object& second)
    : Modification() {
    detach();
    fData->parent = parent;
    fData->parentProperty = parentProperty;
    fData->first = first;
    fData->second = second;
}

Modification& Modification::operator=(const Modification& other) {
    cow::assign(fData, other.fData);
    return *this;
}

Modification::~Modification() { cow::release(fData); }

void Modification::detach() { cow::detach(fData); }

} // namespace matcher
} // namespace mmArplatform
