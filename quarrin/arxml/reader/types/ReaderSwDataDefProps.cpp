// SW-DATA-DEF-PROPS of data types and their elements: the compu method, base type, constraint,
// unit and record layout references, the invalid value, the pointer target and the value block
// size. The rules live in the scope of the type or element that owns the properties and match
// their elements at any depth below (the VARIANTS / CONDITIONAL wrappers). A lookup-table or axis
// type gives its references to the axis being read; every other type gets a reference Context,
// and the paths type building needs are kept by type key.
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

#include "arxml/core/ArxmlTags.hpp"
#include "arxml/core/MessageBuilders.hpp"
#include "arxml/reader/NumberText.hpp"
#include "arxml/reader/ReaderScopeTable.hpp"
#include "arxml/reader/types/ReaderTypeNames.hpp"
#include "quarrin/arxml/Utils.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer4p0::ArxmlReadTransformerImpl;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;
using namespace names;

namespace {


// Kept apart from the other rules because it is registered only while an implementation data type
// is read.
const Impl::ScopeRow kPointerTargetScope[] = {
    QZ_ENTER(tags::kSwPointerTargetProps, processSwPointerTargetProps),
};
const Impl::ScopeRow kAxisSetScope[] = {
    QZ_ENTER(tags::kSwCalprmAxisSet, processCalPrmAxisSet),
};
// Registered on entering an axis set. The leave rule for the set sits beside the rule for the
// single axes, so both come into force together.
const Impl::ScopeRow kCalPrmAxisScope[] = {
    QZ_ENTER(tags::kSwCalprmAxis, processCalPrmAxis),
    QZ_LEAVE(tags::kSwCalprmAxisSet, postProcessCalPrmAxisSet),
};
// The size rule shares its tag with the formula handler that processSwDataDefPropsForDataType
// registers just before this table. It takes its text from sysCondText and uses the element only
// to locate an error.
const Impl::ScopeRow kValueBlockScope[] = {
    QZ_LEAVE(tags::kSwValueBlockSize, postProcessSwMaxAxisPoints),
    QZ_LEAVE(tags::kCompuMethodRef, postProcessCompuMethodRef),
    QZ_LEAVE(tags::kBaseTypeRef, postProcessSwBaseTypeRef),
};
const Impl::ScopeRow kImplPolicyScope[] = {
    QZ_LEAVE(tags::kSwImplPolicy, postProcessSwImplPolicy),
};
const Impl::ScopeRow kDataDefPropsScope[] = {
    QZ_LEAVE(tags::kDataConstrRef, postProcessDataConstrRef),
    QZ_ENTER(tags::kInvalidValue, processInvalidValue),
    QZ_LEAVE(tags::kSwRecordLayoutRef, postProcessSwRecordLayoutRef),
    QZ_LEAVE(tags::kUnitRef, postProcessUnitRef),
};
// Both handlers remove their rule once they have run, so processSwPointerTargetProps has to
// register this table anew for each pointer target.
const Impl::ScopeRow kPointerTargetPropsScope[] = {
    QZ_LEAVE(tags::kSwPointerTargetProps, postProcessSwPointerTargetProps),
    QZ_LEAVE(tags::kTargetCategory, postProcessTargetCategory),
};

} // namespace

// Builds the key under which the compu method, base type and constraint paths are stored. Outside
// any element it is the plain qualified name; while elementFlagStack holds something,
// kInlinedTypeName is appended with no separator of its own. A lookup in those maps must build the
// key in the same way, or an element's entry is missed.
std::u16string Impl::currentTypeKey() const {
    const std::u16string& path = currentQualifiedName();
    if (elementFlagStack.empty()) return path;
    std::u16string key;
    key.reserve(path.size() + kInlinedTypeName.size());
    key += path;
    key += kInlinedTypeName;
    return key;
}

ContextSequence Impl::processSwDataDefPropsForDataType(const Context&) {
    const std::u16string category = currentTypeCategory();
    if (inImplementationType) registerScope(kPointerTargetScope);
    // Emptied before the size rules are registered, so that text left from an earlier type cannot
    // be taken as this type's block size.
    sysCondText.clear();
    registerScope(kAxisSetScope);
    registerPostTransform(Krel::String(), &Impl::postProcessSwSystemconstDependentFormula, tags::kSwValueBlockSize);
    registerScope(kValueBlockScope);
    if (category == u"DATA_REFERENCE") registerScope(kImplPolicyScope);
    registerScope(kDataDefPropsScope);
    return ContextSequence();
}

ContextSequence Impl::postProcessSwDataDefProps(const Context& context) {
    removeLastPostTransform(context);
    return ContextSequence();
}

// The path ends in one of three places. A lookup-table category puts it on currentAxis, where a
// later reference overwrites it. An element with category TYPE_REFERENCE drops it. Otherwise it is
// stored under the type key and also handed on as a reference Context.
ContextSequence Impl::postProcessCompuMethodRef(const Context& context) {
    const std::u16string& category = currentTypeCategory();
    const Krel::String path = getAbsoluteReference(context);
    if (isLookupTableCategory(category)) {
        currentAxis.compuMethodRef = std::u16string(path.view());
        return ContextSequence();
    }
    if ((inRecordElement || inArrayElement) && category == u"TYPE_REFERENCE") return ContextSequence();
    // emplace does not overwrite a path already stored under this key, unlike the assignment to
    // currentAxis above.
    typeCompuMethodRefs.emplace(currentTypeKey(), std::u16string(path.view()));
    return postProcessReferenceBaseGeneric(context, kCompuMethod, kRoleCompuMethod, path, true);
}

ContextSequence Impl::postProcessSwBaseTypeRef(const Context& context) {
    // Lookup-table categories leave before the path is resolved: unlike the compu method and the
    // constraint, the base type is not passed to currentAxis.
    if (isLookupTableCategory(currentTypeCategory())) return ContextSequence();
    const Krel::String path = getAbsoluteReference(context);
    typeBaseTypeRefs.emplace(currentTypeKey(), std::u16string(path.view()));
    return postProcessReferenceBaseGeneric(context, kSwBaseType, kRoleTypeSwBaseType, path, true);
}

ContextSequence Impl::postProcessDataConstrRef(const Context& context) {
    const std::u16string& category = currentTypeCategory();
    const Krel::String path = getAbsoluteReference(context);
    if (isLookupTableCategory(category)) {
        currentAxis.dataConstrRef = std::u16string(path.view());
        return ContextSequence();
    }
    // For a pointer the constraint is neither stored nor turned into a reference.
    if (category == u"DATA_REFERENCE") return ContextSequence();
    // Stored before the TYPE_REFERENCE check, whereas postProcessCompuMethodRef stores after it. A
    // referring element therefore has its constraint path on record although no reference Context
    // is made for it; swapping the two lines would lose that path.
    typeDataConstrRefs.emplace(currentTypeKey(), std::u16string(path.view()));
    if ((inRecordElement || inArrayElement) && category == u"TYPE_REFERENCE") return ContextSequence();
    return postProcessReferenceBaseGeneric(context, kDataConstr, kRoleDataConstr, path, true);
}

ContextSequence Impl::postProcessSwRecordLayoutRef(const Context& context) {
    // The key comes from getQualifiedName and not from currentTypeKey, so code that looks up a
    // layout must not use the type key. No reference Context is returned; the map entry is the
    // only result.
    recordLayoutRefs.emplace(getQualifiedName(std::u16string()), std::u16string(getAbsoluteReference(context).view()));
    return ContextSequence();
}

ContextSequence Impl::postProcessSwImplPolicy(const Context& context) {
    const Krel::String text = getValue(context);
    // Every policy text leaves an entry: "QUEUED" stores true, any other text false. A later
    // policy for the same name replaces the earlier one.
    swImplPolicyElements[currentQualifiedName()] = text == "QUEUED";
    // The pointer's own object keeps the policy, so that it is written back.
    if (inImplementationType && currentTypeCategory() == u"DATA_REFERENCE") {
        const Context attribute = createAttribute(valueNames::kString, kRoleSwImplPolicy, text, lookAheadContext);
        // While recording, the attribute joins pendingSequence and the method falls through to
        // return an empty sequence; otherwise it is returned directly. Both paths remove the rule
        // exactly once, which is why the direct path does so before its own return.
        if (recording) {
            pendingSequence.addContext(attribute);
        } else {
            removeLastPostTransform(context);
            ContextSequence result;
            result.addContext(attribute);
            return result;
        }
    }
    removeLastPostTransform(context);
    return ContextSequence();
}

ContextSequence ReaderCore::processInvalidValue(const Context& context) {
    // A referring element takes its type's value; its own is not read.
    if ((inRecordElement || inArrayElement) && currentTypeCategory() == u"TYPE_REFERENCE") return ContextSequence();
    // Both early returns come before the resets below, so a skipped invalid value leaves the
    // value-reading state untouched.
    if (valueHolderMisplaced(context)) return ContextSequence();
    // Clears what an earlier value specification may have left, so that this value starts at top
    // level. These flags are distinct from inRecordElement and inArrayElement, which describe the
    // type element being read and stay as they are.
    inArray = false;
    inRecord = false;
    constantSpecModeStack.clear();
    // Must be set before processValueSpecification is called, as the role is not passed to it.
    valueSpecRole = kRoleInvalidValue;
    return processValueSpecification(context);
}

ContextSequence Impl::postProcessSwMaxAxisPoints(const Context& context) {
    // The error does not end the method: empty text still runs through the cases below and sets
    // the dimensions.
    if (sysCondText.empty()) {
        const Tamsk::Location location = getLocation(context);
        Utils::pushMsg(Krel::UserMessage::Error,
                       qdk::autosar::xmlReaderEmptyValueElement(context.roleName().str(), location.getFileName(),
                                                                location.getLine()));
    }
    std::int64_t count = 0;
    // Three cases. "8" is read as an integer and gives dimensions "8" with no symbol. Numeric text
    // that readInteger does not accept is kept as written. Other text, such as "N_POINTS", becomes
    // the symbolic dimension, with "1" standing in as the numeric one. The numeric cases clear
    // symbolicDimensions so that no earlier symbol outlives them.
    if (numbertext::readInteger(sysCondText, count) == numbertext::IntegerText::Read) {
        currentAxis.symbolicDimensions.clear();
        currentAxis.dimensions = Krel::String(numbertext::decimalText(count));
    } else if (stringIsNumerical(sysCondText)) {
        currentAxis.symbolicDimensions.clear();
        currentAxis.dimensions = Krel::String(sysCondText);
    } else {
        currentAxis.symbolicDimensions = sysCondText;
        currentAxis.dimensions = Krel::String(u"1");
    }
    // Consumed here, so that the next size element does not see this text.
    sysCondText.clear();
    return ContextSequence();
}

ContextSequence Impl::processSwPointerTargetProps(const Context& context) {
    // Registered before the category check, so the contents are still read when the category is
    // reported as wrong.
    registerScope(kPointerTargetPropsScope);
    const std::u16string& category = currentTypeCategory();
    if (category != u"FUNCTION_REFERENCE" && category != u"DATA_REFERENCE") {
        const Tamsk::Location location = getLocation(context);
        Utils::pushMsg(Krel::UserMessage::Error,
                       qdk::autosar::xmlInvalidTagForCategory(context.roleName().to_string(), "implementation data type",
                                                              Krel::String(category).to_string(),
                                                              location.getFileName(), location.getLine(),
                                                              "DATA_REFERENCE"));
    }
    return ContextSequence();
}

ContextSequence Impl::postProcessSwPointerTargetProps(const Context& context) {
    removeLastPostTransform(context);
    return ContextSequence();
}

ContextSequence Impl::postProcessTargetCategory(const Context& context) {
    const Krel::String text = getValue(context);
    // Any target category but VALUE is only reported; the text is not stored, and reading goes on.
    if (!(text == "VALUE")) {
        const Tamsk::Location location = getLocation(context);
        Utils::pushMsg(Krel::UserMessage::Error,
                       qdk::autosar::UnSupportedElementCategory("Implementation data type", text.to_string(),
                                                                location.getFileName(), location.getLine()));
    }
    removeLastPostTransform(context);
    return ContextSequence();
}

// Restarts the axis index for each set, so that the axes of one type are not counted on from those
// of another.
ContextSequence Impl::processCalPrmAxisSet(const Context&) {
    // The axes themselves are read in ReaderAxes.cpp.
    currentAxis.index = 0;
    registerScope(kCalPrmAxisScope);
    return ContextSequence();
}

} // namespace Transforms
} // namespace mmArplatform
