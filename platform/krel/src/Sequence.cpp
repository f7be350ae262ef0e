// Sequences: standalone lists, live property lists, snapshots and filtered views.
#include <functional>

#include "Krel/Exception.hpp"
#include "Records.hpp"

namespace Krel {
namespace internal {

namespace {
// Handed out by Value::str() for values that are not strings, so the returned reference outlives
// the call.
const String kNoText;

// Reports a null handle under the caller's name, fn. Constness is cast away because even reading
// may refill a filter's cache or, in other calls, change the list.
SeqRep* seqOf(const Interface* i, const char* fn) {
    if (!i)
        nullSequenceFailure(fn);
    return static_cast<SeqRep*>(const_cast<Interface*>(i));
}

// Follows a chain of filters down to the list at its base and gives that list's version, so a
// change there reaches a filter over a filter too.
std::uint64_t stampOf(const SeqRep* s) {
    return s->mode == SeqRep::Mode::Filtered ? stampOf(s->filter->source) : s->version;
}

const ValueList& itemsOf(SeqRep* s);

// Rebuilds the cache unless both the base list's version and the global mutation count are
// unchanged. The version alone is not enough: a filter's answer can depend on the properties of an
// item, which may change while the list stays the same.
void refreshFilter(SeqRep* s) {
    FilterState& f = *s->filter;
    const std::uint64_t stamp = stampOf(s);
    if (f.cacheVersion == stamp && f.cacheMutation == gMutationCount)
        return;
    f.cache.clear();
    for (const Value& item : itemsOf(f.source)) {
        // A null result drops the item. Otherwise the result itself is cached, which need not be
        // the item that was passed in.
        const Generic::Ref r = f.vtable->filterGet(f.filterList, Generic::Ref(item));
        if (!r.isNull())
            f.cache.push_back(r.value());
    }
    f.cacheVersion = stamp;
    f.cacheMutation = gMutationCount;
}

// The reference points into live storage: a later change to the list, or a refill of the filter's
// cache, can invalidate it or references to its elements.
const ValueList& itemsOf(SeqRep* s) {
    if (s->mode == SeqRep::Mode::Filtered) {
        refreshFilter(s);
        return s->filter->cache;
    }
    return s->items;
}

[[noreturn]] void indexFailure(std::size_t index, std::size_t size) {
    assertionFailed("krel/Sequence", __LINE__, __PRETTY_FUNCTION__, "Sequence index %d out of range (size %d)",
                    static_cast<int>(index), static_cast<int>(size));
}

} // namespace

// Scans while there are fewer than 16 items and no index. The first lookup at 16 or more builds
// the hash index, which then stays in use even if the list shrinks, so code that edits the items
// must keep it in step.
bool seqContainsValue(SeqRep* s, const Value& v) {
    if (!s->index && s->items.size() < 16) {
        for (const Value& x : s->items)
            if (valuesEqual(x, v))
                return true;
        return false;
    }
    if (!s->index) {
        s->index.reset(new std::unordered_set<Value, ValueHash, ValueEq>());
        for (const Value& x : s->items)
            s->index->insert(x);
    }
    return s->index->count(v) != 0;
}

namespace {
const TypeDesc* typeForKind(VK k) {
    Registry& r = registry();
    switch (k) {
    case VK::String: return r.stringType;
    case VK::Integer: return r.integerType;
    case VK::Real: return r.realType;
    case VK::Boolean: return r.booleanType;
    default: return nullptr;
    }
}
} // namespace

const String& Value::str() const noexcept {
    return fKind == VK::String ? *reinterpret_cast<const String*>(fStr) : kNoText;
}

// Kinds must match first, so Integer 1 and Real 1.0 differ. Objects, descriptors and sequences
// compare by pointer, not by content.
bool valuesEqual(const Value& a, const Value& b) noexcept {
    if (a.kind() != b.kind())
        return false;
    switch (a.kind()) {
    case VK::None: return true;
    case VK::Object: return a.obj() == b.obj();
    case VK::String: return a.str() == b.str();
    case VK::Integer:
    case VK::Boolean:
    case VK::Enum: return a.integer() == b.integer();
    // A NaN equals nothing, itself included, so neither a search nor a uniqueness check finds one.
    case VK::Real: return a.real() == b.real();
    case VK::DataSize: return a.count() == b.count() && a.unit() == b.unit();
    case VK::Descriptor: return a.descriptor() == b.descriptor();
    case VK::Sequence: return a.rawPointer() == b.rawPointer();
    }
    return false;
}

// Must agree with valuesEqual: equal values need equal hashes. The kind is not mixed in, so
// Integer 1 and Enum 1 collide, and the equality test tells them apart.
std::size_t ValueHash::operator()(const Value& v) const noexcept {
    switch (v.kind()) {
    case VK::Object: return std::hash<const void*>()(v.obj());
    case VK::String: return v.str().hash();
    case VK::Real: {
        const double d = v.real();
        // 0.0 and -0.0 compare equal, so both must hash to the same number.
        return d == 0.0 ? 0 : std::hash<double>()(d);
    }
    case VK::DataSize: return std::hash<std::int64_t>()(v.count()) ^ (std::size_t(v.unit()) << 1);
    case VK::Descriptor: return std::hash<const void*>()(v.descriptor());
    default: return std::hash<std::int64_t>()(v.integer());
    }
}

std::size_t seqSize(const Interface* i) { return itemsOf(seqOf(i, __PRETTY_FUNCTION__)).size(); }

const Value& seqAt(const Interface* i, std::size_t index) {
    const ValueList& items = itemsOf(seqOf(i, __PRETTY_FUNCTION__));
    if (index >= items.size())
        indexFailure(index, items.size());
    return items[index];
}

void seqAppend(const Interface* i, const Value& v) {
    SeqRep* s = seqOf(i, __PRETTY_FUNCTION__);
    switch (s->mode) {
    case SeqRep::Mode::Property:
        // A live property list is changed through its owner's record; the version and index are
        // not touched here.
        appendValue(liveRecord(s->owner, __PRETTY_FUNCTION__), s->property, v);
        return;
    case SeqRep::Mode::Standalone:
        // A duplicate is dropped silently, before anything is retained or the version moves.
        if (s->unique && seqContainsValue(s, v))
            return;
        // A standalone list holds one reference for each object entry, given back in seqRemoveAt.
        if (Interface* o = v.obj())
            retain(o);
        s->items.push_back(v);
        if (s->index)
            s->index->insert(v);
        ++s->version;
        return;
    case SeqRep::Mode::Detached:
        nullRefFailure(__PRETTY_FUNCTION__);
    case SeqRep::Mode::Snapshot:
    case SeqRep::Mode::Filtered:
        return;  // read-only: storing stores nothing
    }
}

void seqRemoveAt(const Interface* i, std::size_t index) {
    SeqRep* s = seqOf(i, __PRETTY_FUNCTION__);
    // The range check comes before the mode is looked at, so a bad index fails even on a read-only
    // list, where a good one does nothing.
    const std::size_t n = itemsOf(s).size();
    if (index >= n)
        indexFailure(index, n);
    switch (s->mode) {
    case SeqRep::Mode::Property:
        liveRecord(s->owner, __PRETTY_FUNCTION__);
        removeFromPropertySeq(s, index);
        return;
    case SeqRep::Mode::Standalone: {
        // Copied because the erase destroys the entry, while its object still has to be released.
        const Value item = s->items[index];
        if (s->index)
            s->index->erase(item);
        s->items.erase(s->items.begin() + static_cast<std::ptrdiff_t>(index));
        ++s->version;
        // Released last, once the items, index and version no longer reflect the entry, since this
        // may be the object's final reference.
        if (Interface* o = item.obj())
            release(o);
        return;
    }
    default:
        return;
    }
}

void seqClear(const Interface* i) {
    SeqRep* s = seqOf(i, __PRETTY_FUNCTION__);
    if (s->mode != SeqRep::Mode::Property && s->mode != SeqRep::Mode::Standalone)
        return;
    // Goes through seqRemoveAt so that references and property records are handled as for single
    // removals. Working from the end (2, 1, 0 for three items) spares shifting the rest. The loop
    // relies on each call shortening s->items.
    while (!s->items.empty())
        seqRemoveAt(i, s->items.size() - 1);
}

std::int64_t seqIndexOf(const Interface* i, const Value& v) {
    const ValueList& items = itemsOf(seqOf(i, __PRETTY_FUNCTION__));
    // With duplicates the lowest position wins.
    for (std::size_t k = 0; k < items.size(); ++k)
        if (valuesEqual(items[k], v))
            return static_cast<std::int64_t>(k);
    return -1;
}

bool seqIsValid(const Interface* i) noexcept {
    return i && static_cast<const SeqRep*>(i)->mode != SeqRep::Mode::Detached;
}

bool seqIsReadOnly(const Interface* i) noexcept {
    if (!i)
        return false;
    const auto m = static_cast<const SeqRep*>(i)->mode;
    return m == SeqRep::Mode::Snapshot || m == SeqRep::Mode::Filtered;
}

const TypeDesc* seqElementType(const Interface* i) noexcept {
    return i ? static_cast<const SeqRep*>(i)->elementType : nullptr;
}

Interface* seqCreate(const Model&, SequenceKind kind, bool unique) {
    auto* s = new SeqRep;
    s->identity = nextIdentity();
    s->mode = SeqRep::Mode::Standalone;
    s->seqKind = kind;
    s->unique = unique;
    return s;
}

// Objects and descriptors come back as the existing pointer with no retain here, while plain
// values get a newly made ValueRep.
Interface* handleForValue(const Value& v, const TypeDesc* type) {
    switch (v.kind()) {
    case VK::None:
    case VK::Sequence:
        return nullptr;
    case VK::Object:
        return v.obj();
    case VK::Descriptor:
        return static_cast<Interface*>(const_cast<void*>(v.descriptor()));
    default:
        // A class type cannot describe a plain value, so it is ignored like a null one: an Integer
        // then gets the registry's integerType. Kinds without a basic type, such as DataSize, get
        // null.
        return newValueRep(type && type->tk != TK::Class ? type : typeForKind(v.kind()), v);
    }
}

Value valueForHandle(const Interface* rep) noexcept {
    if (!rep)
        return Value();
    switch (rep->kind) {
    case Interface::ObjectKind:
        return Value::object(const_cast<Interface*>(rep));
    case Interface::ValueKind:
        return static_cast<const ValueRep*>(rep)->value;
    case Interface::PropertyKind:
    case Interface::TypeKind:
        return Value::descriptor(rep);
    // Handles of other kinds become an empty value.
    default:
        return Value();
    }
}

} // namespace internal

namespace filtered_sequence_internal {
namespace detail {
Interface* createFilteredSequence(const Interface* source, const VTable* vt, void* list) {
    if (!source) {
        // The filter list is destroyed here because no sequence will exist to hold it once the
        // failure is reported.
        vt->destroy(list);
        internal::nullSequenceFailure(__PRETTY_FUNCTION__);
    }
    auto* s = new internal::SeqRep;
    s->identity = internal::nextIdentity();
    s->mode = internal::SeqRep::Mode::Filtered;
    s->filter.reset(new internal::FilterState);
    s->filter->source = static_cast<internal::SeqRep*>(const_cast<Interface*>(source));
    // Keeps the source alive for the filter, which reads from it again whenever its cache is out
    // of date.
    internal::retain(s->filter->source);
    s->filter->vtable = vt;
    s->filter->filterList = list;
    return s;
}
} // namespace detail
} // namespace filtered_sequence_internal
} // namespace Krel
