// The axes of lookup-table and common-axis application types: each SW-CALPRM-AXIS of the type's
// SW-CALPRM-AXIS-SET becomes an Axis of the type (in "Axes" of a CURVE, MAP, CUBOID or CUBE_4, in
// "Axis" of a COM_AXIS), named Y, X, Z by its number (a grouped axis first takes the name of its
// shared axis type, and refers to it), with its number of points; every individual axis is also
// recorded for the lookup-table pass after reading. The rules go into the type's scope.
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

#include "arxml/core/ArxmlTags.hpp"
#include "arxml/reader/ReaderScopeTable.hpp"
#include "arxml/reader/types/ReaderTypeNames.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer4p0::ArxmlReadTransformerImpl;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;
using namespace names;

namespace {

const Impl::ScopeRow kAxisScope[] = {
    QZ_LEAVE(tags::kSwCalprmAxis, postProcessCalPrmAxis),
    QZ_LEAVE(tags::kSwAxisIndex, postProcessSwAxisIndex),
    QZ_LEAVE(tags::kCategory, postProcessSwAxisCategory),
    QZ_ENTER(tags::kSwAxisGrouped, processSwAxisGrouped),
    QZ_ENTER(tags::kSwAxisIndividual, processSwAxisIndividual),
};
const Impl::ScopeRow kGroupedAxisScope[] = {
    QZ_LEAVE(tags::kSharedAxisTypeRef, postProcessSharedAxisTypeRef),
    QZ_LEAVE(tags::kSwAxisGrouped, postProcessSwAxisGrouped),
};
const Impl::ScopeRow kIndividualAxisScope[] = {
    QZ_LEAVE(tags::kCompuMethodRef, postProcessCompuMethodRef),
    QZ_LEAVE(tags::kUnitRef, postProcessUnitRef),
    QZ_LEAVE(tags::kDataConstrRef, postProcessDataConstrRef),
};
const Impl::ScopeRow kIndividualAxisEndScope[] = {
    QZ_LEAVE(tags::kSwMaxAxisPoints, postProcessSwMaxAxisPoints),
    QZ_LEAVE(tags::kSwAxisIndividual, postProcessSwAxisIndividual),
};

// The name of an axis by its number: the first axis is Y.
Krel::String axisName(std::int32_t number) {
    static const char16_t* const kNames[] = {u"Y", u"X", u"Z"};
    return number >= 1 && number <= 3 ? Krel::String(kNames[number - 1]) : Krel::String();
}

void emptyAxisTexts(Impl::AxisData& axis) {
    axis.category = Krel::String();
    axis.compuMethodRef.clear();
    axis.dataConstrRef.clear();
    axis.unitRef.clear();
    axis.dimensions = Krel::String();
    axis.symbolicDimensions.clear();
}

} // namespace

ContextSequence Impl::processCalPrmAxis(const Context&) {
    axisIndex = -1;
    ++currentAxis.index;
    emptyAxisTexts(currentAxis);
    registerScope(kAxisScope);
    const std::u16string& category = currentTypeCategory();
    const Krel::String* role = isTableCategory(category) ? &typesNames::LookupTableType::kRoleAxes
                               : category == u"COM_AXIS"  ? &typesNames::SharedAxisType::kRoleAxis
                                                          : nullptr;
    // An axis of a type of any other category has no place in the model: it makes no object.
    axisElementOpen = role != nullptr;
    if (axisElementOpen) {
        axisContext = createElement(kAxis, *role, Krel::String(), Context());
        pendingSequence.addContext(axisContext);
    }
    return ContextSequence();
}

ContextSequence Impl::postProcessSwAxisIndex(const Context& context) {
    std::int32_t index = 0;
    if (readIntegerText(context, getValue(context), index, true)) axisIndex = index;
    removeLastPostTransform(context);
    return ContextSequence();
}

ContextSequence Impl::postProcessSwAxisCategory(const Context& context) {
    currentAxis.category = getValue(context);
    removeLastPostTransform(context);
    return ContextSequence();
}

ContextSequence Impl::processSwAxisGrouped(const Context&) {
    registerScope(kGroupedAxisScope);
    return ContextSequence();
}

ContextSequence Impl::postProcessSharedAxisTypeRef(const Context& context) {
    const Krel::String path = getAbsoluteReference(context);
    const std::u16string text(path.view());
    const std::size_t slash = text.rfind(u'/');
    if (axisElementOpen)
        pendingSequence.addContext(createAttribute(valueNames::kString, foundationNames::NamedElement::kRoleName,
                                                   Krel::String(slash == std::u16string::npos ? text : text.substr(slash + 1)),
                                                   axisContext));
    sharedAxisTypeRef = text;
    sharedAxisTypes.emplace(text, axisIndex);
    if (!axisElementOpen) {
        removeLastPostTransform(context);
        return ContextSequence();
    }
    return postProcessReferenceBaseGeneric(context, kSharedAxisType, typesNames::Axis::kRoleSharedAxis, path, true);
}

ContextSequence Impl::postProcessSwAxisGrouped(const Context& context) {
    removeLastPostTransform(context);
    return ContextSequence();
}

ContextSequence Impl::processSwAxisIndividual(const Context& context) {
    sysCondText.clear();
    registerScope(kIndividualAxisScope);
    registerPostTransform(Krel::String(), &Impl::postProcessSwSystemconstDependentFormula, tags::kSwMaxAxisPoints);
    registerScope(kIndividualAxisEndScope);
    currentAxis.context = context;
    return ContextSequence();
}

ContextSequence Impl::postProcessSwAxisIndividual(const Context& context) {
    const std::u16string name = currentQualifiedName();
    const std::u16string category = currentTypeCategory();
    if (axisElementOpen && !currentAxis.dimensions.empty())
        pendingSequence.addContext(
            createAttribute(valueNames::kInteger, kRoleDimensions, currentAxis.dimensions, axisContext));
    if (axisElementOpen && !currentAxis.symbolicDimensions.empty())
        pendingSequence.addContext(createAttribute(valueNames::kString, kRoleSymbolicDimensions,
                                                   Krel::String(currentAxis.symbolicDimensions), Context()));
    // A grouped axis read earlier gave this shared axis type its number.
    const auto shared = sharedAxisTypes.find(name);
    if (shared != sharedAxisTypes.end()) currentAxis.index = shared->second;
    currentAxis.category = isTableCategory(category) ? Krel::String(u"STD_AXIS") : Krel::String(category);
    // One walk down the table finds the entry or the place of a new one.
    const auto table = lookupTables.lower_bound(name);
    if (table == lookupTables.end() || lookupTables.key_comp()(name, table->first))
        lookupTables.emplace_hint(table, name, LUTData{Krel::String(category), {currentAxis}});
    else
        table->second.axes.push_back(currentAxis);
    emptyAxisTexts(currentAxis);
    currentAxis.context = Context();
    removeLastPostTransform(context);
    return ContextSequence();
}

ContextSequence Impl::postProcessCalPrmAxis(const Context& context) {
    if (axisElementOpen) {
        const std::int32_t number = axisIndex != -1 ? axisIndex : currentAxis.index;
        pendingSequence.addContext(
            createAttribute(valueNames::kString, foundationNames::NamedElement::kRoleName, axisName(number), axisContext));
        pendingSequence.addContext(endOf(axisContext));
    }
    axisIndex = -1;
    axisElementOpen = false;
    removeLastPostTransform(context);
    return ContextSequence();
}

ContextSequence Impl::postProcessCalPrmAxisSet(const Context& context) {
    currentAxis.index = 0;
    currentAxis.context = context;
    removeLastPostTransform(context);
    return ContextSequence();
}

} // namespace Transforms
} // namespace mmArplatform
