// COMPU-METHOD: the CompuMethod object (Category, DisplayFormat, Unit) and the method's scales,
// recorded as SemanticInfo records under its qualified name for type building: limits, texts,
// symbols, masks, rational coefficients, the direction block of each scale and the method's
// category text.
#include "arxml/reader/ReaderCore.hpp"

#include "Krel/Exception.hpp"

#include "arxml/core/ArxmlTags.hpp"
#include "arxml/core/MessageBuilders.hpp"
#include "arxml/reader/ReaderScopeTable.hpp"
#include "arxml/reader/types/ReaderTypeNames.hpp"
#include "quarrin/arxml/Utils.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ReaderCore;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;
using namespace names;

namespace {

// The two direction blocks are entered rather than read at their end, because each opens a table
// of its own for the scales inside it. The unit needs no handler here: its row makes the reference
// directly.
const Impl::ScopeRow kCompuMethodScope[] = {
    QZ_LEAVE(tags::kCategory, postProcessCompuMethodCategory),
    QZ_LEAVE(tags::kDisplayFormat, postProcessDisplayFormat),
    QZ_LEAF(tags::kUnitRef, Reference, kUnit, kRoleUnit, true, "postProcessUnitRef"),
    QZ_ENTER(tags::kCompuInternalToPhys, processCompuInternalToPhys),
    QZ_ENTER(tags::kCompuPhysToInternal, processCompuPhysToInternal),
};

// A direction block; COMPU-SCALES has no rule, its scales match the block's.
const Impl::ScopeRow kInternalToPhysScope[] = {
    QZ_LEAVE(tags::kCompuInternalToPhys, postProcessElement),
    QZ_ENTER(tags::kCompuScale, processCompuScale),
};
// Differs from the table above only in the tag that closes it. Both blocks send their scales to
// the same processCompuScale, so the direction has to travel separately, in compuDirection.
const Impl::ScopeRow kPhysToInternalScope[] = {
    QZ_LEAVE(tags::kCompuPhysToInternal, postProcessElement),
    QZ_ENTER(tags::kCompuScale, processCompuScale),
};

// Plain children only fill fields of currentSemanticInfo; nothing is decided until COMPU-SCALE
// ends, so the order in which symbol, short label and constant arrive does not matter.
const Impl::ScopeRow kCompuScaleScope[] = {
    QZ_LEAVE(tags::kCompuScale, postProcessCompuScale),
    // A scale's DESC is no identifiable text.
    QZ_CONSUME(tags::kDesc, Enter, "dontProcessCompuElement"),
    QZ_CONSUME(tags::kDesc, Leave, "dontProcessCompuElement"),
    QZ_CONSUME(tags::kL2, Enter, "dontProcessCompuElement"),
    QZ_CONSUME(tags::kL2, Leave, "dontProcessCompuElement"),
    QZ_LEAVE(tags::kShortLabel, postProcessCompuScaleShortLabel),
    QZ_LEAVE(tags::kSymbol, postProcessCompuScaleSymbol),
    QZ_LEAVE(tags::kLowerLimit, postProcessLowerLimit),
    QZ_LEAVE(tags::kUpperLimit, postProcessUpperLimit),
    QZ_ENTER(tags::kCompuConst, processCompuConst),
    QZ_ENTER(tags::kCompuRationalCoeffs, processCompuRationalCoeffs),
    QZ_LEAVE(tags::kMask, postProcessCompuScaleMask),
};

// VT has a rule only inside COMPU-CONST. If several came in one scale, the last would stand, since
// postProcessVt assigns.
const Impl::ScopeRow kCompuConstScope[] = {
    QZ_LEAVE(tags::kCompuConst, postProcessElement),
    QZ_LEAVE(tags::kVt, postProcessVt),
};

// Numerator and denominator each open a table of their own, so that entering one can set which
// list the following V values go to.
const Impl::ScopeRow kCompuRationalCoeffsScope[] = {
    QZ_LEAVE(tags::kCompuRationalCoeffs, postProcessElement),
    QZ_ENTER(tags::kCompuNumerator, processCompuNumerator),
    QZ_ENTER(tags::kCompuDenominator, processCompuDenominator),
};

// V has the same handler here and in the denominator's table; inDenominator, set on entry, tells
// postProcessV which list to extend.
const Impl::ScopeRow kCompuNumeratorScope[] = {
    QZ_LEAVE(tags::kCompuNumerator, postProcessElement),
    QZ_LEAVE(tags::kV, postProcessV),
};
const Impl::ScopeRow kCompuDenominatorScope[] = {
    QZ_LEAVE(tags::kCompuDenominator, postProcessElement),
    QZ_LEAVE(tags::kV, postProcessV),
};

// CATEGORY texts and the CompuMethodCategory literal each gives, compared in this order.
struct CategoryLiteral {
    const char* text;
    const Krel::String literal;
};
// Several texts may share a literal: RAT_FUNC and RATFUNC both give RatFunc, and
// BITFIELD_TEXTTABLE gives LinearAndTextTable, not TextTable.
const CategoryLiteral kCategoryLiterals[] = {
    {"IDENTICAL", u"Identical"},
    {"LINEAR", u"Linear"},
    {"RAT_FUNC", u"RatFunc"},
    {"RATFUNC", u"RatFunc"},
    {"TEXTTABLE", u"TextTable"},
    {"BITFIELD_TEXTTABLE", u"LinearAndTextTable"},
    {"SCALE_LINEAR_AND_TEXTTABLE", u"LinearAndTextTable"},
};
// Bound to the first row, so the order of the table matters: a row put before IDENTICAL would
// change what an unknown category becomes.
const Krel::String& kUnknownCategoryLiteral = kCategoryLiterals[0].literal;

} // namespace

// No scale state is reset at this point. The method relies on postProcessCompuMethod having
// emptied semanticInfos and currentSemanticInfo at the end of the method before it.
ContextSequence Impl::processCompuMethod(const Context& context) {
    openPackageElement(context, kCompuMethod, kCompuMethodScope);
    return ContextSequence();
}

// A named method without scales is recorded too, with an empty list. The list is copied into the
// map, so it must be stored before it is cleared.
ContextSequence Impl::postProcessCompuMethod(const Context& context) {
    // The first method of a name keeps its scales.
    if (!isUnnamedIdentifiable()) compuMethodSemantics.emplace(getQualifiedName(std::u16string()), semanticInfos);
    semanticInfos.clear();
    // Needed when a method has a CATEGORY but no scale: its text still waits in
    // currentSemanticInfo and would otherwise pass to the first scale of the next method.
    currentSemanticInfo = SemanticInfo();
    return closePackageElement(context);
}

ContextSequence Impl::postProcessCompuMethodCategory(const Context& context) {
    // The scales carry the text as written; the object gets the literal.
    currentSemanticInfo.category = getValue(context);
    const Krel::String text = getValue(context);
    const Krel::String* literal = nullptr;
    for (const CategoryLiteral& entry : kCategoryLiterals)
        if (text == entry.text) {
            literal = &entry.literal;
            break;
        }
    // An unknown text, an empty one included, is reported but does not stop reading: the object
    // gets Identical, while the scales keep the text as written.
    if (!literal) {
        const Tamsk::Location location = getLocation(context);
        Utils::pushMsg(Krel::UserMessage::Error,
                       qdk::autosar::UnSupportedElementCategory("CompuMethod", text.to_string(),
                                                                location.getFileName(), location.getLine()));
        literal = &kUnknownCategoryLiteral;
    }
    pendingSequence.addContext(createAttribute(kCompuMethodCategory, kRoleCategoryProperty, *literal, Context()));
    removeLastPostTransform(context);
    return ContextSequence();
}

// DISPLAY-FORMAT of a compu method or of a data prototype's SW-DATA-DEF-PROPS: the text as it
// comes, once.
ContextSequence Impl::postProcessDisplayFormat(const Context& context) {
    // An empty format makes no attribute and gives an empty sequence. Otherwise the attribute goes
    // through handleContext and is returned, not added to pendingSequence as the category is.
    ContextSequence result;
    if (!context.value().empty())
        result = handleContext(createAttribute(valueNames::kString, kRoleDisplayFormat, context.value(), Context()), 0);
    removeLastPostTransform(context);
    return result;
}

ContextSequence Impl::processCompuInternalToPhys(const Context& context) {
    // The role name is kept on entry because a scale is completed before its block ends;
    // postProcessCompuScale copies it into each scale.
    compuDirection = context.roleName();
    openScope(kInternalToPhysScope);
    return ContextSequence();
}

ContextSequence Impl::processCompuPhysToInternal(const Context& context) {
    compuDirection = context.roleName();
    openScope(kPhysToInternalScope);
    return ContextSequence();
}

// currentSemanticInfo must not be reset here: for the first scale it already holds the method's
// category, read before any scale was opened.
ContextSequence Impl::processCompuScale(const Context& context) {
    openScope(kCompuScaleScope);
    // Kept so that messages raised at the scale's end can give the location of its start.
    currentSemanticInfo.context = context;
    return ContextSequence();
}

ContextSequence Impl::postProcessCompuScale(const Context& context) {
    // A reference to the member, not a copy: the changes below act on currentSemanticInfo itself,
    // and it must not be read again once it has been moved into the list.
    SemanticInfo& scale = currentSemanticInfo;
    // Each scale carries its own block's direction, and the method's category from the first.
    scale.direction = compuDirection;
    // Only the first scale receives the category directly, as the reset below drops it. In a
    // TEXTTABLE method with three scales, the second and third find it empty and copy it from the
    // front of the list.
    if (!semanticInfos.empty() && scale.category.empty()) scale.category = semanticInfos.front().category;
    if (scale.category == "TEXTTABLE" || scale.category == "BITFIELD_TEXTTABLE") {
        // A text table's scale is named by its symbol, else by a text that is a C identifier, else
        // by its short label. A symbol that is no C identifier (the schema allows none) is reported
        // and the scale named as if it had none.
        const bool symbolValid = !scale.symbol.empty() && Utils::isValidCIdentifier(scale.symbol);
        if (!scale.symbol.empty() && !symbolValid) {
            // With this setting on, a bad symbol ends the reading, since assertionFailed does not
            // return; with it off, the error is reported and the naming below goes on.
            if (endsAtBadTextTableSymbol())
                Krel::assertionFailed(assertionSource.name, __LINE__, __PRETTY_FUNCTION__, "%s",
                                      "TextTable SYMBOL did not fail CIdentifier schema validation check, however it "
                                      "failed Utils::isValidCIdentifier check");
            const Tamsk::Location location = getLocation(scale.context);
            Utils::pushMsg(Krel::UserMessage::Error,
                           qdk::autosar::xmlReaderBadTextTableSymbol(scale.symbol, location.getFileName(),
                                                                     location.getLine()));
        }
        // For example, a valid symbol GEAR_1 replaces any text. Without one, the text "Off" stays,
        // while "Gear 1" is no identifier because of its space and gives way to a short label
        // Gear_1. With no short label either, an error is reported and the scale keeps its
        // unusable text.
        if (symbolValid) {
            scale.text = scale.symbol;
        } else if (!Utils::isValidCIdentifier(scale.text)) {
            if (!scale.shortLabel.empty()) {
                scale.text = scale.shortLabel;
            } else {
                const Tamsk::Location location = getLocation(scale.context);
                Utils::pushMsg(Krel::UserMessage::Error,
                               qdk::autosar::xmlReaderBadTextTableCompuScale(scale.symbol, scale.text, scale.shortLabel,
                                                                             location.getFileName(),
                                                                             location.getLine()));
            }
        }
    }
    semanticInfos.push_back(std::move(scale));
    // Gives the next scale default limits and empty texts and coefficient lists; without it,
    // values could carry over from one scale to the next.
    currentSemanticInfo = SemanticInfo();
    return postProcessElement(context);
}

// Stored unchecked. It matters for naming only in text tables, and there only when neither symbol
// nor text is usable.
ContextSequence Impl::postProcessCompuScaleShortLabel(const Context& context) {
    currentSemanticInfo.shortLabel = std::u16string(getValue(context).view());
    return ContextSequence();
}

ContextSequence Impl::postProcessCompuScaleSymbol(const Context& context) {
    currentSemanticInfo.symbol = std::u16string(getValue(context).view());
    return ContextSequence();
}

// Kept as text, not as a number. When building application types, createApplicationType looks only
// at whether a scale's mask is empty: one non-empty mask keeps an enumeration from being built as
// such.
ContextSequence Impl::postProcessCompuScaleMask(const Context& context) {
    currentSemanticInfo.mask = std::u16string(getValue(context).view());
    return ContextSequence();
}

ContextSequence Impl::postProcessLowerLimit(const Context& context) { return postProcessLimit(context, true); }

ContextSequence Impl::postProcessUpperLimit(const Context& context) { return postProcessLimit(context, false); }

// A limit that is infinite leaves the scale's limit unset (plus infinity), whatever its sign.
ContextSequence Impl::postProcessLimit(const Context& context, bool lower) {
    const Krel::String& text = context.value();
    // Either mark is enough: an infinity word as the text, or an interval type of INFINITE. In the
    // second case the text is not parsed at all, so it need not be a number.
    if (!isInfinityWord(text) && getAttributeValue(tags::kAttrIntervalType, context) != u"INFINITE")
        getDecimalValueThrows(context, text, lower ? currentSemanticInfo.lowerLimit : currentSemanticInfo.upperLimit);
    removeLastPostTransform(context);
    return ContextSequence();
}

ContextSequence Impl::processCompuConst(const Context&) {
    openScope(kCompuConstScope);
    return ContextSequence();
}

// This is provisional for text tables, where postProcessCompuScale may replace it with the symbol
// or short label. In other categories it stays as read.
ContextSequence Impl::postProcessVt(const Context& context) {
    currentSemanticInfo.text = std::u16string(getValue(context).view());
    return ContextSequence();
}

ContextSequence Impl::processCompuRationalCoeffs(const Context&) {
    openScope(kCompuRationalCoeffsScope);
    return ContextSequence();
}

ContextSequence Impl::processCompuNumerator(const Context& context) {
    return processCompuNumeratorOrDenominator(context, true);
}

ContextSequence Impl::processCompuDenominator(const Context& context) {
    return processCompuNumeratorOrDenominator(context, false);
}

ContextSequence Impl::processCompuNumeratorOrDenominator(const Context&, bool numerator) {
    openScope(numerator ? ScopeTable(kCompuNumeratorScope) : ScopeTable(kCompuDenominatorScope));
    // Set on every entry to either part, so a value left from the previous scale cannot misdirect
    // the coefficients.
    inDenominator = !numerator;
    return ContextSequence();
}

// Coefficients are appended in document order, so their position is their meaning: V values 0 and
// 0.5 in the numerator and 1 in the denominator give the lists {0, 0.5} and {1}.
ContextSequence Impl::postProcessV(const Context& context) {
    const double value = realFromString(context);
    (inDenominator ? currentSemanticInfo.denominator : currentSemanticInfo.numerator).push_back(value);
    return ContextSequence();
}

} // namespace Transforms
} // namespace mmArplatform
