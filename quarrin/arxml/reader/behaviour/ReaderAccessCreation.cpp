// The objects of the recorded accesses: at a runnable's end each access point becomes its access
// object, which refers to an instance reference pooled in the component; at the end of a
// behaviour's INSTANTIATION-DATA-DEF-PROPSS each entry becomes a pooled parameter instance
// reference that the behaviour refers to. Parameter accesses and entries also pool one nested
// instance reference per axis parameter, axis input variable and comparison variable.
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

#include "Velmora/metamodel/arplatform/behavior/Names.hpp"
#include "Velmora/metamodel/arplatform/instance/Names.hpp"
#include "Velmora/metamodel/arplatform/interface/Names.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/core/MessageBuilders.hpp"
#include "quarrin/arxml/Utils.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer4p0::ArxmlReadTransformerImpl;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;
namespace behaviorNames = Velmora::metamodel::arplatform::behavior::names;
namespace instanceNames = Velmora::metamodel::arplatform::instance::names;
namespace interfaceNames = Velmora::metamodel::arplatform::interface::names;

namespace {

// The first word goes into the ids of the instance references of accesses and of their nested
// items. An INSTANTIATION-DATA-DEF-PROPS entry uses the other two: the second builds the entry's
// base path, the third the id under it.
const Krel::String kAccessIdWord = u"PortAccessInstanceRef";
const Krel::String kDataDefPropsIdWord = u"DataDefPropsInstanceRef";
const Krel::String kSwcInstanceIdWord = u"SWCInstanceRef";
// These texts stand for the absent item in missing-reference warnings. They are message text only
// and play no part in choosing a class or role.
const char* const kPortTarget = "PORT-PROTOTYPE";
const char* const kOperationTarget = "OPERATION-PROTOTYPE";
const char* const kParameterAccessTag = "PARAMETER-ACCESS";
// The Contexts of an access's instance reference without axes: its element, up to three parts, its end.
constexpr std::size_t kInstanceRefContexts = 5;

using Runnable = behaviorNames::Runnable;
using ParameterPortRef = instanceNames::ParameterDataPortInstanceRef;

// The references an access's instance reference holds, in this order.
enum RefPart : unsigned { ElementPart = 1, ModeGroupPart = 2, PortPart = 4, OperationPart = 8 };

// What a recorded access becomes (the rows of the classification, in the order they are tried).
struct AccessRow {
    // Code that takes a row tests this field before it reads the other pointers, since they are
    // null as well in the row that makes nothing.
    const Krel::String* accessClass;  // null: the access makes nothing
    const Krel::String* role;
    bool named;                        // the access element's value is the access path (else empty)
    const Krel::String* instanceClass;
    const Krel::String* referenceRole;
    // What a warning calls the element or mode group when the access's targetRef is missing; a
    // missing port or operation has a fixed text instead.
    const char* targetText;
    // A set of RefPart bits. A part whose bit is absent is neither referred to nor warned about,
    // even if the access recorded a reference for it.
    unsigned parts;
};

// The role of an inter-runnable variable access follows its direction (irvRead for "In").
const AccessRow kIrvRow = {&behaviorNames::IrvAccess::kClass, &Runnable::kRoleIrvWrite, true,
                           &instanceNames::FlowDataCompInstanceRef::kClass, &behaviorNames::IrvAccess::kRoleInstanceRef,
                           "INTER-RUNNABLE-VARIABLE", ElementPart};
// Unlike a null row, which leads to a warning or an error, this row lets the access be passed over
// silently.
const AccessRow kNothingRow = {nullptr, nullptr, false, nullptr, nullptr, nullptr, 0};
// Neither ElementPart nor ModeGroupPart is set, so the target text is not read here: the warning
// for a missing operation takes kOperationTarget.
const AccessRow kBlockingCallRow = {&behaviorNames::OperationBlockingAccess::kClass,
                                    &Runnable::kRoleOperationBlockingCall,
                                    true,
                                    &instanceNames::OperationPortInstanceRef::kClass,
                                    &behaviorNames::OperationAccess::kRoleInstanceRef,
                                    "OPERATION-PROTOTYPE",
                                    PortPart | OperationPart};
// Differs from the blocking row in the access class and the role alone; the instance reference is
// of the same class with the same parts, so both kinds of call can share a pooled one.
const AccessRow kNonBlockingCallRow = {&behaviorNames::OperationNonBlockingAccess::kClass,
                                       &Runnable::kRoleOperationNonBlockingCall,
                                       true,
                                       &instanceNames::OperationPortInstanceRef::kClass,
                                       &behaviorNames::OperationAccess::kRoleInstanceRef,
                                       "OPERATION-PROTOTYPE",
                                       PortPart | OperationPart};
// Not named, so without a UUID the access element has an empty value. The target text also serves
// the warning for a mode access point for which no row is found.
const AccessRow kModeAccessRow = {&behaviorNames::ModeAccess::kClass,
                                  &Runnable::kRoleModeAccessPoint,
                                  false,
                                  &instanceNames::ModeDeclarationInstanceRef::kClass,
                                  &behaviorNames::ModeAccess::kRoleInstanceRef,
                                  "MODE-DECLARATION-GROUP-PROTOTYPE",
                                  ModeGroupPart | PortPart};
// Has the same instance class and parts as kModeAccessRow, but a mode switch may still get a name
// attribute and identifiable contents, which createPortAccesses withholds from a mode access.
const AccessRow kModeSwitchRow = {&behaviorNames::ModeSwitch::kClass,
                                  &Runnable::kRoleModeSwitchPoint,
                                  false,
                                  &instanceNames::ModeDeclarationInstanceRef::kClass,
                                  &behaviorNames::ModeSwitch::kRoleInstanceRef,
                                  "MODE-DECLARATION-GROUP-PROTOTYPE",
                                  ModeGroupPart | PortPart};
// createPortAccesses recognises this row by its address to add the data access kind, so classify
// must return this object and not a copy.
const AccessRow kFlowDataRow = {&behaviorNames::FlowDataAccess::kClass,
                                &Runnable::kRoleDataAccess,
                                true,
                                &instanceNames::FlowDataPortInstanceRef::kClass,
                                &behaviorNames::FlowDataAccess::kRoleInstanceRef,
                                "VARIABLE-DATA-PROTOTYPE",
                                ElementPart | PortPart};
// Used for a parameter without a port, both for accesses in a runnable and for the entries
// createInstantiationDataDefPropses handles.
const AccessRow kComponentParameterRow = {&behaviorNames::ComponentParameterAccess::kClass,
                                          &Runnable::kRoleCompParamRead,
                                          true,
                                          &instanceNames::ParameterDataCompInstanceRef::kClass,
                                          &behaviorNames::ComponentParameterAccess::kRoleInstanceRef,
                                          "PARAMETER-DATA-PROTOTYPE (INSTANCE)",
                                          ElementPart};
const AccessRow kPortParameterRow = {&behaviorNames::PortParameterAccess::kClass,
                                     &Runnable::kRolePortParamRead,
                                     true,
                                     &instanceNames::ParameterDataPortInstanceRef::kClass,
                                     &behaviorNames::PortParameterAccess::kRoleInstanceRef,
                                     "PARAMETER-DATA-PROTOTYPE (PORT)",
                                     ElementPart | PortPart};

// A reference that was read with an empty text still counts as set. That matters where the mere
// presence of a port reference picks the class; hasPart also asks for a text.
bool isSet(const Context& context) { return context.kinds() != 0; }

// The row of an access; null for a mode access whose direction is neither In nor Out.
const AccessRow* classify(const Impl::PortAccess& access) {
    // The parameter mark is tried first, so it outweighs the other fields. A port reference with
    // empty text still selects the port row, and the missing port is then warned about.
    if (access.calprmMark == access.kCalprmMark) return isSet(access.portRef) ? &kPortParameterRow : &kComponentParameterRow;
    if (!access.isIrv.empty()) return &kIrvRow;
    // Has to come before the tests below: such an access would otherwise end as a data access in
    // the last line.
    if (!access.isVariableData.empty()) return &kNothingRow;
    // The operation reference decides that this is a call; the tag of the access element only
    // tells the non-blocking call from the blocking one.
    if (isSet(access.operationRef))
        return access.accessContext.roleName() == tags::kAsynchronousServerCallPoint ? &kNonBlockingCallRow
                                                                                      : &kBlockingCallRow;
    // Direction decides between access and switch. With any other direction the caller gets null
    // and reports it, rather than having the access fall through to the data access row.
    if (access.accessKind == access.kModeKind) {
        if (access.direction == u"In") return &kModeAccessRow;
        if (access.direction == u"Out") return &kModeSwitchRow;
        return nullptr;
    }
    // The fallback: whatever matched none of the tests above is taken as a data access through a
    // port.
    return &kFlowDataRow;
}

const Krel::String kImplicitRead = u"ImplicitRead";
const Krel::String kImplicitWrite = u"ImplicitWrite";
const Krel::String kExplicitReadByArg = u"ExplicitReadByArg";
const Krel::String kExplicitReadByValue = u"ExplicitReadByValue";
const Krel::String kExplicitWrite = u"ExplicitWrite";

// The kind of a data access by its access kind and direction.
const Krel::String& dataAccessKind(const Impl::PortAccess& access) {
    // Everything that is not "In" counts as writing. So "implicit" with "Out" gives ImplicitWrite,
    // "explicitVal" with "In" gives ExplicitReadByValue, and "explicitVal" with "Out" falls to the
    // last line, ExplicitWrite.
    const bool in = access.direction == u"In";
    if (access.accessKind == u"implicit") return in ? kImplicitRead : kImplicitWrite;
    if (access.accessKind == u"explicit" && in) return kExplicitReadByArg;
    if (access.accessKind == u"explicitVal" && in) return kExplicitReadByValue;
    return kExplicitWrite;
}

} // namespace

// A reference of an instance reference to the given part, or the missing-reference warning with the
// access's tag and position in its place.
static bool hasPart(const Context& reference) { return isSet(reference) && !reference.value().empty(); }

// The position is that of the access element, because a missing reference may have no position of
// its own.
static void warnMissingPart(Impl& impl, const Impl::PortAccess& access, const char* missing) {
    const Tamsk::Location location = impl.getLocation(access.accessContext);
    Utils::pushMsg(Krel::UserMessage::Warning,
                   qdk::autosar::xmlReaderMissingRef(access.accessContext.roleName().str(), missing,
                                                     location.getFileName(), location.getLine()));
}

static void addPart(Impl& impl, const Impl::PortAccess& access, const Context& reference, const Krel::String& className,
                    const Krel::String& role, const char* missing, const Context& instance, ContextSequence& block) {
    // The reference keeps its own source position and becomes a child of `instance`. When it is
    // missing the block simply goes without it, so an incomplete instance reference is still made
    // and pooled.
    if (hasPart(reference)) {
        block.addContext(impl.createReference(className, role, reference.value(), instance, impl.getLocation(reference)));
        return;
    }
    warnMissingPart(impl, access, missing);
}

// The id the component's pool keeps for the instance reference of an access without axes and
// comparison variables, with the missing-reference warnings addPart gives, in its order; null
// (and no warning) when the block is to be made.
static const Krel::String* pooledAccessInstanceRef(Impl& impl, const Impl::PortAccess& access, const AccessRow& row) {
    // The look-up compares only the class and the parts below. Nested references for axes and
    // comparison variables are not among them, so an access with any could be given an instance
    // reference that lacks them.
    if (!access.axes.empty() || !access.comparisonVariables.empty()) return nullptr;
    struct PartRow {
        unsigned part;
        const Context& reference;
        const Krel::String& role;
        const char* missing;
    };
    // The rows stand in the order of the addPart calls in createPortAccesses, with the same roles.
    // Both must change together, or the look-up would ask for other parts than the block holds and
    // the warnings would change order.
    const PartRow rows[] = {
        {ElementPart, access.targetRef, instanceNames::DataInstanceRef::kRoleDataElements, row.targetText},
        {ModeGroupPart, access.targetRef, instanceNames::ModeDeclarationInstanceRef::kRoleGroupElement, row.targetText},
        {PortPart, access.portRef, instanceNames::FlowDataPortInstanceRef::kRolePort, kPortTarget},
        {OperationPart, access.operationRef, instanceNames::OperationPortInstanceRef::kRoleOperations, kOperationTarget},
    };
    // One place for each row above. The entries point at the roles and at the texts inside
    // `access`, without copies, and are needed only during the look-up.
    Impl::InstanceRefPart parts[4];
    std::size_t count = 0;
    // Missing parts are left out of the key, just as addPart leaves them out of a block. A data
    // access with a target but no port therefore searches with count 1.
    for (const PartRow& part : rows)
        if ((row.parts & part.part) && hasPart(part.reference))
            parts[count++] = Impl::InstanceRefPart{&part.role, &part.reference.value()};
    const Krel::String* const found = impl.pooledInstanceRef(*row.instanceClass, parts, count);
    if (!found) return nullptr;
    // Warnings wait until an entry is found. On a null return the caller builds the block and
    // addPart warns, so warning earlier would report the same missing part twice.
    for (const PartRow& part : rows)
        if ((row.parts & part.part) && !hasPart(part.reference)) warnMissingPart(impl, access, part.missing);
    return found;
}

// At most six Contexts of an access's own and its identifiable contents.
std::size_t Impl::portAccessContextsAtMost() const {
    // The six are the element, its name, its timeout, its data access kind, the reference to the
    // instance reference and the end. Two accesses with 0 and 3 identifiable contexts give 6 + 9 =
    // 15.
    std::size_t most = 0;
    for (std::size_t index = portAccessStarts.empty() ? 0 : portAccessStarts.back(); index < portAccesses.size();
         ++index)
        most += 6 + portAccesses[index].identifiableContexts.size();
    return most;
}

void Impl::createPortAccesses(ContextSequence& result) {
    // The last start marks where the accesses of the innermost open scope begin. With starts 0 and
    // 3 and five accesses recorded, only those at 3 and 4 are handled.
    const std::size_t first = portAccessStarts.empty() ? 0 : portAccessStarts.back();
    const std::u16string runnablePath = getQualifiedName(std::u16string());
    // The access's path is written only where it is read, into one buffer for all the accesses:
    // most accesses find their instance reference pooled and take their UUID as value.
    std::u16string accessPath;
    for (std::size_t index = first; index < portAccesses.size(); ++index) {
        const PortAccess& access = portAccesses[index];
        // Reset for each access, since the shared buffer still holds the path of an earlier one.
        bool pathMade = false;
        const auto path = [&]() -> const std::u16string& {
            if (!pathMade) {
                accessPath.assign(runnablePath);
                accessPath += u'/';
                // A runnable path /P/R and the name a give /P/R/a; an access without a name gives
                // /P/R/ with the slash at its end.
                if (isSet(access.nameContext)) accessPath += access.nameContext.value().view();
                pathMade = true;
            }
            return accessPath;
        };
        // Taken before anything can skip the access, so one that makes nothing or finds its
        // reference pooled uses up a number too. The numbers of later accesses thus do not depend
        // on pool hits.
        const std::uint64_t idNumber = takeIdNumber();
        const AccessRow* row = classify(access);
        if (!row) {
            // A mode access point without anything (the schema lets it go without its mode group):
            // nothing to make.
            if (!hasPart(access.portRef)) {
                // With no row at hand, the text is borrowed from the mode access row. The access
                // is left out of the result.
                warnMissingPart(*this, access, kModeAccessRow.targetText);
                continue;
            }
            // A mode access point through a provided port without mode group: neither a mode access
            // nor a mode switch.
            const Tamsk::Location location = getLocation(access.accessContext);
            Utils::pushMsg(Krel::UserMessage::Error,
                           qdk::autosar::xmlReaderModeAccessWithoutDirection(runnablePath, location.getFileName(),
                                                                             location.getLine()));
            continue;
        }
        // Leaves before the row's null pointers are read.
        if (!row->accessClass) continue;

        // An instance reference the component pooled already is not made again.
        const Krel::String* const found = pooledAccessInstanceRef(*this, access, *row);
        Krel::String pooled;
        if (found) {
            pooled = *found;
        } else {
            ContextSequence block;
            // Enough for a block without axes; nested references come on top of it.
            block.reserve(kInstanceRefContexts);
            const Context instance = createElement(
                *row->instanceClass, instanceNames::ComponentInstanceRef::kRoleInstance, Krel::String(), Context());
            block.addContext(instance);
            if (row->parts & ElementPart)
                addPart(*this, access, access.targetRef, commonNames::Data::kClass,
                        instanceNames::DataInstanceRef::kRoleDataElements, row->targetText, instance, block);
            if (row->parts & ModeGroupPart)
                addPart(*this, access, access.targetRef, interfaceNames::ModeDeclarationGroupElement::kClass,
                        instanceNames::ModeDeclarationInstanceRef::kRoleGroupElement, row->targetText, instance,
                        block);
            if (row->parts & PortPart)
                addPart(*this, access, access.portRef, portNames::Port::kClass,
                        instanceNames::FlowDataPortInstanceRef::kRolePort, kPortTarget, instance, block);
            if (row->parts & OperationPart)
                addPart(*this, access, access.operationRef, interfaceNames::Operation::kClass,
                        instanceNames::OperationPortInstanceRef::kRoleOperations, kOperationTarget, instance, block);
            // Runs while the instance is still open, because the nested references are its
            // children. Each nested instance reference gets its id here, before the block that
            // mentions it is handed over.
            createAxisInstanceRefs(access, path(), instance, block);
            block.addContext(endOf(instance));
            // The block must be complete, with its end, at this point. The id that comes back, not
            // the block, is what the access refers to.
            pooled = uniqueInstanceRef(block, path(), kAccessIdWord, idNumber);
        }

        // The UUID wins if the option is on and the access has one. Otherwise a named row takes
        // the access path, and a mode access or mode switch keeps an empty value.
        Krel::String value = options.useUuid ? access.uuid : Krel::String();
        if (value.empty() && row->named) value = Krel::String(path());
        // The row holds the write role, so only direction "In" needs replacing. The test compares
        // addresses, which works because classify returns the row object itself.
        const Krel::String& role = row == &kIrvRow && access.direction == u"In" ? Runnable::kRoleIrvRead : *row->role;
        const Context element = createElement(*row->accessClass, role, value, Context());
        result.addContext(element);
        // A mode access has neither name nor identifiable content (only broken input gives one that
        // was read from a named element).
        const bool identifiable = row->accessClass != &behaviorNames::ModeAccess::kClass;
        if (identifiable && isSet(access.nameContext))
            result.addContext(createAttribute(valueNames::kString, foundationNames::NamedElement::kRoleName,
                                              access.nameContext.value(), element));
        if (identifiable) result.append(access.identifiableContexts);
        // An empty timeout, or one acceptValueText turns down, costs the access only this
        // attribute; the access itself is still made.
        Krel::String timeout = access.timeout;
        if (!timeout.empty() && acceptValueText(valueNames::kDouble, timeout, tags::kTimeout, access.accessContext))
            result.addContext(createAttribute(valueNames::kDouble, behaviorNames::OperationAccess::kRoleTimeout,
                                              timeout, element));
        if (row == &kFlowDataRow)
            result.addContext(createAttribute(behaviorNames::DataAccessKind::kClass,
                                              behaviorNames::FlowDataAccess::kRoleKind,
                                              dataAccessKind(access), element));
        // The location is empty here, unlike in addPart, because the pooled id was not read from a
        // reference in the source.
        result.addContext(
            createReference(*row->instanceClass, *row->referenceRole, pooled, element, Tamsk::Location()));
        result.addContext(endOf(element));
    }
}

void Impl::createAxisInstanceRefs(const PortAccess& access, const std::u16string& basePath, const Context& parent,
                                  ContextSequence& out) {
    const Krel::String& axisRole = ParameterPortRef::kRoleSwDataDefPropsInstanceRef;
    // An axis with input variables is represented by these alone; its own parameter is used only
    // when it has none. A first axis without variables and a second with two give "Axis Parameter
    // 1", "Input Variable 1" and "Input Variable 2".
    for (std::size_t i = 0; i < access.axes.size(); ++i) {
        const AxisPortAccess& axis = access.axes[i];
        if (axis.inputVariables.empty()) {
            createInstanceRef(access, "Axis Parameter " + std::to_string(i + 1), axis,
                              instanceNames::ParameterDataCompInstanceRef::kClass, ParameterPortRef::kClass, axisRole,
                              basePath, parent, out);
            continue;
        }
        // The number starts again at 1 for each axis, so warnings for different axes can carry the
        // same item name.
        for (std::size_t j = 0; j < axis.inputVariables.size(); ++j)
            createInstanceRef(access, "Input Variable " + std::to_string(j + 1), axis.inputVariables[j],
                              instanceNames::VariableDataCompInstanceRef::kClass,
                              instanceNames::FlowDataPortInstanceRef::kClass, axisRole, basePath, parent, out);
    }
    // Comparison variables use the same classes as input variables but their own role, which keeps
    // the two apart under the parent.
    for (std::size_t k = 0; k < access.comparisonVariables.size(); ++k)
        createInstanceRef(access, "SwComparisonVariable " + std::to_string(k + 1), access.comparisonVariables[k],
                          instanceNames::VariableDataCompInstanceRef::kClass,
                          instanceNames::FlowDataPortInstanceRef::kClass,
                          ParameterPortRef::kRoleSwDataDefPropsSwComparisonVariableInstanceRef, basePath, parent, out);
}

// An empty path makes no reference: the warning stands in its place.
void Impl::createInstanceRef(const PortAccess& access, const std::string& itemName, const PortAccessData& data,
                             const Krel::String& compInstanceRefClass, const Krel::String& portInstanceRefClass,
                             const Krel::String& role, const std::u16string& basePath, const Context& parent,
                             ContextSequence& out) {
    // Each nested item takes a number of its own, apart from that of the access around it.
    const std::uint64_t idNumber = takeIdNumber();
    // The item name, such as "Input Variable 2", tells which entry is meant, as the position is
    // that of the whole access. If both element and port are empty, the same warning is given
    // twice.
    const auto missing = [&] {
        const Tamsk::Location location = getLocation(access.accessContext);
        Utils::pushMsg(Krel::UserMessage::Warning,
                       qdk::autosar::xmlReaderMissingRef(kParameterAccessTag, itemName, location.getFileName(),
                                                         location.getLine()));
    };
    // Presence alone decides: a port reference with empty text still makes the port class, and the
    // missing port is warned about below.
    const bool viaPort = isSet(data.portRef);
    const Krel::String& instanceClass = viaPort ? portInstanceRefClass : compInstanceRefClass;
    ContextSequence block;
    const Context instance =
        createElement(instanceClass, instanceNames::ComponentInstanceRef::kRoleInstance, Krel::String(), Context());
    block.addContext(instance);
    if (isSet(data.elementRef) && !data.elementRef.value().empty())
        block.addContext(createReference(commonNames::Data::kClass, instanceNames::DataInstanceRef::kRoleDataElements,
                                         data.elementRef.value(), instance, getLocation(data.elementRef)));
    else
        missing();
    if (viaPort) {
        if (!data.portRef.value().empty())
            block.addContext(createReference(portNames::Port::kClass, instanceNames::FlowDataPortInstanceRef::kRolePort,
                                             data.portRef.value(), instance, getLocation(data.portRef)));
        else
            missing();
    }
    block.addContext(endOf(instance));
    // Pooled even if a part was missing, so the parent always receives a reference for the item.
    const Krel::String id = uniqueInstanceRef(block, basePath, kAccessIdWord, idNumber);
    // Added to the parent's sequence, not to this block; the caller must add the parent's end
    // afterwards.
    out.addContext(createReference(instanceClass, role, id, parent, Tamsk::Location()));
}

// Works on the accesses recorded since the last start, as createPortAccesses does, but makes no
// access objects: the result holds one reference per entry, and is empty when there are no
// entries.
ContextSequence Impl::createInstantiationDataDefPropses(const Context&) {
    ContextSequence result;
    const std::size_t first = portAccessStarts.empty() ? 0 : portAccessStarts.back();
    const std::u16string behaviourPath = getQualifiedName(std::u16string());
    for (std::size_t index = first; index < portAccesses.size(); ++index) {
        const PortAccess& access = portAccesses[index];
        // Entries have no access name to build a path from, so each asks for an identifier under
        // the behaviour's path. It serves as base for the entry's own id and for those of its
        // nested references.
        const std::u16string base = getUniqueIdentifier(behaviourPath, kDataDefPropsIdWord);
        const std::uint64_t idNumber = takeIdNumber();
        // The same choice classify makes for a marked parameter access, made directly because an
        // entry can only become one of these two. Only the instance class, target text and parts
        // of the row are used.
        const AccessRow& row = isSet(access.portRef) ? kPortParameterRow : kComponentParameterRow;
        ContextSequence block;
        const Context instance = createElement(*row.instanceClass, instanceNames::ComponentInstanceRef::kRoleInstance,
                                               Krel::String(), Context());
        block.addContext(instance);
        addPart(*this, access, access.targetRef, commonNames::Data::kClass,
                instanceNames::DataInstanceRef::kRoleDataElements, row.targetText, instance, block);
        if (row.parts & PortPart)
            addPart(*this, access, access.portRef, portNames::Port::kClass,
                    instanceNames::FlowDataPortInstanceRef::kRolePort, kPortTarget, instance, block);
        // As in createPortAccesses, the nested references must go in before the end of the
        // instance.
        createAxisInstanceRefs(access, base, instance, block);
        block.addContext(endOf(instance));
        const Krel::String id = uniqueInstanceRef(block, base, kSwcInstanceIdWord, idNumber);
        // The empty parent Context leaves the reference without an enclosing element of this
        // sequence; the role is the one under which the behaviour holds its entries.
        result.addContext(createReference(*row.instanceClass,
                                          behaviorNames::ApplicationComponentBehavior::kRoleInstantiationDataDefProps,
                                          id, Context(), Tamsk::Location()));
    }
    return result;
}

} // namespace Transforms
} // namespace mmArplatform
