// Access points of runnables and instantiation data def props of behaviours: each item is recorded
// in currentPortAccess from its start to its end, with the references it names, the axes and
// comparison variables of a parameter access and its timeout; its end adds the record to
// portAccesses, which the runnable's end (the wrapper's end) turns into objects. Also the reference
// handlers that accesses, axes and instance references share.
//
// Every reference an access records carries the path that the reader's reference handling gives
// (DEST, reference bases), so that two path forms of one target make one instance reference.
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

#include "Krel/Exception.hpp"
#include "Velmora/metamodel/arplatform/behavior/IrvData.hpp"
#include "Velmora/metamodel/arplatform/interface/Names.hpp"
#include "Velmora/metamodel/arplatform/interface/VariableData.hpp"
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
namespace interfaceNames = Velmora::metamodel::arplatform::interface::names;
namespace instanceNames = Velmora::metamodel::arplatform::instance::names;

namespace {

const Krel::String kIn = Krel::internal::constantText(u"In");
const Krel::String kOut = Krel::internal::constantText(u"Out");
const Krel::String kYes = Krel::internal::constantText(u"yes");
const Krel::String kImplicit = Krel::internal::constantText(u"implicit");
const Krel::String kExplicit = Krel::internal::constantText(u"explicit");
const Krel::String kExplicitVal = Krel::internal::constantText(u"explicitVal");

// The references of a parameter access or instantiation data def props; SW-CALPRM-AXIS opens an axis.
const Impl::ScopeRow kParameterAccessScope[] = {
    QZ_ENTER(tags::kSwCalprmAxis, processCalPrmAxisForParameterAccess),
    QZ_LEAVE(tags::kTargetDataPrototypeRef, postProcessElementPrototypeRef),
    QZ_LEAVE(tags::kLocalParameterRef, postProcessElementPrototypeRef),
    QZ_LEAVE(tags::kPortPrototypeRef, postProcessPortPrototypeRef),
};
const Impl::ScopeRow kLocalVariableAccessScope[] = {
    QZ_LEAVE(tags::kLocalVariableRef, postProcessElementPrototypeRef),
};
const Impl::ScopeRow kServerCallPointScope[] = {
    QZ_LEAVE(tags::kContextRPortRef, postProcessPortPrototypeRef),
    QZ_LEAVE(tags::kTargetRequiredOperationRef, postProcessOperationPrototypeRef),
    QZ_LEAVE(tags::kTimeout, postProcessTimeout),
};
const Impl::ScopeRow kDataAccessScope[] = {
    QZ_LEAVE(tags::kTargetDataPrototypeRef, postProcessElementPrototypeRef),
    QZ_LEAVE(tags::kPortPrototypeRef, postProcessPortPrototypeRef),
};
const Impl::ScopeRow kModeAccessPointScope[] = {
    QZ_LEAVE(tags::kTargetModeGroupRef, postProcessTargetModeGroupRef),
    QZ_LEAVE(tags::kContextRPortRef, postProcessContextPortRef),
    QZ_LEAVE(tags::kContextPPortRef, postProcessContextPortRef),
};
const Impl::ScopeRow kModeSwitchPointScope[] = {
    QZ_LEAVE(tags::kTargetModeGroupRef, postProcessTargetModeGroupRef),
    QZ_LEAVE(tags::kContextPPortRef, postProcessContextPortRef),
};

// The data wrappers: the access kind and direction they give.
struct DataWrapperRow {
    const Krel::String& tag;
    const Krel::String& accessKind;
    const Krel::String& direction;
};
const DataWrapperRow kDataWrappers[] = {
    {tags::kDataReadAccesss, kImplicit, kIn},
    {tags::kDataWriteAccesss, kImplicit, kOut},
    {tags::kDataSendPoints, kExplicit, kOut},
    {tags::kDataReceivePointByArguments, kExplicit, kIn},
    {tags::kDataReceivePointByValues, kExplicitVal, kIn},
};

// An axis's references outside its AUTOSAR-VARIABLEs name its parameter.
const Impl::ScopeRow kCalPrmAxisScope[] = {
    QZ_ENTER(tags::kAutosarVariable, processAutosarVariable),
    QZ_LEAVE(tags::kLocalParameterRef, postProcessElementPrototypeRef),
    QZ_LEAVE(tags::kLocalVariableRef, postProcessElementPrototypeRef),
    QZ_LEAVE(tags::kPortPrototypeRef, postProcessPortPrototypeRef),
    QZ_LEAVE(tags::kTargetDataPrototypeRef, postProcessElementPrototypeRef),
    QZ_LEAVE(tags::kSwCalprmAxis, postProcessCalPrmAxisForParameterAccess),
};

const Impl::ScopeRow kComparisonVariableScope[] = {
    QZ_LEAVE(tags::kPortPrototypeRef, postProcessPortPrototypeRefForSwComparisonVariable),
    QZ_LEAVE(tags::kTargetDataPrototypeRef, postProcessElementPrototypeRefForSwComparisonVariable),
    QZ_LEAVE(tags::kLocalVariableRef, postProcessElementPrototypeRefForSwComparisonVariable),
    QZ_LEAVE(tags::kAutosarVariable, postProcessAutosarVariable),
};
const Impl::ScopeRow kInputVariableScope[] = {
    QZ_LEAVE(tags::kPortPrototypeRef, postProcessPortPrototypeRefForInputVariable),
    QZ_LEAVE(tags::kTargetDataPrototypeRef, postProcessElementPrototypeRefForInputVariable),
    QZ_LEAVE(tags::kLocalVariableRef, postProcessElementPrototypeRefForInputVariable),
    QZ_LEAVE(tags::kAutosarVariable, postProcessAutosarVariable),
};

// The reference rows of a variable's table, by the bit that marks them as not fired yet.
constexpr std::size_t kVariableReferenceRows = 3;
std::uint8_t variableRuleBit(const Krel::String& tag) {
    for (std::size_t i = 0; i < kVariableReferenceRows; ++i)
        if (tag == kInputVariableScope[i].tag) return static_cast<std::uint8_t>(1u << i);
    return 0;
}

// A reference of the open AUTOSAR-VARIABLE into its slot; its rule has fired.
ContextSequence storeVariableReference(Impl& impl, Context& slot, const Context& context) {
    impl.autosarVariableRulesLeft &= static_cast<std::uint8_t>(~variableRuleBit(context.roleName()));
    slot = impl.accessReference(context);
    impl.removeLastPostTransform(context);
    return ContextSequence();
}

bool isNamelessItem(const Krel::String& parentTag) {
    return parentTag == tags::kModeAccessPoints || parentTag == tags::kInstantiationDataDefPropss;
}

// The direction a mode group or context port gives by the instance reference that holds it; null
// for a parent that holds none.
const Krel::String* modeDirection(const Krel::String& parentTag) {
    if (parentTag == tags::kRModeGroupInAtomicSwcInstanceRef) return &kIn;
    if (parentTag == tags::kPModeGroupInAtomicSwcInstanceRef || parentTag == tags::kModeGroupIref) return &kOut;
    return nullptr;
}

// An element Context that opens an object, and one that closes it (value elements and references
// open nothing).
bool opensObject(const Context& c) { return c.isElement() && !c.isEndElement() && !c.isReference() && !c.isValueElement(); }
bool closesObject(const Context& c) { return c.isElement() && c.isEndElement() && !c.isReference() && !c.isValueElement(); }

bool isIdentifiableChild(const Context& c) {
    const Krel::String& role = c.roleName();
    return role == commonNames::Identifiable::kRoleLongName || role == commonNames::Identifiable::kRoleDesc ||
           role == commonNames::Identifiable::kRoleAdminData;
}

// The name and the LONG-NAME, DESC, CATEGORY and ADMIN-DATA objects (each with what it holds) of
// what an access's identifiable handlers returned; anything else there is left out.
void keepIdentifiableContent(const ContextSequence& pending, Impl::PortAccess& access) {
    std::size_t depth = 0;
    bool kept = false;
    for (const Context& c : pending) {
        if (depth == 0) {
            kept = opensObject(c) && isIdentifiableChild(c);
            if (c.isAttribute() && c.roleName() == foundationNames::NamedElement::kRoleName) access.nameContext = c;
            if (c.isAttribute() && c.roleName() == commonNames::Identifiable::kRoleCategory)
                access.identifiableContexts.addContext(c);
        }
        if (kept) access.identifiableContexts.addContext(c);
        if (opensObject(c)) ++depth;
        if (closesObject(c) && depth > 0) --depth;
    }
    // An object the handlers left open (cut short by broken input) is closed here.
    for (; kept && depth > 0; --depth) access.identifiableContexts.addContext(Impl::endContext());
}

// A record with nothing in it, as a new one and one moved from are. Each Context a record holds is
// an element's or an attribute's, which has kinds: one without holds nothing.
bool isBlank(const Impl::PortAccess& access) {
    return access.accessContext.kinds() == 0 && access.uuid.empty() && access.nameContext.kinds() == 0 &&
           access.identifiableContexts.empty() && access.targetRef.kinds() == 0 && access.portRef.kinds() == 0 &&
           access.operationRef.kinds() == 0 && access.direction.empty() && access.accessKind.empty() &&
           access.calprmMark.empty() && access.timeout.empty() && access.isIrv.empty() &&
           access.isVariableData.empty() && access.axes.empty() && access.comparisonVariables.empty();
}

void parentAssertion(const Context& context) {
    Krel::assertionFailed(Impl::kSourceName, __LINE__, __PRETTY_FUNCTION__, "Parent of %s cannot be %s",
                          context.roleName().c_str(), context.parentRoleName().c_str());
}

} // namespace

ContextSequence Impl::processAccess(const Context& context) {
    // An access inside another (only in broken input) keeps the outer one's record for its end.
    // The move leaves the record as a new one (each of its Contexts, texts and lists leaves its
    // source empty), so it is not made afresh. A blank record is not kept: the end makes none.
    const bool keep = !isBlank(currentPortAccess);
    portAccessKept.push_back(keep);
    if (keep) portAccessStack.push_back(std::move(currentPortAccess));
    pushScope();
    pushContextInfo();
    recording = true;
    const Krel::String& parent = context.parentRoleName();
    if (!isNamelessItem(parent)) registerIdentifiable(context, &Impl::processShortName);
    registerPostTransform(context.roleName(), &Impl::postProcessAccess);
    // What is read of the access's start (its tag and position) in a Context of its own, and of its
    // XML attributes the UUID: the reader's record, kept, would be copied at the element's end to
    // take the end event and made anew for the next element at this depth.
    Context start = Context::make(context.kinds(), Krel::String(), Krel::String(), context.roleName(), Krel::String(),
                                  Context());
    start.setLocation(context.location());
    currentPortAccess.accessContext = std::move(start);
    currentPortAccess.uuid = getAttributeText(tags::kAttrUuid, context);

    const DataWrapperRow* data = nullptr;
    for (const DataWrapperRow& row : kDataWrappers)
        if (parent == row.tag) data = &row;
    if (parent == tags::kParameterAccesss || parent == tags::kInstantiationDataDefPropss) {
        currentPortAccess.calprmMark = PortAccess::kCalprmMark;
        registerScope(kParameterAccessScope);
    } else if (parent == tags::kReadLocalVariables || parent == tags::kWrittenLocalVariables) {
        currentPortAccess.isIrv = kYes;
        currentPortAccess.direction = parent == tags::kReadLocalVariables ? kIn : kOut;
        registerScope(kLocalVariableAccessScope);
    } else if (context.roleName() == tags::kSynchronousServerCallPoint ||
               context.roleName() == tags::kAsynchronousServerCallPoint) {
        registerScope(kServerCallPointScope);
    } else if (data) {
        currentPortAccess.accessKind = data->accessKind;
        currentPortAccess.direction = data->direction;
        registerScope(kDataAccessScope);
    } else if (parent == tags::kModeAccessPoints) {
        // A mode access or switch point is one however little it holds; a switch point's direction
        // is its own.
        currentPortAccess.accessKind = PortAccess::kModeKind;
        registerScope(kModeAccessPointScope);
    } else if (parent == tags::kModeSwitchPoints) {
        currentPortAccess.accessKind = PortAccess::kModeKind;
        currentPortAccess.direction = kOut;
        registerScope(kModeSwitchPointScope);
    } else {
        Krel::assertionFailed(Impl::kSourceName, __LINE__, __PRETTY_FUNCTION__, "Did not recognize parent role name %s",
                              parent.c_str());
    }
    processUuid(context, lookAheadContext);
    return ContextSequence();
}

ContextSequence Impl::postProcessAccess(const Context& context) {
    // The access's own name and its identifiable content, for the object its runnable makes; an
    // access without a name has neither.
    if (!isNamelessItem(context.parentRoleName())) keepIdentifiableContent(pendingSequence, currentPortAccess);
    // Moved: the record is left blank (or taken back from the stack) below, and nothing between
    // reads it.
    portAccesses.push_back(std::move(currentPortAccess));
    popContextInfo();
    if (!isNamelessItem(context.parentRoleName()))
        postProcessIdentifiableElement(context);
    else
        postProcessElement(context);
    // The record the access's start found; the move above left a blank one.
    const bool kept = !portAccessKept.empty() && portAccessKept.back();
    if (!portAccessKept.empty()) portAccessKept.pop_back();
    if (kept) {
        currentPortAccess = std::move(portAccessStack.back());
        portAccessStack.pop_back();
    }
    return ContextSequence();
}

ContextSequence Impl::postProcessTargetModeGroupRef(const Context& context) {
    const Krel::String* direction = modeDirection(context.parentRoleName());
    if (!direction) parentAssertion(context);
    currentPortAccess.accessKind = PortAccess::kModeKind;
    currentPortAccess.targetRef = accessReference(context);
    currentPortAccess.direction = *direction;
    removeLastPostTransform(context);
    return ContextSequence();
}

// A context port through a provided port's mode group is reported and sets no direction: only the
// mode group then tells a mode switch.
ContextSequence Impl::postProcessContextPortRef(const Context& context) {
    const Krel::String& parent = context.parentRoleName();
    const Krel::String* direction = modeDirection(parent);
    if (!direction) parentAssertion(context);
    currentPortAccess.accessKind = PortAccess::kModeKind;
    currentPortAccess.portRef = accessReference(context);
    if (parent == tags::kPModeGroupInAtomicSwcInstanceRef) {
        const Tamsk::Location location = getLocation(context);
        Utils::pushMsg(Krel::UserMessage::Error,
                       qdk::autosar::invalidModeAccessPointDirection(getQualifiedName(std::u16string()),
                                                                     location.getFileName(), location.getLine()));
    } else {
        currentPortAccess.direction = *direction;
    }
    removeLastPostTransform(context);
    return ContextSequence();
}

// --- Axes and variables of parameter accesses ------------------------------------------------------
//
// The reference tags are registered at three levels: the access, the axis and the variable. The
// rule registered last serves an element, and each reference rule withdraws itself once it has
// served, which uncovers the level below it. The rules of an AUTOSAR-VARIABLE are withdrawn at its
// end when they did not fire, so that none of them takes a reference after the variable.

ContextSequence Impl::processCalPrmAxisForParameterAccess(const Context&) {
    inAxisParameterAccess = true;
    registerScope(kCalPrmAxisScope);
    return ContextSequence();
}

ContextSequence Impl::postProcessCalPrmAxisForParameterAccess(const Context& context) {
    AxisPortAccess axis;
    axis.elementRef = std::move(axisAccessElementContext);
    axis.portRef = std::move(axisAccessPortContext);
    axis.inputVariables = std::move(axisPortAccesses);
    currentPortAccess.axes.push_back(std::move(axis));
    axisAccessElementContext = Context();
    axisAccessPortContext = Context();
    axisPortAccesses.clear();
    inAxisParameterAccess = false;
    removeLastPostTransform(context);
    return ContextSequence();
}

ContextSequence Impl::processAutosarVariable(const Context& context) {
    if (context.parentRoleName() == tags::kSwComparisonVariables) {
        comparisonVariableElementContext = Context();
        comparisonVariablePortContext = Context();
        registerScope(kComparisonVariableScope);
    } else {
        inputVariableElementContext = Context();
        inputVariablePortContext = Context();
        registerScope(kInputVariableScope);
    }
    autosarVariableRulesLeft = (1u << kVariableReferenceRows) - 1;
    return ContextSequence();
}

ContextSequence Impl::postProcessAutosarVariable(const Context& context) {
    const bool comparison = context.parentRoleName() == tags::kSwComparisonVariables;
    PortAccessData pair;
    Context& element = comparison ? comparisonVariableElementContext : inputVariableElementContext;
    Context& port = comparison ? comparisonVariablePortContext : inputVariablePortContext;
    pair.elementRef = std::move(element);
    pair.portRef = std::move(port);
    element = Context();
    port = Context();
    (comparison ? currentPortAccess.comparisonVariables : axisPortAccesses).push_back(std::move(pair));
    // The variable's reference rules that did not fire, and its own end rule.
    for (std::size_t i = 0; i < kVariableReferenceRows; ++i)
        if (autosarVariableRulesLeft & (1u << i))
            removeLastPostTransform(
                createAutosarContext(kInputVariableScope[i].tag, Krel::String(), Krel::String(), Krel::String()));
    autosarVariableRulesLeft = 0;
    removeLastPostTransform(context);
    return ContextSequence();
}

ContextSequence Impl::postProcessElementPrototypeRefForInputVariable(const Context& context) {
    return storeVariableReference(*this, inputVariableElementContext, context);
}

ContextSequence Impl::postProcessPortPrototypeRefForInputVariable(const Context& context) {
    return storeVariableReference(*this, inputVariablePortContext, context);
}

ContextSequence Impl::postProcessElementPrototypeRefForSwComparisonVariable(const Context& context) {
    return storeVariableReference(*this, comparisonVariableElementContext, context);
}

ContextSequence Impl::postProcessPortPrototypeRefForSwComparisonVariable(const Context& context) {
    return storeVariableReference(*this, comparisonVariablePortContext, context);
}

// --- Shared reference handlers -------------------------------------------------------------------

Context ReaderCore::accessReference(const Context& context) { return accessReference(context, getAbsoluteReference(context)); }

// What is read of a recorded reference is its kinds (whether it is set), its path and its
// position: a new Context of these alone, instead of a copy of the reader's whole record (role,
// parent fields, XML attributes) made only to change its value and freed with the access.
Context ReaderCore::accessReference(const Context& context, const Krel::String& path) {
    Context reference = Context::make(context.kinds(), Krel::String(), Krel::String(), Krel::String(), path, Context());
    reference.setLocation(context.location());
    return reference;
}

ContextSequence ReaderCore::postProcessPortPrototypeRef(const Context& context) {
    if (inAxisParameterAccess)
        axisAccessPortContext = accessReference(context);
    else if (inEvent || inOperationInvokedEvent)
        portRefContext = createReference(portNames::Port::kClass, instanceNames::FlowDataPortInstanceRef::kRolePort,
                                         getAbsoluteReference(context), lookAheadContext, getLocation(context));
    else
        currentPortAccess.portRef = accessReference(context);
    removeLastPostTransform(context);
    return ContextSequence();
}

ContextSequence ReaderCore::postProcessOperationPrototypeRef(const Context& context) {
    if (inOperationInvokedEvent)
        operationRefContext =
            createReference(interfaceNames::Operation::kClass, instanceNames::OperationPortInstanceRef::kRoleOperations,
                            getAbsoluteReference(context), lookAheadContext, Tamsk::Location());
    else
        currentPortAccess.operationRef = accessReference(context);
    removeLastPostTransform(context);
    return ContextSequence();
}

ContextSequence ReaderCore::postProcessElementPrototypeRef(const Context& context) {
    if (inAxisParameterAccess) {
        axisAccessElementContext = accessReference(context);
        removeLastPostTransform(context);
        return ContextSequence();
    }
    const Krel::String path = getAbsoluteReference(context);
    if (inEvent)
        elementRefContext = createReference(interfaceNames::FlowData::kClass,
                                            instanceNames::DataInstanceRef::kRoleDataElements, path, lookAheadContext,
                                            getLocation(context));
    else
        currentPortAccess.targetRef = accessReference(context, path);
    // What the path names already: an inter-runnable variable, or a data element read as such.
    if (!path.empty()) {
        const Krel::ClassObject target = resolveReferenceText(path);
        if (target.isValid()) {
            if (target.conformsTo(Velmora::metamodel::arplatform::behavior::IrvData::MetaClass())) {
                currentPortAccess.isIrv = kYes;
            } else if (target.conformsTo(Velmora::metamodel::arplatform::interface::VariableData::MetaClass())) {
                currentPortAccess.isVariableData = kYes;
                currentPortAccess.isIrv.clear();
            }
        }
    }
    removeLastPostTransform(context);
    return ContextSequence();
}

ContextSequence ReaderCore::postProcessModeDeclGroupProtoRef(const Context& context) {
    modeGroupRefContext = createReference(interfaceNames::ModeDeclarationGroupElement::kClass,
                                          instanceNames::ModeDeclarationInstanceRef::kRoleGroupElement,
                                          getAbsoluteReference(context), Context(), Tamsk::Location());
    removeLastPostTransform(context);
    return ContextSequence();
}

ContextSequence ReaderCore::postProcessModeDeclRef(const Context& context) {
    modeRefContext = createReference(commonNames::ModeDeclaration::kClass,
                                     instanceNames::ModeDeclarationInstanceRef::kRoleMode,
                                     getAbsoluteReference(context), Context(), Tamsk::Location());
    removeLastPostTransform(context);
    return ContextSequence();
}

} // namespace Transforms
} // namespace mmArplatform
