/*
 * Implements Context, a handle to a counted record of the kinds, names and value of an XML
 * element, attribute or reference. Copies of a Context may share a record; the setters write
 * through edit(), and makeUnique gives a Context a record of its own. A Context with no kinds acts
 * as a pattern, and comparing it with one that has kinds is a match, not a field by field
 * comparison. Values may arrive as pending text and are settled by resolvePendingValue.
 * permanentContext swaps a record for a kept one with the same contents.
 */
#include "Krel/Serializer/Context.hpp"

#include <mutex>
#include <string>
#include <unordered_map>

#include "ContextInternal.hpp"
#include "bx/i18n.hpp"

namespace Krel {
namespace Serializer {

namespace internal {

String textFromUtf8(std::string_view utf8) { return String::fromUtf8(utf8); }

// Gives Contexts of equal contents one record that stays. The argument itself comes back when it
// has no record, is permanent already, or cannot be kept.
Context permanentContext(const Context& context) {
    const ContextData* d = ContextAccess::data(context);
    if (!d || d->refs.load(std::memory_order_relaxed) >= kPermanentContextRefs) return context;
    // The key below covers neither attributes, location nor a pending value. Records that differ
    // only in these would be taken for the same one, so they are not kept.
    if (d->valuePending || !d->attributes.empty() || !d->location.isEmpty() || d->location.getColumn() != 0)
        return context;
    // The key: the kinds and each text with its length before it, so that no two records share one.
    std::u16string key(1, static_cast<char16_t>(d->kinds));
    for (const String* text : {&d->value, &d->roleName, &d->typeName, &d->typeUri, &d->uri, &d->parentRoleName,
                               &d->parentTypeName, &d->parentTypeUri, &d->parentUri}) {
        // The length takes two units, low half first: 70000 gives 4464 and 1. Without it the texts
        // "ab", "c" and "a", "bc" would make the same key.
        key += static_cast<char16_t>(text->size() & 0xFFFF);
        key += static_cast<char16_t>(text->size() >> 16);
        key.append(text->view());
    }
    // Never destroyed: Contexts of the records may go after it would have.
    struct Kept {
        std::mutex lock;
        std::unordered_map<std::u16string, ContextData*> records;
    };
    static Kept* kept = new Kept;
    constexpr std::size_t kMostKept = 4096;
    const std::lock_guard<std::mutex> hold(kept->lock);
    auto found = kept->records.find(key);
    if (found == kept->records.end()) {
        // A full table only stops growing: contents already in it are still found, and others keep
        // the record they came with.
        if (kept->records.size() >= kMostKept) return context;
        auto* record = new ContextData(*d);
        // Done while the lock is held and before the record enters the table, so no other thread
        // meets it half prepared.
        ensurePatternKeys(*record);
        // This count is also the mark that the first test of this function recognises.
        record->refs.store(kPermanentContextRefs, std::memory_order_relaxed);
        found = kept->records.emplace(std::move(key), record).first;
    }
    return ContextAccess::adopt(found->second);
}

// The reference count and the pending fields are left out on purpose: the copy counts its own
// owners, and its value is taken through valueOf, so nothing is left to settle.
ContextData::ContextData(const ContextData& o)
    : kinds(o.kinds), matchMask(o.matchMask), matchReady(o.matchReady), roleKey(o.roleKey), parentKey(o.parentKey),
      value(valueOf(o)), roleName(o.roleName), typeName(o.typeName), typeUri(o.typeUri), uri(o.uri),
      parentRoleName(o.parentRoleName), parentTypeName(o.parentTypeName), parentTypeUri(o.parentTypeUri),
      parentUri(o.parentUri), location(o.location), attributes(o.attributes) {}

void resolvePendingValue(const ContextData& data) noexcept {
    // Never called for the shared empty record (it has no pending value), so the cast is safe.
    ContextData& d = const_cast<ContextData&>(data);
    // Short element texts (categories, enumeration literals, flags) are shared, as attribute values are.
    thread_local ShortTextCache shortTexts;
    // A blank text is pending in a form that appendBlankText has to write out first. The thread's
    // buffer is reused, so its old contents are cleared before.
    if (d.pendingBlank) {
        thread_local std::string blank;
        blank.clear();
        appendBlankText(blank, d.pendingValue);
        d.value = shortTexts.get(blank);
        d.pendingBlank = false;
    } else {
        d.value = shortTexts.get(d.pendingValue);
    }
    d.pendingValue.clear();
    d.valuePending = false;
}

const ContextData& emptyContextData() noexcept {
    static const ContextData empty;
    return empty;
}

} // namespace internal

void Context::makeUnique() {
    // The copy is made before the release, which may give up the last hold on the record being
    // read. If the allocation throws, the Context still has its old record.
    internal::ContextData* copy = fData ? new internal::ContextData(*fData) : new internal::ContextData;
    release();
    fData = copy;
}

void Context::destroy(internal::ContextData* data) noexcept { delete data; }

void Context::detach() {
    // A count of 1 means no one else uses the record, so it can be changed in place.
    if (fData && fData->refs.load(std::memory_order_acquire) != 1) makeUnique();
}

void Context::setKind(std::uint16_t k, bool on) {
    internal::ContextData& d = edit();
    d.kinds = on ? static_cast<std::uint16_t>(d.kinds | k) : static_cast<std::uint16_t>(d.kinds & ~k);
}

void Context::setKinds(std::uint16_t kinds) { edit().kinds = kinds; }

void Context::clearKinds() {
    // Looks first, so that a Context without kinds is not given a record of its own for nothing.
    if (kinds() != 0) edit().kinds = 0;
}

void Context::addAttribute(const String& uri, const String& name, const String& value) {
    edit().attributes.emplace_back(uri, name, value);
}

// Returns the first attribute of that name, whatever its URI. An absent attribute and one with an
// empty value give the same result.
String Context::attribute(const String& name) const {
    for (const XmlAttribute& a : data().attributes)
        if (a.name == name) return a.value;
    return String();
}

// Copies the four names of the direct parent and keeps no link to it, so later changes of the
// parent do not show here.
void Context::setParent(const Context& parent) {
    // Read first: the parent may share this Context's record.
    const internal::ContextData& p = parent.data();
    String uri = p.uri, role = p.roleName, typeUri = p.typeUri, typeName = p.typeName;
    internal::ContextData& d = edit();
    d.parentUri = std::move(uri);
    d.parentRoleName = std::move(role);
    d.parentTypeUri = std::move(typeUri);
    d.parentTypeName = std::move(typeName);
}

Context Context::make(std::uint16_t kinds, const String& typeName, const String& typeUri, const String& roleName,
                      String value, const Context& parent) {
    Context c;
    c.fData = new internal::ContextData(kinds, typeName, typeUri, roleName, std::move(value));
    internal::ContextData& d = *c.fData;
    // An empty parent (most of the Contexts made) leaves the parent fields empty, as they are.
    if (const internal::ContextData* p = parent.fData) {
        d.parentRoleName = p->roleName;
        d.parentTypeName = p->typeName;
        d.parentTypeUri = p->typeUri;
        d.parentUri = p->uri;
    }
    return c;
}

void Context::setElement(const String& value) {
    internal::ContextData& d = edit();
    d.value = value;
    // Assigns the kinds instead of adding to them: any attribute, reference or end mark is gone
    // afterwards, while the names stay.
    d.kinds = ElementKind;
}

// Attributes and location are not considered, so a Context that has only these still counts as
// empty.
bool Context::isEmpty() const noexcept {
    const internal::ContextData& d = data();
    return d.kinds == 0 && valueOf(d).empty() && d.roleName.empty() && d.typeName.empty() && d.typeUri.empty() &&
           d.uri.empty() && d.parentRoleName.empty() && d.parentTypeName.empty() && d.parentTypeUri.empty() &&
           d.parentUri.empty();
}

bool Context::matches(const Context& event) const noexcept {
    // A Context without a record is the pattern that asks for nothing and so matches every event.
    if (!fData) return true;
    const internal::ContextData& e = event.data();
    // The event's keys may not be prepared; then the texts are compared directly instead.
    if (!e.matchReady) return internal::patternMatchesText(*fData, e);
    return internal::patternMatches(fData, internal::eventKey(e));
}

std::string Context::toString() const {
    const internal::ContextData& d = data();
    std::string s;
    // The end mark shows only together with the element kind. Type URIs are not printed.
    if (d.kinds & ElementKind) s += (d.kinds & EndElementKind) ? "ENDELEMENT " : "ELEMENT ";
    if (d.kinds & AttributeKind) s += "ATTR ";
    if (d.kinds & ReferenceKind) s += "REF ";
    if (d.kinds & MultiValuedKind) s += "MULTI ";
    if (d.kinds & ExternalKind) s += "EXTERNAL ";
    s += "value=";
    s += valueOf(d).to_string();
    s += ", roleName=";
    s += d.roleName.to_string();
    s += ", typeName=";
    s += d.typeName.to_string();
    s += ", uri=";
    s += d.uri.to_string();
    s += ", parentRoleName=";
    s += d.parentRoleName.to_string();
    s += ", parentTypeName=";
    s += d.parentTypeName.to_string();
    s += ", parentUri=";
    s += d.parentUri.to_string();
    return s;
}

bool Context::operator==(const Context& o) const noexcept {
    if (fData == o.fData) return true;
    const internal::ContextData& a = data();
    const internal::ContextData& b = o.data();
    // Each form of equality below wants the role names equal where both have one (a pattern's empty
    // name matches any): two different names answer at once, without the keys a match would hash.
    if (!a.roleName.empty() && !b.roleName.empty() && !internal::sameText(a.roleName, b.roleName)) return false;
    const bool patternA = a.kinds == 0, patternB = b.kinds == 0;
    // Two patterns are compared by role names and URIs alone; their values and type names play no
    // part.
    if (patternA && patternB)
        return a.roleName == b.roleName && a.uri == b.uri && a.parentRoleName == b.parentRoleName &&
               a.parentUri == b.parentUri;
    // Equality with a pattern is not transitive: two events with different values can both equal
    // one pattern without being equal to each other.
    if (patternA) return matches(o);
    if (patternB) return o.matches(*this);
    // Two events must agree in each field listed; location and attributes are left out, so they
    // may differ between equal Contexts.
    return a.kinds == b.kinds && valueOf(a) == valueOf(b) && a.roleName == b.roleName && a.typeName == b.typeName &&
           a.typeUri == b.typeUri && a.uri == b.uri && a.parentRoleName == b.parentRoleName &&
           a.parentTypeName == b.parentTypeName && a.parentTypeUri == b.parentTypeUri && a.parentUri == b.parentUri;
}

} // namespace Serializer
} // namespace Krel
