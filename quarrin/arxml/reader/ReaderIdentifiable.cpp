// The content every identifiable carries before its own children: the UUID attribute, SHORT-NAME,
// LONG-NAME, DESC, CATEGORY and ADMIN-DATA. An identifiable's object is created when its SHORT-NAME
// has been read: its id is its UUID when UUIDs are used, else a short id that stands for its
// qualified name (PathIndex::idOf).
#include "arxml/reader/ReaderCore.hpp"
#include "arxml/reader/ReaderIds.hpp"

#include <algorithm>
#include <iterator>

#include "arxml/core/ArxmlTags.hpp"
#include "arxml/core/MessageBuilders.hpp"
#include "arxml/reader/ReaderScopeTable.hpp"
#include "Krel/Merger.hpp"
#include "Krel/Serializer/Resolver.hpp"
#include "quarrin/arxml/Utils.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ReaderCore;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;

namespace {

// The value becomes the id; the Context is an element Context again, whatever it was.
void setElementValue(Context& element, const Krel::String& value) { element.setElement(value); }

// The letters of the ids of an identifiable's long name and description (qualifiedId).
const Krel::String kLongNameSuffix = u"L";
const Krel::String kDescSuffix = u"D";

// The identifiable content besides the SHORT-NAME start rule, which each element gives its own
// handler. The SHORT-NAME end rule comes last, and registerIdentifiable registers the start rule
// after the table: postProcessShortName then takes both off the end of the framework's lists, where
// that is cheapest. Rules of other tags never match the same event as those, so their order among
// them changes no rule's choice.
const Impl::ScopeRow kIdentifiableScope[] = {
    QZ_ENTER(tags::kLongName, processLongName),
    QZ_ENTER(tags::kDesc, processDesc),
    QZ_LEAVE(tags::kCategory, postProcessCategory),
    QZ_ENTER(tags::kAdminData, processAdminData),
    QZ_LEAVE(tags::kShortName, postProcessShortName),
};
const Impl::ScopeRow& kShortNameLeaveRow = std::end(kIdentifiableScope)[-1];

// The SHORT-NAME start rule of registerIdentifiableScope.
const Impl::ScopeRow kShortNameEnterRow = QZ_ENTER(tags::kShortName, processShortName);

// The second form, for identifiables whose texts have no place in the model: LONG-NAME and DESC
// are kept as texts per qualified name, CATEGORY and ADMIN-DATA are passed over. The SHORT-NAME end
// rule comes last, as in the first.
const Impl::ScopeRow kIdentifiable2Scope[] = {
    QZ_ENTER(tags::kLongName, processLongName2),
    QZ_CONSUME(tags::kLongName, Leave, "dontPostProcessLongName"),
    QZ_ENTER(tags::kDesc, processDesc2),
    QZ_CONSUME(tags::kDesc, Leave, "dontPostProcessDesc"),
    QZ_CONSUME(tags::kCategory, Leave, "dontPostProcessCategory"),
    QZ_CONSUME(tags::kAdminData, Enter, "dontProcessAdminData"),
    QZ_CONSUME(tags::kAdminData, Leave, "dontPostProcessAdminData"),
    QZ_LEAVE(tags::kShortName, postProcessShortName),
};

// LONG-NAME and DESC of an identifiable: a text object in their own scope, whose L-4 or L-2 texts
// the language-text leaf reads.
const Impl::ScopeRow kLongNameScope[] = {
    QZ_LEAF(tags::kL4, LanguageText, docNames::LLongName::kClass, docNames::MultiLanguageLongName::kRoleL4, false,
            "postProcessL4"),
    QZ_LEAVE(tags::kLongName, postProcessLongName),
};

const Impl::ScopeRow kDescScope[] = {
    QZ_LEAF(tags::kL2, LanguageText, docNames::LOverviewParagraph::kClass,
            docNames::MultiLanguageOverviewParagraph::kRoleL2, false, "postProcessL2"),
    QZ_LEAVE(tags::kDesc, postProcessDesc),
};

} // namespace

ContextSequence Impl::registerIdentifiable(const Context&, Handler shortNameHandler) {
    pushIdentifiableCounters();
    registerScope(kIdentifiableScope);
    registerPreTransform(tags::kShortName, shortNameHandler);
    return ContextSequence();
}

const Impl::CompiledScope& Impl::compiledIdentifiableScope(ScopeTable table) {
    if (const CompiledScope* compiled = readyScope(compiledIdentifiableSlots, table)) return *compiled;
    bool ready = false;
    CompiledScope& compiled = cachedScope(compiledIdentifiableScopes, compiledIdentifiableSlots, table, ready);
    if (ready) return compiled;
    const ScopeRow* const end = table.rows + table.size;
    // The two SHORT-NAME rules go last, where postProcessShortName takes them off the end of the
    // framework's lists instead of from under every rule of the scope. A rule wins over the rules
    // before it only for the events both match, and rules of other tags never match a SHORT-NAME:
    // the order changes what a rule wins only when the table has rules of that tag too (or an
    // untagged one), which then keep the order registerIdentifiable and registerScope give them.
    const bool shortNameLast = std::none_of(table.rows, end, [](const ScopeRow& row) {
        return row.tag.empty() || row.tag == tags::kShortName;
    });
    if (!shortNameLast) {
        compileRow(compiled, kShortNameEnterRow);
        compileRow(compiled, kShortNameLeaveRow);
    }
    for (const ScopeRow& row : kIdentifiableScope)
        if (&row != &kShortNameLeaveRow) compileRow(compiled, row);
    for (const ScopeRow* row = table.rows; row != end; ++row) compileRow(compiled, *row);
    if (shortNameLast) {
        compileRow(compiled, kShortNameEnterRow);
        compileRow(compiled, kShortNameLeaveRow);
    }
    return compiled;
}

void Impl::registerIdentifiableScope(ScopeTable table) {
    pushIdentifiableCounters();
    registerCompiled(compiledIdentifiableScope(table));
}

ContextSequence Impl::registerIdentifiable2(const Context&, Handler shortNameHandler) {
    pushIdentifiableCounters();
    registerScope(kIdentifiable2Scope);
    registerPreTransform(tags::kShortName, shortNameHandler);
    return ContextSequence();
}

void Impl::processUuid(const Context& event, Context& element) {
    if (!options.useUuid) return;
    const Krel::String& uuid = getAttributeText(tags::kAttrUuid, event);
    if (uuid.empty()) return;
    uuidSeen = true;
    setElementValue(element, uuid);
}

Context Impl::addShortName(Context& element, const std::u16string& name) {
    shortNamePath.push_back(name);
    shortNamePath2.push_back(name);
    // The id stands for the path's node, as an identifiable's without a UUID does: values nested N
    // deep are N short ids instead of N full paths.
    const PathIndex::Node node = currentPathNode();
    pathsWithoutUuid.set(node);
    setElementValue(element, PathIndex::idOf(node));
    return createAttribute(valueNames::kString, foundationNames::NamedElement::kRoleName, Krel::String(name), element);
}

ContextSequence Impl::processShortName(const Context&) { return ContextSequence(); }

Krel::String Impl::pathOfId(const Krel::String& id) const {
    const PathIndex::Node node = PathIndex::nodeOfId(id.view());
    return node == PathIndex::kNone || node >= paths.size() ? id : Krel::String(paths.path(node));
}

bool Impl::packageReadBefore(PathIndex::Node node) { return paths.markPackage(node, fileNumber); }

ContextSequence Impl::postProcessShortName(const Context& context) {
    // A second SHORT-NAME of an identifiable that has its name: it reaches the rule of an unnamed
    // identifiable around it, which must not take it for its own.
    if (!isUnnamedIdentifiable()) {
        const Tamsk::Location location = getLocation(context);
        Utils::pushMsg(Krel::UserMessage::Error,
                       qdk::autosar::xmlReaderMisplacedElement(context.roleName().str(), context.parentRoleName().str(),
                                                               location.getFileName(), location.getLine()));
        return ContextSequence();
    }
    // Texts of the model are copied out through view(): str() would keep a second copy of each
    // name with the model's text for as long as the model lives.
    const Krel::String name = getValue(context);
    shortNamePath.emplace_back(name.view());
    shortNamePath2.emplace_back(name.view());
    // The path's node is looked up below, after the UUID's slots are asked for.
    expectPathNode();
    // The UUID is the one the look-ahead element carries. The flag alone may be left over from an
    // identifiable that had a UUID but no SHORT-NAME, and must not give this one an empty id.
    // The tables keep this text, not copies of it.
    const Krel::String uuid = uuidSeen ? lookAheadContext.value() : Krel::String();
    // The slots the element's id takes in the merger's index and the resolver's registry are hit at
    // random: they are fetched as soon as the id is known, while the rest of the element is made.
    const auto expectId = [this](const Krel::String& id) {
        if (merger) merger->expectExternalId(id);
        if (resolver) resolver->expectElement(id);
    };
    // The UUID is mostly the id, and the UUID table's slot is fetched with the others, all at once,
    // while the path's node is looked up.
    if (!uuid.empty()) {
        uuidToPath.expect(uuid);
        expectId(uuid);
    }
    // The element's path is its node; the path's text is made only where it is shown or is the id.
    const PathIndex::Node node = currentPathNode();
    if (lookAheadContext.typeName() == commonNames::Package::kClass && packageReadBefore(node)) {
        const Tamsk::Location location = getLocation(context);
        Utils::pushMsg(Krel::UserMessage::Warning,
                       qdk::autosar::xmlReaderSiblingPackagesMerged(getQualifiedName(std::u16string()),
                                                                    location.getFileName(), location.getLine()));
    }
    const auto inserted = uuid.empty() ? std::make_pair(uuidToPath.end(), false) : uuidToPath.try_emplace(uuid, node);
    const bool uuidTaken = !uuid.empty() && !inserted.second && inserted.first->second != node;
    if (uuidTaken) {
        const Tamsk::Location location = getLocation(context);
        Utils::pushMsg(Krel::UserMessage::Error, qdk::autosar::xmlReaderSameUuidForDifferentElements(
                                                     paths.path(inserted.first->second), getQualifiedName(std::u16string()),
                                                     location.getFileName(), location.getLine(), std::u16string(uuid.view())));
    }
    uuidSeen = false;
    if (!uuid.empty() && !uuidTaken) {
        pathToUuid.add(node, uuid);
        // The element's id is its UUID: the text it already holds.
        setElementValue(lookAheadContext, uuid);
    } else {
        // Without a UUID of its own (also when another element has it: that one keeps it, and this
        // one stays an element of its own under its path instead of taking the other's place).
        // The id is the short one that stands for the path's node (PathIndex::idOf): a reference
        // to the path finds the element through the node. An identity that takes a suffix is the
        // path's text with it: it stands for no node.
        const Krel::String id = nameSuffixPending ? Krel::String(paths.path(node)) : PathIndex::idOf(node);
        expectId(id);
        pathsWithoutUuid.set(node);
        setElementValue(lookAheadContext, id);
    }
    if (nameSuffixPending) {
        setElementValue(lookAheadContext, Krel::String(std::u16string(lookAheadContext.value().view()) + nameSuffix));
        nameSuffixPending = false;
        nameSuffix.clear();
    }
    pendingSequence.addContext(
        createAttribute(valueNames::kString, foundationNames::NamedElement::kRoleName, name, lookAheadContext));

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

ContextSequence openParagraph(Impl& impl, Impl::ScopeTable scope, const Krel::String& className,
                              const Krel::String& role, const Krel::String& suffix) {
    if (!impl.isDirectChild() || impl.isUnnamedIdentifiable()) return ContextSequence();
    impl.openScope(scope);
    Krel::String id = qualifiedId(impl, suffix);
    impl.paragraphId = id;
    impl.paragraphLanguages.clear();
    return impl.handleContext(createLocalIdElement(impl, className, role, std::move(id)), 0);
}

ContextSequence closeParagraph(Impl& impl, const Context& context) {
    if (!impl.isDirectChild() || impl.isUnnamedIdentifiable()) return ContextSequence();
    impl.paragraphId = Krel::String();
    impl.postProcessElement(context);
    return impl.handleContext(1);
}

} // namespace

ContextSequence Impl::processLongName(const Context&) {
    return openParagraph(*this, kLongNameScope, docNames::MultiLanguageLongName::kClass,
                         commonNames::Identifiable::kRoleLongName, kLongNameSuffix);
}

ContextSequence Impl::postProcessLongName(const Context& context) { return closeParagraph(*this, context); }

ContextSequence Impl::processDesc(const Context&) {
    return openParagraph(*this, kDescScope, docNames::MultiLanguageOverviewParagraph::kClass,
                         commonNames::Identifiable::kRoleDesc, kDescSuffix);
}

ContextSequence Impl::postProcessDesc(const Context& context) { return closeParagraph(*this, context); }

ContextSequence Impl::postProcessCategory(const Context& context) {
    if (!isDirectChild() || isUnnamedIdentifiable()) return ContextSequence();
    Context attribute = createAttribute(valueNames::kString, commonNames::Identifiable::kRoleCategory,
                                        context.value(), lookAheadContext);
    removeLastPostTransform(context);
    return handleContext(std::move(attribute), 0);
}

// The texts are kept under the identifiable's qualified name; one without a SHORT-NAME has none of
// its own, and its texts must not be taken for its container's.
ContextSequence Impl::processLongName2(const Context&) {
    if (isDirectChild() && !isUnnamedIdentifiable()) registerPostTransform(tags::kL4, &Impl::processL4Ex);
    return ContextSequence();
}

ContextSequence Impl::processDesc2(const Context&) {
    if (isDirectChild() && !isUnnamedIdentifiable()) registerPostTransform(tags::kL2, &Impl::processL2Ex);
    return ContextSequence();
}

} // namespace Transforms
} // namespace mmArplatform
