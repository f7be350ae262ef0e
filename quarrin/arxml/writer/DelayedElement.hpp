#pragma once
// DelayedElement: one rendering of one model object, the pair (object, role). It keys the names,
// visited marks and split assignments of the writer state, and it is the work item of the queues
// of elements written later, at another package or in another file.
//
// Identity of the object is the record behind its handle: two handles of one object are one key.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "Krel/Object.hpp"
#include "Krel/String.hpp"

namespace Krel {
namespace Serializer {
class Context;
}
} // namespace Krel

namespace mmArplatform {
namespace Transforms {

class ArxmlWriteTransformerBase;

// Orders model handles by the identity of the object behind them.
struct ByObjectIdentity {
    bool operator()(const Krel::internal::HandleBase& a, const Krel::internal::HandleBase& b) const noexcept {
        return reinterpret_cast<std::uintptr_t>(a.getInterface()) < reinterpret_cast<std::uintptr_t>(b.getInterface());
    }
};

class DelayedElement {
public:
    DelayedElement() = default;
    DelayedElement(const Krel::ClassObject& object, Krel::String role) : fObject(object), fRole(std::move(role)) {}

    const Krel::ClassObject& getObject() const noexcept { return fObject; }
    const Krel::String& getRole() const noexcept { return fRole; }

    bool operator==(const DelayedElement& o) const noexcept {
        return fObject.getInterface() == o.fObject.getInterface() && fRole == o.fRole;
    }
    bool operator!=(const DelayedElement& o) const noexcept { return !(*this == o); }
    // By object identity (the record's address), then by role, code unit by code unit.
    bool operator<(const DelayedElement& o) const noexcept {
        const auto a = reinterpret_cast<std::uintptr_t>(fObject.getInterface());
        const auto b = reinterpret_cast<std::uintptr_t>(o.fObject.getInterface());
        if (a != b) return a < b;
        return fRole < o.fRole;
    }

    // Writes the object now: dispatched through the writer's Autosar family with the stored role,
    // below `parent`.
    void writeElement(ArxmlWriteTransformerBase* writer, const Krel::Serializer::Context& parent) const;

    struct Hash {
        std::size_t operator()(const DelayedElement& e) const noexcept {
            const std::size_t h = e.fRole.hash();
            return h ^ (std::hash<const void*>()(e.fObject.getInterface()) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
        }
    };

private:
    Krel::ClassObject fObject;
    Krel::String fRole;
};

} // namespace Transforms
} // namespace mmArplatform
