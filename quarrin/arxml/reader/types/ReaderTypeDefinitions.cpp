// The type-side package elements that follow the recorded package-element pattern: SW base types,
// data constraints, units, physical dimensions and address methods. Each element's Context is
// held back as the look-ahead while its children add attributes and references to it; its end
// emits the element whole. What type building needs later (base-type data, constraint limits) goes
// to the reader's tables instead of the model.
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

#include <cstdint>
#include <limits>

#include "arxml/core/MessageBuilders.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/core/DimensionExponents.hpp"
#include "arxml/core/SwBaseTypeInfo.hpp"
#include "arxml/reader/NumberText.hpp"
#include "arxml/reader/ReaderScopeTable.hpp"
#include "arxml/reader/types/ReaderTypeDefinitionRows.hpp"
#include "arxml/reader/types/ReaderTypeNames.hpp"
#include "quarrin/arxml/Utils.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer4p0::ArxmlReadTransformerImpl;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;
using namespace names;

namespace {

const Impl::ScopeRow kSwBaseTypeScope[] = {
    QZ_LEAVE(tags::kCategory, postProcessSwBaseTypeCategory),
    QZ_LEAVE(tags::kBaseTypeSize, postProcessSwBaseTypeSize),
    QZ_LEAVE(tags::kBaseTypeEncoding, postProcessSwBaseTypeEncoding),
    QZ_LEAVE(tags::kMemAlignment, postProcessSwBaseTypeLayout),
    QZ_LEAVE(tags::kByteOrder, postProcessSwBaseTypeLayout),
    QZ_LEAVE(tags::kNativeDeclaration, postProcessSwBaseTypeNativeDeclaration),
};

// Keeps a text of the base type being read under the key its tag is stored with.
void keepRead(std::vector<std::pair<std::u16string, std::u16string>>& read, const Krel::String& tag,
              std::u16string text) {
    if (const char16_t* key = swBaseTypeInfoKey(tag)) read.emplace_back(key, std::move(text));
}

// The constraint elements of a DATA-CONSTR-RULE; their rules go into the DATA-CONSTR's scope.
const Impl::ScopeRow kDataConstrScope[] = {
    QZ_ENTER(tags::kInternalConstrs, preProcessInternalConstr),
    QZ_ENTER(tags::kPhysConstrs, preProcessPhysConstr),
};

// The children of one constraint element, and its own end.
#define QZ_CONSTR_ROWS(ownTag)                                             \
    QZ_LEAVE(tags::kLowerLimit, postProcessDataConstrLowerLimit),             \
        QZ_LEAVE(tags::kUpperLimit, postProcessDataConstrUpperLimit),         \
        QZ_LEAVE(tags::kUnitRef, postProcessUnitRef),                         \
        QZ_LEAVE(ownTag, postProcessPhysOrInternalConstr)
const Impl::ScopeRow kInternalConstrsScope[] = {QZ_CONSTR_ROWS(tags::kInternalConstrs)};
const Impl::ScopeRow kPhysConstrsScope[] = {QZ_CONSTR_ROWS(tags::kPhysConstrs)};
#undef QZ_CONSTR_ROWS

const Impl::ScopeRow kUnitScope[] = {
    QZ_LEAVE(tags::kDisplayName, postProcessDisplayName),
    QZ_LEAF(tags::kSup, Attribute, valueNames::kString, kRoleSuperscript, false, "postProcessSuperscript"),
    QZ_LEAF(tags::kSub, Attribute, valueNames::kString, kRoleSubscript, false, "postProcessSubscript"),
    QZ_LEAF(tags::kFactorSiToUnit, Attribute, kReal, kRoleConvFactor, true, "postProcessFactor"),
    QZ_LEAF(tags::kOffsetSiToUnit, Attribute, kReal, kRoleConvOffset, true, "postProcessOffset"),
    QZ_LEAF(tags::kPhysicalDimensionRef, Reference, kDimension, kRoleDimension, true,
            "postProcessPhysicalDimensionReference"),
};

const Impl::ScopeRow kPhysicalDimensionScope[] = {
    QZ_LEAVE(tags::kLengthExp, postProcessBaseExponent),
    QZ_LEAVE(tags::kMassExp, postProcessBaseExponent),
    QZ_LEAVE(tags::kTimeExp, postProcessBaseExponent),
    QZ_LEAVE(tags::kCurrentExp, postProcessBaseExponent),
    QZ_LEAVE(tags::kTemperatureExp, postProcessBaseExponent),
    QZ_LEAVE(tags::kMolarAmountExp, postProcessBaseExponent),
    QZ_LEAVE(tags::kLuminousIntensityExp, postProcessBaseExponent),
};

const Impl::ScopeRow kSwAddrMethodScope[] = {
    QZ_LEAF(tags::kMemoryAllocationKeywordPolicy, Attribute, valueNames::kString, kRoleMemoryAllocationKeywordPolicy, true,
            "postProcessMemoryAllocationKeywordPolicy"),
    QZ_LEAF(tags::kSectionType, Attribute, valueNames::kString, kRoleSectionType, true, "postProcessSectionType"),
};

const ReaderCore::ScopeTable kSwAddrMethodTable = kSwAddrMethodScope;

} // namespace

// The AUTOSAR 4.0 reader's units and address methods.
const ReaderCore::TypeDefinitionRows kAutosar4TypeDefinitionRows = {kUnitScope, &kSwAddrMethodTable};

// --- The recorded package-element pattern -----------------------------------------------------

void ReaderCore::openPackageElement(const Context& context, const Krel::String& className, ScopeTable table,
                                    bool modelIdentifiable) {
    openPackageElement(context, className, &table, modelIdentifiable);
}

void ReaderCore::openPackageElement(const Context& context, const Krel::String& className, const ScopeTable* table,
                                    bool modelIdentifiable) {
    pushScope();
    recording = true;
    if (modelIdentifiable)
        registerIdentifiable(context, &ReaderCore::processShortName);
    else
        registerIdentifiable2(context, &ReaderCore::processShortName);
    if (table) registerScope(*table);
    lookAheadContext = createElement(className, foundationNames::Package::kRolePackagedElement, Krel::String(), Context());
    processUuid(context, lookAheadContext);
}

ContextSequence ReaderCore::closePackageElement(const Context& context) {
    // An element without SHORT-NAME has no object of its own: what it held back goes with it.
    ContextSequence result;
    if (!isUnnamedIdentifiable()) {
        result.reserve(pendingSequence.size() + 2);
        result.addContext(lookAheadContext);
        result.append(pendingSequence);
        result.addContext(endOf(lookAheadContext));
    }
    postProcessIdentifiableElement(context);
    recording = false;
    resetLookAhead();
    return result;
}

// --- SW-BASE-TYPE ---------------------------------------------------------------------------

ContextSequence Impl::processSwBaseType(const Context& context) {
    openPackageElement(context, kSwBaseType, kSwBaseTypeScope);
    return ContextSequence();
}

ContextSequence Impl::postProcessSwBaseType(const Context& context) {
    // The name first: the base type's own short name is still on the path.
    if (!isUnnamedIdentifiable()) {
        currentSwBaseType.context = context;
        swBaseTypes.emplace(getQualifiedName(std::u16string()), currentSwBaseType);
    }
    currentSwBaseType = SwBaseTypeInfo();
    return closePackageElement(context);
}

ContextSequence Impl::postProcessSwBaseTypeCategory(const Context& context) {
    // The base type's own CATEGORY, not one of an element inside it.
    if (context.parentRoleName() == tags::kSwBaseType) {
        currentSwBaseType.category = std::u16string(context.value().view());
        keepRead(currentSwBaseType.read, tags::kCategory, currentSwBaseType.category);
    }
    removeLastPostTransform(context);
    return ContextSequence();
}

ContextSequence Impl::postProcessSwBaseTypeSize(const Context& context) {
    // A size that does not read is left out, also of what the export writes back; one that reads
    // comes back as the file wrote it, without the white space around it.
    if (readIntegerText(context, context.value(), currentSwBaseType.size))
        keepRead(currentSwBaseType.read, tags::kBaseTypeSize, std::u16string(numbertext::collapsed(context.value().view())));
    return ContextSequence();
}

ContextSequence Impl::postProcessSwBaseTypeEncoding(const Context& context) {
    currentSwBaseType.encoding = std::u16string(getValue(context).view());
    keepRead(currentSwBaseType.read, tags::kBaseTypeEncoding, currentSwBaseType.encoding);
    return ContextSequence();
}

ContextSequence Impl::postProcessSwBaseTypeNativeDeclaration(const Context& context) {
    currentSwBaseType.nativeDeclaration = std::u16string(context.value().view());
    keepRead(currentSwBaseType.read, tags::kNativeDeclaration, currentSwBaseType.nativeDeclaration);
    return ContextSequence();
}

ContextSequence Impl::postProcessSwBaseTypeLayout(const Context& context) {
    // Alignment and byte order only go back to the file: type building does not read them.
    keepRead(currentSwBaseType.read, context.roleName(), std::u16string(context.value().view()));
    return ContextSequence();
}

// --- DATA-CONSTR ----------------------------------------------------------------------------

ContextSequence Impl::processDataConstr(const Context& context) {
    openPackageElement(context, kDataConstr, kDataConstrScope);
    return ContextSequence();
}

ContextSequence Impl::postProcessDataConstr(const Context& context) { return closePackageElement(context); }

ContextSequence Impl::preProcessInternalConstr(const Context&) {
    registerScope(kInternalConstrsScope);
    internalConstraint = true;
    return ContextSequence();
}

ContextSequence Impl::preProcessPhysConstr(const Context&) {
    registerScope(kPhysConstrsScope);
    internalConstraint = false;
    return ContextSequence();
}

// An unbounded lower limit is minus infinity; an unbounded upper limit stays as it is (plus
// infinity, the value of a constraint without one).
ContextSequence Impl::postProcessDataConstrLowerLimit(const Context& context) {
    const std::u16string intervalType = getAttributeValue(tags::kAttrIntervalType, context);
    lowerLimitFlag = intervalType == u"OPEN";
    if (isInfinityWord(context.value()) || intervalType == u"INFINITE")
        lowerLimit = -std::numeric_limits<double>::infinity();
    else
        getDecimalValueThrows(context, context.value(), lowerLimit);
    return ContextSequence();
}

ContextSequence Impl::postProcessDataConstrUpperLimit(const Context& context) {
    const std::u16string intervalType = getAttributeValue(tags::kAttrIntervalType, context);
    upperLimitFlag = intervalType == u"OPEN";
    if (!isInfinityWord(context.value()) && intervalType != u"INFINITE")
        getDecimalValueThrows(context, context.value(), upperLimit);
    return ContextSequence();
}

ContextSequence Impl::postProcessPhysOrInternalConstr(const Context&) {
    DataConstrInfo info;
    info.lowerLimit = lowerLimit;
    info.upperLimit = upperLimit;
    info.lowerLimitOpen = lowerLimitFlag;
    info.upperLimitOpen = upperLimitFlag;
    info.isInternal = internalConstraint;
    dataConstraints[currentQualifiedName()].push_back(info);
    lowerLimit = upperLimit = std::numeric_limits<double>::infinity();
    lowerLimitFlag = upperLimitFlag = internalConstraint = false;
    return ContextSequence();
}

ContextSequence Impl::postProcessUnitRef(const Context& context) {
    const Krel::String path = getAbsoluteReference(context);
    // A lookup table's unit belongs to the axis being read.
    const auto category = typeCategories.find(currentQualifiedName());
    if (category != typeCategories.end() && isLookupTableCategory(category->second)) {
        currentAxis.unitRef = std::u16string(path.view());
        return ContextSequence();
    }
    return postProcessReferenceBaseGeneric(context, kUnit, kRoleUnit, path, true);
}

// --- UNIT and PHYSICAL-DIMENSION ------------------------------------------------------------

ContextSequence ReaderCore::processUnit(const Context& context) {
    openPackageElement(context, kUnit, typeDefinitionRows->unit);
    return ContextSequence();
}

ContextSequence ReaderCore::postProcessUnit(const Context& context) { return closePackageElement(context); }

ContextSequence ReaderCore::postProcessDisplayName(const Context& context) {
    // An empty DISPLAY-NAME makes no symbol and leaves the rule for the next one.
    if (!context.value().empty()) {
        pendingSequence.addContext(createAttribute(valueNames::kString, kRoleSymbol, context.value(), Context()));
        removeLastPostTransform(context);
    }
    return ContextSequence();
}

ContextSequence ReaderCore::processPhysicalDimension(const Context& context) {
    openPackageElement(context, kDimension, kPhysicalDimensionScope);
    return ContextSequence();
}

ContextSequence ReaderCore::postProcessPhysicalDimension(const Context& context) { return closePackageElement(context); }

ContextSequence ReaderCore::postProcessBaseExponent(const Context& context) {
    Krel::String symbol;
    for (const tags::ExponentLetter& entry : tags::kExponentLetters)
        if (entry.tag == context.roleName()) {
            symbol = Krel::String(std::u16string(1, entry.letter));
            break;
        }
    // One Symbol after the last exponent: the one made so far gives way to a longer one.
    for (const Context& made : pendingSequence)
        if (made.isAttribute() && made.roleName() == kRoleSymbol) {
            const Context earlier = made;
            symbol = earlier.value() + symbol;
            pendingSequence.removeContext(earlier);
            break;
        }
    pendingSequence.addContext(createAttribute(kInteger, kRoleBaseExponent, getValue(context), lookAheadContext));
    pendingSequence.addContext(createAttribute(valueNames::kString, kRoleSymbol, symbol, lookAheadContext));
    removeLastPostTransform(context);
    return ContextSequence();
}

// --- SW-ADDR-METHOD -------------------------------------------------------------------------

ContextSequence ReaderCore::processSwAddrMethod(const Context& context) {
    openPackageElement(context, kSwAddrMethod, typeDefinitionRows->swAddrMethod, true);
    return ContextSequence();
}

ContextSequence ReaderCore::postProcessSwAddrMethod(const Context& context) { return closePackageElement(context); }

} // namespace Transforms
} // namespace mmArplatform
