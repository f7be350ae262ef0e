#pragma once
// The counting of the copy-on-write payloads that Modification and ModificationSequence share: each
// payload has a Tamsk::AtomicCounter `counter` of the handles referring to it, and the handle that
// drops the last reference destroys it.
namespace mmArplatform {
namespace matcher {
namespace cow {

template <class Data>
void release(Data* data) {
    if (!data->counter.deref()) delete data;
}

// Refers to the other payload first, then drops the previous one: safe for self-assignment.
template <class Data>
void assign(Data*& mine, Data* other) {
    other->counter.ref();
    Data* const previous = mine;
    mine = other;
    release(previous);
}

// A payload of its own: a copy (counter 1) unless this handle is the only one referring to it.
template <class Data>
void detach(Data*& mine) {
    if (mine->counter == 1) return;
    Data* const copy = new Data(*mine);
    copy->counter = 1;
    Data* const previous = mine;
    mine = copy;
    release(previous);
}

} // namespace cow
} // namespace matcher
} // namespace mmArplatform
