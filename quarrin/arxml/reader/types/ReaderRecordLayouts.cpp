// SW-RECORD-LAYOUT: the layout object with its groups, nested to any depth, and the value
// descriptions of each group. Groups and values have no short name; each opens its own scope, so
// that a SHORT-LABEL or CATEGORY belongs to the innermost one, and adds its element, attributes and
// end to what the layout records.
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

#include "arxml/core/ArxmlTags.hpp"
#include "arxml/reader/NumberText.hpp"
#include "arxml/reader/ReaderScopeTable.hpp"
#include "arxml/reader/types/ReaderTypeNames.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer4p0::ArxmlReadTransformerImpl;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;
using namespace names;

namespace {

// Stays while the layout is open, so that it also serves groups inside groups.
const Impl::ScopeRow kSwRecordLayoutScope[] = {
    QZ_ENTER(tags::kSwRecordLayoutGroup, processSwRecordLayoutGroup),
};

const Impl::ScopeRow kSwRecordLayoutGroupScope[] = {
    QZ_LEAVE(tags::kSwRecordLayoutGroup, postProcessSwRecordLayoutGroup),
    QZ_LEAF(tags::kShortLabel, Attribute, valueNames::kString, kRoleShortLabel, true,
            "postProcessShortLabelForRecLayout"),
    QZ_LEAF(tags::kCategory, Attribute, valueNames::kString, kRoleCategoryProperty, true,
            "postProcessCategoryForRecLayoutGroup"),
    QZ_LEAF(tags::kSwRecordLayoutGroupAxis, Attribute, kInteger, kRoleSwRecordLayoutGroupAxis, true,
            "postProcessGroupAxis"),
    QZ_LEAF(tags::kSwRecordLayoutGroupIndex, Attribute, valueNames::kString, kRoleSwRecordLayoutGroupIndex, true,
            "postProcessGroupIndex"),
    QZ_ENTER(tags::kSwRecordLayoutV, processSwRecordLayoutV),
};

const Impl::ScopeRow kSwRecordLayoutVScope[] = {
    QZ_LEAVE(tags::kSwRecordLayoutV, postProcessSwRecordLayoutV),
    QZ_LEAF(tags::kShortLabel, Attribute, valueNames::kString, kRoleShortLabel, true,
            "postProcessShortLabelForRecLayout"),
    QZ_LEAF(tags::kBaseTypeRef, Reference, kSwBaseType, kRoleSwBaseType, true, "postProcessBaseTypeRefForRecLayout"),
    QZ_LEAVE(tags::kSwRecordLayoutVAxis, postProcessVAxisForRecLayout),
    QZ_LEAF(tags::kSwRecordLayoutVProp, Attribute, valueNames::kString, kRoleSwRecordLayoutVProp, true,
            "postProcessVPropForRecLayout"),
    QZ_LEAF(tags::kSwRecordLayoutVIndex, Attribute, valueNames::kString, kRoleSwRecordLayoutVIndex, true,
            "postProcessVIndexForRecLayout"),
};

} // namespace

ContextSequence Impl::processSwRecordLayout(const Context& context) {
    openPackageElement(context, kSwRecordLayout, kSwRecordLayoutScope);
    return ContextSequence();
}

ContextSequence Impl::postProcessSwRecordLayout(const Context& context) { return closePackageElement(context); }

ContextSequence Impl::processSwRecordLayoutGroup(const Context&) {
    openScope(kSwRecordLayoutGroupScope);
    return handleContext(createElement(kSwRecordLayoutGroup, kRoleSwRecordLayoutGroup, Krel::String(), Context()), 0);
}

ContextSequence Impl::postProcessSwRecordLayoutGroup(const Context& context) {
    postProcessElement(context);
    return handleContext(1);
}

ContextSequence Impl::processSwRecordLayoutV(const Context&) {
    openScope(kSwRecordLayoutVScope);
    return handleContext(createElement(kSwRecordLayoutV, kRoleSwRecordLayoutV, Krel::String(), Context()), 0);
}

ContextSequence Impl::postProcessSwRecordLayoutV(const Context& context) {
    postProcessElement(context);
    return handleContext(1);
}

// The axis of a value is a decimal integer, handed on as its decimal text; "STRING" or "ARRAY" leave it unset with a message.
ContextSequence Impl::postProcessVAxisForRecLayout(const Context& context) {
    const Krel::String text = getValue(context);
    std::int32_t axis = 0;
    if (readIntegerText(context, text, axis, true))
        pendingSequence.addContext(
            createAttribute(kInteger, kRoleSwRecordLayoutVAxis, Krel::String(numbertext::decimalText(axis)), Context()));
    removeLastPostTransform(context);
    return ContextSequence();
}

} // namespace Transforms
} // namespace mmArplatform
