// The content of a composition: component prototypes, and assembly, delegation and pass-through
// connectors with their port instance references and outer-port references. An instance reference
// becomes an object of its connector that refers to the port and to the prototype that holds it.
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

#include "Krel/Exception.hpp"
#include "Velmora/metamodel/arplatform/composition/Names.hpp"
#include "Velmora/metamodel/arplatform/instance/Names.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/core/MessageBuilders.hpp"
#include "arxml/reader/ReaderScopeTable.hpp"
#include "quarrin/arxml/Utils.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer4p0::ArxmlReadTransformerImpl;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;
namespace compositionNames = Velmora::metamodel::arplatform::composition::names;
namespace instanceNames = Velmora::metamodel::arplatform::instance::names;

namespace {

const Impl::ScopeRow kComponentPrototypeScope[] = {
    QZ_LEAVE(tags::kTypeTref, postProcessTypeReference),
};
const Impl::ScopeRow kAssemblyConnectorScope[] = {
    QZ_ENTER(tags::kProviderIref, processPPortInConnectorIref),
    QZ_LEAVE(tags::kProviderIref, postProcessPPortInConnectorIref),
    QZ_ENTER(tags::kRequesterIref, processRPortInConnectorIref),
    QZ_LEAVE(tags::kRequesterIref, postProcessRPortInConnectorIref),
};
const Impl::ScopeRow kDelegationConnectorScope[] = {
    QZ_LEAVE(tags::kOuterPortRef, postProcessOuterPortInConnectorRef),
    QZ_ENTER(tags::kPPortInCompositionInstanceRef, processPPortInConnectorIref),
    QZ_LEAVE(tags::kPPortInCompositionInstanceRef, postProcessPPortInConnectorIref),
    QZ_ENTER(tags::kRPortInCompositionInstanceRef, processRPortInConnectorIref),
    QZ_LEAVE(tags::kRPortInCompositionInstanceRef, postProcessRPortInConnectorIref),
};
const Impl::ScopeRow kPassThroughConnectorScope[] = {
    QZ_LEAVE(tags::kProvidedOuterPortRef, postProcessProvidedOuterPortInConnectorRef),
    QZ_LEAVE(tags::kRequiredOuterPortRef, postProcessRequiredOuterPortInConnectorRef),
};

// The two references of an instance reference, registered in the connector's scope.
const Impl::ScopeRow kPPortIrefScope[] = {
    QZ_LEAVE(tags::kTargetPPortRef, postProcessPPortInConnectorRef),
    QZ_LEAVE(tags::kContextComponentRef, postProcessContextComponentRef),
};
const Impl::ScopeRow kRPortIrefScope[] = {
    QZ_LEAVE(tags::kTargetRPortRef, postProcessRPortInConnectorRef),
    QZ_LEAVE(tags::kContextComponentRef, postProcessContextComponentRef),
};

// The two sides of a port instance reference.
struct IrefSide {
    const Krel::String& className;
    const Krel::String& assemblyRole;
    const char* missingPort;
    const char* assertion;
};
const IrefSide kProvidedSide = {instanceNames::CompositionPPortInstanceRef::kClass,
                                compositionNames::AssemblyConnector::kRoleProvider, "PROVIDED-P-PORT",
                                "Unrecognized Connector: %s"};
const IrefSide kRequiredSide = {instanceNames::CompositionRPortInstanceRef::kClass,
                                compositionNames::AssemblyConnector::kRoleRequester, "REQUIRED-R-PORT",
                                "Unrecognized Connector %s"};

// The end of a port instance reference: the object with its two references, into the connector's
// pending sequence; a missing reference is reported.
void closeConnectorIref(Impl& impl, const Context& context, const IrefSide& side) {
    if (impl.portRefContext.kinds() == 0 && impl.connectorPortContext.kinds() == 0) {
        impl.popContextInfo();
        return;
    }
    const Krel::String idWord(side.className.view().substr(side.className.view().rfind(u'.') + 1));
    const Krel::String id(impl.getUniqueIdentifier(impl.getQualifiedName(std::u16string()), idWord));
    const Krel::String& parentTag = context.parentRoleName();
    const Krel::String* role = nullptr;
    if (parentTag == tags::kInnerPortIref)
        role = &compositionNames::DelegationConnector::kRoleInnerPort;
    else if (parentTag == tags::kAssemblySwConnector)
        role = &side.assemblyRole;
    else
        Krel::assertionFailed(Impl::kSourceName, __LINE__, __PRETTY_FUNCTION__, side.assertion, parentTag.c_str());
    const Context element = impl.createElement(side.className, *role, id, Context());
    ContextSequence iref;
    iref.addContext(element);
    const Tamsk::Location location = impl.getLocation(context);
    const auto addOrReport = [&](const Context& reference, const char* missing) {
        if (reference.kinds() != 0)
            iref.addContext(reference);
        else
            Utils::pushMsg(Krel::UserMessage::Warning,
                           qdk::autosar::xmlReaderMissingRef(parentTag.str(), missing, location.getFileName(),
                                                             location.getLine()));
    };
    addOrReport(impl.portRefContext, side.missingPort);
    addOrReport(impl.connectorPortContext, "CONTEXT-COMPONENT");
    iref.addContext(Impl::endOf(element));
    impl.popContextInfo();
    impl.pendingSequence.append(iref);
    impl.portRefContext = Context();
    impl.connectorPortContext = Context();
}

// What a connector emits at its end: what it held back, the outer-port references it has, its end.
ContextSequence closeConnector(Impl& impl, const Context& context, std::initializer_list<Context*> references) {
    ContextSequence result;
    const Context element = impl.lookAheadContext;
    if (element.kinds() != 0) result.addContext(element);
    result.append(impl.pendingSequence);
    for (Context* reference : references) {
        if (reference->kinds() != 0) result.addContext(*reference);
        *reference = Context();
    }
    // The connector was emitted at its SHORT-NAME: its end closes it. Without a SHORT-NAME it was
    // never made, and neither is what it held.
    const bool named = !impl.isUnnamedIdentifiable();
    if (named) result.addContext(Impl::endContext());
    impl.resetLookAhead();
    impl.portRefContext = Context();
    impl.connectorPortContext = Context();
    impl.postProcessIdentifiableElement(context);
    return named ? result : ContextSequence();
}

} // namespace

ContextSequence Impl::processComponentPrototype(const Context& context) {
    openIdentifiableElement(context, compositionNames::ComponentPrototype::kClass,
                            compositionNames::CompositionComponent::kRoleComponents, kComponentPrototypeScope);
    return ContextSequence();
}

ContextSequence Impl::postProcessComponentPrototype(const Context& context) {
    const bool named = !isUnnamedIdentifiable();
    postProcessIdentifiableElement(context);
    ContextSequence result;
    if (named) result.addContext(endContext());
    return result;
}

ContextSequence Impl::processAssemblyConnector(const Context& context) {
    openIdentifiableElement(context, compositionNames::AssemblyConnector::kClass,
                            compositionNames::CompositionComponent::kRoleConnectors, kAssemblyConnectorScope);
    return ContextSequence();
}

ContextSequence Impl::postProcessAssemblyConnector(const Context& context) {
    return closeConnector(*this, context, {});
}

ContextSequence Impl::processDelegationConnector(const Context& context) {
    openIdentifiableElement(context, compositionNames::DelegationConnector::kClass,
                            compositionNames::CompositionComponent::kRoleConnectors, kDelegationConnectorScope);
    return ContextSequence();
}

ContextSequence Impl::postProcessDelegationConnector(const Context& context) {
    return closeConnector(*this, context, {&outerPortContext});
}

ContextSequence Impl::processPassThroughConnector(const Context& context) {
    openIdentifiableElement(context, compositionNames::PassThroughConnector::kClass,
                            compositionNames::CompositionComponent::kRoleConnectors, kPassThroughConnectorScope);
    return ContextSequence();
}

ContextSequence Impl::postProcessPassThroughConnector(const Context& context) {
    return closeConnector(*this, context, {&providedOuterPortContext, &requiredOuterPortContext});
}

// --- Instance references and outer-port references ---------------------------------------------------

namespace {

// A port instance reference stands in an assembly connector or in a delegation connector's
// INNER-PORT-IREF; anywhere else (inside one of its own references, say) it is reported at its
// position and passed over with its content, and the connector around it keeps what it read.
bool connectorIrefMisplaced(Impl& impl, const Context& context) {
    const Krel::String& parentTag = context.parentRoleName();
    if (parentTag == tags::kInnerPortIref || parentTag == tags::kAssemblySwConnector) return false;
    impl.skipMisplacedElement(context);
    return true;
}

} // namespace

ContextSequence Impl::processPPortInConnectorIref(const Context& context) {
    if (connectorIrefMisplaced(*this, context)) return ContextSequence();
    pushContextInfo();
    registerScope(kPPortIrefScope);
    return ContextSequence();
}

ContextSequence Impl::processRPortInConnectorIref(const Context& context) {
    if (connectorIrefMisplaced(*this, context)) return ContextSequence();
    pushContextInfo();
    registerScope(kRPortIrefScope);
    return ContextSequence();
}

ContextSequence Impl::postProcessPPortInConnectorIref(const Context& context) {
    closeConnectorIref(*this, context, kProvidedSide);
    return ContextSequence();
}

ContextSequence Impl::postProcessRPortInConnectorIref(const Context& context) {
    closeConnectorIref(*this, context, kRequiredSide);
    return ContextSequence();
}

namespace {

// One reference of a connector into its slot, once per registration.
void storeConnectorReference(Impl& impl, const Context& context, const Krel::String& className,
                             const Krel::String& role, Context& slot) {
    slot = impl.createReference(className, role, impl.getAbsoluteReference(context), impl.lookAheadContext,
                                impl.getLocation(context));
    impl.removeLastPostTransform(context);
}

} // namespace

ContextSequence Impl::postProcessPPortInConnectorRef(const Context& context) {
    storeConnectorReference(*this, context, portNames::ProvidedPort::kClass,
                            instanceNames::CompositionPPortInstanceRef::kRoleProvidedPort, portRefContext);
    return ContextSequence();
}

ContextSequence Impl::postProcessRPortInConnectorRef(const Context& context) {
    storeConnectorReference(*this, context, portNames::RequiredPort::kClass,
                            instanceNames::CompositionRPortInstanceRef::kRoleRequiredPort, portRefContext);
    return ContextSequence();
}

ContextSequence Impl::postProcessContextComponentRef(const Context& context) {
    storeConnectorReference(*this, context, compositionNames::ComponentPrototype::kClass,
                            instanceNames::CompositionPortInstanceRef::kRoleComponentPrototype, connectorPortContext);
    return ContextSequence();
}

ContextSequence Impl::postProcessOuterPortInConnectorRef(const Context& context) {
    storeConnectorReference(*this, context, portNames::Port::kClass,
                            compositionNames::DelegationConnector::kRoleOuterPort, outerPortContext);
    return ContextSequence();
}

ContextSequence Impl::postProcessProvidedOuterPortInConnectorRef(const Context& context) {
    storeConnectorReference(*this, context, portNames::Port::kClass,
                            compositionNames::PassThroughConnector::kRoleProvidedOuterPort, providedOuterPortContext);
    return ContextSequence();
}

ContextSequence Impl::postProcessRequiredOuterPortInConnectorRef(const Context& context) {
    storeConnectorReference(*this, context, portNames::Port::kClass,
                            compositionNames::PassThroughConnector::kRoleRequiredOuterPort, requiredOuterPortContext);
    return ContextSequence();
}

} // namespace Transforms
} // namespace mmArplatform
