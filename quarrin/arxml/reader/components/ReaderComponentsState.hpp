#pragma once
// The state of a reader's components, interfaces and port contents while it reads: the flags of
// the elements open, the references a com spec, annotation or connector gathers, the instance
// references of the component being read and the invalidation policies. The reader that reads the
// family derives from it.
#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "Krel/Serializer/Context.hpp"
#include "Krel/Serializer/ContextSequence.hpp"
#include "Krel/String.hpp"

namespace mmArplatform {
namespace Transforms {

struct ReaderComponentsState {
    // The two-way map of instance references by key text; defined by the component reader.
    struct InstanceRefKeyMap;

    bool inComSpec = false;
    // Com specs open: their made-up names, which no document can refer to, are on the name paths.
    std::size_t openComSpecNames = 0;
    bool inModeGroupPrototype = false;
    // Open MODE-GROUP prototypes: one misplaced inside another must not clear the flag of the outer.
    std::size_t modeGroupPrototypeDepth = 0;
    bool isServiceFlag = false;
    bool inModeGroup = false;
    bool argumentDirectionSeen = false;
    // The IS-QUEUED of each data element of a 2.x/3.x interface, by the element's path: a port
    // without a com spec for the element gets a queued or unqueued one by it.
    std::map<std::u16string, bool> dataElementIsQueued;
    // The data element or operation reference of the com spec or annotation being read.
    Krel::Serializer::Context portInfoElementRef;
    // The DATA-FILTER-TYPE of the data filter being read.
    std::u16string dataFilterType;
    Krel::Serializer::Context connectorPortContext;
    Krel::Serializer::Context outerPortContext;
    Krel::Serializer::Context requiredOuterPortContext;
    Krel::Serializer::Context providedOuterPortContext;
    std::unique_ptr<InstanceRefKeyMap> instanceRefKeys;
    std::map<std::u16string, std::u16string> invalidationPolicies;
    std::u16string invalidationDataElementRef;
    std::u16string invalidationHandleInvalid;
    Krel::Serializer::Context comSpecContext;
    std::u16string sysCondText;
    bool inSysCond = false;
};

} // namespace Transforms
} // namespace mmArplatform
