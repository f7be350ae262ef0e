// The hooks the framework calls while and after it reads: the creator hook for each object made,
// the proxy hook for each proxy reference, the path aliases every reference goes through, and the
// model post-processor.
#include "arxml/reader3/ArxmlReadTransformerImpl.hpp"

#include "Krel/Meta.hpp"
#include "Velmora/metamodel/arplatform/component/Component.hpp"
#include "Velmora/metamodel/types/Integer.hpp"
#include "arxml/core/MessageBuilders.hpp"
#include "arxml/core/ToolInfoHelper.hpp"
#include "arxml/reader/ProxyKinds.hpp"
#include "quarrin/arxml/Utils.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer::ArxmlReadTransformerImpl;
using Krel::Serializer::Context;
using Krel::Serializer::LinkedElement;
using Krel::Serializer::Reference;

void Impl::handleComposites(const Context& context, const Krel::ClassObject& object) {
    if (Velmora::metamodel::arplatform::component::Component(object).isValid()) {
        // The placeholder of an internal behaviour read at package level, or a component where
        // such a behaviour's component stands: deleted after reading when it is left empty.
        const Krel::String id = ToolInfoHelper::getToolInfo(object, u"").getExternalId();
        const bool marked = id.view().find(kInternalBehaviorDummyComponent.view()) != std::u16string_view::npos ||
                            (!internalBehaviorComponents.empty() && !Krel::getName(object).empty() &&
                             internalBehaviorComponents.count(Utils::getAutosarQualifiedName(object)) > 0);
        if (marked && objectsToDeleteIds.insert(object.identity()).second) objectsToDelete.push_back(object);
    }
    Velmora::metamodel::types::Integer integer(object);
    if (integer.isValid()) processInteger(integer, true);
    setNonFiniteValue(context, object);
}

LinkedElement Impl::handleProxyReferences(const Krel::String& text, const Reference& ref) {
    LinkedElement result(ref.object, ref.property, Krel::ClassObject());
    if (ref.typeName == proxykinds::kPortPrototypeProxy) {
        result.target = createPort(text, ref);
        if (ref.roleName == componentNames::Component::kRoleOwnedPort)
            result.property = getPortOwnerRole(result.object, result.target);
        return result;
    }
    // A type whose class its compu method decides; a base type only completes the records of the
    // type, which its compu method's proxy then builds.
    if (ref.typeName == proxykinds::kCompuMethodProxy)
        return LinkedElement(ref.object, ref.property, createTypeWithSemantics(ref));
    if (ref.typeName == proxykinds::kBaseTypeProxy) {
        createSemanticInfoFromBaseType(text, ref);
        return result;
    }
    if (ref.typeName != proxykinds::kReparentProxy) return result;
    // The proxy's owner moves under the property of the object its path names. Nothing stands in
    // for a path that names nothing: the owner then stays where it was read.
    if (ref.value.empty()) return result;
    const Krel::ClassObject owner = resolveReference(std::u16string(ref.value.view()));
    if (!owner.isValid()) return result;
    return LinkedElement(owner, getMetaProperty(owner, ref.roleName, ref.location), ref.object);
}

std::u16string Impl::updateReference(const std::u16string& path) const {
    std::u16string text = referenceAliases.targetOf(path);
    if (text.empty()) text = path;
    // The keys that match are prefixes of the text ending where a "/" follows or the text ends:
    // of two such, the shorter comes first in key order, so the first one found going along the
    // text is the first in key order.
    if (packageAliases.empty()) return text;
    for (std::size_t end = 0; end <= text.size(); ++end) {
        if (end < text.size() && text[end] != u'/') continue;
        const auto prefix = packageAliases.find(text.substr(0, end));
        if (prefix != packageAliases.end()) return prefix->second + text.substr(end);
    }
    return text;
}

void Impl::addPackageAlias(const std::u16string& prefix, const std::u16string& replacement) {
    packageAliases[prefix] = replacement;
    // Any path may now begin with an alias: resolution takes each through updateReference.
    ownAliases = true;
}

void Impl::postProcessModel(Krel::Model) {
    // After all files, in this order (Reader3Passes.cpp): the holders go before the behaviours'
    // names are kept, and the UUIDs are checked last.
    destroyEmptyHolders();
    createOrUpdateInternalBehaviorName();
    for (const auto& assignment : initValueAssignments) assignParameterInitValue(assignment.first, assignment.second);
    SetIdentifiableToolInfo();
    tooManyUuidsCheck(UuidReports::OncePerRecordedEntry);
}

} // namespace Transforms
} // namespace mmArplatform
