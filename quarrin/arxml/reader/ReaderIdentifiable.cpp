// The content every identifiable carries before its own children: the UUID attribute, SHORT-NAME,
// LONG-NAME, DESC, CATEGORY and ADMIN-DATA. An identifiable's object is created when its SHORT-NAME
// has been read: its id is its qualified name, or its UUID when UUIDs are used.
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

#include "arxml/core/MessageBuilders.hpp"
#include "arxml/reader/ReaderNames.hpp"
#include "quarrin/arxml/Utils.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer4p0::ArxmlReadTransformerImpl;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;

namespace {

// The value becomes the id; the Context is an element Context again, whatever it was.
void setElementValue(Context& element, const Krel::String& value) { element.setElement(value); }

const Krel::String kLongNameSuffix = u"/LongName";
const Krel::String kDescSuffix = u"/Desc";

} // namespace

ContextSequence Impl::registerIdentifiable(const Context&, Handler shortNameHandler) {
    pushIdentifiableCounters();
    registerPreTransform(names::kTagShortName, shortNameHandler);
    registerPostTransform(names::kTagShortName, &Impl::postProcessShortName);
    registerPreTransform(names::kTagLongName, &Impl::processLongName);
    registerPreTransform(names::kTagDesc, &Impl::processDesc);
    registerPostTransform(names::kTagCategory, &Impl::postProcessCategory);
    registerPreTransform(names::kTagAdminData, &Impl::processAdminData);
    return ContextSequence();
}

ContextSequence Impl::registerIdentifiable2(const Context&, Handler shortNameHandler) {
    pushIdentifiableCounters();
    registerPreTransform(names::kTagShortName, shortNameHandler);
    registerPostTransform(names::kTagShortName, &Impl::postProcessShortName);
    registerPreTransform(names::kTagLongName, &Impl::processLongName2);
    registerPostTransform(names::kTagLongName, &Impl::dontPostProcessLongName);
    registerPreTransform(names::kTagDesc, &Impl::processDesc2);
    registerPostTransform(names::kTagDesc, &Impl::dontPostProcessDesc);
    registerPostTransform(names::kTagCategory, &Impl::dontPostProcessCategory);
    registerPreTransform(names::kTagAdminData, &Impl::dontProcessAdminData);
    registerPostTransform(names::kTagAdminData, &Impl::dontPostProcessAdminData);
    return ContextSequence();
}

void Impl::processUuid(const Context& event, Context& element) {
    if (!options.useUuid) return;
    const std::u16string uuid = getAttributeValue(names::kAttrUuid, event);
    if (uuid.empty()) return;
    uuidSeen = true;
    setElementValue(element, Krel::String(uuid));
}

Context Impl::addShortName(Context& element, const std::u16string& name) {
    shortNamePath.push_back(name);
    shortNamePath2.push_back(name);
    setElementValue(element, Krel::String(getQualifiedName(std::u16string())));
    return createAttribute(names::kString, names::kRoleName, Krel::String(name), element);
}

ContextSequence Impl::processShortName(const Context&) { return ContextSequence(); }

ContextSequence Impl::postProcessShortName(const Context& context) {
    const Krel::String name = getValue(context);
    shortNamePath.push_back(name.str());
    shortNamePath2.push_back(name.str());
    std::u16string id = getQualifiedName(std::u16string());
    // The UUID is the one the look-ahead element carries. The flag alone may be left over from an
    // identifiable that had a UUID but no SHORT-NAME, and must not give this one an empty id.
    const std::u16string uuid = uuidSeen ? lookAheadContext.value().str() : std::u16string();
    if (!uuid.empty()) {
        pathToUuid.emplace(id, uuid);
        const auto inserted = uuidToPath.emplace(uuid, id);
        if (!inserted.second && inserted.first->second != id) {
            const Tamsk::Location location = getLocation(context);
            Utils::pushMsg(Krel::UserMessage::Error,
                           qdk::autosar::xmlReaderSameUuidForDifferentElements(
                               inserted.first->second, id, location.getFileName(), location.getLine(), uuid));
        }
        id = uuid;
    } else {
        pathsWithoutUuid[id] = true;
    }
    uuidSeen = false;
    setElementValue(lookAheadContext, Krel::String(std::move(id)));
    pendingSequence.addContext(createAttribute(names::kString, names::kRoleName, name, lookAheadContext));

    // Once per identifiable: a SHORT-NAME further down belongs to a nested identifiable, which
    // registers rules of its own.
    removeLastPreTransform(context);
    removeLastPostTransform(context);

    if (recording) return ContextSequence();
    ContextSequence result;
    result.reserve(pendingSequence.size() + 1);
    result.addContext(lookAheadContext);
    result.append(pendingSequence);
    resetLookAhead();
    return result;
}

namespace {

// LONG-NAME and DESC of an identifiable: a text object in their own scope, whose L-4 or L-2 texts
// are read by the leaf handler.
struct TextParagraph {
    const Krel::String& tag;
    const Krel::String& leafTag;
    Impl::Handler leafHandler;
    Impl::Handler leaveHandler;
    const Krel::String& className;
    const Krel::String& role;
    const Krel::String& suffix;
};

ContextSequence openParagraph(Impl& impl, const TextParagraph& paragraph) {
    if (!impl.isDirectChild() || impl.isUnnamedIdentifiable()) return ContextSequence();
    impl.pushScope();
    impl.registerPostTransform(paragraph.leafTag, paragraph.leafHandler);
    impl.registerPostTransform(paragraph.tag, paragraph.leaveHandler);
    Krel::String id(impl.getQualifiedName(std::u16string()));
    id += paragraph.suffix;
    return impl.handleContext(impl.createElement(paragraph.className, paragraph.role, id, Context()), 0);
}

ContextSequence closeParagraph(Impl& impl, const Context& context) {
    if (!impl.isDirectChild() || impl.isUnnamedIdentifiable()) return ContextSequence();
    impl.postProcessElement(context);
    return impl.handleContext(1);
}

} // namespace

ContextSequence Impl::processLongName(const Context&) {
    return openParagraph(*this, {names::kTagLongName, names::kTagL4, &Impl::postProcessL4, &Impl::postProcessLongName,
                                 names::kLongName, names::kRoleLongName, kLongNameSuffix});
}

ContextSequence Impl::postProcessLongName(const Context& context) { return closeParagraph(*this, context); }

ContextSequence Impl::processDesc(const Context&) {
    return openParagraph(*this, {names::kTagDesc, names::kTagL2, &Impl::postProcessL2, &Impl::postProcessDesc,
                                 names::kOverviewParagraph, names::kRoleDesc, kDescSuffix});
}

ContextSequence Impl::postProcessDesc(const Context& context) { return closeParagraph(*this, context); }

ContextSequence Impl::postProcessCategory(const Context& context) {
    if (!isDirectChild() || isUnnamedIdentifiable()) return ContextSequence();
    const Context attribute = createAttribute(names::kString, names::kRoleCategory, context.value(), lookAheadContext);
    removeLastPostTransform(context);
    return handleContext(attribute, 0);
}

// The texts are kept under the identifiable's qualified name; one without a SHORT-NAME has none of
// its own, and its texts must not be taken for its container's.
ContextSequence Impl::processLongName2(const Context&) {
    if (isDirectChild() && !isUnnamedIdentifiable()) registerPostTransform(names::kTagL4, &Impl::processL4Ex);
    return ContextSequence();
}

ContextSequence Impl::processDesc2(const Context&) {
    if (isDirectChild() && !isUnnamedIdentifiable()) registerPostTransform(names::kTagL2, &Impl::processL2Ex);
    return ContextSequence();
}

ContextSequence Impl::dontPostProcessLongName(const Context&) { return ContextSequence(); }
ContextSequence Impl::dontPostProcessDesc(const Context&) { return ContextSequence(); }
ContextSequence Impl::dontPostProcessCategory(const Context&) { return ContextSequence(); }
ContextSequence Impl::dontProcessAdminData(const Context&) { return ContextSequence(); }
ContextSequence Impl::dontPostProcessAdminData(const Context&) { return ContextSequence(); }

} // namespace Transforms
} // namespace mmArplatform
