// The typed accessors of generated metamodel handles.
#include "Krel/internal/Access.hpp"

#include "Records.hpp"

namespace Krel {
namespace internal {

namespace {
ObjectRecord* rec(const HandleBase& self) { return liveRecord(self.getInterface(), "Krel typed accessor"); }

Value current(const HandleBase& self, const PropertyDesc* p) {
    Value v = getSingle(rec(self), p);
    return v.isNone() ? defaultFor(p) : v;
}
} // namespace

Interface* castRep(const Object& object, const ClassDesc* cls) noexcept {
    Interface* r = object.getInterface();
    if (!r || r->kind != Interface::ObjectKind || !cls)
        return nullptr;
    return static_cast<ObjectRecord*>(r)->cls->conformsTo(cls) ? r : nullptr;
}

Interface* castRep(const ImmutableObject& object, const ClassDesc* cls) noexcept {
    return castRep(Object(object), cls);
}

const ClassDesc* classDescOf(const ImmutableClass& cls) noexcept { return cls.classDesc(); }

String readString(const HandleBase& self, const PropertyDesc* p) { return current(self, p).str(); }
std::int64_t readInteger(const HandleBase& self, const PropertyDesc* p) { return current(self, p).integer(); }
double readReal(const HandleBase& self, const PropertyDesc* p) { return current(self, p).real(); }
bool readBoolean(const HandleBase& self, const PropertyDesc* p) { return current(self, p).boolean(); }
std::int32_t readEnum(const HandleBase& self, const PropertyDesc* p) { return current(self, p).enumeration(); }
Value readValue(const HandleBase& self, const PropertyDesc* p) { return current(self, p); }
Interface* readObject(const HandleBase& self, const PropertyDesc* p) { return getSingle(rec(self), p).obj(); }
Interface* readSequence(const HandleBase& self, const PropertyDesc* p) { return getValuesSeq(rec(self), p); }
bool readIsSet(const HandleBase& self, const PropertyDesc* p) { return isSetProp(rec(self), p); }

void writeUnset(const HandleBase& self, const PropertyDesc* p) { unsetProp(rec(self), p); }
void writeString(const HandleBase& self, const PropertyDesc* p, const String& v) {
    setSingle(rec(self), p, Value::string(v));
}
void writeInteger(const HandleBase& self, const PropertyDesc* p, std::int64_t v) {
    setSingle(rec(self), p, Value::integer(v));
}
void writeReal(const HandleBase& self, const PropertyDesc* p, double v) { setSingle(rec(self), p, Value::real(v)); }
void writeBoolean(const HandleBase& self, const PropertyDesc* p, bool v) {
    setSingle(rec(self), p, Value::boolean(v));
}
void writeEnum(const HandleBase& self, const PropertyDesc* p, std::int32_t v) {
    setSingle(rec(self), p, Value::enumeration(v));
}
void writeValue(const HandleBase& self, const PropertyDesc* p, const Value& v) { setSingle(rec(self), p, v); }
void writeObject(const HandleBase& self, const PropertyDesc* p, const HandleBase& target) {
    Interface* t = target.getInterface();
    if (t && t->kind != Interface::ObjectKind)
        t = nullptr;
    setSingle(rec(self), p, Value::object(t));
}

} // namespace internal
} // namespace Krel
