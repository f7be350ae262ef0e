// The typed accessors of generated metamodel handles.
#include "Krel/internal/Access.hpp"

#include "Records.hpp"

namespace Krel {
namespace internal {

namespace {
// Property reads and writes below get their record here, so the handle goes through liveRecord
// before a slot is touched.
ObjectRecord* rec(const HandleBase& self) { return liveRecord(self.getInterface(), "Krel typed accessor"); }

Value current(const HandleBase& self, const PropertyDesc* p) {
    // None from getSingle means there is no value to show, and the property's default takes its
    // place. The result is a copy, independent of the slot.
    Value v = getSingle(rec(self), p);
    return v.isNone() ? defaultFor(p) : v;
}

// The slot of a set, stored, single-valued property: what getSingle would copy. Null otherwise
// (unset, derived, a container view, multi-valued), where the general path decides.
const Value* setSlot(const HandleBase& self, const PropertyDesc* p) {
    // The returned pointer aims into the record itself, so use it at once, before anything writes
    // to the property.
    ObjectRecord* r = rec(self);
    // Tested before slot(p) is asked for, since only stored, single-valued properties are read as
    // one slot here.
    if (!p->stored() || p->multi())
        return nullptr;
    const Value& v = r->slot(p);
    return v.isSetFlag() ? &v : nullptr;
}

// The value of a property through `part`: straight from the slot when it is set, else as the general
// path reads it (derived, container view, multi-valued, or the default of an unset property).
template <class Part>
auto read(const HandleBase& self, const PropertyDesc* p, Part part) {
    // With an Integer slot set to 7, part sees that slot directly and nothing is copied. If it is
    // unset, getSingle gives None and the default is 3, setSlot returns null and part sees the 3
    // from current().
    if (const Value* v = setSlot(self, p))
        return part(*v);
    // current() yields a temporary that ends with this statement, so part must return its result
    // by value.
    return part(current(self, p));
}

Interface* castInterface(Interface* r, const ClassDesc* cls) noexcept {
    // The kind is checked before the cast below, as only an ObjectKind interface may be treated as
    // an ObjectRecord. A null class matches nothing.
    if (!r || r->kind != Interface::ObjectKind || !cls)
        return nullptr;
    return static_cast<ObjectRecord*>(r)->cls->conformsTo(cls) ? r : nullptr;
}
} // namespace

Interface* castRep(const Object& object, const ClassDesc* cls) noexcept {
    return castInterface(object.getInterface(), cls);
}

Interface* castRep(const ImmutableObject& object, const ClassDesc* cls) noexcept {
    return castInterface(object.getInterface(), cls);
}

const ClassDesc* classDescOf(const ImmutableClass& cls) noexcept { return cls.classDesc(); }

String readString(const HandleBase& self, const PropertyDesc* p) {
    // str() returns a reference, but the lambda's deduced return type is a plain String, so the
    // caller gets its own text even when it came from a default's temporary.
    return read(self, p, [](const Value& v) { return v.str(); });
}
std::int64_t readInteger(const HandleBase& self, const PropertyDesc* p) {
    return read(self, p, [](const Value& v) { return v.integer(); });
}
double readReal(const HandleBase& self, const PropertyDesc* p) {
    return read(self, p, [](const Value& v) { return v.real(); });
}
bool readBoolean(const HandleBase& self, const PropertyDesc* p) {
    return read(self, p, [](const Value& v) { return v.boolean(); });
}
std::int32_t readEnum(const HandleBase& self, const PropertyDesc* p) {
    return read(self, p, [](const Value& v) { return v.enumeration(); });
}
Value readValue(const HandleBase& self, const PropertyDesc* p) { return current(self, p); }
// Unlike the scalar readers this one does not fall back on defaultFor: when getSingle finds no
// object, the result is null.
Interface* readObject(const HandleBase& self, const PropertyDesc* p) {
    if (const Value* v = setSlot(self, p))
        return v->obj();
    return getSingle(rec(self), p).obj();
}
Interface* readSequence(const HandleBase& self, const PropertyDesc* p) { return getValuesSeq(rec(self), p); }
bool readIsSet(const HandleBase& self, const PropertyDesc* p) {
    ObjectRecord* r = rec(self);
    // The flag is asked, not the value, because a slot can be marked set while holding None.
    // Derived and multi-valued properties have no such flag to read here and go to isSetProp.
    if (p->stored() && !p->multi())
        return r->slot(p).isSetFlag();
    return isSetProp(r, p);
}

void writeUnset(const HandleBase& self, const PropertyDesc* p) { unsetProp(rec(self), p); }
// Like the other typed writers, it wraps the argument in a Value of the matching kind and leaves
// the storing to setSingle.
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
// The kind is passed on as the caller chose it, with no conversion to the property's type.
void writeValue(const HandleBase& self, const PropertyDesc* p, const Value& v) { setSingle(rec(self), p, v); }
void writeObject(const HandleBase& self, const PropertyDesc* p, const HandleBase& target) {
    Interface* t = target.getInterface();
    // A target that is some other kind of interface counts as null, so setSingle receives None for
    // it, just as for an empty handle.
    if (t && t->kind != Interface::ObjectKind)
        t = nullptr;
    setSingle(rec(self), p, Value::object(t));
}

} // namespace internal
} // namespace Krel
