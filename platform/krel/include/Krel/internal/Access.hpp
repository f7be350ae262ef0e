#pragma once
// Fast typed property access for generated metamodel handles: one call per accessor, the property
// descriptor resolved once at registration. Not an API for hand-written code; use the generic
// access of Krel::ClassObject or the generated accessors.
#include <cstdint>

#include "Krel/Object.hpp"
#include "Krel/Sequence.hpp"
#include "Krel/internal/Value.hpp"

namespace Krel {
namespace internal {

// The record when the handle is a class object whose class conforms to cls, else null (not counted).
Interface* castRep(const Object& object, const ClassDesc* cls) noexcept;
Interface* castRep(const ImmutableObject& object, const ClassDesc* cls) noexcept;
const ClassDesc* classDescOf(const ImmutableClass& cls) noexcept;

String readString(const HandleBase& self, const PropertyDesc* p);
std::int64_t readInteger(const HandleBase& self, const PropertyDesc* p);
double readReal(const HandleBase& self, const PropertyDesc* p);
bool readBoolean(const HandleBase& self, const PropertyDesc* p);
std::int32_t readEnum(const HandleBase& self, const PropertyDesc* p);
Value readValue(const HandleBase& self, const PropertyDesc* p);
Interface* readObject(const HandleBase& self, const PropertyDesc* p);
Interface* readSequence(const HandleBase& self, const PropertyDesc* p);
bool readIsSet(const HandleBase& self, const PropertyDesc* p);

void writeUnset(const HandleBase& self, const PropertyDesc* p);
void writeString(const HandleBase& self, const PropertyDesc* p, const String& v);
void writeInteger(const HandleBase& self, const PropertyDesc* p, std::int64_t v);
void writeReal(const HandleBase& self, const PropertyDesc* p, double v);
void writeBoolean(const HandleBase& self, const PropertyDesc* p, bool v);
void writeEnum(const HandleBase& self, const PropertyDesc* p, std::int32_t v);
void writeValue(const HandleBase& self, const PropertyDesc* p, const Value& v);
void writeObject(const HandleBase& self, const PropertyDesc* p, const HandleBase& target);

template <class T>
T objectAs(Interface* rep) noexcept {
    return HandleAccess::make<T>(rep);
}
template <class T>
Sequence<T> sequenceAs(Interface* rep) noexcept {
    return HandleAccess::make<Sequence<T>>(rep);
}
template <class T>
ImmutableSequence<T> immutableSequenceAs(Interface* rep) noexcept {
    return HandleAccess::make<ImmutableSequence<T>>(rep);
}

} // namespace internal
} // namespace Krel
