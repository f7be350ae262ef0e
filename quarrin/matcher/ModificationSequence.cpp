#include "quarrin/arxml/matcher/ModificationSequence.hpp"

#include "matcher/CopyOnWrite.hpp"

namespace mmArplatform {
namespace matcher {

ModificationSequence::Data::Data() : counter(0) { counter = 1; }

// Built when the library is loaded; its own count of 1 keeps every handle from destroying it.
ModificationSequence::Data ModificationSequence::sharedEmpty;

ModificationSequence::ModificationSequence() : fData(&sharedEmpty) { fData->counter.ref(); }

ModificationSequence::ModificationSequence(Data* data) : fData(data) {}

ModificationSequence::ModificationSequence(const ModificationSequence& other) : fData(other.fData) {
    fData->counter.ref();
}

ModificationSequence& ModificationSequence::operator=(const ModificationSequence& other) {
    cow::assign(fData, other.fData);
    return *this;
}

ModificationSequence::~ModificationSequence() { cow::release(fData); }

void ModificationSequence::detach() { cow::detach(fData); }

void ModificationSequence::append(const Modification& modification) {
    detach();
    fData->entries.push_back(modification);
}

} // namespace matcher
} // namespace mmArplatform
