#pragma once
// The common head of every framework record a handle can point at: model objects, value objects,
// models, sequences and the metamodel's descriptors. Handles hold one pointer to it and count
// references in it; the pointer doubles as the "interface" the script bindings store.
#include <atomic>
#include <cstdint>

namespace Krel {

struct Interface {
    enum Kind : std::uint8_t { ObjectKind, ValueKind, ModelKind, SequenceKind, TypeKind, PropertyKind, AssociationKind };

    explicit Interface(Kind k) noexcept : kind(k) {}
    Interface(const Interface&) = delete;
    Interface& operator=(const Interface&) = delete;

    std::uint64_t identity = 0;          // process-wide serial, from 1, never reused; in creation order per thread
    std::atomic<std::int32_t> refs{0};   // handles (and strong links) on this record
    Kind kind;
    bool alive = true;                   // false once a model object is destroyed
};

namespace internal {
void firstReference(Interface* rep) noexcept;  // a count went 0 -> 1
void lastReference(Interface* rep) noexcept;   // a count went 1 -> 0

inline void retain(Interface* rep) noexcept {
    if (rep && rep->refs.fetch_add(1, std::memory_order_relaxed) == 0)
        firstReference(rep);
}
inline void release(Interface* rep) noexcept {
    if (rep && rep->refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
        lastReference(rep);
}
// Identities grow in the order a thread makes its records; records of two threads are numbered from
// runs of their own.
std::uint64_t nextIdentity() noexcept;
// At least every identity given so far: whatever the calling thread makes afterwards has a greater one.
std::uint64_t lastIdentity() noexcept;
} // namespace internal

} // namespace Krel
