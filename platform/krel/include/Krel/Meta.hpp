#pragma once
// Defining metamodels: the reflective description a generated metamodel (or a test) registers with
// the framework. Names are script names ("Velmora.metamodel.types.Unit"); the framework's own types
// are "Krel.String", "Krel.Integer", "Krel.Real", "Krel.Double", "Krel.Boolean" and the root metaclass
// "Krel.ClassObject". A definition error (unknown type or base, duplicate name, bad rule) raises the
// framework assertion.
#include <cstddef>
#include <cstdint>

#include "Krel/Object.hpp"

namespace Krel {
namespace meta {

enum class PropertyKind : std::uint8_t { Attribute, Containment, Reference, Derived };

struct PropertySpec {
    const char* name;
    PropertyKind kind;
    const char* type;        // script name of the value type, enumeration or class
    std::int32_t lower;
    std::int32_t upper;      // -1 = unbounded
    bool ordered;
    const char* subsets;     // comma-separated roles of this class or a base, or null
    const char* redefines;   // "<class script name>.<role>", or null
    bool hide;               // extension "extension_krel_hide_in_dalv"
    // Derived only: "filter(<role>)", "inverse(<class script name>.<role>)", "container",
    // "union(<role>, ...)", "union()", "select(<role>, <attr>=<Literal>)", "fn(<name>)".
    const char* rule;
};

struct ClassSpec {
    const char* scriptName;
    const char* bases;       // comma-separated script names in declaration order, or null
    bool isAbstract;
    const PropertySpec* properties;
    std::size_t propertyCount;
};

struct LiteralSpec {
    const char* name;
    std::int32_t value;
};

struct EnumSpec {
    const char* scriptName;
    const LiteralSpec* literals;
    std::size_t literalCount;
};

// Value types written by hand. The only kind the framework knows is "DataSize" (an integer count and
// a unit code).
struct ValueTypeSpec {
    const char* scriptName;
    const char* kind;
};

struct DomainSpec {
    const char* name;  // "foundation"
    const char* uri;   // "urn:velmora:metamodel:foundation"
};

struct ModelSpec {
    // Script names start with this prefix; the next name component is the domain ("foundation").
    const char* scriptPrefix;
    const DomainSpec* domains;
    std::size_t domainCount;
    const ValueTypeSpec* valueTypes;
    std::size_t valueTypeCount;
    const EnumSpec* enums;
    std::size_t enumCount;
    const ClassSpec* classes;  // any order; bases may come later
    std::size_t classCount;
};

// The functions behind "fn(<name>)" rules; register them before define().
using DerivedFunction = Object (*)(const ClassObject& self);
using DerivedSequenceFunction = Sequence<Object> (*)(const ClassObject& self);
void registerDerivedFunction(const char* name, DerivedFunction fn);
void registerDerivedSequenceFunction(const char* name, DerivedSequenceFunction fn);

void define(const ModelSpec& spec);

// A loader runs (once) the first time a script name with the prefix is looked up.
void registerLoader(const char* scriptPrefix, void (*loader)());

// The value an unset value property reads as (default: the type's zero), given as text.
void setDefault(const ImmutableProperty& property, const String& text);

// Makes a single-valued reference the container view of a containment: reading it gives the container
// when the object sits in that containment; setting it moves the object into the containment of the
// target; unsetting it detaches the object from there. The reference stores nothing itself.
void setContainerOpposite(const ImmutableProperty& reference, const ImmutableProperty& containment);

// The property of a class by role, asserting when there is none.
ImmutableProperty property(const ImmutableClass& cls, const char* role);

} // namespace meta
} // namespace Krel
