// The generic leaves that serve the leaf rows of the scope tables (attribute, reference, boolean and
// text elements), and the absolute path of a reference element.
#include "arxml/reader/ReaderCore.hpp"

#include "arxml/core/ArxmlTags.hpp"
#include "arxml/reader/NumberText.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ReaderCore;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;

// The attribute always waits in pendingSequence and the returned sequence is empty. Text that
// acceptValueText turns down adds nothing, yet the rule still goes when removeRule is set.
ContextSequence Impl::postProcessAttribGeneric(const Context& context, const Krel::String& typeName,
                                               const Krel::String& property, bool removeRule) {
    Krel::String text = getValue(context);
    if (acceptValueText(typeName, text, context))
        pendingSequence.addContext(createAttribute(typeName, property, text, Context()));
    if (removeRule) removeLastPostTransform(context);
    return ContextSequence();
}

ContextSequence Impl::postProcessReferenceBaseGeneric(const Context& context, const Krel::String& typeName,
                                                      const Krel::String& role, const Krel::String& path,
                                                      bool removeRule) {
    const Context ref = createReference(typeName, role, path, lookAheadContext, getLocation(context));
    if (removeRule) removeLastPostTransform(context);
    // While recording, the reference is held back in pendingSequence; otherwise it is returned at
    // once, without touching that list.
    if (recording) {
        pendingSequence.addContext(ref);
        return ContextSequence();
    }
    ContextSequence result;
    result.addContext(ref);
    return result;
}

// Only the exact words "true" and "1" give "true"; everything else, empty text and "TRUE"
// included, gives "false". So " 1 " collapses to "1" and becomes "true".
ContextSequence Impl::postProcessBooleanGeneric(const Context& context, const Krel::String& role, bool removeRule) {
    // Must outlive text, which is only a view and owns no characters.
    const Krel::String given = getValue(context);
    // The white space the schema drops around the word.
    const std::u16string_view text = numbertext::collapsed(given.view());
    if (removeRule) removeLastPostTransform(context);
    return handleContext(
        createAttribute(valueNames::kBoolean, role, Krel::String(text == u"true" || text == u"1" ? "true" : "false"),
                        Context()),
        0);
}

// Passes on context.value() as it stands: unlike the attribute leaf, it has no acceptValueText
// check that could drop the text.
ContextSequence Impl::postProcessTextGeneric(const Context& context, const Krel::String& typeName,
                                             const Krel::String& role, bool removeRule) {
    if (removeRule) removeLastPostTransform(context);
    return handleContext(createAttribute(typeName, role, context.value(), Context()), 0);
}

Krel::String Impl::getAbsoluteReference(const Context& context) {
    Krel::String path = getValue(context);
    // Keeps path[0] below from being read on an empty text; no DEST is recorded for it either.
    if (path.empty()) return path;
    if (path[0] != u'/') resolveRelativeReference(context, path);
    Krel::String dest = getAttributeText(tags::kAttrDest, context);
    // Has to follow the resolving above, so that DEST is filed under the same path the caller
    // gets, not under the relative text.
    if (!dest.empty()) referenceDests.record(path, std::move(dest));
    return path;
}

} // namespace Transforms
} // namespace mmArplatform
