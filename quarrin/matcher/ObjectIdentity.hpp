#pragma once
// What identifies an object across two models, as the matcher and the comparator read it.
#include <string>

#include "Krel/Object.hpp"
#include "Krel/String.hpp"
#include "Velmora/metamodel/foundation/NamedElement.hpp"
#include "arxml/core/GeneratedNames.hpp"
#include "arxml/core/ToolInfoHelper.hpp"

namespace mmArplatform {
namespace matcher {

// The UUID: the external id under the tool name "ARXML"; empty when none is stored.
inline Krel::String uuidOf(const Krel::ClassObject& object) {
    return ToolInfoHelper::getToolInfo(object, u"").getExternalId();
}

// The path the ARXML import keeps on a stand-in for a reference target that no file defined (an
// unplaced object); empty when none is kept. Two such stand-ins of one class and path are one
// target: each import makes its own.
inline Krel::String keptPath(const Krel::ClassObject& object) {
    return ToolInfoHelper::getToolInfo(object, kOrgPathKind).getExternalId();
}

// Whether the element has a name that pairs: its own, set and not one the readers generated (each
// import generates another).
inline bool hasPairingName(const Velmora::metamodel::foundation::NamedElement& named) {
    if (!named.isValid() || !named.hasName()) return false;
    const Krel::String name = named.Name();
    return !name.empty() && !isGeneratedName(name.view());
}

inline bool hasPairingName(const Krel::ClassObject& object) {
    return hasPairingName(Velmora::metamodel::foundation::NamedElement(object));
}

// A property that holds the framework's own bookkeeping, not the element's content: neither the
// comparison nor the matcher's content keys read it.
inline bool isBookkeeping(const std::string& name) {
    static const char* const kNames[] = {"id", "internalUri", "externalToolInfo", "modelKrel", "content"};
    for (const char* bookkeeping : kNames)
        if (name == bookkeeping) return true;
    return false;
}

} // namespace matcher
} // namespace mmArplatform
