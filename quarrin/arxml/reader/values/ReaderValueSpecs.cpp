// The value reader: CONSTANT-SPECIFICATION, the elements that hold one value specification, the
// frame every value kind runs through, and the literal, constant-reference, array and record values.
//
// A value specification never reaches the framework on its own: each kind holds its element back
// as the look-ahead, with what its children add in the pending sequence, and its end hands the
// whole block to the pending sequence of the element around it (the enclosing array or record, or
// the constant, which hands everything over at its end). Array elements and record fields are
// wrapped in Cells ("Cell0", "Cell1", ..., with their index) and Slots ("Slot0", ...). Every value
// gets a name (its SHORT-LABEL, else a generated identifier from the innermost short name) and two
// reference aliases, so that references to its path find it. The bodies are the reader core's: the
// 2.x/3.x reader runs them with rows of its own (values/ReaderValueRows.hpp), in which a value is an
// identifiable named by its SHORT-NAME and has one alias, from its path in the file.
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

#include <string>
#include <vector>
#include <charconv>

#include "Krel/Exception.hpp"
#include "Krel/Values.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/core/MessageBuilders.hpp"
#include "arxml/reader/NumberText.hpp"
#include "arxml/reader/ReaderScopeTable.hpp"
#include "Velmora/metamodel/types/LiteralReal.hpp"
#include "Velmora/metamodel/types/Names.hpp"
#include "arxml/reader/values/ReaderValueRows.hpp"
#include "arxml/reader/values/ReaderValueText.hpp"
#include "quarrin/arxml/Utils.hpp"

namespace mmArplatform {
namespace Transforms {

// The short name given to value specifications that have none.
extern const std::u16string valueSpecDummyShortName;

// The bodies are the core's; the rows below are the AUTOSAR 4.0 reader's.
using Core = ReaderCore;
using Impl = ArxmlReadTransformer4p0::ArxmlReadTransformerImpl;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;
namespace typesNames = Velmora::metamodel::types::names;
using Name = foundationNames::NamedElement;
using Constant = typesNames::ConstantSpecification;
using Cell = typesNames::Cell;
using Slot = typesNames::Slot;
using valuetext::decimal;
using valuetext::equalsWordIgnoringCase;

namespace {

// What a value beyond the largest real number had to be.
const char* const kRealRange = "a number within the range of a real value";

// The decimal digits of an integer notation (0x hexadecimal, 0 octal, 0b binary, as every integer
// of the file is read), exact at any length: a value text keeps its number up to the largest real
// value instead of being cut to 64 bits. False for other text (decimal integers included, which
// the real conversion reads); inRange is false for a number the real value type cannot hold, whose
// digits are then not made.
bool integerNotationDigits(std::u16string_view text, std::u16string& digits, bool& inRange) {
    numbertext::IntegerNotation notation;
    if (!numbertext::integerNotation(text, notation) || notation.base == 10) return false;
    const unsigned base = notation.base;
    const std::size_t start = notation.first;
    const unsigned bitsPerDigit = base == 16 ? 4 : base == 8 ? 3 : 1;
    std::size_t first = std::u16string::npos;
    std::size_t bits = 0;
    for (std::size_t i = start; i < text.size(); ++i) {
        const char16_t c = text[i];
        const unsigned d = numbertext::digitValue(c, base);
        if (first == std::u16string::npos && d != 0) {
            first = i;
            for (unsigned v = d; v; v >>= 1) ++bits;
        } else if (first != std::u16string::npos) {
            bits += bitsPerDigit;
        }
    }
    // 2^1024 and above is beyond every real value; the long arithmetic below stays short.
    inRange = bits <= 1024;
    if (!inRange) return true;
    std::vector<std::uint32_t> limbs{0};  // nine decimal digits each, the lowest first
    for (std::size_t i = first == std::u16string::npos ? text.size() : first; i < text.size(); ++i) {
        const char16_t c = text[i];
        std::uint64_t carry = numbertext::digitValue(c, base);
        for (std::uint32_t& limb : limbs) {
            const std::uint64_t v = std::uint64_t{limb} * base + carry;
            limb = static_cast<std::uint32_t>(v % 1000000000u);
            carry = v / 1000000000u;
        }
        if (carry) limbs.push_back(static_cast<std::uint32_t>(carry));
    }
    std::string narrow = std::to_string(limbs.back());
    for (std::size_t i = limbs.size() - 1; i-- > 0;) {
        const std::string part = std::to_string(limbs[i]);
        narrow.append(9 - part.size(), '0').append(part);
    }
    // Just below 2^1024 a number still rounds beyond the largest real value.
    double value = 0;
    inRange = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value).ec == std::errc();
    digits.assign(narrow.begin(), narrow.end());
    return true;
}

const Impl::ScopeRow kConstantSpecificationScope[] = {
    QZ_ENTER(tags::kValueSpec, processValueSpecification),
};

// The value kinds one holder may contain, and the holder's own end. A UNIT-REF in the holder is
// read without output.
#define QZ_VALUE_HOLDER_ROWS(ownTag)                                                           \
    QZ_ENTER(tags::kApplicationValueSpecification, processApplicationSpecification),           \
        QZ_ENTER(tags::kTextValueSpecification, processLiteral),                               \
        QZ_ENTER(tags::kNumericalValueSpecification, processLiteral),                          \
        QZ_ENTER(tags::kConstantReference, processConstantReference),                          \
        QZ_ENTER(tags::kArrayValueSpecification, processArraySpecification),                  \
        QZ_ENTER(tags::kRecordValueSpecification, processRecordSpecification),                \
        QZ_CONSUME(tags::kUnitRef, Leave, "dontProcessUnitRef"), QZ_LEAVE(ownTag, postProcessValueSpecification)
const Impl::ScopeRow kValueSpecHolderScope[] = {QZ_VALUE_HOLDER_ROWS(tags::kValueSpec)};
const Impl::ScopeRow kElementsHolderScope[] = {QZ_VALUE_HOLDER_ROWS(tags::kElements)};
const Impl::ScopeRow kFieldsHolderScope[] = {QZ_VALUE_HOLDER_ROWS(tags::kFields)};
const Impl::ScopeRow kInitValueHolderScope[] = {QZ_VALUE_HOLDER_ROWS(tags::kInitValue)};
const Impl::ScopeRow kInvalidValueHolderScope[] = {QZ_VALUE_HOLDER_ROWS(tags::kInvalidValue)};
#undef QZ_VALUE_HOLDER_ROWS

// The holder tables by the holder's tag.
const Core::ValueRows::Holder kHolderScopes[] = {
    {tags::kValueSpec, kValueSpecHolderScope},     {tags::kElements, kElementsHolderScope},
    {tags::kFields, kFieldsHolderScope},           {tags::kInitValue, kInitValueHolderScope},
    {tags::kInvalidValue, kInvalidValueHolderScope},
};

// Every value kind's table starts with its SHORT-LABEL, which names the value.
#define QZ_VALUE_NAME_ROW QZ_LEAVE(tags::kShortLabel, postProcessShortLabel)

const Impl::ScopeRow kNumericalScope[] = {
    QZ_VALUE_NAME_ROW,
    QZ_LEAVE(tags::kValue, postProcessValue),
    QZ_LEAVE(tags::kNumericalValueSpecification, postProcessLiteral),
};

const Impl::ScopeRow kTextScope[] = {
    QZ_VALUE_NAME_ROW,
    QZ_LEAVE(tags::kValue, postProcessValue),
    QZ_LEAVE(tags::kTextValueSpecification, postProcessLiteral),
};

// The TYPE-TREF is read without output until type references are read.
const Impl::ScopeRow kConstantReferenceScope[] = {
    QZ_VALUE_NAME_ROW,
    QZ_CONSUME(tags::kTypeTref, Leave, "postProcessTypeReference"),
    QZ_LEAF(tags::kConstantRef, Reference, Constant::kClass, typesNames::ConstantReference::kRoleValue, true,
            "postProcessConstantRef"),
    QZ_LEAVE(tags::kConstantReference, postProcessConstantReference),
};

const Impl::ScopeRow kArrayScope[] = {
    QZ_VALUE_NAME_ROW,
    QZ_ENTER(tags::kElements, processValueSpecification),
    QZ_LEAVE(tags::kArrayValueSpecification, postProcessArraySpecification),
};

const Impl::ScopeRow kRecordScope[] = {
    QZ_VALUE_NAME_ROW,
    QZ_ENTER(tags::kFields, processValueSpecification),
    QZ_LEAVE(tags::kRecordValueSpecification, postProcessRecordSpecification),
};
#undef QZ_VALUE_NAME_ROW

const Core::ValueRows::Literal kLiterals[] = {
    {tags::kNumericalValueSpecification, kNumericalScope, typesNames::LiteralReal::kClass},
    {tags::kTextValueSpecification, kTextScope, typesNames::EnumerationLiteralReference::kClass},
};

// Whether the sequence holds a "Name" attribute: the one ELEMENTS or FIELDS handed over for the
// array or record (the Cells' and Slots' names come after it).
bool holdsName(const ContextSequence& sequence) {
    for (const Context& c : sequence)
        if (c.isAttribute() && c.roleName() == Name::kRoleName) return true;
    return false;
}

} // namespace

const Core::ValueRows kAutosar4ValueRows = {
    kConstantSpecificationScope, "VALUE-SPEC", kHolderScopes, kElementsHolderScope, kLiterals,
    kConstantReferenceScope,     kArrayScope,  kRecordScope,  false,
};

// --- CONSTANT-SPECIFICATION ------------------------------------------------------------------

ContextSequence Core::processConstantSpecification(const Context& context) {
    if (valueHolderMisplaced(context)) return ContextSequence();
    openPackageElement(context, Constant::kClass, valueRows->constant);
    inArray = false;
    inRecord = false;
    constantSpecModeStack.clear();
    inConstantSpecification = false;
    valueSpecRole = Constant::kRoleConstantValue;
    return ContextSequence();
}

ContextSequence Core::postProcessConstantSpecification(const Context& context) {
    if (!inConstantSpecification && valueRows->requiredHolder) {
        const Tamsk::Location location = getLocation(context);
        Utils::pushMsg(Krel::UserMessage::Error, qdk::autosar::xmlReaderIncompleteDefinition(
                                                     context.roleName().str(), getQualifiedName(std::u16string()),
                                                     valueRows->requiredHolder, location.getFileName(),
                                                     location.getLine()));
    }
    inConstantSpecification = false;
    return closePackageElement(context);
}

// --- Value-specification holders -----------------------------------------------------------

ContextSequence Core::processValueSpecification(const Context& context) {
    // ELEMENTS or FIELDS: the array's or record's SHORT-LABEL, if any, has been read, so its name
    // is known and goes first (a SHORT-NAME has given it already).
    if ((inArray || inRecord) && !valueRows->namedByShortName) pendingSequence.addContext(addShortName(lookAheadContext, valueSpecName()));
    inConstantSpecification = true;
    pushScope();
    for (const ValueRows::Holder& holder : valueRows->holders) {
        if (holder.tag == context.roleName()) {
            registerScope(holder.table);
            return ContextSequence();
        }
    }
    // A holder without a table of its own: the value kinds, and its own end.
    registerScope(valueRows->otherHolder);
    registerPostTransform(context.roleName(), &Core::postProcessValueSpecification);
    return ContextSequence();
}

ContextSequence Core::postProcessValueSpecification(const Context& context) {
    postProcessElement(context);
    return ContextSequence();
}

ContextSequence Core::postProcessShortLabel(const Context& context) {
    valueSpecLabel = std::u16string(getValue(context).view());
    valueSpecLabelPending = false;
    removeLastPostTransform(context);
    return ContextSequence();
}

// --- The frame -------------------------------------------------------------------------------

void Core::openValueSpecification(const Context& context, ScopeTable table, const Krel::String* className) {
    pushScope();
    encapsulateValueSpec();
    pushConstantSpecMode();
    // The default name is made only when the value has no SHORT-LABEL and its name is asked for.
    valueSpecLabel = shortNamePath.empty() ? std::u16string() : shortNamePath.back();
    valueSpecLabelPending = true;
    if (valueRows->namedByShortName) registerIdentifiable2(context, &Core::processShortName);
    registerScope(table);
    if (className) {
        lookAheadContext = createElement(*className, valueSpecRole, Krel::String(), Context());
        processUuid(context, lookAheadContext);
    }
}

void Core::closeValueSpecification(const Context& context, bool withName) {
    // A value named by its SHORT-NAME has its "Name" from there; one without takes the generated
    // name, so that its path and id are its own.
    const bool byShortName = valueRows->namedByShortName;
    if (byShortName) withName = isUnnamedIdentifiable();
    if (withName) pendingSequence.addContext(addShortName(lookAheadContext, valueSpecName()));
    // The value's qualified name is the path its element's id stands for (addShortName set it, here
    // or when its ELEMENTS or FIELDS began).
    const Krel::String id = lookAheadContext.value();
    PathIndex::Node target = PathIndex::nodeOfId(id.view());
    if (target == PathIndex::kNone || target >= paths.size()) target = paths.add(id.view());
    pendingSequence.addContext(endOf(lookAheadContext));
    // References to the value's path, or to its placeholder short name, find the value. The path of
    // a value below a com spec holds the com spec's made-up name, which no reference can name: no
    // alias is kept for it (an import's init values had about 1 KB of aliases each). The paths are
    // found part by part, without a text as long as the path per value.
    // A value named by its SHORT-NAME has the one alias of its path in the file, where it differs
    // from its path in the model.
    if (openComSpecNames == 0) {
        PathIndex::Node path = paths.top();
        for (const std::u16string& part : shortNamePath2) path = paths.add(path, part);
        if (!byShortName) {
            referenceAliases.assign(path, target);
            referenceAliases.assign(paths.add(paths.parentOf(path), valueSpecDummyShortName), target);
        } else if (path != target) {
            referenceAliases.assign(path, target);
        }
    }
    postProcessElement(context);
    if (byShortName) popIdentifiableCounters();
    popConstantSpecMode();
    popShortNamePath();
    popShortNamePath2();
    endEncapsulateValueSpec();
}

void Core::pushConstantSpecMode() {
    ConstantSpecMode mode;
    mode.arrayIndex = arrayIndex;
    mode.recordIndex = recordIndex;
    mode.inArray = inArray;
    mode.inRecord = inRecord;
    mode.name = std::move(valueSpecLabel);
    mode.namePending = valueSpecLabelPending;
    constantSpecModeStack.push_back(std::move(mode));
    inArray = false;
    inRecord = false;
}

bool Core::valueHolderMisplaced(const Context& context) {
    if (constantSpecModeStack.empty()) return false;
    skipMisplacedElement(context);
    return true;
}

void Core::popConstantSpecMode() {
    if (constantSpecModeStack.empty())
        Krel::assertionFailed(assertionSource.name, 0, __PRETTY_FUNCTION__, "%s",
                              "Invalid popConstantSpecMode() on an empty stack");
    ConstantSpecMode& mode = constantSpecModeStack.back();
    arrayIndex = mode.arrayIndex;
    recordIndex = mode.recordIndex;
    inArray = mode.inArray;
    inRecord = mode.inRecord;
    valueSpecLabel = std::move(mode.name);
    valueSpecLabelPending = mode.namePending;
    constantSpecModeStack.pop_back();
}

void Core::encapsulateValueSpec() {
    if (inArray) {
        const std::u16string index = decimal(arrayIndex++);
        Context cell = createElement(Cell::kClass, typesNames::MatrixValueSpecification::kRoleOwnedCell, Krel::String(),
                                     Context());
        const Context indexAttribute =
            createAttribute(valueNames::kInteger, Cell::kRoleIndex, Krel::String(index), Context());
        const Context name = addWrapperName(cell, u"Cell" + index);
        pendingSequence.addContext(std::move(cell));
        pendingSequence.addContext(name);
        pendingSequence.addContext(indexAttribute);
    } else if (inRecord) {
        Context slot = createElement(Slot::kClass, typesNames::StructureValueSpecification::kRoleOwnedSlot,
                                     Krel::String(), Context());
        const Context name = addWrapperName(slot, u"Slot" + decimal(recordIndex++));
        pendingSequence.addContext(std::move(slot));
        pendingSequence.addContext(name);
    }
    pushContextInfo();
}

void Core::endEncapsulateValueSpec() {
    // The finished value: its element (none when it made no object), attributes, nested objects
    // and end, handed to the pending sequence of the element around it.
    Context element = std::move(lookAheadContext);
    const ContextSequence value = std::move(pendingSequence);
    popContextInfo();
    if (element.kinds() != 0) pendingSequence.addContext(std::move(element));
    pendingSequence.append(value);
    if (inArray || inRecord) {
        const Context holder =
            inArray ? createElement(Cell::kClass, typesNames::MatrixValueSpecification::kRoleOwnedCell, Krel::String(),
                                    Context())
                    : createElement(Slot::kClass, typesNames::StructureValueSpecification::kRoleOwnedSlot,
                                    Krel::String(), Context());
        pendingSequence.addContext(endOf(holder));
        popShortNamePath();
        if (!valueRows->namedByShortName) popShortNamePath2();
    }
}

Krel::Serializer::Context Core::addWrapperName(Context& wrapper, const std::u16string& name) {
    Context attribute = addShortName(wrapper, name);
    // The paths the file writes know no Cells and Slots where values are named by their SHORT-NAME.
    if (valueRows->namedByShortName) popShortNamePath2();
    return attribute;
}

std::u16string Core::getQualifiedNameAr(const std::u16string& name) const {
    std::u16string path;
    for (const std::u16string& part : shortNamePath2) path.append(1, u'/').append(part);
    if (!name.empty()) path.append(1, u'/').append(name);
    return path;
}

const std::u16string& Core::valueSpecName() {
    if (valueSpecLabelPending) {
        valueSpecLabel = Utils::createArIdentifier(valueSpecLabel, 32, true);
        valueSpecLabelPending = false;
    }
    return valueSpecLabel;
}

// --- NUMERICAL-VALUE-SPECIFICATION, TEXT-VALUE-SPECIFICATION ---------------------------------

ContextSequence Core::processLiteral(const Context& context) {
    const ValueRows::Literal* kind = valueRows->literals.begin();
    for (const ValueRows::Literal& literal : valueRows->literals)
        if (literal.tag == context.roleName()) kind = &literal;
    openValueSpecification(context, kind->table, &kind->className);
    return ContextSequence();
}

ContextSequence Core::postProcessValue(const Context& context) {
    const Krel::String text = getValue(context);
    const bool numerical = context.parentRoleName() == tags::kNumericalValueSpecification;
    if (context.parentRoleName() == tags::kBooleanLiteral) {
        // A boolean is 0 for its schema's false texts, "false" (in any case) and "0", else 1.
        const Krel::String word(numbertext::collapsed(text.view()));
        const bool isFalse = equalsWordIgnoringCase(word, u"false") || word == "0";
        addRealValue(lookAheadContext, Krel::String(isFalse ? u"0" : u"1"), Context(), context.roleName());
    } else if (numerical && equalsWordIgnoringCase(text, u"false"))
        addRealValue(lookAheadContext, Krel::String(u"0"), Context(), context.roleName());
    else if (numerical && equalsWordIgnoringCase(text, u"true"))
        addRealValue(lookAheadContext, Krel::String(u"1"), Context(), context.roleName());
    else if (context.parentRoleName() == tags::kTextValueSpecification)
        pendingSequence.addContext(createAttribute(
            valueNames::kString, typesNames::EnumerationLiteralReference::kRoleLiteralText, text, Context()));
    else
        addRealValue(lookAheadContext, text, Context(), context.roleName());
    removeLastPostTransform(context);
    return ContextSequence();
}

Context Core::realValueAttribute(Context& literal, const Krel::String& given, const Context& parent,
                                 const Krel::String& tag) {
    // The number without the white space the schema drops around it.
    const std::u16string_view collapsed = numbertext::collapsed(given.view());
    const Krel::String text = collapsed.size() == given.size() ? given : Krel::String(collapsed);
    double value = 0;
    if (valuetext::nonFiniteValue(text, value)) {
        literal.addAttribute(Krel::String(), valuetext::kNonFiniteValueMark, text);
        return Context();
    }
    Krel::String decimalText = text;
    std::u16string digits;
    bool inRange = true;
    if (integerNotationDigits(text.view(), digits, inRange)) {
        if (!inRange) {
            const Tamsk::Location at = getLocation(Context());
            Utils::pushMsg(Krel::UserMessage::Warning,
                           qdk::autosar::xmlReaderBadValueText(text.str(), tag.str(), kRealRange, at.getFileName(),
                                                               at.getLine()));
            return Context();
        }
        decimalText = Krel::String(std::move(digits));
    } else if (!acceptValueText(valueNames::kReal, decimalText, tag, Context())) {
        return Context();
    }
    return createAttribute(valueNames::kReal, typesNames::LiteralReal::kRoleValue, decimalText, parent);
}

void Core::setNonFiniteValue(const Context& context, const Krel::ClassObject& object) {
    if (context.attributes().empty()) return;
    const Krel::String word = context.attribute(valuetext::kNonFiniteValueMark);
    double value = 0;
    Velmora::metamodel::types::LiteralReal literal(object);
    if (literal.isValid() && valuetext::nonFiniteValue(word, value)) literal.setValue(Krel::Real(value));
}

void Core::addRealValue(Context& literal, const Krel::String& text, const Context& parent, const Krel::String& tag) {
    Context attribute = realValueAttribute(literal, text, parent, tag);
    if (!attribute.isEmpty()) pendingSequence.addContext(std::move(attribute));
}

ContextSequence Core::postProcessLiteral(const Context& context) {
    closeValueSpecification(context, true);
    return ContextSequence();
}

// --- CONSTANT-REFERENCE ----------------------------------------------------------------------

ContextSequence Core::processConstantReference(const Context& context) {
    openValueSpecification(context, valueRows->constantReference, &typesNames::ConstantReference::kClass);
    return ContextSequence();
}

ContextSequence Core::postProcessConstantReference(const Context& context) {
    closeValueSpecification(context, true);
    return ContextSequence();
}

// --- ARRAY-VALUE-SPECIFICATION, RECORD-VALUE-SPECIFICATION -----------------------------------

namespace {

// An array or record: its elements or fields are wrapped in Cells or Slots counted from 0 and
// created in role "Value"; its end restores the role around it.
void openCompositeValue(Core& impl, const Context& context, Core::ScopeTable table, const Krel::String& className,
                        bool array) {
    impl.openValueSpecification(context, table, &className);
    (array ? impl.inArray : impl.inRecord) = true;
    (array ? impl.arrayIndex : impl.recordIndex) = 0;
    impl.valueSpecRole = Cell::kRoleValue;
}

// The "Name" came with ELEMENTS or FIELDS; without them it comes now.
void closeCompositeValue(Core& impl, const Context& context) {
    impl.closeValueSpecification(context, !holdsName(impl.pendingSequence));
}

} // namespace

ContextSequence Core::processArraySpecification(const Context& context) {
    openCompositeValue(*this, context, valueRows->array, typesNames::MatrixValueSpecification::kClass, true);
    return ContextSequence();
}

ContextSequence Core::postProcessArraySpecification(const Context& context) {
    closeCompositeValue(*this, context);
    return ContextSequence();
}

ContextSequence Core::processRecordSpecification(const Context& context) {
    openCompositeValue(*this, context, valueRows->record, typesNames::StructureValueSpecification::kClass, false);
    return ContextSequence();
}

ContextSequence Core::postProcessRecordSpecification(const Context& context) {
    closeCompositeValue(*this, context);
    return ContextSequence();
}

} // namespace Transforms
} // namespace mmArplatform
