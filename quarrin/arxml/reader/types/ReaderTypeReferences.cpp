// The reference from an element to its type: IMPLEMENTATION-DATA-TYPE-REF of implementation types
// and their elements, TYPE-TREF of array and record elements, prototypes and constant references,
// and the references of data type maps. The role comes from where the reference stands; the rule
// answers the first such reference of its scope.
#include "arxml/reader/ReaderCore.hpp"

#include "arxml/core/ArxmlTags.hpp"
#include "arxml/core/MessageBuilders.hpp"
#include "arxml/reader/types/ReaderTypeNames.hpp"
#include "quarrin/arxml/Utils.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ReaderCore;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;
using namespace names;

namespace {

const Krel::String kRoleModeGroup = u"ModeGroup";

// The slot and role of each reference a map holds.
struct MapReferenceRow {
    const Krel::String& tag;
    std::u16string Impl::*slot;
    const Krel::String& role;
};
const MapReferenceRow kMapReferences[] = {
    {tags::kApplicationDataTypeRef, &Impl::typeMapApplicationRef, kRoleApplicationType},
    {tags::kImplementationDataTypeRef, &Impl::typeMapImplementationRef, kRoleImplementationType},
    {tags::kModeGroupRef, &Impl::typeMapModeGroupRef, kRoleModeGroupType},
};

} // namespace

ContextSequence Impl::postProcessTypeReference(const Context& context) {
    ContextSequence result;
    const std::u16string& category = currentTypeCategory();
    // The target of a pointer type is not read.
    if (inImplementationType && category == u"DATA_REFERENCE") return result;
    const Krel::String path = getAbsoluteReference(context);
    const Krel::String* role = inArrayElement ? &kRoleBaseType : inModeGroupPrototype ? &kRoleModeGroup : &kRoleType;
    const Krel::String& tag = context.roleName();
    const Krel::String& parentTag = context.parentRoleName();
    // Most prototypes name a type named before: the text is copied only for a new one.
    if ((parentTag == tags::kParameterDataPrototype || parentTag == tags::kVariableDataPrototype) &&
        referencedTypeNames.count(path.view()) == 0)
        referencedTypeNames.emplace(std::u16string(path.view()), true);
    const bool implementationRef = tag == tags::kImplementationDataTypeRef;
    // Inside an implementation type (not its elements) the reference names a TYPE_REFERENCE target.
    if (implementationRef && inImplementationType && !inImplementationElement)
        implementationTypeRef = std::u16string(path.view());
    if (!inArrayElement && !inRecordElement && category == u"TYPE_REFERENCE") return result;
    if (inTypeMap) {
        // A map pairs only the references that stand in it directly; one deeper inside (in an
        // element of the map's own, say) or of another kind is reported and left out.
        const MapReferenceRow* row = nullptr;
        if (parentTag == tags::kDataTypeMap || parentTag == tags::kModeRequestTypeMap)
            for (const MapReferenceRow& candidate : kMapReferences)
                if (tag == candidate.tag) row = &candidate;
        if (!row) {
            reportMisplacedElement(context);
            return result;
        }
        this->*(row->slot) = std::u16string(path.view());
        role = &row->role;
    } else if (inImplementationType && category == u"VALUE" && implementationRef) {
        const Tamsk::Location location = getLocation(context);
        Utils::pushMsg(Krel::UserMessage::Error,
                       qdk::autosar::xmlInvalidReferenceForElement("IMPLEMENTATION-DATA-TYPE", category, tag.str(),
                                                                   location.getFileName(), location.getLine()));
        return result;
    }
    const Context reference =
        createReference(getAttributeText(tags::kAttrDest, context), *role, path, Context(),
                        getLocation(context));
    if (recording)
        pendingSequence.addContext(reference);
    else
        result.addContext(reference);
    removeLastPostTransform(context);
    return result;
}

} // namespace Transforms
} // namespace mmArplatform
