// The walk over a recorded type definition that every type builder uses (ReaderTypeBuilding.hpp).
#include "arxml/reader/types/ReaderTypeBuilding.hpp"

#include "Krel/Exception.hpp"
#include "Krel/Merger.hpp"
#include "arxml/reader/types/ReaderTypeNames.hpp"

namespace mmArplatform {
namespace Transforms {
namespace typebuilding {

using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;
using namespace names;

// Returns what follows the last slash: in "/Pkg/Types/Speed" that slash is at 10, so the result
// starts at 11 and is "Speed". A path ending in a slash gives an empty name; a path without one
// fails the assertion.
std::u16string shortNameOf(const std::u16string& path) {
    const std::size_t slash = path.rfind(u'/');
    if (slash == std::u16string::npos)
        Krel::assertionFailed(Impl::kSourceName, __LINE__, __PRETTY_FUNCTION__, "%s", "Could not find type name");
    return path.substr(slash + 1);
}

// Walks the flat sequence once. The first start element makes the object, later attributes and
// references are set on it, and further elements are put aside whole until the end. An invalid
// object is returned if no type element is found or makeObject yields none.
Krel::ClassObject DefinitionWalk::run(ReaderCore& reader, const ContextSequence& definition) const {
    Krel::ClassObject object;
    ContextSequence deferred;
    bool typeElementSeen = false;
    for (auto it = definition.begin(); it != definition.end(); ++it) {
        const Context& c = *it;
        // The end of the type element itself.
        if (c.isElement() && c.isEndElement()) continue;
        if (c.isElement()) {
            if (typeElementSeen) {
                // A value of the type (its invalid value, an initial value): the element and all it
                // holds, made after the type as its child.
                int depth = 0;
                // Advances the outer iterator itself. Start, nested start, end, end takes depth
                // through 1, 2, 1, 0; the loop stops on the closing end, and the outer increment
                // then steps past it.
                for (; it != definition.end(); ++it) {
                    Context part = *it;
                    if (part.isElement() && !part.isEndElement()) {
                        // Only the outermost element is marked: value "x" with owner "/Pkg/T"
                        // becomes "x@/Pkg/T". The change is made on a copy, as the definition is
                        // const.
                        if (depth == 0 && !valueOwner.empty())
                            part.setValue(part.value() + u"@" + Krel::String(valueOwner));
                        ++depth;
                    } else if (part.isElement()) {
                        --depth;
                    }
                    deferred.addContext(part);
                    if (depth == 0) break;
                }
                // If the sequence ends inside a nested element, the outer loop must not increment
                // past the end.
                if (it == definition.end()) break;
                continue;
            }
            typeElementSeen = true;
            if (checksClass && !(c.typeName() == kIntegerType) && !(alsoAccepted && c.typeName() == *alsoAccepted))
                Krel::assertionFailed(reader.assertionSource.name, __LINE__, __PRETTY_FUNCTION__, "%s",
                                      "Expected Velmora.metamodel.types.Integer");
            object = makeObject(c);
            // Ends the walk at once, so nothing is applied without an object.
            if (!object.isValid()) return object;
        } else if (!object.isValid()) {
            continue;
        } else if (c.isAttribute()) {
            if (!keepAttribute(c.roleName())) continue;
            const Krel::ImmutableProperty property = object.getMetaClass().getProperty(c.roleName());
            // An attribute the object's class does not have is skipped silently.
            if (property.isValid()) reader.merger->setProperty(object, property, c.value());
        } else if (c.isReference()) {
            if (!keepReference(c.roleName())) continue;
            const Krel::ImmutableProperty property = object.getMetaClass().getProperty(c.roleName());
            // A proxy reference is passed on even when the class has no such property, so
            // processReferenceElement must cope with an invalid one.
            if (property.isValid() || c.isProxy()) reader.processReferenceElement(object, property, c);
        }
    }
    // Runs last, so the nested values meet an object with all its attributes and references set,
    // even those that came after them in the definition.
    if (object.isValid() && !deferred.empty()) reader.applyContextSequence(object, deferred);
    return object;
}

} // namespace typebuilding
} // namespace Transforms
} // namespace mmArplatform
