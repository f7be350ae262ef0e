#pragma once
// What the type builders share: the walk over a recorded type definition. The definition starts
// with the provisional element of the type and holds the Contexts its children gave. The walk
// makes the object at the type element (the builder's choice of class), applies the attributes
// and references the builder keeps, and sets aside the values the definition holds (an invalid
// value), which are made after the type, as its children.
#include <cstdint>
#include <functional>
#include <string>

#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

namespace mmArplatform {
namespace Transforms {
namespace typebuilding {

using Impl = ArxmlReadTransformer4p0::ArxmlReadTransformerImpl;

struct DefinitionWalk {
    // Makes the object for the type element; a null handle ends the walk without object.
    std::function<Krel::ClassObject(const Krel::Serializer::Context&)> makeObject;
    // Whether an attribute / a reference of the role is applied.
    std::function<bool(const Krel::String&)> keepAttribute;
    std::function<bool(const Krel::String&)> keepReference;
    // Set for a type built from the definition of the type it refers to: the values of the
    // definition get ids of their own under this name, so that the referred type keeps its own.
    std::u16string valueOwner;
    // The classes of the type element the builder accepts besides the provisional Integer.
    const Krel::String* alsoAccepted = nullptr;
    // Cleared by a builder that checks the class of the type element itself, in makeObject.
    bool checksClass = true;

    Krel::ClassObject run(ReaderCore& reader, const Krel::Serializer::ContextSequence& definition) const;
};

// A text-table literal's value: the limit truncated toward zero; a limit that is no finite number
// in the 32-bit range gives 0.
std::int32_t literalValue(double limit);

// The path without its last segment, and the last segment ("/A/b" -> "b"); asserts "Could not find
// type name" for a name without "/".
std::u16string shortNameOf(const std::u16string& path);

// The class each platform type name builds, with the text of the assertion when it cannot be made,
// and for an Integer its size in bits and sign (for a FloatingPoint, bits holds its kind); null for
// a name that is no platform type.
struct PlatformClass {
    const char16_t* name;
    const Krel::String& className;
    const char* failure;
    int bits;
    bool isSigned;
};
const PlatformClass* platformClass(const Krel::String& name);

// Splits a fixed-point slope into factor * 2^exponent with a factor of at least 1, starting from
// the factor given (the type's initial one). A slope that is not positive and finite leaves the
// factor as it is and gives the exponent 0.
void splitSlope(double slope, double& factor, std::int32_t& exponent);

} // namespace typebuilding
} // namespace Transforms
} // namespace mmArplatform
