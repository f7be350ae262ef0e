// The scoped rule frame: rules registered per open element from its scope table and removed at its
// end, the recorded package-element pattern, the element depth, the short-name paths, the
// per-identifiable counters and the look-ahead recording with which a handler holds back an
// element's Contexts until it knows how to create the element; and the elements passed over with
// their content.
#include "arxml/reader/ReaderCore.hpp"
#include "arxml/reader/ReaderIds.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/core/MessageBuilders.hpp"
#include "quarrin/arxml/Utils.hpp"

#include <iostream>

#include "Krel/Exception.hpp"
#include "Krel/Merger.hpp"
#include "Krel/internal/SlotHash.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ReaderCore;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;

namespace {

// Small enough for the framework's rule function to keep without an allocation.
struct EnterRule {
    Impl* impl;
    Impl::Handler handler;
    ContextSequence operator()(const Context& context) const {
        if (impl->passesOver(context)) return ContextSequence();
        // What an ignored element holds is passed over wherever it stands.
        if (handler != &Impl::dontProcessIgnoredContent && impl->skipsElementInText(context))
            return impl->checkPlacement(ContextSequence(), context);
        return impl->checkPlacement((impl->*handler)(impl->enterElement(context)), context);
    }
};

struct LeaveRule {
    Impl* impl;
    Impl::Handler handler;
    ContextSequence operator()(const Context& context) const {
        if (impl->passesOver(context)) return ContextSequence();
        if (handler != &Impl::dontPostProcessIgnoredContent && impl->leavesElementInText(context))
            return impl->checkPlacement(ContextSequence(), context);
        return impl->checkPlacement(impl->leaveElement((impl->*handler)(context), context), context);
    }
};

// Whether two Contexts are surely unequal by their role names alone: both have one, and they differ
// in length or in their first or last unit. Context's == answers so first, but out of line; a scope's
// removal passes over most of its patterns by this, and leaves the rest to ==.
inline bool differentRoles(std::u16string_view a, std::u16string_view b) noexcept {
    return !a.empty() && !b.empty() && (a.size() != b.size() || a.front() != b.front() || a.back() != b.back());
}

void trace(const char* what, const Context& context, int depth) {
    std::cout << what << context.toString() << ", nestingDepth = " << depth << std::endl;
}

// The rule of one table row: two words, as small as the rules above.
struct RowRule {
    Impl* impl;
    const Impl::ScopeRow* row;
    ContextSequence operator()(const Context& context) const {
        static bool fDump = false;
        if (fDump) std::cout << "rule " << row->name << ": ";
        if (impl->passesOver(context)) return ContextSequence();
        if (row->step == Impl::RuleStep::Enter) {
            if (impl->skipsElementInText(context)) return impl->checkPlacement(ContextSequence(), context);
            const Context& entered = impl->enterElement(context);
            return impl->checkPlacement(
                row->handler ? (impl->*row->handler)(entered) : impl->serveLeaf(row->leaf, entered), context);
        }
        if (impl->leavesElementInText(context)) return impl->checkPlacement(ContextSequence(), context);
        return impl->checkPlacement(
            impl->leaveElement(row->handler ? (impl->*row->handler)(context) : impl->serveLeaf(row->leaf, context),
                               context),
            context);
    }
};
static_assert(sizeof(RowRule) <= sizeof(EnterRule), "a table rule must stay within the framework's in-place buffer");

} // namespace

Impl::CompiledScope& Impl::cachedScope(std::unordered_map<const ScopeRow*, CompiledScope>& scopes,
                                       CompiledScopeSlot* slots, ScopeTable table, bool& ready) {
    CompiledScopeSlot& slot = slots[compiledScopeSlot(table)];
    if (slot.rows != table.rows) {
        slot.rows = table.rows;
        slot.compiled = &scopes[table.rows];
    }
    CompiledScope& compiled = *slot.compiled;
    ready = false;
    if (!compiled.enterRules.empty() || !compiled.leaveRules.empty()) {
        if (compiled.workingNamespace.view().data() == workingNamespace.view().data() ||
            compiled.workingNamespace == workingNamespace) {
            ready = true;
            return compiled;
        }
        compiled.enterRules.clear();
        compiled.leaveRules.clear();
    }
    compiled.workingNamespace = workingNamespace;
    return compiled;
}

void Impl::compileRow(CompiledScope& compiled, const ScopeRow& row) {
    // The process's one record of the pattern: a scope's table is copied into the rule lists at
    // every element that opens the scope, and copies of it cost no count.
    const Context pattern = Krel::Serializer::internal::permanentContext(
        createAutosarContext(row.tag, Krel::String(), Krel::String(), Krel::String()));
    (row.step == RuleStep::Enter ? compiled.enterRules : compiled.leaveRules).emplace_back(pattern, RowRule{this, &row});
}

const Impl::CompiledScope& Impl::compiledScope(ScopeTable table) {
    if (const CompiledScope* compiled = readyScope(compiledScopeSlots, table)) return *compiled;
    bool ready = false;
    CompiledScope& compiled = cachedScope(compiledScopes, compiledScopeSlots, table, ready);
    if (!ready)
        for (const ScopeRow* row = table.rows; row != table.rows + table.size; ++row) compileRow(compiled, *row);
    return compiled;
}

void Impl::registerCompiled(const CompiledScope& compiled) {
    owner.addPreTransforms(compiled.enterRules);
    owner.addPostTransforms(compiled.leaveRules);
}

void Impl::registerScope(ScopeTable table) { registerCompiled(compiledScope(table)); }

void Impl::openScope(ScopeTable table) {
    pushScope();
    registerScope(table);
}

ContextSequence Impl::serveLeaf(const LeafRecord& leaf, const Context& context) {
    switch (leaf.kind) {
    case LeafKind::Consume:
        break;
    case LeafKind::Attribute:
        return postProcessAttribGeneric(context, *leaf.typeName, *leaf.role, leaf.removesItself);
    case LeafKind::Reference:
        return postProcessReferenceBaseGeneric(context, *leaf.typeName, *leaf.role, getAbsoluteReference(context),
                                               leaf.removesItself);
    case LeafKind::Text:
        return postProcessTextGeneric(context, *leaf.typeName, *leaf.role, leaf.removesItself);
    case LeafKind::LanguageText:
        return postProcessLanguageTextGeneric(context, *leaf.typeName, *leaf.role);
    case LeafKind::Boolean:
        return postProcessBooleanGeneric(context, *leaf.role, leaf.removesItself);
    }
    return ContextSequence();
}

void Impl::openIdentifiableElement(const Context& context, const Krel::String& className, const Krel::String& role,
                                   ScopeTable table) {
    pushScope();
    registerIdentifiableScope(table);
    lookAheadContext = createElement(className, role, Krel::String(), Context());
    processUuid(context, lookAheadContext);
}

void Impl::openRecordedElement(const Context& context, const Krel::String& className, const Krel::String& role,
                               ScopeTable table) {
    pushContextInfo();
    openIdentifiableElement(context, className, role, table);
}

ContextSequence Impl::closeRecordedElement(const Context& context) {
    // An element without SHORT-NAME never had its object made: what it held back goes with it, and
    // its end closes nothing. (Handed on, its content would land in whatever comes next.)
    const bool named = !isUnnamedIdentifiable();
    ContextSequence element;
    if (named) {
        if (lookAheadContext.kinds() != 0) element.addContext(lookAheadContext);
        element.append(pendingSequence);
    }
    popContextInfo();
    pendingSequence.append(element);
    postProcessIdentifiableElement(context);
    return named ? handleContext(1) : ContextSequence();
}

const Context& Impl::rulePattern(const Krel::String& tag, const Krel::String& parentTag) {
    const std::u16string_view t = tag.view(), p = parentTag.view(), ns = workingNamespace.view();
    PatternSlot& slot = patternSlots[Krel::internal::slotOfKey(
        reinterpret_cast<std::uintptr_t>(t.data()) ^ (reinterpret_cast<std::uintptr_t>(p.data()) << 1), kPatternSlotBits)];
    using Krel::internal::isSameText;
    if (!slot.pattern.isEmpty() && isSameText(slot.tag, t) && isSameText(slot.parentTag, p) &&
        isSameText(slot.workingNamespace, ns))
        return slot.pattern;
    slot.pattern =
        Krel::Serializer::internal::permanentContext(createAutosarContext(tag, Krel::String(), parentTag, Krel::String()));
    slot.tag = tag;
    slot.parentTag = parentTag;
    slot.workingNamespace = workingNamespace;
    return slot.pattern;
}

void Impl::registerPreTransform(const Krel::String& tag, Handler handler) {
    const Context& pattern = rulePattern(tag, Krel::String());
    owner.addPreTransform(pattern, EnterRule{this, handler});
}

void Impl::registerPostTransform(const Krel::String& tag, Handler handler, const Krel::String& parentTag) {
    const Context& pattern = rulePattern(tag, parentTag);
    owner.addPostTransform(pattern, LeaveRule{this, handler});
}

namespace {
// Whether the text is the tag. Asked of every event's parent, which is mostly another tag: one of
// the same length mostly differs in its first unit (AR-PACKAGE and SHORT-NAME, ELEMENTS and
// CATEGORY), which answers without a compare of the whole text.
inline bool isTag(std::u16string_view text, const Krel::String& tag) noexcept {
    const std::u16string_view t = tag.view();
    return text.size() == t.size() && (t.empty() || (text.front() == t.front() && text == t));
}
} // namespace

bool Impl::standsInText(const Context& context) const {
    const std::u16string_view parent = context.parentRoleName().view();
    if (isTag(parent, tags::kShortName) || isTag(parent, tags::kShortLabel) || isTag(parent, tags::kCategory) ||
        isTag(parent, tags::kV) || isTag(parent, tags::kVt))
        return true;
    // The VALUE of a literal is its number or text; other VALUEs (a system constant's) hold formulas.
    // At an element's start its parent's tag is the last open one, at its end its own.
    if (!isTag(parent, tags::kValue)) return false;
    const std::size_t literal = openTags.size() - (context.isEndElement() ? 3 : 2);
    return literal < openTags.size() && (openTags[literal] == tags::kNumericalValueSpecification ||
                                         openTags[literal] == tags::kTextValueSpecification);
}

bool Impl::skipsElementInText(const Context& context) {
    if (!standsInText(context)) return false;
    skipMisplacedElement(context);
    return true;
}

bool Impl::leavesElementInText(const Context& context) {
    if (!context.isEndElement() || !standsInText(context)) return false;
    reportMisplacedElement(context);
    return true;
}

const Context& Impl::enterElement(const Context& context) {
    static bool fDump = false;
    if (fDump) trace("enterElement: ", context, nestingDepth);
    if (context.isElement()) ++nestingDepth;
    return context;
}

ContextSequence Impl::leaveElement(ContextSequence sequence, const Context& context) {
    static bool fDump = false;
    if (context.isEndElement()) --nestingDepth;
    if (fDump) trace("leaveElement: ", context, nestingDepth);
    return sequence;
}

void Impl::pushScope() {
    scopeStack.push_back(currentScope);
    currentScope = ScopeContexts{owner.preTransforms.size(), owner.postTransforms.size()};
}

void Impl::popScope() {
    if (scopeStack.empty())
        Krel::assertionFailed(assertionSource.name, assertionSource.popScopeLine, __PRETTY_FUNCTION__, "%s",
                              "Invalid popScope() on an empty stack");
    currentScope = scopeStack.back();
    scopeStack.pop_back();
}

ContextSequence Impl::postProcessElement(const Context&) {
    // The scope's rules are the ends of the lists: they go from the back.
    owner.truncatePreTransforms(currentScope.enterBegin);
    owner.truncatePostTransforms(currentScope.leaveBegin);
    popScope();
    return ContextSequence();
}

ContextSequence Impl::postProcessIdentifiableElement(const Context& context) {
    // Pop back to the depth the name paths had when the identifiable started: one without a
    // SHORT-NAME pushed nothing, and its end must neither pop its container's name nor close the
    // container's object, since it never opened one of its own.
    const std::size_t depth = shortNameDepthStack.empty() ? 0 : shortNameDepthStack.back();
    const bool named = shortNamePath.size() > depth;
    while (shortNamePath.size() > depth) popShortNamePath();
    while (shortNamePath2.size() > depth) popShortNamePath2();
    postProcessElement(context);
    popIdentifiableCounters();
    ContextSequence result;
    if (named) result.addContext(context);
    return result;
}

namespace {
// The first rule of the scope that begins at `begin` whose pattern == the event `context` (in the
// order they were added), taken off: the last rule equal to that pattern goes, which is the scope's
// own (the scope's rules are the newest).
template <class Remove>
void removeScopeRule(const Krel::Serializer::Transformer::RuleList& rules, std::size_t begin, const Context& context,
                     Remove&& remove) {
    const std::u16string_view role = context.roleName().view();
    for (std::size_t i = begin; i < rules.size(); ++i) {
        const Context& pattern = rules[i].first;
        if (differentRoles(pattern.roleName().view(), role)) continue;
        if (pattern == context) {
            // A copy: the list's own goes with the rule.
            const Context kept = pattern;
            remove(kept);
            return;
        }
    }
}
} // namespace

void Impl::removeLastPostTransform(const Context& context) {
    removeScopeRule(owner.postTransforms, currentScope.leaveBegin, context,
                    [this](const Context& pattern) { owner.removeLastPostTransform(pattern); });
}

void Impl::removeLastPreTransform(const Context& context) {
    removeScopeRule(owner.preTransforms, currentScope.enterBegin, context,
                    [this](const Context& pattern) { owner.removeLastPreTransform(pattern); });
}

ContextSequence Impl::popShortNamePath() {
    if (!shortNamePath.empty()) shortNamePath.pop_back();
    if (shortNameNodes.size() > shortNamePath.size()) shortNameNodes.resize(shortNamePath.size());
    return ContextSequence();
}

void Impl::expectPathNode() const noexcept {
    // Only the last part is new in the common case: the node of the part before it is known.
    const std::size_t parts = shortNamePath.size();
    if (parts == 0 || shortNameNodes.size() + 1 < parts) return;
    if (parts >= 2 && shortNameNodes[parts - 2] == PathIndex::kNone) return;
    paths.expect(parts == 1 ? paths.top() : shortNameNodes[parts - 2], shortNamePath.back());
}

PathIndex::Node Impl::currentPathNode() {
    // The parts named since the last one asked for get their nodes now, each below the one before.
    std::size_t known = std::min(shortNameNodes.size(), shortNamePath.size());
    while (known > 0 && shortNameNodes[known - 1] == PathIndex::kNone) --known;
    shortNameNodes.resize(shortNamePath.size(), PathIndex::kNone);
    PathIndex::Node node = known == 0 ? paths.top() : shortNameNodes[known - 1];
    for (std::size_t i = known; i < shortNamePath.size(); ++i) shortNameNodes[i] = node = paths.add(node, shortNamePath[i]);
    return node;
}

ContextSequence Impl::popShortNamePath2() {
    if (!shortNamePath2.empty()) shortNamePath2.pop_back();
    return ContextSequence();
}

std::u16string Impl::getQualifiedName(const std::u16string& extra) const {
    // Made in one allocation: a path of a few levels would otherwise grow the text several times.
    std::size_t size = extra.empty() ? 0 : extra.size() + 1;
    for (const std::u16string& part : shortNamePath) size += part.size() + 1;
    std::u16string name;
    name.reserve(size);
    for (const std::u16string& part : shortNamePath) {
        name += u'/';
        name += part;
    }
    if (!extra.empty()) {
        name += u'/';
        name += extra;
    }
    return name;
}

const std::u16string& Impl::currentQualifiedName() const {
    qualifiedNameText.clear();
    for (const std::u16string& part : shortNamePath) {
        qualifiedNameText += u'/';
        qualifiedNameText += part;
    }
    return qualifiedNameText;
}

namespace {
// The decimal digits of `value` at `out`; their number.
std::size_t putDecimal(char16_t* out, unsigned long value) noexcept {
    char16_t digits[20];
    std::size_t n = 0;
    do {
        digits[n++] = static_cast<char16_t>(u'0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (std::size_t i = 0; i < n; ++i) out[i] = digits[n - 1 - i];
    return n;
}
} // namespace

Krel::String qualifiedId(Impl& impl, const Krel::String& suffix, bool numbered) {
    // Written unit by unit: the suffixes are a letter, and a formatted print of each id cost more
    // than the rest of the element it names.
    const std::u16string_view letters = suffix.view();
    char16_t small[64];
    std::u16string large;
    char16_t* id = small;
    if (letters.size() > sizeof small / sizeof small[0] - 32) {
        large.resize(letters.size() + 32);
        id = &large[0];
    }
    std::size_t n = 0;
    id[n++] = u'/';
    n += putDecimal(id + n, impl.currentPathNode());
    for (char16_t c : letters) id[n++] = c;
    if (numbered) {
        const int number = impl.identifiableCounter++;
        if (number < 0) id[n++] = u'-';
        n += putDecimal(id + n, number < 0 ? 0ul - static_cast<unsigned long>(number) : static_cast<unsigned long>(number));
    }
    return Krel::String(std::u16string_view(id, n));
}

Context createLocalIdElement(Impl& impl, const Krel::String& className, const Krel::String& role, Krel::String id) {
    // The id's slot in the merger's index is hit at random: it is fetched while the element's
    // Context is made and handed on, before the framework creates the object.
    const bool local = !id.empty();
    if (local && impl.merger) impl.merger->expectExternalId(id);
    Context element = impl.createElement(className, role, std::move(id), Context());
    if (local) element.setIsLocalId(true);
    return element;
}

void Impl::pushIdentifiableCounters() {
    identifiableDepthStack.push_back(identifiableDepth);
    identifiableCounterStack.push_back(identifiableCounter);
    shortNameDepthStack.push_back(shortNamePath.size());
    identifiableDepth = nestingDepth;
    identifiableCounter = 0;
}

void Impl::popIdentifiableCounters() {
    if (!identifiableDepthStack.empty()) {
        identifiableDepth = identifiableDepthStack.back();
        identifiableDepthStack.pop_back();
    }
    if (!identifiableCounterStack.empty()) {
        identifiableCounter = identifiableCounterStack.back();
        identifiableCounterStack.pop_back();
    }
    if (!shortNameDepthStack.empty()) shortNameDepthStack.pop_back();
}

std::u16string Impl::nextIdentifiableNumber() {
    const std::string digits = std::to_string(identifiableCounter++);
    return std::u16string(digits.begin(), digits.end());
}

Context Impl::endContext() {
    Context end;
    end.setKinds(Context::ElementKind | Context::EndElementKind);
    return end;
}

Context Impl::endOf(const Context& element) {
    Context end = element;
    end.setIsElement(true);
    end.setIsEndElement(true);
    return end;
}

ContextSequence Impl::handleContext(int endCount) { return handleContext(Context(), Context(), Context(), endCount); }

ContextSequence Impl::handleContext(Context c1, int endCount) {
    return handleContext(std::move(c1), Context(), Context(), endCount);
}

ContextSequence Impl::handleContext(Context c1, Context c2, int endCount) {
    return handleContext(std::move(c1), std::move(c2), Context(), endCount);
}

ContextSequence Impl::handleContext(Context c1, Context c2, Context c3, int endCount) {
    // Empty arguments stand for the Contexts the shorter forms do not take. The sequence is made
    // with its room at once: grown one Context at a time, it was allocated up to three times.
    // While recording, they go straight to the held-back sequence, without a sequence of their own.
    const std::size_t given = (c1.kinds() != 0) + (c2.kinds() != 0) + (c3.kinds() != 0);
    const std::size_t size = given + static_cast<std::size_t>(endCount > 0 ? endCount : 0);
    ContextSequence sequence;
    ContextSequence& out = recording ? pendingSequence : sequence;
    if (!recording) sequence.reserve(size);
    for (Context* c : {&c1, &c2, &c3})
        if (c->kinds() != 0) out.addContext(std::move(*c));
    if (endCount > 0) {
        static const Context end = Krel::Serializer::internal::permanentContext(endContext());
        for (int i = 0; i < endCount; ++i) out.addContext(end);
    }
    return sequence;
}

void Impl::resetLookAhead() {
    lookAheadContext = Context();
    pendingSequence.clear();
}

void Impl::pushContextInfo() {
    ContextInfo info;
    info.recording = recording;
    info.lookAheadContext = std::move(lookAheadContext);
    info.pendingSequence = std::move(pendingSequence);
    info.valueSpecRole = valueSpecRole;
    contextInfoStack.push_back(std::move(info));
    lookAheadContext = Context();
    pendingSequence.clear();
}

void Impl::popContextInfo() {
    if (contextInfoStack.empty())
        Krel::assertionFailed(assertionSource.name, assertionSource.popContextLine, __PRETTY_FUNCTION__, "%s",
                              "Invalid popContext() on an empty stack");
    ContextInfo& info = contextInfoStack.back();
    recording = info.recording;
    lookAheadContext = std::move(info.lookAheadContext);
    pendingSequence = std::move(info.pendingSequence);
    valueSpecRole = std::move(info.valueSpecRole);
    contextInfoStack.pop_back();
}

// --- Elements passed over -----------------------------------------------------------------------

void Impl::ignoreElement() {
    pushScope();
    ignoredDepth = 0;
    registerPreTransform(Krel::String(), &Impl::dontProcessIgnoredContent);
    registerPostTransform(Krel::String(), &Impl::dontPostProcessIgnoredContent);
}

void Impl::reportMisplacedElement(const Context& context) {
    const Tamsk::Location location = getLocation(context);
    Utils::pushMsg(Krel::UserMessage::Error,
                   qdk::autosar::xmlReaderMisplacedElement(context.roleName().str(), context.parentRoleName().str(),
                                                           location.getFileName(), location.getLine()));
}

void Impl::skipMisplacedElement(const Context& context) {
    reportMisplacedElement(context);
    ignoreElement();
}

ContextSequence Impl::dontProcessIgnoredContent(const Context& context) {
    if (context.isElement()) ++ignoredDepth;
    return ContextSequence();
}

ContextSequence Impl::dontPostProcessIgnoredContent(const Context& context) {
    if (!context.isEndElement()) return ContextSequence();
    if (ignoredDepth > 0) {
        --ignoredDepth;
        return ContextSequence();
    }
    // The ignored element's own end.
    return postProcessElement(context);
}

ContextSequence Impl::dontProcessElement(const Context& context) {
    passOverNotRead(context);
    return ContextSequence();
}

} // namespace Transforms
} // namespace mmArplatform
