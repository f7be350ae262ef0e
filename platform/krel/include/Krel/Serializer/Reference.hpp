#pragma once
// The records of reference resolution: a Reference the reader recorded while reading, and the
// LinkedElement a linker or proxy hook answers with.
#include <utility>

#include "Krel/Object.hpp"
#include "Tamsk/Location.hpp"

namespace Krel {
namespace Serializer {

// A reference waiting for its target, as the reader recorded it from a reference Context.
struct Reference {
    // The innermost open object when the reference Context was materialised (may be null for a proxy).
    ClassObject object;
    // Its class's property named roleName; invalid when the class has none (a hook may supply one).
    ImmutableProperty property;
    String roleName;
    // The target: a path or an id.
    String value;
    // The Context's type name: a class script name, a DEST text, a proxy kind, or empty.
    String typeName;
    // As the Context gave it; possibly empty.
    Tamsk::Location location;
};

// What a linker or proxy hook answers: set object.property to target. The default one is empty (all
// three null) and links nothing.
struct LinkedElement {
    LinkedElement() = default;
    LinkedElement(ClassObject object_, ImmutableProperty property_, ClassObject target_)
        : object(std::move(object_)), property(property_), target(std::move(target_)) {}

    // All three non-null and valid: the link can be applied.
    bool isComplete() const noexcept { return object.isValid() && property.isValid() && target.isValid(); }

    ClassObject object;
    ImmutableProperty property;
    ClassObject target;
};

} // namespace Serializer
} // namespace Krel
