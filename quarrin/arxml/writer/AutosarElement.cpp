// The element builder: events streamed to the framework writer, element starts kept for closing.
#include "arxml/writer/AutosarElement.hpp"

#include <utility>

#include "Krel/Log.hpp"
#include "Krel/Serializer/XmiWriter.hpp"
#include "Krel/Uuid.hpp"
#include "Tamsk/XmlEscape.hpp"
#include "Velmora/metamodel/arplatform/common/Identifiable.hpp"
#include "Velmora/metamodel/foundation/Comment.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/core/ToolInfoHelper.hpp"
#include "arxml/writer/PathSegments.hpp"

namespace mmArplatform {
namespace Transforms {

using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;
using Krel::Serializer::TransformingXmiWriter;

namespace {

// The language of a comment's paragraph, which has none of its own.
const Krel::String kForAll(u"FOR-ALL");

// Both flags together mark an element whose start event also carries its text.
constexpr std::uint16_t kValueElementKinds = Context::ElementKind | Context::ValueElementKind;

// A bad name is reported and nothing more: doAddElement then returns the parent it was given and
// writes no element. The view need not end in a zero, so a string is made for the log call.
void logInvalidTag(std::u16string_view tag) {
    krelLogError("QDK:autosar:xmlWriterInvalidName: autosarElement '%s' is invalid", Krel::String(tag).c_str());
}

// The markup AUTOSAR allows in mixed content: SYSC-REF elements directly in the text, each with no
// attribute but DEST (no namespace declaration, no prefix) and nothing but text inside; comments
// and processing instructions only directly in the text.
bool isAllowedInMixedContent(const Krel::Serializer::MixedContentElement& item) {
    if (item.kind != Krel::Serializer::MixedContentElement::Element) return item.depth == 1;
    // Depth 1 means directly in the text, so a SYSC-REF inside another SYSC-REF is refused. The
    // comparison with "DEST" is on the whole name, which also rules out prefixed attributes and
    // namespace declarations.
    if (item.depth != 1 || item.name != "SYSC-REF") return false;
    for (const auto& attribute : item.attributes)
        if (attribute.first != "DEST") return false;
    return true;
}

} // namespace

void addContextAttribute(Context& context, const Krel::String& name, const Krel::String& value) {
    context.addAttribute(Krel::String(), name, value);
}

// --- EventScratch ------------------------------------------------------------------------------

namespace detail {

// A reused event still holds its last contents, so kinds, name, value and attributes are all reset
// here. If the attributes stayed, the UUID or DEST of an earlier element would appear on the next
// one.
void EventScratch::setUp(Context& event, std::uint16_t kinds, const Krel::String& tag, const Krel::String& value) {
    event.setKinds(kinds);
    event.setRoleName(tag);
    event.setValue(value);
    // The const overload is asked first, so the changeable list is requested only when there is
    // something to clear.
    if (!std::as_const(event).attributes().empty()) event.attributes().clear();
}

// Takes a spare event if there is one, else makes a new one. The caller owns the result and may
// give it back through recycle once its end has been sent.
Context EventScratch::element(std::uint16_t kinds, const Krel::String& tag, const Krel::String& value) {
    if (fSpareElements.empty()) {
        // Reserving here is what lets recycle store events without allocating.
        fSpareElements.reserve(kSpareElements);
        return ArxmlWriteTransformerBase::makeContext(kinds, Context(), tag, value);
    }
    Context event = std::move(fSpareElements.back());
    fSpareElements.pop_back();
    setUp(event, kinds, tag, value);
    return event;
}

void EventScratch::recycle(Context& element) noexcept {
    // The capacity was reserved when the first element was made: keeping one allocates nothing.
    if (element.kinds() != 0 && element.isUnique() && fSpareElements.size() < fSpareElements.capacity())
        fSpareElements.push_back(std::move(element));
    // The caller's event is emptied whether it was kept or not, so it must not be read after this
    // call.
    element = Context();
}

// There is one leaf for the whole scratch, and the next call overwrites it. Attributes have to be
// added and the event sent before another leaf is asked for.
Context& EventScratch::leaf(std::uint16_t kinds, const Krel::String& tag, const Krel::String& value) {
    setUp(fLeaf, kinds, tag, value);
    return fLeaf;
}

// Splits a tag chain once and remembers the parts. The returned reference holds only until a later
// call adds or clears entries, so it must not be kept.
const std::vector<Krel::String>& EventScratch::chainTags(const Krel::String& chain) {
    for (const auto& known : fChains)
        if (known.first.view().data() == chain.view().data() && known.first.size() == chain.size()) return known.second;
    // A full cache is dropped as a whole, which bounds its size without tracking which entries are
    // in use.
    if (fChains.size() == kChains) fChains.clear();
    std::vector<Krel::String> tags;
    for (const std::u16string_view name : pathSegments(chain.view())) tags.emplace_back(name);
    // The entry holds the chain, so that its text stays where it was found.
    fChains.emplace_back(chain, std::move(tags));
    return fChains.back().second;
}

} // namespace detail

// --- OpenElements ------------------------------------------------------------------------------

namespace detail {

OpenElements::OpenElements(OpenElements&& o) noexcept
    : fWriter(o.fWriter), fScratch(o.fScratch), fElements(std::move(o.fElements)), fGroups(std::move(o.fGroups)) {
    // A moved-from vector need not be empty. Clearing both makes close() on the source do nothing;
    // otherwise the same elements could be ended twice.
    o.fElements.clear();
    o.fGroups.clear();
}

bool OpenElements::active() const noexcept { return fWriter && !fWriter->failed; }

// Stricter than active(): a pass that discards its output has a working writer but sends nothing.
// Starts are recorded only when this holds, so such a pass has no ends to send either.
bool OpenElements::sends() const noexcept { return active() && !fWriter->discardsOutput(); }

void OpenElements::push(const ContextSequence& sequence) {
    if (!sends()) return;
    // Sent before it is recorded: if this throws, no end is kept for the sequence.
    fWriter->serializeContextsPre(sequence);
    const std::uint32_t first = static_cast<std::uint32_t>(fElements.size());
    for (const Context& c : sequence)
        if (c.isElement() && !c.isEndElement()) fElements.push_back(c);
    // A group is the index of its first start in fElements. A sequence of two elements followed by
    // a single one gives the groups 0 and 2. A sequence that opened nothing makes no group, so
    // close() has no empty one to send.
    if (fElements.size() > first) fGroups.push_back(first);
}

// Does the same for a single element, using the shared event sequence to avoid making a new one.
void OpenElements::push(const Context& element) {
    if (!sends()) return;
    EventScratch local;
    EventScratch& scratch = fScratch ? *fScratch : local;
    scratch.events.clear();
    scratch.events.addContext(element);
    fWriter->serializeContextsPre(scratch.events);
    // Clearing at once drops the sequence's hold on the element, which would otherwise still count
    // as shared when it comes to be recycled.
    scratch.events.clear();
    fGroups.push_back(static_cast<std::uint32_t>(fElements.size()));
    fElements.push_back(element);
}

// Sends the ends in reverse order of the starts, one sequence for each group. With the groups 0
// and 2 and three elements, element 2 is closed first, then 1 and 0 together. It is called from a
// destructor, so no exception may leave it.
void OpenElements::close() noexcept {
    if (fGroups.empty()) return;
    EventScratch local;
    EventScratch& scratch = fScratch ? *fScratch : local;
    ContextSequence& ends = scratch.events;
    try {
        // The writer is tested again before each group, so after a failure no further ends are
        // sent.
        for (std::size_t g = fGroups.size(); g-- > 0 && active();) {
            const std::size_t begin = fGroups[g];
            ends.clear();
            for (std::size_t i = fElements.size(); i-- > begin;) {
                const Context& start = fElements[i];
                // The end of a group of one element reuses the scratch end, which is unshared again
                // once the sequence holding it is cleared.
                Context end;
                if (fElements.size() - begin == 1) {
                    scratch.end.setRoleName(start.roleName());
                    scratch.end.setKinds(start.kinds() | Context::EndElementKind);
                    end = scratch.end;
                } else {
                    end.setRoleName(start.roleName());
                    end.setKinds(start.kinds() | Context::EndElementKind);
                }
                ends.addContext(std::move(end));
            }
            fWriter->serializeContextsPost(ends);
            // Must come before the recycling below: while the sequence holds an event, the scratch
            // end counts as shared.
            ends.clear();
            // The builder's own element is still held by the builder; the others go back for reuse.
            for (std::size_t i = begin; i < fElements.size(); ++i) scratch.recycle(fElements[i]);
            fElements.resize(begin);
        }
    } catch (const std::exception& e) {
        ends.clear();
        // The flag belongs to the writer, so it also stops later pushes and closes of other
        // builders on the same writer.
        fWriter->failed = true;
        krelLogError("Closing an ARXML element failed: %s", e.what());
    } catch (...) {
        ends.clear();
        fWriter->failed = true;
        krelLogError("Closing an ARXML element failed");
    }
    // After a failure, starts may be left over; dropping them makes a second close() return at
    // once.
    fElements.clear();
    fGroups.clear();
}

} // namespace detail

ScopedContextSequence::ScopedContextSequence(TransformingXmiWriter* writer, const ContextSequence& sequence)
    : fOpen(writer) {
    fOpen.push(sequence);
}

// --- AutosarElement ----------------------------------------------------------------------------

using AutosarElement = ArxmlWriteTransformerBase::AutosarElement;

AutosarElement::AutosarElement(ArxmlWriteTransformerBase* writer, const Krel::String& tag)
    : fTransformer(writer), fOpen(writer->fWriter, &writer->fScratch) {
    // Done in the body because makeElement works through fTransformer, which has to be set by
    // then.
    fTop = makeElement(tag);
    fOpen.push(fTop);
}

// Wraps an element without sending it. Nothing is recorded in fOpen, so the destructor writes no
// end for it; whoever opened the element closes it.
AutosarElement::AutosarElement(ArxmlWriteTransformerBase* writer, const Context& context)
    : fTransformer(writer), fOpen(writer->fWriter, &writer->fScratch), fTop(context) {}

AutosarElement::AutosarElement(ArxmlWriteTransformerBase* writer, const Context& parent, const Krel::String& tag,
                               const NamedElement& element, bool, const Krel::String& role)
    : fTransformer(writer), fOpen(writer->fWriter, &writer->fScratch) {
    openNamed(parent, tag, element, role);
}

AutosarElement::AutosarElement(ArxmlWriteTransformerBase* writer, const Context& /*parent*/, const Krel::String& tag,
                               const Krel::String& shortName, const Krel::String& uuid)
    : fTransformer(writer), fOpen(writer->fWriter, &writer->fScratch) {
    fTop = makeElement(tag);
    // The attribute has to be there before the push, which sends the start with what it holds at
    // that moment.
    if (!uuid.empty()) addContextAttribute(fTop, tags::kAttrUuid, uuid);
    fOpen.push(fTop);
    // SHORT-NAME is written only for a non-empty name, so callers pass empty texts to get a bare
    // element.
    if (!shortName.empty() && fOpen.sends())
        sendLeaf(makeLeaf(tags::kShortName, shortName));
}

AutosarElement::AutosarElement(ArxmlWriteTransformerBase* writer, const Context& /*parent*/, const Krel::String& tag,
                               const Krel::String& value, bool)
    : fTransformer(writer), fOpen(writer->fWriter, &writer->fScratch) {
    // The text travels with the start event, so no separate event for the value follows.
    fTop = makeValueElement(tag, value);
    fOpen.push(fTop);
}

// The source keeps its fTransformer, because its destructor still uses it to recycle.
AutosarElement::AutosarElement(AutosarElement&& o) noexcept
    : fTransformer(o.fTransformer), fOpen(std::move(o.fOpen)), fTop(std::move(o.fTop)) {}

AutosarElement::~AutosarElement() {
    // The ends come first: the list of open elements still holds the event that fTop refers to,
    // and only after it is cleared can fTop be unshared and go back for reuse.
    fOpen.close();
    fTransformer->fScratch.recycle(fTop);
}

void AutosarElement::openNamed(const Context& /*parent*/, const Krel::String& tag, const NamedElement& element,
                               const Krel::String& role) {
    // A UUID text already known for the element and role is preferred; otherwise one is made from
    // the element and the seed for the role. This happens before the output test, so it runs in a
    // discarding pass as well.
    Krel::String uuid = fTransformer->uuidText(element, role);
    if (uuid.empty()) uuid = Krel::getUuid(element, fTransformer->uuidSeed(role));
    fTop = makeElement(tag);
    addContextAttribute(fTop, tags::kAttrUuid, uuid);
    fOpen.push(fTop);

    // What follows is output only.
    if (!fOpen.sends()) return;
    const Krel::String name(fTransformer->getAutosarShortName(element, role));
    const Krel::Sequence<Velmora::metamodel::foundation::Comment> comments = element.ownedComment();
    // An element with a long name or description of its own does not get a DESC from its comments
    // in addition; SHORT-NAME is then an ordinary leaf.
    if (comments.empty() || hasOwnDocumentation(element)) {
        sendLeaf(makeLeaf(tags::kShortName, name));
        return;
    }
    // The comments' DESC is sent while SHORT-NAME is open; the writer puts it after SHORT-NAME.
    detail::OpenElements shortNameScope(fOpen.writer(), &fTransformer->fScratch);
    shortNameScope.push(makeValueElement(tags::kShortName, name));
    addComment(element);
}

void AutosarElement::push(const ContextSequence& sequence) { fOpen.push(sequence); }

// Also true when there is no writer at all, not just after an error.
bool AutosarElement::failed() const noexcept { return !fOpen.active(); }

void AutosarElement::sendLeaf(const Context& context) { fTransformer->sendLeaf(fOpen.writer(), context); }

Context AutosarElement::makeElement(const Krel::String& tag) {
    return fTransformer->fScratch.element(Context::ElementKind, tag, Krel::String());
}

Context AutosarElement::makeValueElement(const Krel::String& tag, const Krel::String& value) {
    return fTransformer->fScratch.element(kValueElementKinds, tag, value);
}

Context& AutosarElement::makeLeaf(const Krel::String& tag, const Krel::String& value) {
    return fTransformer->fScratch.leaf(kValueElementKinds, tag, value);
}

Context AutosarElement::addElement(const Krel::String& tag) { return doAddElement(fTop, tag, false, Krel::String()); }

Context AutosarElement::addElement(const Context& parent, const Krel::String& tag) {
    return doAddElement(parent, tag, false, Krel::String());
}

Context AutosarElement::addElement(const Krel::String& tag, const Krel::String& value) {
    return doAddElement(fTop, tag, true, value);
}

Context AutosarElement::addElement(const Context& parent, const Krel::String& tag, const Krel::String& value) {
    return doAddElement(parent, tag, true, value);
}

// The parent does not decide where the element goes: it lands inside whatever is open in the
// writer, and parent is merely the result for an invalid tag. Without a value the new element
// stays open until this builder closes, so a second call nests inside the first.
Context AutosarElement::doAddElement(const Context& parent, const Krel::String& tag, bool withValue,
                                     const Krel::String& value) {
    if (tag.find(u'/') == Krel::String::npos) {
        if (tag.empty()) {
            logInvalidTag(tag.view());
            return parent;
        }
        // A value element is output only: the first pass makes no event for it.
        if (withValue && !fOpen.sends()) return Context();
        // The tag itself, not a copy: the output writer knows a name it has written by its text.
        if (withValue) {
            const Context& c = makeLeaf(tag, value);
            sendLeaf(c);
            return c;
        }
        Context c = makeElement(tag);
        fOpen.push(c);
        return c;
    }

    // A chain: runs of "/" count as one separator.
    const std::vector<Krel::String>& names = fTransformer->fScratch.chainTags(tag);
    // A tag made of separators alone, such as "/", has no names and is treated like an empty tag.
    if (names.empty()) {
        logInvalidTag(tag.view());
        return parent;
    }
    Context current = parent;
    if (withValue) {
        ContextSequence chain;
        // With the tag "A/B/C" and a value, A and B become plain elements and C carries the value.
        // Writing i + 1 < size avoids subtracting from an unsigned size.
        for (std::size_t i = 0; i + 1 < names.size(); ++i) {
            current = makeElement(names[i]);
            chain.addContext(current);
        }
        current = makeValueElement(names.back(), value);
        chain.addContext(current);
        // The chain gets a list of its own instead of going into fOpen, so that later children of
        // this builder are not placed inside it.
        detail::OpenElements scope(fOpen.writer(), &fTransformer->fScratch);
        scope.push(chain);
        return current;
    }
    // Each name is pushed as its own group and stays open, so the result is the innermost element
    // and later children go into it. The names belong to the cache, so nothing in this loop may
    // call chainTags.
    for (const Krel::String& name : names) {
        current = makeElement(name);
        fOpen.push(current);
    }
    return current;
}

Context AutosarElement::addAttribute(const Krel::String& name, const Krel::String& value) {
    return addAttribute(fTop, name, value);
}

Context AutosarElement::addAttribute(const Context& element, const Krel::String& name, const Krel::String& value) {
    return fTransformer->addAttribute(element, name, value);
}

Context AutosarElement::addReference(const Context& /*parent*/, const Krel::String& tag, const Krel::String& dest,
                                     const Krel::String& path) {
    // Changed in place: makeLeaf has cleared the old attributes, DEST is added, and the leaf goes
    // out before another can overwrite it.
    Context& c = makeLeaf(tag, path);
    addContextAttribute(c, tags::kAttrDest, dest);
    sendLeaf(c);
    return c;
}

Context AutosarElement::addReference(const Krel::String& tag, const Krel::String& dest, const Krel::String& path) {
    return addReference(fTop, tag, dest, path);
}

Context AutosarElement::addReference(const Context& parent, const Krel::String& tag, const Krel::String& dest,
                                     const NamedElement& element, const Krel::String& role) {
    // A reference whose target the model does not hold (a valid file may leave it out) is left out.
    if (!element.isValid()) {
        // The gap is reported with the tag of the reference, and the caller receives an empty
        // event instead of an error.
        fTransformer->reportIncomplete(tag);
        return Context();
    }
    // The reference is output only: the first pass neither makes its path nor looks up its DEST.
    if (!fOpen.sends()) return Context();
    const Krel::String path(fTransformer->getAutosarQualifiedName(element, role));
    // A target that no file defined keeps the DEST it was read with from a file of the writer's
    // schema: the class of the object that stands in for it tells less.
    if (const char16_t* kind = fTransformer->keptDestKind()) {
        const Krel::String kept = ToolInfoHelper::getToolInfo(element, kind).getExternalId();
        if (!kept.empty()) return addReference(parent, tag, kept, path);
    }
    return addReference(parent, tag, dest, path);
}

Context AutosarElement::addReference(const Krel::String& tag, const Krel::String& dest, const NamedElement& element,
                                     const Krel::String& role) {
    return addReference(fTop, tag, dest, element, role);
}

// Unlike addElement with a value, this does not split the tag at "/" or test for an empty one, so
// it needs a single valid name.
Context AutosarElement::addValueElement(const Krel::String& tag, const Krel::String& value) {
    const Context& c = makeLeaf(tag, value);
    sendLeaf(c);
    return c;
}

Context AutosarElement::addValueElementWithAttribute(const Krel::String& tag, const Krel::String& value,
                                                     const Krel::String& name, const Krel::String& attributeValue) {
    Context& c = makeLeaf(tag, value);
    addContextAttribute(c, name, attributeValue);
    sendLeaf(c);
    return c;
}

Context AutosarElement::addValueElementWithAttributes(const Krel::String& tag, const Krel::String& value,
                                                      const Krel::String& name1, const Krel::String& value1,
                                                      const Krel::String& name2, const Krel::String& value2) {
    Context& c = makeLeaf(tag, value);
    addContextAttribute(c, name1, value1);
    addContextAttribute(c, name2, value2);
    sendLeaf(c);
    return c;
}

void AutosarElement::setMixedContent(const Krel::String& text) {
    if (!fOpen.sends()) return;
    // Static, so the filter is built once and shared by later calls.
    static const Krel::Serializer::MixedContentFilter filter(&isAllowedInMixedContent);
    std::string reason;
    Krel::String content = text;
    if (!Krel::Serializer::isWritableMixedContent(text.view(), filter, &reason)) {
        // Not markup this element may hold: the whole text becomes character data.
        std::u16string escaped;
        // The text is escaped as a whole, including parts that would have been allowed: "a
        // <b>x</b>" is written so that it reads back as those very characters.
        Tamsk::xml::appendEscapedText(escaped, text.view());
        content = Krel::String(std::move(escaped));
        krelLogWarning("Mixed content written as text: %s", reason.c_str());
    }
    // The event has no name of its own; its content goes into the element that is open at this
    // moment.
    sendLeaf(fTransformer->fScratch.leaf(Context::MixedContentKind, Krel::String(), content));
}

void AutosarElement::addComment(const NamedElement& element) {
    const Krel::Sequence<Velmora::metamodel::foundation::Comment> comments = element.ownedComment();
    // Avoids an empty DESC for an element without comments.
    if (comments.empty()) return;
    AutosarElement desc(fTransformer, fTop, tags::kDesc, Krel::String(), Krel::String());
    desc.addCommentParagraphs(element);
}

void AutosarElement::addCommentParagraphs(const NamedElement& element) {
    // Writes one paragraph per comment, in the order of the model, into the element this builder
    // has open.
    for (const Velmora::metamodel::foundation::Comment& comment : element.ownedComment())
        addValueElementWithAttribute(tags::kL2, comment.body(), tags::kAttrL, kForAll);
}

bool hasOwnDocumentation(const Velmora::metamodel::foundation::NamedElement& element) {
    const Velmora::metamodel::arplatform::common::Identifiable identifiable(element);
    // For an Identifiable its own fields settle the question; the stored texts are looked up only
    // for other elements.
    if (identifiable.isValid()) return identifiable.hasLongName() || identifiable.hasDesc();
    IdentifiableMap map;
    if (!ToolInfoHelper::getIdentifiableTexts(element, map)) return false;
    for (const Krel::String* key : {&tags::kL4, &tags::kL2}) {
        const auto it = map.find(key->str());
        // A stored but empty text counts as none, so the comments can still supply the DESC.
        if (it != map.end() && !it->second.empty()) return true;
    }
    return false;
}

} // namespace Transforms
} // namespace mmArplatform
