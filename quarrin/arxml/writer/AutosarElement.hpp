#pragma once
// AutosarElement: the scoped builder through which every ARXML writer streams its XML.
//
// Creating a builder opens its element on the output writer at once; destroying it closes
// everything it opened, newest first. Leaf content (value elements, attributes, references,
// comments, mixed content) is written and closed by one call. Nothing is buffered, so the order in
// which a writer creates builders and calls them is the order of the file:
//   1. add an element's attributes before its first child;
//   2. a container opened with addElement(tag) stays open until its builder goes, and everything
//      written meanwhile, through any builder, lands inside it;
//   3. builders are scoped objects, destroyed in reverse order of creation.
//
// Failure: once the framework writer's `failed` flag is set (an I/O error, an unbalanced end, or a
// closing that threw), builders send nothing more and their destructors never throw. failed()
// reports the state; the export's result reports it to the caller of the export.
//
// Typical element writer:
//   if (impl.moveElement(element, role)) return;           // written elsewhere
//   const std::u16string shortName = impl.setQName(element, role);
//   PathScope scope(impl.fPathStack, shortName);
//   AutosarElement e = addElement(parent, u"APPLICATION-SW-COMPONENT-TYPE", shortName, getUuid(element, role));
//   writeIdentifiable(element, e);
//   e.addValueElement(u"CATEGORY", category);
//   e.addReference(u"TYPE-TREF", u"IMPLEMENTATION-DATA-TYPE", type);
//   e.addSequence(u"PORTS", component.Ports(), Krel::String());
#include <functional>
#include <string>

#include <boost/container/small_vector.hpp>

#include "Velmora/metamodel/foundation/Type.hpp"
#include "arxml/writer/ArxmlWriteTransformerBase.hpp"

namespace mmArplatform {
namespace Transforms {

// Appends the (empty namespace, name, value) triple to the context's attribute list; the context
// must not have been sent yet.
void addContextAttribute(Krel::Serializer::Context& context, const Krel::String& name, const Krel::String& value);

namespace detail {
// The element starts a builder or scoped sequence has sent and must close, grouped by the sequence
// they were sent in. Closing sends, per group and newest group first, the end events of its elements
// innermost first, in one serializeContextsPost call; nothing once the writer has failed, and a
// closing that throws sets the writer's failed flag instead of passing the exception on.
class OpenElements {
public:
    OpenElements() noexcept = default;
    // The scratch (of the writer the builders belong to) serves the events sent at once; without
    // one they use their own.
    explicit OpenElements(Krel::Serializer::TransformingXmiWriter* writer, EventScratch* scratch = nullptr) noexcept
        : fWriter(writer), fScratch(scratch) {}
    OpenElements(OpenElements&& o) noexcept;
    OpenElements& operator=(OpenElements&&) = delete;
    ~OpenElements() { close(); }

    // Sends the sequence as start events and keeps its element starts open.
    void push(const Krel::Serializer::ContextSequence& sequence);
    // Sends one element start and keeps it open.
    void push(const Krel::Serializer::Context& element);
    void close() noexcept;
    Krel::Serializer::TransformingXmiWriter* writer() const noexcept { return fWriter; }
    // The writer is there and has not failed.
    bool active() const noexcept;
    // Active, and what is sent is written (not dropped, as in the first pass): only then are events
    // sent and element starts kept for closing.
    bool sends() const noexcept;

private:
    Krel::Serializer::TransformingXmiWriter* fWriter = nullptr;
    EventScratch* fScratch = nullptr;
    boost::container::small_vector<Krel::Serializer::Context, 2> fElements;
    // Index into fElements of the first element of each group.
    boost::container::small_vector<std::uint32_t, 2> fGroups;
};
} // namespace detail

// A context sequence sent at once and closed (its element ends sent) when the scope ends.
class ScopedContextSequence {
public:
    ScopedContextSequence(Krel::Serializer::TransformingXmiWriter* writer, const Krel::Serializer::ContextSequence& sequence);
    ScopedContextSequence(const ScopedContextSequence&) = delete;
    ScopedContextSequence& operator=(const ScopedContextSequence&) = delete;

private:
    detail::OpenElements fOpen;
};

class ArxmlWriteTransformerBase::AutosarElement {
public:
    using Context = Krel::Serializer::Context;
    using NamedElement = Velmora::metamodel::foundation::NamedElement;

    // Root form: opens `tag` at once with an empty parent context, as a plain element, so it nests
    // in whatever element is open in the output.
    AutosarElement(ArxmlWriteTransformerBase* writer, const Krel::String& tag);
    // Wrap form: opens nothing; children go below `context`.
    AutosarElement(ArxmlWriteTransformerBase* writer, const Context& context);
    // Named model element: the element with its "UUID" attribute, then SHORT-NAME and the comments.
    AutosarElement(ArxmlWriteTransformerBase* writer, const Context& parent, const Krel::String& tag,
                   const NamedElement& element, bool unused, const Krel::String& role);
    // Element with a "UUID" attribute when uuid is not empty and a SHORT-NAME when shortName is not.
    AutosarElement(ArxmlWriteTransformerBase* writer, const Context& parent, const Krel::String& tag,
                   const Krel::String& shortName, const Krel::String& uuid);
    // Value element, kept open until the builder goes.
    AutosarElement(ArxmlWriteTransformerBase* writer, const Context& parent, const Krel::String& tag,
                   const Krel::String& value, bool unused);

    AutosarElement(AutosarElement&& o) noexcept;
    AutosarElement(const AutosarElement&) = delete;
    AutosarElement& operator=(const AutosarElement&) = delete;
    AutosarElement& operator=(AutosarElement&&) = delete;
    ~AutosarElement();

    // Sends the sequence as start events and keeps its elements open on this builder.
    void push(const Krel::Serializer::ContextSequence& sequence);
    // The builder's own element (or the wrapped context): the parent of its children.
    Context getTop() const { return fTop; }
    ArxmlWriteTransformerBase* getTransformer() const noexcept { return fTransformer; }
    // True when the output writer has failed (or there is none): nothing is written any more.
    bool failed() const noexcept;

    // A container (a "/"-separated tag opens a chain), kept open on this builder; returns the
    // innermost context. An empty tag logs "QDK:autosar:xmlWriterInvalidName: autosarElement '%s'
    // is invalid", writes nothing and returns the parent.
    Context addElement(const Krel::String& tag);
    Context addElement(const Context& parent, const Krel::String& tag);
    // A complete value element (a chain ending in one); returns the innermost context.
    Context addElement(const Krel::String& tag, const Krel::String& value);
    Context addElement(const Context& parent, const Krel::String& tag, const Krel::String& value);
    Context doAddElement(const Context& parent, const Krel::String& tag, bool withValue, const Krel::String& value);

    // One attribute of this builder's element (or of the given element context), sent at once; it
    // must come before the element's first child.
    Context addAttribute(const Krel::String& name, const Krel::String& value);
    Context addAttribute(const Context& element, const Krel::String& name, const Krel::String& value);

    // A complete reference element with the attribute DEST; its text is the path, or the writer's
    // qualified name of the element for the role.
    Context addReference(const Context& parent, const Krel::String& tag, const Krel::String& dest,
                         const Krel::String& path);
    Context addReference(const Krel::String& tag, const Krel::String& dest, const Krel::String& path);
    Context addReference(const Context& parent, const Krel::String& tag, const Krel::String& dest,
                         const NamedElement& element, const Krel::String& role);
    Context addReference(const Krel::String& tag, const Krel::String& dest, const NamedElement& element,
                         const Krel::String& role = Krel::String());

    Context addValueElement(const Krel::String& tag, const Krel::String& value);
    Context addValueElementWithAttribute(const Krel::String& tag, const Krel::String& value, const Krel::String& name,
                                         const Krel::String& attributeValue);
    Context addValueElementWithAttributes(const Krel::String& tag, const Krel::String& value,
                                          const Krel::String& name1, const Krel::String& value1,
                                          const Krel::String& name2, const Krel::String& value2);

    // Text with inline markup as content of this element. Written as markup only when it is a
    // well-formed fragment whose only elements are SYSC-REF (attribute DEST only, text content
    // only); any other text is written as escaped character data.
    void setMixedContent(const Krel::String& text);

    // DESC with one L-2 L="FOR-ALL" per comment of the element (nothing without comments). The
    // named form calls it after SHORT-NAME unless the element has a long name or description of
    // its own: writeIdentifiable then writes the comments into its one DESC (hasOwnDocumentation).
    void addComment(const NamedElement& element);
    // One L-2 L="FOR-ALL" per comment of the element, under this builder's element (a DESC).
    void addCommentParagraphs(const NamedElement& element);

    // The members of a sequence as children of a new wrapper element, each dispatched through
    // writeAutosarVisit with the role; a null or empty sequence writes nothing. Returns the
    // wrapper's context (empty when nothing was written).
    template <class T>
    Context addSequence(const Krel::String& tag, const Krel::Sequence<T>& sequence, const Krel::String& role);
    // The same for members that only one family writes (&ArxmlWriteTransformerBase::writeAutosarConstVisit,
    // ...): each is dispatched through that family instead of through the fallback's search, which
    // costs an exception per family without a writer for it. As the fallback does, a member the
    // family has no writer for (whose NoSuchVisitable reaches here) is logged as skipped, and the
    // next member is written.
    template <class T>
    Context addSequence(const Krel::String& tag, const Krel::Sequence<T>& sequence, const Krel::String& role,
                        FamilyVisit visit);
    // One reference element per valid member under a new wrapper element (not written for a null
    // or empty sequence).
    template <class T>
    Context addReferences(const Krel::String& tag, const Krel::Sequence<T>& sequence, const Krel::String& referenceTag,
                          const Krel::String& dest);
    // The same with each reference's DEST from the function of its member (a reference to a type
    // names its target's element tag, which differs from member to member); a sequence whose members
    // are all skipped still writes the empty wrapper.
    using TypeDest = std::function<std::u16string(const Velmora::metamodel::foundation::Type&)>;
    template <class T>
    Context addReferences(const Krel::String& tag, const Krel::Sequence<T>& sequence, const Krel::String& referenceTag,
                          const TypeDest& dest);

private:
    // Sends a complete leaf (start, then its end) under this builder's writer.
    void sendLeaf(const Context& context);
    // The event of an element (or value element) that is kept open, from the writer's scratch.
    Context makeElement(const Krel::String& tag);
    Context makeValueElement(const Krel::String& tag, const Krel::String& value);
    // The event of a value element that is sent and closed at once, from the writer's scratch.
    Context& makeLeaf(const Krel::String& tag, const Krel::String& value);
    void openNamed(const Context& parent, const Krel::String& tag, const NamedElement& element, const Krel::String& role);

    ArxmlWriteTransformerBase* fTransformer;
    detail::OpenElements fOpen;
    Context fTop;
};

// True when the element has documentation of its own (an arplatform long name or description, or
// stored long-name or description texts); its comments then go into the DESC that writeIdentifiable
// writes, after LONG-NAME, so that the element has one DESC.
bool hasOwnDocumentation(const Velmora::metamodel::foundation::NamedElement& element);

// Up to two (sequence, wrapper tag) pairs computed by a port writer before it opens the port
// element, written inside it by write(); a pair with a null or empty sequence writes nothing.
template <class T>
struct ArxmlWriteTransformerBase::DelayedSequence {
    Krel::Sequence<T> firstSequence;
    Krel::String firstTag;
    Krel::Sequence<T> secondSequence;
    Krel::String secondTag;

    void write(ArxmlWriteTransformerBase&, AutosarElement& parent) const {
        parent.addSequence(firstTag, firstSequence, Krel::String());
        parent.addSequence(secondTag, secondSequence, Krel::String());
    }
};

template <class T>
Krel::Serializer::Context ArxmlWriteTransformerBase::AutosarElement::addSequence(const Krel::String& tag,
                                                                                 const Krel::Sequence<T>& sequence,
                                                                                 const Krel::String& role) {
    if (!sequence.isValid() || sequence.empty()) return Context();
    AutosarElement wrapper(fTransformer, tag);
    for (const T& member : sequence) fTransformer->writeAutosarVisit(Krel::ClassObject(member), wrapper.getTop(), role);
    return wrapper.getTop();
}

template <class T>
Krel::Serializer::Context ArxmlWriteTransformerBase::AutosarElement::addSequence(const Krel::String& tag,
                                                                                 const Krel::Sequence<T>& sequence,
                                                                                 const Krel::String& role,
                                                                                 FamilyVisit visit) {
    if (!sequence.isValid() || sequence.empty()) return Context();
    AutosarElement wrapper(fTransformer, tag);
    for (const T& member : sequence) {
        try {
            (fTransformer->*visit)(Krel::ClassObject(member), wrapper.getTop(), role);
        } catch (const NoSuchVisitable&) {
            logSkipped(Krel::ClassObject(member));
        }
    }
    return wrapper.getTop();
}

template <class T>
Krel::Serializer::Context ArxmlWriteTransformerBase::AutosarElement::addReferences(
    const Krel::String& tag, const Krel::Sequence<T>& sequence, const Krel::String& referenceTag,
    const Krel::String& dest) {
    if (!sequence.isValid() || sequence.empty()) return Context();
    AutosarElement wrapper(fTransformer, tag);
    for (const T& member : sequence) {
        if (!member.isValid()) continue;
        wrapper.addReference(referenceTag, dest, NamedElement(Krel::ClassObject(member)), Krel::String());
    }
    return wrapper.getTop();
}

template <class T>
Krel::Serializer::Context ArxmlWriteTransformerBase::AutosarElement::addReferences(
    const Krel::String& tag, const Krel::Sequence<T>& sequence, const Krel::String& referenceTag,
    const TypeDest& dest) {
    if (!sequence.isValid() || sequence.empty()) return Context();
    AutosarElement wrapper(fTransformer, tag);
    for (const T& member : sequence) {
        if (!member.isValid()) continue;
        const Krel::ClassObject object(member);
        wrapper.addReference(referenceTag, Krel::String(dest(Velmora::metamodel::foundation::Type(object))),
                             NamedElement(object), Krel::String());
    }
    return wrapper.getTop();
}

// The members of the first sequence, then those of the second, each once. When one of them is null
// or empty the other is returned itself (not a copy).
template <class T>
Krel::Sequence<T> concatSequences(const Krel::Sequence<T>& first, const Krel::Sequence<T>& second) {
    if (!first.isValid() || first.empty()) return second;
    if (!second.isValid() || second.empty()) return first;
    Krel::Sequence<T> result = Krel::MakeSequence<T>(Krel::SequenceKind::Indexed, true);
    for (const T& member : first) result.append(member);
    for (const T& member : second) result.append(member);
    return result;
}

} // namespace Transforms
} // namespace mmArplatform
