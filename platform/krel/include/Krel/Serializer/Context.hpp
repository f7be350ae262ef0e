#pragma once
// Krel::Serializer::Context: the record that travels between the XMI reader and writer and the
// transformers that drive them. On read it is an event (the start or end of an XML element, a piece
// of text) or a Context a rule returns (an element, attribute or reference to create); on write it is
// an output event (element start or end, value element, attribute, comment, mixed content).
//
// A Context is a handle with copy-on-write: copying one costs a count, and changing a copy never
// changes a copy that was already sent or stored. A default Context is empty and allocates nothing.
//
// Equality (operator==) knows two sorts of Context:
// - a pattern has no kind flag (the Contexts of rules, the empty Context);
// - an event has at least one kind flag.
// Pattern vs pattern compares roleName, uri, parentRoleName and parentUri; pattern vs event (either
// order) is the rule match (matches()); event vs event compares all nine text fields and all kind
// flags (location and attributes are not compared).
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Krel/String.hpp"
#include "Tamsk/Location.hpp"

namespace Krel {
namespace Serializer {

// One XML attribute: on read an attribute of the element (namespace, local name, value); on write a
// (namespace, name, value) triple written as the element's attribute.
struct XmlAttribute {
    XmlAttribute() = default;
    XmlAttribute(String uri_, String name_, String value_)
        : uri(std::move(uri_)), name(std::move(name_)), value(std::move(value_)) {}
    String uri;
    String name;
    String value;
};

namespace internal {
struct ContextAccess;

// Small blocks for the records an import makes by the million (Contexts, the arrays of short
// sequences): per-thread free lists by size, so that making and dropping them costs no malloc.
void* allocateSmall(std::size_t bytes);
void freeSmall(void* block, std::size_t bytes) noexcept;

template <class T>
struct SmallAllocator {
    using value_type = T;
    SmallAllocator() noexcept = default;
    template <class U>
    SmallAllocator(const SmallAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(allocateSmall(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { freeSmall(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const SmallAllocator<U>&) const noexcept { return true; }
    template <class U>
    bool operator!=(const SmallAllocator<U>&) const noexcept { return false; }
};

// The shared record behind a Context. Its layout is visible only so that the getters are inline.
struct ContextData {
    std::atomic<std::int32_t> refs{1};
    std::uint16_t kinds = 0;
    // Pattern match keys (hashes of roleName and parentRoleName, and which of the four pattern fields
    // are set), computed on first use and forgotten on every change.
    mutable std::uint8_t matchMask = 0;
    mutable bool matchReady = false;
    mutable std::uint64_t roleKey = 0;
    mutable std::uint64_t parentKey = 0;
    String value;
    String roleName;
    String typeName;
    String typeUri;
    String uri;
    String parentRoleName;
    String parentTypeName;
    String parentTypeUri;
    String parentUri;
    Tamsk::Location location;
    std::vector<XmlAttribute> attributes;
    // The value of a reader end event, as the parser delivered it (UTF-8), until it is first read:
    // most end events are offered to rules that never look at their text.
    std::string pendingValue;
    bool valuePending = false;
    // The pending value is white space kept as runs (see the serializer's appendBlankRuns).
    bool pendingBlank = false;

    ContextData() = default;
    ContextData(const ContextData& o);
    // Context::make's record: the texts copied in as it is built, not set one by one afterwards.
    ContextData(std::uint16_t k, const String& typeName_, const String& typeUri_, const String& roleName_,
                String&& value_) noexcept
        : kinds(k), value(std::move(value_)), roleName(roleName_), typeName(typeName_), typeUri(typeUri_) {}
    ContextData& operator=(const ContextData&) = delete;
    static void* operator new(std::size_t bytes) { return allocateSmall(bytes); }
    static void operator delete(void* block, std::size_t bytes) noexcept { freeSmall(block, bytes); }
};

const ContextData& emptyContextData() noexcept;

// The count of a record that lives as long as the process (see permanentContext): set before the
// record is handed out and never changed, so copying a Context of it and dropping the copy neither
// counts nor frees it, and changing a copy gives the copy a record of its own.
constexpr std::int32_t kPermanentContextRefs = 0x40000000;
// Converts a pending value into `value`.
void resolvePendingValue(const ContextData& data) noexcept;
inline const String& valueOf(const ContextData& d) noexcept {
    if (d.valuePending) resolvePendingValue(d);
    return d.value;
}
} // namespace internal

class Context {
public:
    // The kind flags, as bits of kinds().
    enum Kind : std::uint16_t {
        ElementKind = 1u << 0,
        EndElementKind = 1u << 1,
        AttributeKind = 1u << 2,
        ReferenceKind = 1u << 3,
        ValueElementKind = 1u << 4,
        MultiValuedKind = 1u << 5,
        ExternalKind = 1u << 6,
        ProxyKind = 1u << 7,
        CommentKind = 1u << 8,
        MixedContentKind = 1u << 9,
        TextNodeKind = 1u << 10,
        // On an element: its value matches the element when it is read again (the merger's key),
        // but is no name by which other elements refer to it, so the resolver does not keep it.
        LocalIdKind = 1u << 11,
    };

    Context() noexcept = default;
    Context(const Context& o) noexcept : fData(o.fData) { retain(fData); }
    Context(Context&& o) noexcept : fData(o.fData) { o.fData = nullptr; }
    Context& operator=(const Context& o) noexcept {
        retain(o.fData);
        release();
        fData = o.fData;
        return *this;
    }
    Context& operator=(Context&& o) noexcept {
        if (this != &o) {
            release();
            fData = o.fData;
            o.fData = nullptr;
        }
        return *this;
    }
    ~Context() { release(); }

    // Text fields.
    const String& value() const noexcept { return internal::valueOf(data()); }
    const String& roleName() const noexcept { return data().roleName; }
    const String& typeName() const noexcept { return data().typeName; }
    const String& typeUri() const noexcept { return data().typeUri; }
    const String& uri() const noexcept { return data().uri; }
    const String& parentRoleName() const noexcept { return data().parentRoleName; }
    const String& parentTypeName() const noexcept { return data().parentTypeName; }
    const String& parentTypeUri() const noexcept { return data().parentTypeUri; }
    const String& parentUri() const noexcept { return data().parentUri; }
    void setValue(const String& v) { edit().value = v; }
    void setRoleName(const String& v) { edit().roleName = v; }
    void setTypeName(const String& v) { edit().typeName = v; }
    void setTypeUri(const String& v) { edit().typeUri = v; }
    void setUri(const String& v) { edit().uri = v; }
    void setParentRoleName(const String& v) { edit().parentRoleName = v; }
    void setParentTypeName(const String& v) { edit().parentTypeName = v; }
    void setParentTypeUri(const String& v) { edit().parentTypeUri = v; }
    void setParentUri(const String& v) { edit().parentUri = v; }

    // Kind flags. A new Context has every flag clear.
    std::uint16_t kinds() const noexcept { return fData ? fData->kinds : 0; }
    bool isElement() const noexcept { return has(ElementKind); }
    bool isEndElement() const noexcept { return has(EndElementKind); }
    bool isAttribute() const noexcept { return has(AttributeKind); }
    bool isReference() const noexcept { return has(ReferenceKind); }
    bool isValueElement() const noexcept { return has(ValueElementKind); }
    bool isMultiValued() const noexcept { return has(MultiValuedKind); }
    bool isExternal() const noexcept { return has(ExternalKind); }
    bool isProxy() const noexcept { return has(ProxyKind); }
    bool isComment() const noexcept { return has(CommentKind); }
    bool isMixedContent() const noexcept { return has(MixedContentKind); }
    bool isTextNode() const noexcept { return has(TextNodeKind); }
    bool isLocalId() const noexcept { return has(LocalIdKind); }
    void setIsElement(bool on) { setKind(ElementKind, on); }
    void setIsEndElement(bool on) { setKind(EndElementKind, on); }
    void setIsAttribute(bool on) { setKind(AttributeKind, on); }
    void setIsReference(bool on) { setKind(ReferenceKind, on); }
    void setIsValueElement(bool on) { setKind(ValueElementKind, on); }
    void setIsMultiValued(bool on) { setKind(MultiValuedKind, on); }
    void setIsExternal(bool on) { setKind(ExternalKind, on); }
    void setIsProxy(bool on) { setKind(ProxyKind, on); }
    void setIsComment(bool on) { setKind(CommentKind, on); }
    void setIsMixedContent(bool on) { setKind(MixedContentKind, on); }
    void setIsTextNode(bool on) { setKind(TextNodeKind, on); }
    void setIsLocalId(bool on) { setKind(LocalIdKind, on); }
    void setKinds(std::uint16_t kinds);
    void clearKinds();

    // Position in the input (reader events, references); empty when unknown.
    const Tamsk::Location& location() const noexcept { return data().location; }
    void setLocation(const Tamsk::Location& location) { edit().location = location; }

    // The XML attributes: on read the element's attributes in document order (namespace declarations
    // excluded); on write the triples written as attributes. The non-const form makes the data unshared
    // first; do not keep the reference across a copy of this Context.
    const std::vector<XmlAttribute>& attributes() const noexcept { return data().attributes; }
    std::vector<XmlAttribute>& attributes() { return edit().attributes; }
    void addAttribute(const String& uri, const String& name, const String& value);
    // The value of the first attribute with that (local) name, any namespace; empty when none.
    String attribute(const String& name) const;

    // parentUri, parentRoleName, parentTypeUri, parentTypeName := the parent's uri, roleName, typeUri,
    // typeName (an empty parent empties them).
    void setParent(const Context& parent);
    // A new Context made in one step, as the setters would make it from an empty one: these kind
    // flags, typeName, typeUri, roleName and value, and parent fields as setParent(parent) sets them.
    // The value is taken by value: a text made for the Context moves in without a count.
    static Context make(std::uint16_t kinds, const String& typeName, const String& typeUri, const String& roleName,
                        String value, const Context& parent);
    // value := text, every kind flag cleared, isElement set.
    void setElement(const String& value);

    // No kind flag and every text field empty.
    bool isEmpty() const noexcept;
    // No kind flag: a rule pattern.
    bool isPattern() const noexcept { return kinds() == 0; }
    // Rule match: each of this Context's roleName, uri, parentRoleName and parentUri is empty or equal
    // to the event's. Flags, value, types, location and attributes are not looked at.
    bool matches(const Context& event) const noexcept;

    // The debug text: kind words ("ENDELEMENT " or "ELEMENT ", "ATTR ", "REF ", "MULTI ", "EXTERNAL "),
    // then "value=…, roleName=…, typeName=…, uri=…, parentRoleName=…, parentTypeName=…, parentUri=…".
    std::string toString() const;

    // Makes the data unshared (a copy when another Context shares it).
    void detach();
    // True when no other Context shares the data (or there is none).
    bool isUnique() const noexcept { return !fData || fData->refs.load(std::memory_order_acquire) == 1; }

    bool operator==(const Context& o) const noexcept;
    bool operator!=(const Context& o) const noexcept { return !(*this == o); }

private:
    const internal::ContextData& data() const noexcept { return fData ? *fData : internal::emptyContextData(); }
    bool has(std::uint16_t k) const noexcept { return fData && (fData->kinds & k) != 0; }
    void setKind(std::uint16_t k, bool on);
    // The data, unshared and with its match keys forgotten, ready to change.
    internal::ContextData& edit() {
        if (!fData || fData->refs.load(std::memory_order_acquire) != 1) makeUnique();
        if (fData->valuePending) internal::resolvePendingValue(*fData);
        fData->matchReady = false;
        return *fData;
    }
    void makeUnique();
    static void retain(internal::ContextData* data) noexcept {
        if (data && data->refs.load(std::memory_order_relaxed) < internal::kPermanentContextRefs)
            data->refs.fetch_add(1, std::memory_order_relaxed);
    }
    void release() noexcept {
        // The sole owner destroys without the atomic decrement: no other handle exists that could
        // take a count meanwhile. Most Contexts (events, a rule's results) die unshared.
        if (fData) {
            const std::int32_t refs = fData->refs.load(std::memory_order_acquire);
            if (refs < internal::kPermanentContextRefs &&
                (refs == 1 || fData->refs.fetch_sub(1, std::memory_order_acq_rel) == 1))
                destroy(fData);
        }
        fData = nullptr;
    }
    static void destroy(internal::ContextData* data) noexcept;

    internal::ContextData* fData = nullptr;
    friend struct internal::ContextAccess;
};

namespace internal {
// The one record of a Context of these fields that the process keeps and never frees: for the
// patterns of rules and the other Contexts a reader makes once and copies by the hundred thousand
// (into every rule list a scope is appended to, into every sequence that closes an element), so
// that those copies cost no atomic count. Its match keys are made before it is handed out, as
// ensurePatternKeys makes them. A Context with attributes, a location or a pending value, or one
// made after the kept ones pass a bound, comes back as it was.
Context permanentContext(const Context& context);
} // namespace internal

} // namespace Serializer
} // namespace Krel
