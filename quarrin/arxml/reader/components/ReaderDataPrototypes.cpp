// Data prototypes: VARIABLE-DATA-PROTOTYPE and PARAMETER-DATA-PROTOTYPE of the port interfaces and of
// the internal behaviour, told apart by the element that holds them, each recorded from its start to
// its end and handed on as one block; and the SW-DATA-DEF-PROPS of data prototypes and arguments,
// whose children each schema names (ReaderCore::InterfaceRules), with the calibration access both
// schemas read.
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

#include "Krel/Exception.hpp"
#include "Velmora/metamodel/arplatform/behavior/Names.hpp"
#include "Velmora/metamodel/arplatform/interface/Names.hpp"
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
namespace behaviorNames = Velmora::metamodel::arplatform::behavior::names;

namespace {

// The rules of a data prototype, after its SW-IMPL-POLICY where it has one.
#define QZ_DATA_PROTOTYPE_ROWS(tag)                                                                            \
    QZ_ENTER(tags::kSwDataDefProps, processSwDataDefProps), QZ_LEAVE(tags::kSwDataDefProps, postProcessSwDataDefProps), \
        QZ_LEAVE(tags::kTypeTref, postProcessTypeReference), QZ_ENTER(tags::kInitValue, processInitValue),          \
        QZ_LEAVE(tag, postProcessDataPrototype)

// Serves static and per-instance memories, inter-runnable variables and NV data. It has no
// SW-IMPL-POLICY rule, so these holders do not get the policy handling that kDataElementScope
// adds.
const Impl::ScopeRow kVariableScope[] = {QZ_DATA_PROTOTYPE_ROWS(tags::kVariableDataPrototype)};
// The end rule comes from the shared rows and names the prototype's own tag, so
// postProcessDataPrototype runs for the same element that openDataPrototype opened with this
// table.
const Impl::ScopeRow kDataElementScope[] = {
    QZ_LEAVE(tags::kSwImplPolicy, postProcessSwImplPolicy),
    QZ_DATA_PROTOTYPE_ROWS(tags::kVariableDataPrototype),
};
// The parameter holders of the internal behaviour use this table; parameters of an interface use
// the next one, which also reads SW-IMPL-POLICY.
const Impl::ScopeRow kParameterScope[] = {QZ_DATA_PROTOTYPE_ROWS(tags::kParameterDataPrototype)};
const Impl::ScopeRow kInterfaceParameterScope[] = {
    QZ_LEAVE(tags::kSwImplPolicy, postProcessSwImplPolicy),
    QZ_DATA_PROTOTYPE_ROWS(tags::kParameterDataPrototype),
};
#undef QZ_DATA_PROTOTYPE_ROWS

// What a data prototype becomes by the element that holds it; a "Kind" attribute opens its content
// where the row names one.
using PrototypeRow = Impl::PrototypeRow;
// Each row gives the holder's tag, the class and role of the element made, the optional kind
// attribute as type and literal, and the scope of the children. The two inter-runnable holders
// make the same class in the same role, so only "Implicit" or "Explicit" tells them apart
// afterwards. A null kind type means that no Kind attribute is written.
const PrototypeRow kVariablePrototypes[] = {
    {tags::kStaticMemorys, interfaceNames::VariableData::kClass,
     behaviorNames::ApplicationComponentBehavior::kRoleStaticMemory, nullptr, nullptr, kVariableScope},
    {tags::kArTypedPerInstanceMemorys, interfaceNames::VariableData::kClass,
     behaviorNames::ApplicationComponentBehavior::kRoleArTypedPIM, nullptr, nullptr, kVariableScope},
    {tags::kImplicitInterRunnableVariables, behaviorNames::IrvData::kClass,
     behaviorNames::ApplicationComponentBehavior::kRoleIRV, &behaviorNames::IrvKind::kClass, "Implicit",
     kVariableScope},
    {tags::kExplicitInterRunnableVariables, behaviorNames::IrvData::kClass,
     behaviorNames::ApplicationComponentBehavior::kRoleIRV, &behaviorNames::IrvKind::kClass, "Explicit",
     kVariableScope},
    {tags::kNvDatas, interfaceNames::FlowData::kClass, interfaceNames::NvDataInterface::kRoleDataElements, nullptr,
     nullptr, kVariableScope},
    {tags::kDataElements, interfaceNames::FlowData::kClass, interfaceNames::SenderReceiverInterface::kRoleDataElements,
     nullptr, nullptr, kDataElementScope},
};
// Every parameter becomes a ParameterData and carries a kind. The three holders of the behaviour
// share one role and differ by "Pim", "Shared" or "Const"; parameters of an interface go under the
// interface's own role with "Other".
const PrototypeRow kParameterPrototypes[] = {
    {tags::kPerInstanceParameters, interfaceNames::ParameterData::kClass,
     behaviorNames::ApplicationComponentBehavior::kRoleParameters, &behaviorNames::ParameterKind::kClass, "Pim",
     kParameterScope},
    {tags::kSharedParameters, interfaceNames::ParameterData::kClass,
     behaviorNames::ApplicationComponentBehavior::kRoleParameters, &behaviorNames::ParameterKind::kClass, "Shared",
     kParameterScope},
    {tags::kConstantMemorys, interfaceNames::ParameterData::kClass,
     behaviorNames::ApplicationComponentBehavior::kRoleParameters, &behaviorNames::ParameterKind::kClass, "Const",
     kParameterScope},
    {tags::kParameters, interfaceNames::ParameterData::kClass, interfaceNames::ParameterInterface::kRoleDataElements,
     &behaviorNames::ParameterKind::kClass, "Other", kInterfaceParameterScope},
};

// Pairs a SW-CALIBRATION-ACCESS text of the schema with the literal written to the model.
struct CalibrationAccessRow {
    const char* text;
    const char* literal;
};
const CalibrationAccessRow kCalibrationAccess[] = {
    {"NOT-ACCESSIBLE", "NotAccessible"}, {"READ-ONLY", "ReadOnly"}, {"READ-WRITE", "ReadWrite"}};

} // namespace

// The first row whose parentTag equals the role name of the context's parent decides class, role,
// kind and scope. A VARIABLE-DATA-PROTOTYPE under the explicit inter-runnable variables, for
// example, passes four rows, stops at the fourth, and opens as IrvData with the kind "Explicit".
// Supporting a further holder needs only a row, as the callers take the count from the array.
ContextSequence ReaderCore::openDataPrototype(const Context& context, const PrototypeRow* rows, std::size_t count) {
    const PrototypeRow* row = nullptr;
    for (std::size_t i = 0; i < count && !row; ++i)
        if (context.parentRoleName() == rows[i].parentTag) row = &rows[i];
    // An unlisted holder: the prototype and everything in it are passed over, and the elements
    // around it keep their state.
    if (!row) {
        passOverNotRead(context);
        return ContextSequence();
    }
    openIdentifiableElement(context, row->className, row->role, row->table);
    // From here the content gathers in pendingSequence, until postProcessDataPrototype hands it on
    // and switches recording off again.
    recording = true;
    // The kind is added before a child has been read, so it stands ahead of what the children
    // record. IrvData's role name is used for the parameter kinds as well.
    if (row->kindType)
        pendingSequence.addContext(createAttribute(*row->kindType, behaviorNames::IrvData::kRoleKind,
                                                   Krel::String(row->kind), lookAheadContext));
    return ContextSequence();
}

ContextSequence Impl::processVariableDataPrototype(const Context& context) {
    return openDataPrototype(context, kVariablePrototypes, std::size(kVariablePrototypes));
}

ContextSequence Impl::processParameterDataPrototype(const Context& context) {
    return openDataPrototype(context, kParameterPrototypes, std::size(kParameterPrototypes));
}

// Closes variables, parameters, triggers and, through postProcessModeDeclarationGroup, mode
// declaration groups. The block is the opening context, the recorded content and the matching end.
// An element without a name yields an empty result, so its recorded content is dropped, but the
// clean-up below still runs for it.
ContextSequence ReaderCore::postProcessDataPrototype(const Context& context) {
    ContextSequence result;
    if (!isUnnamedIdentifiable()) {
        result.addContext(lookAheadContext);
        result.append(pendingSequence);
        result.addContext(endOf(lookAheadContext));
    }
    // The block must be copied into the result before this point, because resetLookAhead discards
    // the state it was built from. What postProcessIdentifiableElement returns is not passed on;
    // the caller gets the block alone.
    recording = false;
    resetLookAhead();
    postProcessIdentifiableElement(context);
    return result;
}

// The rules for the children are registered only when SW-DATA-DEF-PROPS opens, and come from
// interfaceRules(), so one body serves either schema.
ContextSequence ReaderCore::processSwDataDefProps(const Context&) {
    registerScope(interfaceRules().dataDefProps);
    return ContextSequence();
}

// Compares the text exactly with the three rows, so "READ-ONLY" gives "ReadOnly" while "read-only"
// counts as invalid. Mode group prototypes use this method too, for an access that stands directly
// in them.
ContextSequence ReaderCore::postProcessSwCalibrationAccess(const Context& context) {
    const Krel::String text = getValue(context);
    const CalibrationAccessRow* access = nullptr;
    for (const CalibrationAccessRow& row : kCalibrationAccess)
        if (text == row.text) access = &row;
    // An unknown or empty text ends here. The code after it dereferences access and so relies on
    // assertionFailed not returning.
    if (!access)
        Krel::assertionFailed(
            assertionSource.name, __LINE__, __PRETTY_FUNCTION__,
            "Invalid SW-CALIBRATION-ACCESS value: %s should be NOT-ACCESSIBLE or READ-ONLY or READ-WRITE",
            text.c_str());
    removeLastPostTransform(context);
    return handleContext(createAttribute(commonNames::SwCalibrationAccessKind::kClass,
                                         commonNames::Data::kRoleSwCalibrationAccess, Krel::String(access->literal),
                                         lookAheadContext),
                         0);
}

} // namespace Transforms
} // namespace mmArplatform
