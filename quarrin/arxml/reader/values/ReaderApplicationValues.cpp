// APPLICATION-VALUE-SPECIFICATION: a physical value given as a category, optional axes
// (SW-AXIS-CONT) and a value container (SW-VALUE-CONT with SW-ARRAYSIZE and SW-VALUES-PHYS, whose
// V, VT and VF may be grouped in VG). The pieces are collected as read; the element's end builds
// the value from their number and the category:
//   - one value: a LiteralReal, or for a text an EnumerationLiteralReference (a BOOLEAN text
//     "true"/"false" becomes the number 1/0);
//   - several values of a lookup-table category: a LookupTableSpecification (VAL_BLK: an
//     ApplicationValueSpecification) with its Dimensions, its V texts and one object per axis;
//   - several values of any other category: a MatrixValueSpecification of nested Cells, the first
//     size the outermost level.
// Sizes must be whole numbers from 1 to 2^31-1 whose product matches the number of values; a value
// without values is reported and makes no object, other mismatches end the import.
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "Krel/Exception.hpp"
#include "Velmora/metamodel/types/Names.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/core/MessageBuilders.hpp"
#include "arxml/reader/ReaderScopeTable.hpp"
#include "arxml/reader/types/ReaderTypeNames.hpp"
#include "arxml/reader/values/ReaderValueText.hpp"
#include "quarrin/arxml/Utils.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer4p0::ArxmlReadTransformerImpl;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;
using Name = foundationNames::NamedElement;
using Cell = typesNames::Cell;
using Table = typesNames::ApplicationValueSpecification;
using Literal = typesNames::LiteralReal;
using TextLiteral = typesNames::EnumerationLiteralReference;
using Matrix = typesNames::MatrixValueSpecification;
using valuetext::decimal;
using valuetext::equalsWordIgnoringCase;

namespace {

const Impl::ScopeRow kApplicationValueScope[] = {
    QZ_LEAVE(tags::kShortLabel, postProcessShortLabel),
    QZ_LEAVE(tags::kCategory, postProcessApplicationValueSpecificationCategory),
    QZ_ENTER(tags::kSwAxisCont, processSwAxisCont),
    QZ_ENTER(tags::kSwValueCont, processSwValueCont),
    QZ_LEAVE(tags::kApplicationValueSpecification, postProcessApplicationSpecification),
};

// Registered into the application value's scope (the containers open no scope of their own).
const Impl::ScopeRow kSwAxisContRows[] = {
    QZ_LEAVE(tags::kV, postProcessSwAxisContValue),
    QZ_LEAVE(tags::kVt, postProcessSwAxisContValue),
    QZ_LEAVE(tags::kVf, postProcessSwAxisContValue),
    QZ_LEAVE(tags::kSwAxisCont, postProcessSwAxisCont),
};

const Impl::ScopeRow kSwValueContRows[] = {
    QZ_LEAVE(tags::kV, postProcessSwValueContV),
    QZ_LEAVE(tags::kVt, postProcessSwValueContVT),
    QZ_LEAVE(tags::kVf, postProcessSwValueContV),
    QZ_LEAVE(tags::kSwValueCont, postProcessSwValueCont),
};

// The largest size an array may have; anything else (0, negative, fractional, unreadable) is no
// size at all.
constexpr std::uint64_t kInvalidSize = 0;
constexpr double kLargestSize = 2147483647.0;

// The number of values the sizes call for, or 0 when a size is invalid or the product overflows.
std::uint64_t expectedValueCount(const std::vector<std::uint64_t>& dimensions) {
    std::uint64_t product = 1;
    for (const std::uint64_t d : dimensions) {
        if (d == kInvalidSize) return 0;
        if (product > std::numeric_limits<std::uint64_t>::max() / d) return 0;
        product *= d;
    }
    return product;
}

} // namespace

ContextSequence Impl::processApplicationSpecification(const Context& context) {
    // Each application value starts from nothing: what one before it collected stays with it.
    currentApplValues = ApplValueSpecValues();
    openValueSpecification(context, kApplicationValueScope, nullptr);
    return ContextSequence();
}

ContextSequence Impl::postProcessApplicationValueSpecificationCategory(const Context& context) {
    currentApplValues.category = getValue(context);
    removeLastPostTransform(context);
    return ContextSequence();
}

ContextSequence Impl::processSwAxisCont(const Context&) {
    registerScope(kSwAxisContRows);
    return ContextSequence();
}

ContextSequence Impl::postProcessSwAxisContValue(const Context& context) {
    if (context.parentRoleName() == tags::kSwValuesPhys) currentApplValues.values.push_back(getValue(context));
    return ContextSequence();
}

ContextSequence Impl::postProcessSwAxisCont(const Context& context) {
    ApplValueSpecValues& v = currentApplValues;
    if (!v.values.empty()) {
        v.axisValues.push_back(std::move(v.values));
        v.values.clear();
    }
    removeLastPostTransform(context);
    return ContextSequence();
}

ContextSequence Impl::processSwValueCont(const Context&) {
    registerScope(kSwValueContRows);
    return ContextSequence();
}

ContextSequence Impl::postProcessSwValueContV(const Context& context) {
    postProcessSwValueContValue(context, false);
    return ContextSequence();
}

ContextSequence Impl::postProcessSwValueContVT(const Context& context) {
    postProcessSwValueContValue(context, true);
    return ContextSequence();
}

ContextSequence Impl::postProcessSwValueCont(const Context& context) {
    removeLastPostTransform(context);
    return ContextSequence();
}

void Impl::postProcessSwValueContValue(const Context& context, bool isText) {
    ApplValueSpecValues& v = currentApplValues;
    const Krel::String& parent = context.parentRoleName();
    if (parent == tags::kSwArraysize) {
        // A size is a whole number from 1 to 2^31-1; anything else (an unreadable text is -1)
        // is kept as invalid, so that the size check takes its inconsistent path.
        const double size = realFromString(context);
        v.dimensions.push_back(size >= 1.0 && size <= kLargestSize && std::floor(size) == size
                                   ? static_cast<std::uint64_t>(size)
                                   : kInvalidSize);
    } else if (parent == tags::kSwValuesPhys) {
        v.values.push_back(getValue(context));
    } else if (parent == tags::kVg) {
        v.values.push_back(getValue(context));
        v.isGrouped = true;
    }
    v.isText = isText;
}

ContextSequence Impl::postProcessApplicationSpecification(const Context& context) {
    ApplValueSpecValues& v = currentApplValues;
    if (v.dimensions.empty() && v.values.size() >= 2) v.dimensions.push_back(v.values.size());

    const std::uint64_t expected = expectedValueCount(v.dimensions);
    if (expected == 0 || expected != v.values.size()) {
        std::u16string qualifiedName = getQualifiedName(std::u16string());
        qualifiedName += u'/';
        qualifiedName += valueSpecName();
        if (v.values.empty()) {
            const Tamsk::Location location = getLocation(context);
            Utils::pushMsg(Krel::UserMessage::Error,
                           qdk::autosar::xmlReaderIncompleteDefinition(context.roleName().str(), qualifiedName, "V|VT",
                                                                       location.getFileName(), location.getLine()));
            postProcessElement(context);
            popConstantSpecMode();
            endEncapsulateValueSpec();
            return ContextSequence();
        }
        Krel::assertionFailed(kSourceName, 0, __PRETTY_FUNCTION__,
                              "Array size not consistent with number of elements in it for "
                              "ApplicationValueSpecification %s",
                              Krel::String(qualifiedName).to_string().c_str());
    }

    if (v.values.size() == 1) {
        Krel::String value = v.values.front();
        if (v.isText && v.category != u"BOOLEAN") {
            lookAheadContext =
                createElement(TextLiteral::kClass, Krel::String(valueSpecRole), Krel::String(), Context());
            pendingSequence.addContext(
                createAttribute(valueNames::kString, TextLiteral::kRoleLiteralText, value, lookAheadContext));
            pendingSequence.addContext(
                createAttribute(valueNames::kString, Name::kRoleName,
                                Krel::String(Utils::createArIdentifier(u"EnumLiteral", 32, true)), lookAheadContext));
        } else {
            if (v.isText && equalsWordIgnoringCase(value, u"true"))
                value = Krel::String(u"1");
            else if (v.isText && equalsWordIgnoringCase(value, u"false"))
                value = Krel::String(u"0");
            lookAheadContext = createElement(Literal::kClass, Krel::String(valueSpecRole), Krel::String(), Context());
            addRealValue(lookAheadContext, value, lookAheadContext, tags::kV);
        }
    } else if (names::isLookupTableCategory(v.category.str())) {
        lookAheadContext =
            createElement(v.category == u"VAL_BLK" ? Table::kClass : typesNames::LookupTableSpecification::kClass,
                          Krel::String(valueSpecRole), Krel::String(), Context());
        for (const std::uint64_t d : v.dimensions)
            pendingSequence.addContext(createAttribute(valueNames::kInteger, Table::kRoleDimensions,
                                                       Krel::String(decimal(d)), lookAheadContext));
        const auto addValue = [&](std::uint64_t k) {
            pendingSequence.addContext(
                createAttribute(valueNames::kString, Table::kRoleV, v.values[k], lookAheadContext));
        };
        const std::vector<std::uint64_t>& d = v.dimensions;
        if (d.size() >= 2 && v.isGrouped) {
            // Groups give the values row by row; the table holds them column by column (per
            // slice of the first size when there are three).
            if (d.size() == 2) {
                for (std::uint64_t c = 0; c < d[1]; ++c)
                    for (std::uint64_t r = 0; r < d[0]; ++r) addValue(r * d[1] + c);
            } else if (d.size() == 3) {
                for (std::uint64_t i = 0; i < d[0]; ++i)
                    for (std::uint64_t c = 0; c < d[2]; ++c)
                        for (std::uint64_t r = 0; r < d[1]; ++r) addValue((i * d[1] + r) * d[2] + c);
            } else {
                Krel::assertionFailed(kSourceName, 0, __PRETTY_FUNCTION__, "%s",
                                      "Lookup Table with more than 3 dimensions are not supported yet.");
            }
        } else {
            for (std::uint64_t k = 0; k < v.values.size(); ++k) addValue(k);
        }
        std::uint64_t number = 0;
        for (const std::vector<Krel::String>& axis : v.axisValues) {
            pendingSequence.addContext(createAttribute(valueNames::kInteger, Table::kRoleDimensions,
                                                       Krel::String(decimal(axis.size())),
                                                       lookAheadContext));
            const Context axisElement =
                createElement(typesNames::LookupTableSpecification::kClass,
                              typesNames::LookupTableSpecification::kRoleAxes, Krel::String(), Context());
            pendingSequence.addContext(axisElement);
            pendingSequence.addContext(createAttribute(valueNames::kString, Name::kRoleName,
                                                       Krel::String(valueSpecName() + decimal(++number)), axisElement));
            for (const Krel::String& value : axis)
                pendingSequence.addContext(createAttribute(valueNames::kString, Table::kRoleV, value, axisElement));
            pendingSequence.addContext(endOf(axisElement));
        }
    } else {
        lookAheadContext = createElement(Matrix::kClass, Krel::String(valueSpecRole), Krel::String(), Context());
        std::uint64_t valueIndex = 0;
        processNdArrayApplicationValueSpec(lookAheadContext, 0, valueIndex);
    }
    v = ApplValueSpecValues();

    closeValueSpecification(context, true);
    return ContextSequence();
}

void Impl::processNdArrayApplicationValueSpec(const Context& element, std::uint64_t dimensionIndex,
                                              std::uint64_t& valueIndex) {
    const ApplValueSpecValues& v = currentApplValues;
    const bool last = dimensionIndex + 1 == v.dimensions.size();
    for (std::uint64_t i = 0; i < v.dimensions[dimensionIndex]; ++i) {
        const Krel::String index(decimal(i));
        const Context cell = createElement(Cell::kClass, Matrix::kRoleOwnedCell, Krel::String(), Context());
        const Krel::String cellName(u"Cell" + index.str());
        pendingSequence.addContext(cell);
        pendingSequence.addContext(createAttribute(valueNames::kString, Name::kRoleName, cellName, cell));
        pendingSequence.addContext(createAttribute(valueNames::kInteger, Cell::kRoleIndex, index, Context()));
        if (last) {
            const Krel::String& value = v.values[valueIndex++];
            if (v.isText) {
                const Context literal = createElement(TextLiteral::kClass, Cell::kRoleValue, Krel::String(), Context());
                pendingSequence.addContext(literal);
                pendingSequence.addContext(
                    createAttribute(valueNames::kString, TextLiteral::kRoleLiteralText, value, literal));
                pendingSequence.addContext(
                    createAttribute(valueNames::kString, Name::kRoleName,
                                    Krel::String(Utils::createArIdentifier(u"EnumLiteral", 32, true)), literal));
                pendingSequence.addContext(endOf(literal));
            } else {
                Context literal = createElement(Literal::kClass, Cell::kRoleValue, Krel::String(), Context());
                // The value may mark the literal's element: the element goes into the sequence after.
                const Context valueAttribute = realValueAttribute(literal, value, literal, tags::kV);
                pendingSequence.addContext(literal);
                pendingSequence.addContext(createAttribute(valueNames::kString, Name::kRoleName, cellName, literal));
                if (!valueAttribute.isEmpty()) pendingSequence.addContext(valueAttribute);
                pendingSequence.addContext(endOf(literal));
            }
        } else {
            const Context inner = createElement(Matrix::kClass, Cell::kRoleValue, Krel::String(), Context());
            pendingSequence.addContext(inner);
            pendingSequence.addContext(
                createAttribute(valueNames::kString, Name::kRoleName, Krel::String(valueSpecName()), inner));
            processNdArrayApplicationValueSpec(inner, dimensionIndex + 1, valueIndex);
            pendingSequence.addContext(endOf(inner));
        }
        pendingSequence.addContext(endOf(cell));
    }
}

} // namespace Transforms
} // namespace mmArplatform
