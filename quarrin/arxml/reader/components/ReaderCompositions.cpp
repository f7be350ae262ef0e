// The content of a composition: component prototypes, and assembly, delegation and pass-through
// connectors with their port instance references and outer-port references. An instance reference
// becomes an object of its connector that refers to the port and to the prototype that holds it.
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

#include <iterator>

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

// --- AUTOSAR 4.0 -------------------------------------------------------------------------------------

namespace {

// The instance references sit one level down, inside INNER-PORT-IREF. That element has no row
// here; it is recognised later as the parent tag in kIrefPlacements.
const Impl::ScopeRow kDelegationConnectorScope[] = {
    QZ_LEAVE(tags::kOuterPortRef, postProcessOuterPortInConnectorRef),
    QZ_ENTER(tags::kPPortInCompositionInstanceRef, processPPortInConnectorIref),
    QZ_LEAVE(tags::kPPortInCompositionInstanceRef, postProcessPPortInConnectorIref),
    QZ_ENTER(tags::kRPortInCompositionInstanceRef, processRPortInConnectorIref),
    QZ_LEAVE(tags::kRPortInCompositionInstanceRef, postProcessRPortInConnectorIref),
};
// Both ends are plain port references without an instance reference, so each needs just a handler
// at its end, and nothing goes through pendingSequence.
const Impl::ScopeRow kPassThroughConnectorScope[] = {
    QZ_LEAVE(tags::kProvidedOuterPortRef, postProcessProvidedOuterPortInConnectorRef),
    QZ_LEAVE(tags::kRequiredOuterPortRef, postProcessRequiredOuterPortInConnectorRef),
};

// The two references of an instance reference, registered in the connector's scope.
const Impl::ScopeRow kPPortIrefScope[] = {
    QZ_LEAVE(tags::kTargetPPortRef, postProcessPPortInConnectorRef),
    QZ_LEAVE(tags::kContextComponentRef, postProcessContextComponentRef),
};
// Differs from the provided side in its port row alone. The component row shares its handler, so
// both sides fill the same connectorPortContext slot.
const Impl::ScopeRow kRPortIrefScope[] = {
    QZ_LEAVE(tags::kTargetRPortRef, postProcessRPortInConnectorRef),
    QZ_LEAVE(tags::kContextComponentRef, postProcessContextComponentRef),
};

// A port instance reference stands in an assembly connector or in a delegation connector's
// INNER-PORT-IREF.
using Kind = Impl::ConnectorIrefKind;
// Each row gives the kind, the parent tag, the role the object takes in its connector, and the
// words a warning uses for a missing port or component. A Provided reference under kInnerPortIref
// takes kRoleInnerPort, and under kAssemblySwConnector kRoleProvider. There is no Inner row, so
// with this table a lookup for that kind finds nothing.
const Impl::ConnectorIrefPlacement kIrefPlacements[] = {
    {Kind::Provided, tags::kInnerPortIref, compositionNames::DelegationConnector::kRoleInnerPort, "PROVIDED-P-PORT",
     "CONTEXT-COMPONENT"},
    {Kind::Provided, tags::kAssemblySwConnector, compositionNames::AssemblyConnector::kRoleProvider,
     "PROVIDED-P-PORT", "CONTEXT-COMPONENT"},
    {Kind::Required, tags::kInnerPortIref, compositionNames::DelegationConnector::kRoleInnerPort, "REQUIRED-R-PORT",
     "CONTEXT-COMPONENT"},
    {Kind::Required, tags::kAssemblySwConnector, compositionNames::AssemblyConnector::kRoleRequester,
     "REQUIRED-R-PORT", "CONTEXT-COMPONENT"},
};

} // namespace

// The two three-entry lists are indexed by the value of ConnectorIrefKind, so their order must
// follow that enum. The null parents switch off the parent check in storePortReference.
const Impl::CompositionRows Impl::kCompositionRows = {
    kDelegationConnectorScope,
    {kPPortIrefScope, kRPortIrefScope, kPPortIrefScope},
    {nullptr, nullptr, nullptr},
    kIrefPlacements,
    std::size(kIrefPlacements),
};

// Returns nothing yet: the connector is emitted at its SHORT-NAME, and its two references wait in
// their slots until postProcessPassThroughConnector.
ContextSequence Impl::processPassThroughConnector(const Context& context) {
    openIdentifiableElement(context, compositionNames::PassThroughConnector::kClass,
                            compositionNames::CompositionComponent::kRoleConnectors, kPassThroughConnectorScope);
    return ContextSequence();
}

ContextSequence Impl::postProcessPassThroughConnector(const Context& context) {
    // The order of the list is the order of emission: provided port first, then required. An empty
    // slot is left out, and closeConnector clears both.
    return closeConnector(context, {&providedOuterPortContext, &requiredOuterPortContext});
}

ContextSequence Impl::postProcessProvidedOuterPortInConnectorRef(const Context& context) {
    // Each outer port has its own slot, so the two may be read in either order and still come out
    // provided first.
    storeConnectorReference(context, portNames::Port::kClass,
                            compositionNames::PassThroughConnector::kRoleProvidedOuterPort, providedOuterPortContext);
    return ContextSequence();
}

ContextSequence Impl::postProcessRequiredOuterPortInConnectorRef(const Context& context) {
    storeConnectorReference(context, portNames::Port::kClass,
                            compositionNames::PassThroughConnector::kRoleRequiredOuterPort, requiredOuterPortContext);
    return ContextSequence();
}

// --- Shared by both schemas --------------------------------------------------------------------------

namespace {

// A component prototype's type, and an assembly connector's two instance references: alike in both
// schemas.
const Impl::ScopeRow kComponentPrototypeScope[] = {
    QZ_LEAVE(tags::kTypeTref, postProcessTypeReference),
};
// These elements run the same handlers as the instance references of a delegation connector. The
// handlers tell the cases apart by the parent tag when the element ends.
const Impl::ScopeRow kAssemblyConnectorScope[] = {
    QZ_ENTER(tags::kProviderIref, processPPortInConnectorIref),
    QZ_LEAVE(tags::kProviderIref, postProcessPPortInConnectorIref),
    QZ_ENTER(tags::kRequesterIref, processRPortInConnectorIref),
    QZ_LEAVE(tags::kRequesterIref, postProcessRPortInConnectorIref),
};

// The class of an instance reference by its port's side.
const Krel::String& irefClassOf(bool required) {
    // The side is passed separately from the kind because an Inner reference can be of either
    // side.
    return required ? instanceNames::CompositionRPortInstanceRef::kClass
                    : instanceNames::CompositionPPortInstanceRef::kClass;
}

// The assertion of an instance reference where no placement of its kind allows it.
const char* const kUnrecognizedConnector[] = {"Unrecognized Connector: %s", "Unrecognized Connector %s",
                                              "Unrecognized Connector %s"};

// Both the kind and the parent tag must match. Null means the reference may not stand there:
// openConnectorIref then skips the element, while closeConnectorIref treats it as an assertion.
const ReaderCore::ConnectorIrefPlacement* irefPlacementOf(const ReaderCore& core, ReaderCore::ConnectorIrefKind kind,
                                                          const Krel::String& parentTag) {
    const ReaderCore::CompositionRows& rows = *core.compositionRows;
    for (std::size_t i = 0; i < rows.placementCount; ++i)
        if (rows.placements[i].kind == kind && rows.placements[i].parentTag == parentTag) return &rows.placements[i];
    return nullptr;
}

// The end of a port instance reference: the object with its two references, into the connector's
// pending sequence; a missing reference is reported.
void closeConnectorIref(ReaderCore& core, const Context& context, ReaderCore::ConnectorIrefKind kind,
                        bool required) {
    // With neither reference read there is no object and no warning. The context info pushed by
    // openConnectorIref must still be popped here, or the pushes and pops no longer balance.
    if (core.irefPortRef.kinds() == 0 && core.connectorPortContext.kinds() == 0) {
        core.popContextInfo();
        return;
    }
    const Krel::String& className = irefClassOf(required);
    // Takes the class name after its last dot, so "a.b.X" gives "X". Without a dot, rfind returns
    // npos, the +1 wraps to 0, and the whole name is used.
    const Krel::String idWord(className.view().substr(className.view().rfind(u'.') + 1));
    const Krel::String id(core.getUniqueIdentifier(core.getQualifiedName(std::u16string()), idWord));
    const Krel::String& parentTag = context.parentRoleName();
    const ReaderCore::ConnectorIrefPlacement* placement = irefPlacementOf(core, kind, parentTag);
    // The placement is dereferenced from here on, so this path relies on assertionFailed not
    // returning. The kind's value picks the message, so that array must follow the enum's order
    // too.
    if (!placement)
        Krel::assertionFailed(core.assertionSource.name, __LINE__, __PRETTY_FUNCTION__,
                              kUnrecognizedConnector[static_cast<int>(kind)], parentTag.c_str());
    const Context element = core.createElement(className, placement->role, id, Context());
    ContextSequence iref;
    iref.addContext(element);
    const Tamsk::Location location = core.getLocation(context);
    // A Context with no kinds counts as not read. If just the component is missing, the sequence
    // is element, port, end, with one warning that names placement->missingComponent.
    const auto addOrReport = [&](const Context& reference, const char* missing) {
        if (reference.kinds() != 0)
            iref.addContext(reference);
        else
            Utils::pushMsg(Krel::UserMessage::Warning,
                           qdk::autosar::xmlReaderMissingRef(parentTag.str(), missing, location.getFileName(),
                                                             location.getLine()));
    };
    addOrReport(core.irefPortRef, placement->missingPort);
    addOrReport(core.connectorPortContext, placement->missingComponent);
    iref.addContext(ReaderCore::endOf(element));
    core.popContextInfo();
    // The finished object waits here because the connector is still open; closeConnector appends
    // it behind the connector's own element.
    core.pendingSequence.append(iref);
    // Cleared for the connector's next instance reference. Otherwise a requester without a port
    // reference would silently take over the provider's port instead of being reported.
    core.irefPortRef = Context();
    core.connectorPortContext = Context();
}

// A port instance reference stands where a placement of its kind allows; anywhere else (inside one
// of its own references, say) it is reported at its position and passed over with its content, and
// the connector around it keeps what it read.
bool openConnectorIref(ReaderCore& core, const Context& context, ReaderCore::ConnectorIrefKind kind) {
    // Checked before anything is pushed or registered, so a skipped element leaves the reader's
    // context info and scopes as they were.
    if (!irefPlacementOf(core, kind, context.parentRoleName())) {
        core.skipMisplacedElement(context);
        return false;
    }
    // Paired with the popContextInfo calls in closeConnectorIref, one on each of its two normal
    // ways out.
    core.pushContextInfo();
    core.registerScope(core.compositionRows->irefScopes[static_cast<int>(kind)]);
    return true;
}

// A port reference of an instance reference, into its slot, once per registration; where the reader
// names the element it must stand in, anywhere else ends the import.
void storePortReference(ReaderCore& core, const Context& context, ReaderCore::ConnectorIrefKind kind,
                        bool required) {
    // A null entry means the parent is not checked, as for all three kinds in the 4.0 table.
    const Krel::String* parent = core.compositionRows->portRefParents[static_cast<int>(kind)];
    if (parent && context.parentRoleName() != *parent)
        Krel::assertionFailed(core.assertionSource.name, __LINE__, __PRETTY_FUNCTION__,
                              "Unexpected parentRoleName value: %s", context.parentRoleName().c_str());
    // Both sides write to irefPortRef, since an instance reference has one port; the side decides
    // the class and the role of the reference.
    if (required)
        core.storeConnectorReference(context, portNames::RequiredPort::kClass,
                                     instanceNames::CompositionRPortInstanceRef::kRoleRequiredPort, core.irefPortRef);
    else
        core.storeConnectorReference(context, portNames::ProvidedPort::kClass,
                                     instanceNames::CompositionPPortInstanceRef::kRoleProvidedPort, core.irefPortRef);
}

} // namespace

// Emits in a fixed order: the look-ahead element if one still waits, the finished instance
// references, the given slots in list order, then the end. A delegation connector thus yields its
// inner port's object, then the outer port, then its end.
ContextSequence ReaderCore::closeConnector(const Context& context, std::initializer_list<Context*> references) {
    ContextSequence result;
    // Copied first, because resetLookAhead below gives up the reader's own.
    const Context element = lookAheadContext;
    if (element.kinds() != 0) result.addContext(element);
    result.append(pendingSequence);
    // Each slot is cleared even when the result is dropped for want of a SHORT-NAME, so the next
    // connector cannot pick up this one's ports.
    for (Context* reference : references) {
        if (reference->kinds() != 0) result.addContext(*reference);
        *reference = Context();
    }
    // The connector was emitted at its SHORT-NAME: its end closes it. Without a SHORT-NAME it was
    // never made, and neither is what it held.
    const bool named = !isUnnamedIdentifiable();
    if (named) result.addContext(endContext());
    resetLookAhead();
    // Normally empty by now, as closeConnectorIref clears them. This also drops a reference whose
    // instance reference was not completed.
    irefPortRef = Context();
    connectorPortContext = Context();
    postProcessIdentifiableElement(context);
    return named ? result : ContextSequence();
}

// Puts the reference into the slot instead of returning it, because it has to follow elements that
// are not complete yet.
void ReaderCore::storeConnectorReference(const Context& context, const Krel::String& className,
                                         const Krel::String& role, Context& slot) {
    slot = createReference(className, role, getAbsoluteReference(context), lookAheadContext, getLocation(context));
    // Takes the handler off after its first run, so a repeated element in the same scope does not
    // replace the reference already stored.
    removeLastPostTransform(context);
}

ContextSequence ReaderCore::processComponentPrototype(const Context& context) {
    openIdentifiableElement(context, compositionNames::ComponentPrototype::kClass,
                            compositionNames::CompositionComponent::kRoleComponents,
                            kComponentPrototypeScope);
    return ContextSequence();
}

ContextSequence ReaderCore::postProcessComponentPrototype(const Context& context) {
    // Asked while the prototype is still open, before postProcessIdentifiableElement closes it.
    const bool named = !isUnnamedIdentifiable();
    postProcessIdentifiableElement(context);
    ContextSequence result;
    // An unnamed prototype was not emitted, so an end for it would have no matching start.
    if (named) result.addContext(endContext());
    return result;
}

ContextSequence ReaderCore::processAssemblyConnector(const Context& context) {
    openIdentifiableElement(context, compositionNames::AssemblyConnector::kClass,
                            compositionNames::CompositionComponent::kRoleConnectors,
                            kAssemblyConnectorScope);
    return ContextSequence();
}

ContextSequence ReaderCore::postProcessAssemblyConnector(const Context& context) {
    // No slots to pass: both ends of an assembly connector are instance references and arrive
    // through pendingSequence.
    return closeConnector(context, {});
}

ContextSequence ReaderCore::processDelegationConnector(const Context& context) {
    // The scope comes from the schema's table, because the inner port is written differently in
    // the two schemas; the rest of the handling is shared.
    openIdentifiableElement(context, compositionNames::DelegationConnector::kClass,
                            compositionNames::CompositionComponent::kRoleConnectors,
                            compositionRows->delegationConnectorScope);
    return ContextSequence();
}

ContextSequence ReaderCore::postProcessDelegationConnector(const Context& context) {
    // The outer port is emitted after the inner port's object, whichever the document gives first.
    return closeConnector(context, {&outerPortContext});
}

// --- Instance references and outer-port references ---------------------------------------------------

ContextSequence ReaderCore::processPPortInConnectorIref(const Context& context) {
    openConnectorIref(*this, context, ConnectorIrefKind::Provided);
    return ContextSequence();
}

ContextSequence ReaderCore::processRPortInConnectorIref(const Context& context) {
    openConnectorIref(*this, context, ConnectorIrefKind::Required);
    return ContextSequence();
}

ContextSequence ReaderCore::postProcessPPortInConnectorIref(const Context& context) {
    closeConnectorIref(*this, context, ConnectorIrefKind::Provided, false);
    return ContextSequence();
}

ContextSequence ReaderCore::postProcessRPortInConnectorIref(const Context& context) {
    closeConnectorIref(*this, context, ConnectorIrefKind::Required, true);
    return ContextSequence();
}

ContextSequence ReaderCore::postProcessPPortInConnectorRef(const Context& context) {
    storePortReference(*this, context, ConnectorIrefKind::Provided, false);
    return ContextSequence();
}

ContextSequence ReaderCore::postProcessRPortInConnectorRef(const Context& context) {
    storePortReference(*this, context, ConnectorIrefKind::Required, true);
    return ContextSequence();
}

ContextSequence ReaderCore::postProcessContextComponentRef(const Context& context) {
    // Serves every kind of instance reference. The slot belongs to the one now open and is emptied
    // when that one closes.
    storeConnectorReference(context, compositionNames::ComponentPrototype::kClass,
                            instanceNames::CompositionPortInstanceRef::kRoleComponentPrototype, connectorPortContext);
    return ContextSequence();
}

ContextSequence ReaderCore::postProcessOuterPortInConnectorRef(const Context& context) {
    // Kept apart from irefPortRef, which closeConnectorIref clears: an outer port read before the
    // inner one must last until the connector ends.
    storeConnectorReference(context, portNames::Port::kClass, compositionNames::DelegationConnector::kRoleOuterPort,
                            outerPortContext);
    return ContextSequence();
}

ContextSequence ReaderCore::processInnerPortInConnectorIref(const Context& context) {
    // The Inner kind is for an instance reference whose element does not tell the port's side; the
    // DEST of the port reference inside decides it.
    openConnectorIref(*this, context, ConnectorIrefKind::Inner);
    return ContextSequence();
}

ContextSequence ReaderCore::postProcessInnerPortInConnectorIref(const Context& context) {
    // The port reference ends before the element around it, so the flag is already set. The
    // object's class therefore agrees with the reference it holds.
    closeConnectorIref(*this, context, ConnectorIrefKind::Inner, innerPortIsRequired);
    return ContextSequence();
}

// A DEST of neither port kind keeps the kind of the inner port read before (provided at first).
ContextSequence ReaderCore::postProcessInnerPortInConnectorRef(const Context& context) {
    // The flag must be updated before storePortReference, which uses it to choose class and role.
    // For example, kRPortPrototype gives a RequiredPort reference and, at the end, a
    // CompositionRPortInstanceRef. closeConnector does not reset the flag, so it carries over to
    // later connectors.
    const Krel::String& dest = getAttributeText(tags::kAttrDest, context);
    if (dest == tags::kRPortPrototype)
        innerPortIsRequired = true;
    else if (dest == tags::kPPortPrototype)
        innerPortIsRequired = false;
    storePortReference(*this, context, ConnectorIrefKind::Inner, innerPortIsRequired);
    return ContextSequence();
}

} // namespace Transforms
} // namespace mmArplatform
