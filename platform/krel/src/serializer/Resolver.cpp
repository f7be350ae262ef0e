#include "Krel/Serializer/Resolver.hpp"

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "Krel/Sequence.hpp"
#include "ObjectIndex.hpp"

namespace Krel {
namespace Serializer {

namespace {
constexpr std::uint32_t kNone = 0xffffffffu;  // no entry

// Entry numbers by hash, filled once: a flat table of 8-byte slots (32 bits of the hash, the entry
// number + 1; linear probing, at most half full). Entries of one hash lie along the probe sequence
// in the order they were added, so the first that matches is the first added.
class HashSlots {
public:
    template <class HashOf>
    void fill(std::size_t count, HashOf&& hashOf) {
        std::size_t size = 16;
        while (size < count * 2) size *= 2;
        fSlots.assign(size, 0);
        fMask = size - 1;
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint64_t h = hashOf(i);
            std::size_t at = h & fMask;
            while (fSlots[at] != 0) at = (at + 1) & fMask;
            fSlots[at] = (h >> 32 << 32) | (static_cast<std::uint64_t>(i) + 1);
        }
    }
    // The first entry added whose hash is `h` and that `matches`, or kNone.
    template <class Matches>
    std::uint32_t find(std::uint64_t h, Matches&& matches) const {
        if (fSlots.empty()) return kNone;
        for (std::size_t at = h & fMask;; at = (at + 1) & fMask) {
            const std::uint64_t s = fSlots[at];
            if (s == 0) return kNone;
            if ((s >> 32) != (h >> 32)) continue;
            const std::uint32_t entry = static_cast<std::uint32_t>((s & 0xffffffffu) - 1);
            if (matches(entry)) return entry;
        }
    }
    void clear() {
        std::vector<std::uint64_t>().swap(fSlots);
        fMask = 0;
    }

private:
    std::vector<std::uint64_t> fSlots;
    std::size_t fMask = 0;
};
} // namespace

struct Resolver::Impl {
    internal::UntaggedObjectIndex registered;  // id -> object

    // The domain of earlier imports, and its index (built on the first miss). The index holds the
    // objects the domain had when it was attached, as they are at the first miss: the objects in
    // pre-order, each named one with the entry of its path's prefix, so that no path text is built
    // for the whole domain, and tables from the hash of a path or an external id to the entries that
    // have it, in pre-order; a lookup compares the text itself, and the first entry that has it
    // answers. The objects made since (those of the read itself, with every object below them) are
    // left out: the read registers what it makes, and walking them would cost the read the walk of
    // everything it built so far.
    Model domain;
    String toolId;
    std::uint64_t attachedAt = 0;  // the last identity given when the domain was attached
    bool indexed = false;
    struct Named {
        ClassObject object;
        String name;
        std::uint32_t prefix;  // the named entry whose path this one's path extends, or kNone
        std::uint64_t hash;    // of the path
    };
    struct Identified {
        ClassObject object;
        String id;
        std::uint64_t hash;
    };
    std::vector<Named> named;
    std::vector<Identified> identified;
    HashSlots byPath;        // entries of named
    HashSlots byExternalId;  // entries of identified

    void buildIndex();
    void clearIndex();
    ClassObject findByExternalId(const String& id, bool& found) const;
    ClassObject findByPath(const String& id, bool& found) const;
    bool hasPath(std::uint32_t entry, std::u16string_view path) const;
};

namespace {
// The hash of a text, extended a character at a time, so that a path's hash does not depend on
// how its steps were split between names.
constexpr std::uint64_t kHashSeed = 14695981039346656037ull;
inline std::uint64_t hashStep(std::uint64_t h, char16_t c) { return (h ^ c) * 1099511628211ull; }
std::uint64_t hashText(std::uint64_t h, std::u16string_view text) {
    for (char16_t c : text) h = hashStep(h, c);
    return h;
}
// The hash of a path extended by "/" + name, with every "." of the name also separating.
std::uint64_t hashPathStep(std::uint64_t h, std::u16string_view name) {
    h = hashStep(h, u'/');
    for (char16_t c : name) h = hashStep(h, c == u'.' ? u'/' : c);
    return h;
}

} // namespace

void Resolver::Impl::buildIndex() {
    using Krel::internal::ObjectRecord;
    using Krel::internal::PropertyDesc;
    indexed = true;
    if (!domain.isValid()) return;
    // The records are walked as they are: the model holds each of them while the walk runs, and a
    // handle, a snapshot of the content and a look-up of "Name" by its text for every object of a
    // large model cost more than the walk itself.
    const ClassObject top = domain.getTopObject();
    if (!top.isValid()) return;
    struct Item {
        ObjectRecord* rec;
        std::uint32_t prefix;
        std::uint64_t hash;
        int depth;
    };
    // The "Name" property of each class met (by class number), as getName takes it, looked up once.
    std::vector<const PropertyDesc*> nameProperty;
    std::vector<bool> nameLooked;
    const auto nameOf = [&](ObjectRecord* rec) -> String {
        const std::size_t c = rec->cls->index;
        if (c >= nameLooked.size()) {
            nameLooked.resize(c + 1, false);
            nameProperty.resize(c + 1, nullptr);
        }
        if (!nameLooked[c]) {
            nameLooked[c] = true;
            nameProperty[c] = Krel::internal::namePropertyOf(rec->cls);
        }
        const PropertyDesc* p = nameProperty[c];
        return p ? Krel::internal::nameIn(rec, p) : String();
    };
    const auto handle = [](ObjectRecord* rec) { return Krel::internal::HandleAccess::make<ClassObject>(rec); };
    std::vector<Item> stack;
    std::vector<ObjectRecord*> content;
    stack.push_back(Item{static_cast<ObjectRecord*>(Krel::internal::HandleAccess::rep(top)), kNone, kHashSeed, 0});
    while (!stack.empty()) {
        Item item = stack.back();
        stack.pop_back();
        ObjectRecord* const rec = item.rec;
        if (!toolId.empty() && rec->extras) {
            for (const Krel::internal::ToolInfoEntry& e : rec->extras->toolInfo)
                if (e.tool == toolId) {
                    if (!e.id.empty())
                        identified.push_back(Identified{handle(rec), e.id, hashText(kHashSeed, e.id.view())});
                    break;
                }
        }
        // The top object and its children (the AUTOSAR root) are not part of qualified names.
        if (item.depth >= 2) {
            String name = nameOf(rec);
            if (!name.empty()) {
                item.hash = hashPathStep(item.hash, name.view());
                named.push_back(Named{handle(rec), std::move(name), item.prefix, item.hash});
                item.prefix = static_cast<std::uint32_t>(named.size() - 1);
            }
        }
        content.clear();
        Krel::internal::contentOf(rec, content);
        // Pushed in reverse so that the walk is pre-order and the first object of a path wins.
        for (std::size_t i = content.size(); i-- > 0;)
            if (content[i]->identity <= attachedAt)
                stack.push_back(Item{content[i], item.prefix, item.hash, item.depth + 1});
    }
    byPath.fill(named.size(), [this](std::size_t i) { return named[i].hash; });
    byExternalId.fill(identified.size(), [this](std::size_t i) { return identified[i].hash; });
}

void Resolver::Impl::clearIndex() {
    indexed = false;
    named.clear();
    identified.clear();
    byPath.clear();
    byExternalId.clear();
}

// Whether the path of the named entry is `path`: its steps compared from the last one back.
bool Resolver::Impl::hasPath(std::uint32_t entry, std::u16string_view path) const {
    std::size_t end = path.size();
    for (std::uint32_t e = entry; e != kNone; e = named[e].prefix) {
        const std::u16string_view name = named[e].name.view();
        if (end < name.size() + 1) return false;
        const std::size_t begin = end - name.size();
        for (std::size_t i = 0; i < name.size(); ++i) {
            const char16_t c = name[i] == u'.' ? u'/' : name[i];
            if (path[begin + i] != c) return false;
        }
        if (path[begin - 1] != u'/') return false;
        end = begin - 1;
    }
    return end == 0;
}

// The first object in pre-order with that external id; `found` tells whether there was one (the
// object may have died since).
ClassObject Resolver::Impl::findByExternalId(const String& id, bool& found) const {
    found = false;
    if (identified.empty()) return ClassObject();
    const std::uint32_t e =
        byExternalId.find(hashText(kHashSeed, id.view()), [&](std::uint32_t i) { return identified[i].id == id; });
    found = e != kNone;
    return found ? identified[e].object : ClassObject();
}

ClassObject Resolver::Impl::findByPath(const String& id, bool& found) const {
    found = false;
    if (named.empty()) return ClassObject();
    const std::u16string_view path = id.view();
    const std::uint32_t e = byPath.find(hashText(kHashSeed, path), [&](std::uint32_t i) { return hasPath(i, path); });
    found = e != kNone;
    return found ? named[e].object : ClassObject();
}

Resolver::Resolver() : fImpl(new Impl) {}
Resolver::~Resolver() = default;

namespace {
// How many registrations after the cursor are tried first: between two ids asked for in a row lie
// the registrations of the objects made between theirs.
constexpr std::size_t kNearReach = 8;
} // namespace

void Resolver::registerElement(const String& id, const ClassObject& object) {
    bool fresh = false;
    fImpl->registered.findOrInsert(nullptr, id, fresh) = object;
}

void Resolver::expectElement(const String& id) noexcept { fImpl->registered.expect(id); }

std::shared_ptr<void> Resolver::takeRegistered() noexcept { return internal::takeForRelease(fImpl->registered); }

void Resolver::expectElements(std::size_t count) { fImpl->registered.reserve(count); }

ClassObject Resolver::findRegistered(const String& id) const { return fImpl->registered.find(nullptr, id); }

ClassObject Resolver::findRegisteredFrom(const String& id, std::size_t& cursor) const {
    const ClassObject near = fImpl->registered.findNear(nullptr, id, cursor, kNearReach);
    if (near.isValid()) return near;
    std::size_t number = internal::UntaggedObjectIndex::kNoEntry;
    const ClassObject found = fImpl->registered.find(nullptr, id, &number);
    if (number != internal::UntaggedObjectIndex::kNoEntry) cursor = number + 1;
    return found;
}

ClassObject Resolver::resolveReference(const String& id) const {
    ClassObject found = findRegistered(id);
    if (found.isValid() || !fImpl->domain.isValid() || id.empty()) return found;
    if (!fImpl->indexed) fImpl->buildIndex();
    bool indexed = false;
    found = fImpl->findByExternalId(id, indexed);
    if (indexed && found.isValid()) return found;
    found = fImpl->findByPath(id, indexed);
    if (indexed && found.isValid()) return found;
    return ClassObject();
}

std::size_t Resolver::registrationOf(const String& id) const noexcept {
    const std::size_t number = fImpl->registered.numberOf(nullptr, id);
    return number == internal::UntaggedObjectIndex::kNoEntry ? kNoRegistration : number;
}

std::size_t Resolver::registrationOf(const String& id, std::size_t& cursor) const noexcept {
    const std::size_t number = fImpl->registered.numberNear(nullptr, id, cursor, kNearReach);
    return number == internal::UntaggedObjectIndex::kNoEntry ? kNoRegistration : number;
}

ClassObject Resolver::registeredAt(std::size_t registration) const { return fImpl->registered.objectAt(registration); }

void Resolver::prefetchRegistration(std::size_t registration) const noexcept {
    fImpl->registered.prefetchEntry(registration);
}

void Resolver::prefetchRegisteredObject(std::size_t registration) const noexcept {
    fImpl->registered.prefetchObjectOf(registration);
}

std::size_t Resolver::registeredCount() const { return fImpl->registered.size(); }

void Resolver::attachDomain(const Model& model, const String& toolId) {
    detachDomain();
    fImpl->domain = model;
    fImpl->toolId = toolId;
    fImpl->attachedAt = Krel::internal::lastIdentity();
}

void Resolver::detachDomain() {
    fImpl->domain = Model();
    fImpl->toolId = String();
    fImpl->clearIndex();
}

} // namespace Serializer
} // namespace Krel
