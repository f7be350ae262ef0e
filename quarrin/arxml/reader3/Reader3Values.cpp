// The rows of the value family in AUTOSAR 2.x/3.x (values/ReaderValueRows.hpp): a constant's VALUE,
// the ELEMENTS of an array or record value, and INVALID-VALUE and PORT-ARG-VALUES, which hold
// literals only; six literal kinds, each a LiteralReal; constant references, arrays and records.
// A value is an identifiable named by its SHORT-NAME; the handlers are the core's
// (values/ReaderValueSpecs.cpp).
#include "arxml/reader3/ArxmlReadTransformerImpl.hpp"

#include "Velmora/metamodel/types/Names.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/reader/ReaderScopeTable.hpp"
#include "arxml/reader/values/ReaderValueRows.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ReaderCore;
namespace typesNames = Velmora::metamodel::types::names;

namespace {

const Impl::ScopeRow kConstantSpecificationScope[] = {
    QZ_ENTER(tags::kValue, processValueSpecification),
};

// The literal kinds, the value kinds built of others, and the holder's own end.
#define QZ_LITERAL_ROWS                                                                                          \
    QZ_ENTER(tags::kBooleanLiteral, processLiteral), QZ_ENTER(tags::kCharLiteral, processLiteral),               \
        QZ_ENTER(tags::kIntegerLiteral, processLiteral), QZ_ENTER(tags::kOpaqueLiteral, processLiteral),         \
        QZ_ENTER(tags::kRealLiteral, processLiteral), QZ_ENTER(tags::kStringLiteral, processLiteral)
#define QZ_VALUE_ROWS                                                                                            \
    QZ_LITERAL_ROWS, QZ_ENTER(tags::kConstantReference, processConstantReference),                              \
        QZ_ENTER(tags::kArraySpecification, processArraySpecification),                                          \
        QZ_ENTER(tags::kRecordSpecification, processRecordSpecification)
const Impl::ScopeRow kValueHolderScope[] = {QZ_VALUE_ROWS, QZ_LEAVE(tags::kValue, postProcessValueSpecification)};
const Impl::ScopeRow kElementsHolderScope[] = {QZ_VALUE_ROWS,
                                               QZ_LEAVE(tags::kElements, postProcessValueSpecification)};
const Impl::ScopeRow kOtherHolderScope[] = {QZ_VALUE_ROWS};
const Impl::ScopeRow kInvalidValueHolderScope[] = {QZ_LITERAL_ROWS,
                                                   QZ_LEAVE(tags::kInvalidValue, postProcessValueSpecification)};
const Impl::ScopeRow kPortArgValuesHolderScope[] = {QZ_LITERAL_ROWS,
                                                    QZ_LEAVE(tags::kPortArgValues, postProcessValueSpecification)};
#undef QZ_VALUE_ROWS
#undef QZ_LITERAL_ROWS

const Impl::ValueRows::Holder kHolders[] = {
    {tags::kValue, kValueHolderScope},
    {tags::kElements, kElementsHolderScope},
    {tags::kInvalidValue, kInvalidValueHolderScope},
    {tags::kPortArgValues, kPortArgValuesHolderScope},
};

// A value's TYPE-TREF: a reference to its type, whose target in no file read keeps its path.
#define QZ_TYPE_ROW                                                                                     \
    QZ_LEAF(tags::kTypeTref, Reference, foundationNames::Type::kClass, foundationNames::ValueSpecification::kRoleType, \
            true, "postProcessTypeReference")

// The VALUE of a literal is its text: its start and end, which the holder's rules of a constant's
// VALUE would take for a holder's, are read without output, after the first VALUE's end has given the
// value.
#define QZ_LITERAL_SCOPE(name, ownTag)                                        \
    const Impl::ScopeRow name[] = {                                           \
        QZ_CONSUME(tags::kValue, Enter, "ignoreElement"),                     \
        QZ_CONSUME(tags::kValue, Leave, "ignoreElement"),                     \
        QZ_LEAVE(tags::kValue, postProcessValue),                             \
        QZ_TYPE_ROW,                                                          \
        QZ_LEAVE(ownTag, postProcessLiteral),                                 \
    }
QZ_LITERAL_SCOPE(kBooleanScope, tags::kBooleanLiteral);
QZ_LITERAL_SCOPE(kCharScope, tags::kCharLiteral);
QZ_LITERAL_SCOPE(kIntegerScope, tags::kIntegerLiteral);
QZ_LITERAL_SCOPE(kOpaqueScope, tags::kOpaqueLiteral);
QZ_LITERAL_SCOPE(kRealScope, tags::kRealLiteral);
QZ_LITERAL_SCOPE(kStringScope, tags::kStringLiteral);
#undef QZ_LITERAL_SCOPE

const Impl::ValueRows::Literal kLiterals[] = {
    {tags::kBooleanLiteral, kBooleanScope, typesNames::LiteralReal::kClass},
    {tags::kCharLiteral, kCharScope, typesNames::LiteralReal::kClass},
    {tags::kIntegerLiteral, kIntegerScope, typesNames::LiteralReal::kClass},
    {tags::kOpaqueLiteral, kOpaqueScope, typesNames::LiteralReal::kClass},
    {tags::kRealLiteral, kRealScope, typesNames::LiteralReal::kClass},
    {tags::kStringLiteral, kStringScope, typesNames::LiteralReal::kClass},
};

const Impl::ScopeRow kConstantReferenceScope[] = {
    QZ_TYPE_ROW,
    QZ_LEAF(tags::kConstantRef, Reference, typesNames::ConstantSpecification::kClass,
            typesNames::ConstantReference::kRoleValue, true, "postProcessConstantRef"),
    QZ_LEAVE(tags::kConstantReference, postProcessConstantReference),
};

const Impl::ScopeRow kArrayScope[] = {
    QZ_ENTER(tags::kElements, processValueSpecification),
    QZ_TYPE_ROW,
    QZ_LEAVE(tags::kArraySpecification, postProcessArraySpecification),
};

const Impl::ScopeRow kRecordScope[] = {
    QZ_ENTER(tags::kElements, processValueSpecification),
    QZ_TYPE_ROW,
    QZ_LEAVE(tags::kRecordSpecification, postProcessRecordSpecification),
};

#undef QZ_TYPE_ROW

} // namespace

// A constant without VALUE is schema-valid here: it is read without a message.
const ReaderCore::ValueRows kAutosar3ValueRows = {
    kConstantSpecificationScope, nullptr,     kHolders,     kOtherHolderScope, kLiterals,
    kConstantReferenceScope,     kArrayScope, kRecordScope, true,
};

} // namespace Transforms
} // namespace mmArplatform
