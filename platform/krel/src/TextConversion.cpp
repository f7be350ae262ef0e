// Values: text -> value conversion by type, value texts, value objects.
#include <cmath>

#include "Krel/Exception.hpp"
#include "Krel/Log.hpp"
#include "Records.hpp"

namespace Krel {
namespace internal {

namespace {
// Number texts are short ASCII: narrowed on the stack, without the UTF-8 conversion. Anything else
// is no number anyway.
bool narrowNumber(const String& text, char* buf, std::size_t size, std::string_view& out) {
    const std::size_t n = text.size();
    // The text must be shorter than the buffer: with 64 bytes, 63 characters pass and 64 are
    // refused.
    if (n >= size)
        return false;
    const char16_t* d = text.data();
    for (std::size_t i = 0; i < n; ++i) {
        // The cast below keeps only the low byte, so without this test U+0131 would turn into
        // 0x31, the digit 1, and pass as a number.
        if (d[i] >= 0x80)
            return false;
        buf[i] = static_cast<char>(d[i]);
    }
    // The view points into the caller's buffer and holds only while that buffer does.
    out = std::string_view(buf, n);
    return true;
}
} // namespace

// Only a String type takes over the text. For the other types the const overload reads it, so the
// caller's text is left intact there, also when the conversion fails.
bool convertText(const TypeDesc* type, String&& text, Value& out) {
    if (type->tk != TK::String) return convertText(type, static_cast<const String&>(text), out);
    out = Value::string(std::move(text));
    return true;
}

// Writes `out` only when it returns true; on failure the caller's old value stays. The text must
// fit as a whole: nothing here trims blanks or ignores case.
bool convertText(const TypeDesc* type, const String& text, Value& out) {
    switch (type->tk) {
    case TK::String:
        out = Value::string(text);
        return true;
    case TK::Integer: {
        char buf[64];
        std::string_view t;
        std::int64_t i = 0;
        // A text of 64 or more characters is refused here even if it is only leading zeros before
        // a small number.
        if (!narrowNumber(text, buf, sizeof buf, t) || !parseInteger(t, i))
            return false;
        out = Value::integer(i);
        return true;
    }
    case TK::Real:
    case TK::Double: {
        char buf[128];
        std::string_view t;
        // Declared outside the branch below because `t` may go on viewing it until parseReal has
        // run.
        std::string wide;
        // A decimal may have more digits than the buffer holds, so a long text is converted on the
        // heap instead of being refused. A text with other than ASCII characters takes the same
        // way and is then turned down by parseReal.
        if (!narrowNumber(text, buf, sizeof buf, t)) {
            wide = text.to_string();
            t = wide;
        }
        double d = 0;
        if (!parseReal(t, d))
            return false;
        out = Value::real(d);
        return true;
    }
    case TK::Boolean:
        // Exactly four spellings are taken, in lower case: "True" and "yes" both fail.
        if (text == u"true" || text == u"1") {
            out = Value::boolean(true);
            return true;
        }
        if (text == u"false" || text == u"0") {
            out = Value::boolean(false);
            return true;
        }
        return false;
    case TK::Enumeration: {
        const auto* e = static_cast<const EnumDesc*>(type);
        auto it = e->byName.find(std::u16string(text.view()));
        if (it == e->byName.end())
            return false;
        // The value keeps the number the literal stands for, not its name; valueText looks the
        // name up again through the type.
        out = Value::enumeration(it->second);
        return true;
    }
    case TK::DataSize: {
        char buf[64];
        std::string_view t;
        std::int64_t i = 0;
        if (!narrowNumber(text, buf, sizeof buf, t) || !parseInteger(t, i))
            return false;
        // The text gives the count alone, and the unit is set to 0.
        out = Value::dataSize(i, 0);
        return true;
    }
    case TK::Class:
        // No text converts to an object of a class.
        return false;
    }
    return false;
}

// Wraps a copy of the value in a new record with an identity of its own, so two records made from
// equal values are still distinct objects. The raw pointer is meant to go straight into a handle,
// as the constructors and factories below do.
ValueRep* newValueRep(const TypeDesc* type, const Value& v) {
    auto* rep = new ValueRep;
    rep->identity = nextIdentity();
    rep->type = type;
    rep->value = v;
    // The value may come with its set flag on; the flag is cleared in the copy, and `v` is not
    // touched.
    rep->value.setSetFlag(false);
    return rep;
}

// The kind of the value picks the form; the type is consulted only for the name of an enumeration
// literal. Kinds not listed give an empty text.
String valueText(const TypeDesc* type, const Value& v) {
    switch (v.kind()) {
    case VK::String: return v.str();
    case VK::Integer: return Integer(v.integer()).toString();
    case VK::Real: return Real(v.real()).toString();
    case VK::Boolean: return Boolean(v.boolean()).toString();
    case VK::Enum: {
        // A null type, a type that is no enumeration, or a number without a literal gives an empty
        // text, not a failure.
        if (type && type->tk == TK::Enumeration)
            if (const String* n = static_cast<const EnumDesc*>(type)->nameOf(v.enumeration()))
                return *n;
        return String();
    }
    case VK::DataSize: {
        // A count of 5 with unit 0 gives "5", and with unit 2 it gives "5:2".
        std::string t = std::to_string(v.count());
        if (v.unit() != 0)
            t += ":" + std::to_string(v.unit());
        return String::fromUtf8(t);
    }
    default:
        return String();
    }
}

// The pointer is borrowed from the descriptor's name, so it must not be kept longer than the
// descriptor or freed.
const char* typeNameOf(const TypeDesc* t) { return t ? t->qualifiedName.c_str() : "value"; }

} // namespace internal

using namespace internal;

namespace {
// Checks the kind before the downcast, which itself checks nothing. This relies on nullRefFailure
// not returning; `fn` hands it the accessor that was called.
const ValueRep* valueRep(const Interface* rep, const char* fn) {
    if (!rep || rep->kind != Interface::ValueKind)
        nullRefFailure(fn);
    return static_cast<const ValueRep*>(rep);
}
// A handle to some other kind of object becomes null here without a failure. The conversion can
// therefore be noexcept, and the failure comes at the first accessor, through valueRep.
Interface* onlyValue(Interface* rep) { return rep && rep->kind == Interface::ValueKind ? rep : nullptr; }
} // namespace

ValueObject::ValueObject(const Object& o) noexcept : Object(onlyValue(o.getInterface())) {}
ValueObject::ValueObject(const String& value) : Object(newValueRep(registry().stringType, Value::string(value))) {}
ValueObject::ValueObject(Integer value) : Object(newValueRep(registry().integerType, Value::integer(value))) {}
ValueObject::ValueObject(Real value) : Object(newValueRep(registry().realType, Value::real(value))) {}
// A Double is stored as the same kind of value as a Real; only the type descriptor tells them
// apart.
ValueObject::ValueObject(Double value) : Object(newValueRep(registry().doubleType, Value::real(value))) {}
ValueObject::ValueObject(Boolean value) : Object(newValueRep(registry().booleanType, Value::boolean(value))) {}

ValueObject ValueObject::makeEnumeration(const ImmutableType& enumeration, std::int32_t value) {
    // Only the type is asserted. The number is not compared with the literals, and one without a
    // literal later gives an empty text.
    KREL_ASSERT(enumeration.isEnumeration(), "Not an enumeration type");
    return HandleAccess::make<ValueObject>(newValueRep(enumeration.desc(), Value::enumeration(value)));
}

ValueObject ValueObject::makeDataSize(const ImmutableType& dataSizeType, std::int64_t count, std::int32_t unit) {
    // The descriptor is tested for null first, since its kind is read right after.
    KREL_ASSERT(dataSizeType.desc() && dataSizeType.desc()->tk == TK::DataSize, "Not a DataSize type");
    return HandleAccess::make<ValueObject>(newValueRep(dataSizeType.desc(), Value::dataSize(count, unit)));
}

ImmutableType ValueObject::getType() const { return ImmutableType(valueRep(fRep, __PRETTY_FUNCTION__)->type); }
String ValueObject::toString() const {
    const ValueRep* v = valueRep(fRep, __PRETTY_FUNCTION__);
    return valueText(v->type, v->value);
}
String ValueObject::asString() const {
    const ValueRep* v = valueRep(fRep, __PRETTY_FUNCTION__);
    return v->value.kind() == VK::String ? v->value.str() : valueText(v->type, v->value);
}
// This accessor and those below check that the handle holds a value object, not that its value is
// of the kind asked for; that case is left to Value.
Integer ValueObject::asInteger() const { return valueRep(fRep, __PRETTY_FUNCTION__)->value.integer(); }
Real ValueObject::asReal() const { return valueRep(fRep, __PRETTY_FUNCTION__)->value.real(); }
Boolean ValueObject::asBoolean() const { return valueRep(fRep, __PRETTY_FUNCTION__)->value.boolean(); }
std::int32_t ValueObject::asEnumeration() const { return valueRep(fRep, __PRETTY_FUNCTION__)->value.enumeration(); }
std::int64_t ValueObject::dataSizeCount() const { return valueRep(fRep, __PRETTY_FUNCTION__)->value.count(); }
std::int32_t ValueObject::dataSizeUnit() const { return valueRep(fRep, __PRETTY_FUNCTION__)->value.unit(); }

// The detour through ValueObject applies its filter, so an object of another kind becomes null
// here. The unchecked casts in operator== build on that.
ImmutableValueObject::ImmutableValueObject(const ImmutableObject& o) noexcept
    : ImmutableObject(Object(ValueObject(Object(o)))) {}
ImmutableType ImmutableValueObject::getType() const { return ValueObject(*this).getType(); }

bool ImmutableValueObject::operator==(const ImmutableValueObject& o) const noexcept {
    const Interface* a = getInterface();
    const Interface* b = o.getInterface();
    // If either side is null, they are equal only when both are.
    if (!a || !b)
        return a == b;
    const auto* x = static_cast<const ValueRep*>(a);
    const auto* y = static_cast<const ValueRep*>(b);
    // Real and Double count as one type, so a Real 1.5 equals a Double 1.5. An Integer 1 and a
    // Real 1 differ already by type, whatever their values.
    auto sameType = [](const TypeDesc* s, const TypeDesc* t) {
        if (s == t)
            return true;
        auto real = [](const TypeDesc* d) { return d && (d->tk == TK::Real || d->tk == TK::Double); };
        return real(s) && real(t);
    };
    return sameType(x->type, y->type) && valuesEqual(x->value, y->value);
}

} // namespace Krel
