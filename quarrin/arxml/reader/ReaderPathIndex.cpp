/*
 * Keeps slash-separated paths as a tree of pieces, so that a path becomes a node number, and hangs
 * uuids, package marks and aliases on those numbers. PathIndex finds a child by hashing its parent
 * node together with its name; add() makes missing pieces, while find() only looks. The tables
 * after it work through a PathIndex, except that reference destinations are hashed by their whole
 * path text. The hash tables are open-addressed, a power of two in size and at most 3/4 full, and
 * drop no single entry, so a probe may stop at the first free slot.
 */
#include "arxml/reader/ReaderPathIndex.hpp"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <functional>
#include <new>
#include <type_traits>
#include <unordered_set>
#include <utility>

#include "Krel/internal/Blocks.hpp"

namespace mmArplatform {
namespace Transforms {

// Zeroed slot memory is used as items without running a constructor, so all-zero bytes have to be
// a valid empty text.
static_assert(sizeof(Krel::String) == sizeof(void*), "an empty Krel::String must be one null pointer");

// From a megabyte on, a slot array takes whole chunks of huge pages; below, zeroed heap memory.
constexpr std::size_t kMappedFrom = std::size_t(1) << 20;

namespace {

// Doubles an open-addressed table of items that keep their hash beside them (0 in a free slot),
// putting each taken item in its slot of the new array. Moved: the old slots' texts are left empty,
// so the old array goes without a release.
template <class Item>
void growTable(ZeroedSlots& slots) {
    // Sizes run 64, 128, 256 and so on: a power of two, so that `hash & mask` is the remainder by
    // the size.
    ZeroedSlots old(slots.size() == 0 ? 64 : slots.size() * 2, sizeof(Item), kMappedFrom);
    old.swap(slots);
    Item* table = slots.as<Item>();
    const std::size_t mask = slots.size() - 1;
    Item* before = old.as<Item>();
    for (std::size_t k = 0; k < old.size(); ++k) {
        Item& item = before[k];
        if (item.free()) continue;
        // The items are already distinct, so the first free slot will do and no texts are
        // compared.
        std::size_t i = item.hash & mask;
        while (!table[i].free()) i = (i + 1) & mask;
        table[i] = std::move(item);
    }
}

// Lets go the texts of the taken items of an open-addressed table (a free slot holds none): the
// slots hold no destructors of their own.
template <class Item>
void releaseTaken(ZeroedSlots& slots) noexcept {
    // For an item type without a destructor the loop is dropped at compile time, so such a type
    // needs no free() either.
    if constexpr (!std::is_trivially_destructible_v<Item>) {
        Item* table = slots.as<Item>();
        for (std::size_t k = 0; k < slots.size(); ++k)
            if (!table[k].free()) table[k].~Item();
    }
}

// The slots of an open-addressed table, which let the texts of their taken items go when they go.
template <class Item>
struct OwnedSlots {
    ZeroedSlots slots;
    OwnedSlots() = default;
    // Not copied: each taken item must be destroyed by one holder only.
    OwnedSlots(const OwnedSlots&) = delete;
    OwnedSlots& operator=(const OwnedSlots&) = delete;
    ~OwnedSlots() { releaseTaken<Item>(slots); }
    friend void swap(OwnedSlots& a, OwnedSlots& b) noexcept { a.slots.swap(b.slots); }
};

// The slots of an open-addressed table (and `rest`, containers that also hold the table's texts),
// taken from the table into one holder for utils::releaseInBackground. Null when the holder cannot
// be made: the slots are then freed here, and `rest` stays.
template <class Item, class... Rest>
std::unique_ptr<utils::Releasable> takeSlotsForRelease(ZeroedSlots& slots, Rest&... rest) noexcept {
    OwnedSlots<Item> taken;
    // Leaves the table without slots, so its own destructor finds nothing more to release.
    taken.slots.swap(slots);
    return utils::takeForRelease(taken, rest...);
}

} // namespace

PathIndex::PathIndex() {
    // Node 0 stands for no text at all; the empty text is its one piece "".
    fNodes.push_back(Entry());
    // This becomes node 1. An absolute path starts with it, because its first slash has nothing
    // before it: "/A/B" is the chain 0, "", "A", "B".
    fTop = piece(0, std::u16string_view());
}

// Meant for the end of the index's life: the slots made by the constructor are gone afterwards,
// and slotOf() cannot probe without them. The recent finds are forgotten first, since their node
// numbers would refer to nodes that have been given away.
std::unique_ptr<utils::Releasable> PathIndex::takeForRelease() noexcept {
    for (Recent& recent : fRecent) recent.node = kNone;
    // Without a holder for the rest, the nodes taken are freed here, as the index goes.
    std::unique_ptr<utils::Releasable> nodes = fNodes.takeForRelease();
    std::unique_ptr<utils::Releasable> names = fNames.takeForRelease();
    fChildCount = 0;
    return takeSlotsForRelease<Slot>(fSlots, nodes, names, fMoreUuids, fWithUuids, fWithoutUuid);
}

// The parent is mixed in so that the same name under different parents starts at different slots.
// The upper half is folded into the lower because only low bits choose the slot. A result of 0 is
// allowed here: a free slot is told by its number, not by its hash.
std::uint32_t PathIndex::hashOf(Node parent, std::u16string_view name) {
    const std::size_t hash =
        std::hash<std::u16string_view>()(name) ^ (static_cast<std::size_t>(parent) * 0x9E3779B97F4A7C15ull);
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

// Gives the slot that holds this child or, if there is none, the free slot where it belongs. The
// array must exist and have a free slot, or the loop would not end; piece() sees to both by
// growing early.
std::size_t PathIndex::slotOf(std::uint32_t hash, Node parent, std::u16string_view name) const {
    const Slot* table = slots();
    const std::size_t mask = fSlots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = table[i];
        if (slot.number == 0) return i;
        // Comparing the stored hash first avoids reading the node and its name for most foreign
        // slots. Equal hashes prove nothing, so parent and name are still compared.
        if (slot.hash == hash) {
            const Entry& entry = fNodes[slot.number - 1];
            if (entry.parent == parent && entry.nameView() == name) return i;
        }
    }
}

// Does the work of growTable for slots that hold only numbers: they are copied, and number 0 marks
// the free ones.
void PathIndex::grow() {
    ZeroedSlots old(fSlots.size() == 0 ? 64 : fSlots.size() * 2, sizeof(Slot), kMappedFrom);
    old.swap(fSlots);
    Slot* table = slots();
    const std::size_t mask = fSlots.size() - 1;
    const Slot* before = old.as<Slot>();
    for (std::size_t k = 0; k < old.size(); ++k) {
        const Slot& slot = before[k];
        if (slot.number == 0) continue;
        std::size_t i = slot.hash & mask;
        while (table[i].number != 0) i = (i + 1) & mask;
        table[i] = slot;
    }
}

// Returns the existing child of that name or adds it. `name` must be one piece without a slash;
// add() does the splitting.
PathIndex::Node PathIndex::piece(Node parent, std::u16string_view name) {
    const std::uint32_t hash = hashOf(parent, name);
    // Grown before the slot is sought, since growing moves all slots. With 64 slots, 48 children
    // fit (48 * 4 = 192 = 64 * 3) and the call for a 49th doubles the array. Without slots the
    // test holds at once, which makes the first 64.
    if ((fChildCount + 1) * 4 > fSlots.size() * 3) grow();  // at most 3/4 full
    const std::size_t i = slotOf(hash, parent, name);
    Slot& slot = slots()[i];
    if (slot.number != 0) return slot.number - 1;
    const Node node = static_cast<Node>(fNodes.size());
    Entry entry;
    entry.parent = parent;
    entry.nameLength = static_cast<std::uint32_t>(name.size());
    // The characters are copied into the index's own blocks, so the caller's text need not outlive
    // the call.
    entry.name = fNames.add(name);
    fNodes.push_back(std::move(entry));
    // Filled last, so that an allocation failing above leaves the slot free instead of pointing to
    // a node that was not made. The number is node + 1, which keeps 0 for free slots.
    slot = Slot{hash, node + 1};
    ++fChildCount;
    return node;
}

// Only a hint that loads the slot early for a coming piece() call; nothing changes. A name with a
// slash is passed over because the parent of its last piece is not known yet.
void PathIndex::expect(Node parent, std::u16string_view name) const noexcept {
    if (fSlots.size() == 0 || name.find(u'/') != std::u16string_view::npos) return;
    __builtin_prefetch(&slots()[hashOf(parent, name) & (fSlots.size() - 1)]);
}

// Empty pieces count: "A//B" becomes "A", "", "B", so path() can give back the very same text.
PathIndex::Node PathIndex::add(Node parent, std::u16string_view name) {
    for (;;) {
        const std::size_t slash = name.find(u'/');
        if (slash == std::u16string_view::npos) return piece(parent, name);
        parent = piece(parent, name.substr(0, slash));
        name.remove_prefix(slash + 1);
    }
}

PathIndex::Node PathIndex::add(std::u16string_view text) { return add(0, text); }

// Each text has one place in fRecent, chosen by its hash, and a newer text there replaces the
// older. A miss is not remembered, because the path may be added later. Although const, this
// writes to fRecent; findQuietly() leaves the index as it is.
PathIndex::Node PathIndex::find(std::u16string_view text) const {
    Recent& recent = fRecent[std::hash<std::u16string_view>()(text) % kRecent];
    if (recent.node != kNone && Krel::internal::sameUnits(recent.text, text)) return recent.node;
    const Node node = findQuietly(text);
    if (node == kNone) return kNone;
    recent.text.assign(text);
    recent.node = node;
    return node;
}

// Walks down one piece at a time and gives up at the first missing one, as a child cannot exist
// without its parent. The last piece has no slash after it, so substr() with npos takes all that
// remains.
PathIndex::Node PathIndex::findQuietly(std::u16string_view text) const {
    Node node = 0;
    for (;;) {
        const std::size_t slash = text.find(u'/');
        const std::u16string_view name = text.substr(0, slash);
        const Slot& slot = slots()[slotOf(hashOf(node, name), node, name)];
        if (slot.number == 0) return kNone;
        node = slot.number - 1;
        if (slash == std::u16string_view::npos) return node;
        text.remove_prefix(slash + 1);
    }
}

// Node 0, kNone and the top node all give an empty text, so the result alone does not tell them
// apart.
std::u16string PathIndex::path(Node node) const {
    if (node == kNone || node == 0) return std::u16string();
    std::vector<Node> chain;
    std::size_t size = 0;
    for (Node n = node; n != 0; n = fNodes[n].parent) {
        chain.push_back(n);
        size += fNodes[n].nameLength + 1;
    }
    std::u16string text;
    text.reserve(size);
    // The chain runs from the last piece up to the first, so it is read backwards. For "/A" it
    // holds "A" and then "": the empty piece comes first without a slash, then "/" and "A".
    for (std::size_t i = chain.size(); i-- > 0;) {
        if (i + 1 != chain.size()) text += u'/';
        text += fNodes[chain[i]].nameView();
    }
    return text;
}

namespace {
// XML does not allow U+FFFF in a document, so an id built with it cannot equal a path read from
// one.
constexpr char16_t kIdMark = u'\uFFFF';
} // namespace

// Writes a node as a text of a slash, the mark and the decimal number: node 42 gives four
// characters. Ten digits are enough for any 32-bit number.
Krel::String PathIndex::idOf(Node node) {
    char digits[10];
    const std::size_t n = static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, node).ptr - digits);
    char16_t id[2 + sizeof digits] = {u'/', kIdMark};
    std::copy(digits, digits + n, id + 2);
    return Krel::String(std::u16string_view(id, 2 + n));
}

// Reverses idOf(); any other text gives kNone. The length limits are the two leading characters
// plus one to ten digits. Whether the index has such a node is not checked here.
PathIndex::Node PathIndex::nodeOfId(std::u16string_view id) noexcept {
    if (id.size() < 3 || id.size() > 12 || id[0] != u'/' || id[1] != kIdMark) return kNone;
    std::uint64_t node = 0;
    for (std::size_t i = 2; i < id.size(); ++i) {
        if (id[i] < u'0' || id[i] > u'9') return kNone;
        node = node * 10 + static_cast<std::uint64_t>(id[i] - u'0');
    }
    // Ten digits can exceed 32 bits but not the 64-bit sum, so the range is tested before
    // narrowing.
    return node < kNone ? static_cast<Node>(node) : kNone;
}

// Returned pointers stay good while more names are added: the blocks themselves do not move when
// fBlocks grows. An empty name takes no room and is null, with its length of 0 kept in the entry.
const char16_t* PathIndex::Names::add(std::u16string_view name) {
    if (name.empty()) return nullptr;
    if (name.size() > fRoom) {
        // A long name has a block of its own; the rest of the current block stays in use.
        if (name.size() > kBlock / 8) {
            fBlocks.emplace_back(new char16_t[name.size()]);
            std::copy(name.begin(), name.end(), fBlocks.back().get());
            return fBlocks.back().get();
        }
        // The rest of the former block is given up. That is less than an eighth of a block, since
        // a name that did not fit and is at most kBlock / 8 long got here.
        fBlocks.emplace_back(new char16_t[kBlock]);
        fCursor = fBlocks.back().get();
        fRoom = kBlock;
    }
    char16_t* const at = fCursor;
    std::copy(name.begin(), name.end(), at);
    fCursor += name.size();
    fRoom -= name.size();
    return at;
}

// The cursor is cleared with the blocks; otherwise the next add() would write into a block already
// given away.
std::unique_ptr<utils::Releasable> PathIndex::Names::takeForRelease() noexcept {
    fCursor = nullptr;
    fRoom = 0;
    return utils::takeForRelease(fBlocks);
}

// A single uuid lies in the entry itself; from the second on, all of them lie in one vector of
// fMoreUuids. The list is made from pointers into that storage, which a later addUuid() may move.
UuidList PathIndex::uuids(Node node) const {
    const Entry& entry = fNodes[node];
    if (entry.moreUuids != 0) {
        const std::vector<Krel::String>& all = fMoreUuids[entry.moreUuids - 1];
        return UuidList(all.data(), all.size());
    }
    return entry.hasUuid ? UuidList(&entry.uuid, 1) : UuidList();
}

void PathIndex::addUuid(Node node, const Krel::String& uuid) {
    Entry& entry = fNodes[node];
    if (!entry.hasUuid) {
        entry.uuid = uuid;
        entry.hasUuid = true;
        return;
    }
    // The side list starts with a copy of the first uuid, so it is complete and in order of
    // adding. After uuids A and B it is {A, B}. moreUuids counts from 1, as 0 means no list.
    // Repeated uuids are kept.
    if (entry.moreUuids == 0) {
        fMoreUuids.emplace_back(std::vector<Krel::String>{entry.uuid});
        entry.moreUuids = static_cast<std::uint32_t>(fMoreUuids.size());
    }
    fMoreUuids[entry.moreUuids - 1].push_back(uuid);
}

void PathIndex::setWithoutUuid(Node node) {
    Entry& entry = fNodes[node];
    if (!entry.withoutUuid) fWithoutUuid.push_back(node);
    entry.withoutUuid = true;
}

// Tells whether the node's last mark was for this same file. Only one file is remembered: after a
// mark for file 1, calls with 1, 2, 1 answer true, false, false.
bool PathIndex::markPackage(Node node, std::uint32_t file) {
    Entry& entry = fNodes[node];
    const bool before = entry.packageFile == file;
    entry.packageFile = file;
    return before;
}

void PathIndex::noteUuid(Node node) {
    Entry& entry = fNodes[node];
    if (!entry.listedWithUuid) fWithUuids.push_back(node);
    entry.listedWithUuid = true;
}

// Both steps are needed: uuidsOf() reads what addUuid() stores, but entries() visits only the
// nodes that were noted.
void PathUuidTable::add(PathIndex::Node node, const Krel::String& uuid) {
    fIndex.addUuid(node, uuid);
    fIndex.noteUuid(node);
}

UuidList PathUuidTable::uuidsOf(std::u16string_view path) const {
    return uuidsOf(fIndex.find(path));
}

// kNone is caught here because PathIndex::uuids() uses the node as an index without a check.
UuidList PathUuidTable::uuidsOf(PathIndex::Node node) const {
    return node == PathIndex::kNone ? UuidList() : fIndex.uuids(node);
}

std::multimap<std::u16string, std::u16string> PathUuidTable::entries() const {
    std::multimap<std::u16string, std::u16string> out;
    for (const PathIndex::Node node : fIndex.nodesWithUuids()) {
        const std::u16string path = fIndex.path(node);
        for (const Krel::String& uuid : fIndex.uuids(node)) out.emplace(path, std::u16string(uuid.view()));
    }
    return out;
}

UuidPathTable::~UuidPathTable() { releaseTaken<Item>(fItems); }

std::unique_ptr<utils::Releasable> UuidPathTable::takeForRelease() noexcept {
    fCount = 0;
    return takeSlotsForRelease<Item>(fItems);
}

// The first node given for a uuid stays; a later call returns that item and false. The returned
// iterator points into the slots, so it lasts only until the table grows.
std::pair<UuidPathTable::iterator, bool> UuidPathTable::try_emplace(const Krel::String& uuid, PathIndex::Node node) {
    if ((fCount + 1) * 4 > fItems.size() * 3) grow();  // at most 3/4 full
    // Reuses the hash that expect() computed for the same text. An empty uuid is left out, as it
    // could match an fExpected that was never set, whose hash was not computed either.
    const std::uint32_t hash =
        !uuid.empty() && Krel::internal::isSameText(fExpected, uuid.view()) ? fExpectedHash : hashOf(uuid);
    Item* table = items();
    const std::size_t mask = fItems.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        Item& item = table[i];
        if (item.free()) {
            item = Item{uuid, node, hash};
            ++fCount;
            return {&item, true};
        }
        if (item.hash == hash && item.first == uuid) return {&item, false};
    }
}

std::uint32_t UuidPathTable::hashOf(const Krel::String& uuid) noexcept {
    const std::size_t full = uuid.hash();
    const std::uint32_t hash = static_cast<std::uint32_t>(full ^ (full >> 32));
    return hash == 0 ? 1 : hash;  // 0 marks a free slot
}

// If the table grows before the uuid arrives, only the early load is wasted: the kept hash does
// not depend on the table's size.
void UuidPathTable::expect(const Krel::String& uuid) noexcept {
    fExpectedHash = hashOf(uuid);
    fExpected = uuid;
    if (fItems.size() != 0) __builtin_prefetch(&items()[fExpectedHash & (fItems.size() - 1)]);
}

void UuidPathTable::grow() { growTable<Item>(fItems); }

std::map<std::u16string, std::u16string> UuidPathTable::entries() const {
    std::map<std::u16string, std::u16string> result;
    const Item* table = items();
    for (std::size_t i = 0; i < fItems.size(); ++i)
        if (!table[i].free())
            result.emplace(std::u16string(table[i].first.view()), fIndex.path(table[i].second));
    return result;
}

ReferenceDestTable::~ReferenceDestTable() { releaseTaken<Item>(fItems); }

std::unique_ptr<utils::Releasable> ReferenceDestTable::takeForRelease() noexcept {
    fCount = 0;
    return takeSlotsForRelease<Item>(fItems, fWaiting);
}

std::uint32_t ReferenceDestTable::hashOf(const Krel::String& path) {
    const std::size_t full = path.hash();
    const std::uint32_t hash = static_cast<std::uint32_t>(full ^ (full >> 32));
    return hash == 0 ? 1 : hash;
}

// Pairs wait in a batch and reach the table through flush(). The last destination of a path wins:
// after (A, x), a second (A, x) is dropped here, while (A, y) is queued and replaces x on
// insertion.
void ReferenceDestTable::record(const Krel::String& path, Krel::String&& dest) {
    // A pair recorded last (and so not changed since) is kept already.
    for (const Recent& recent : fRecent)
        if (!recent.path.empty() && recent.path == path && recent.dest == dest) return;
    // The path's pair replaces the older recent one; a recent pair of the same path is the newer of
    // the two by then, or is this one.
    Recent& recent = fRecent[0].path == path ? fRecent[0] : fRecent[1].path == path ? fRecent[1] : fRecent[fRecentNext];
    // Turns to the other place only when the one due for replacement was used, so a path that
    // changes its destination does not push out its neighbour.
    if (&recent == &fRecent[fRecentNext]) fRecentNext ^= 1u;
    recent.path = path;
    recent.dest = dest;
    if (fWaiting.empty()) fWaiting.reserve(kBatch);
    // dest is moved from only here, after the recent pair has taken its copy.
    fWaiting.push_back(Item{path, std::move(dest), hashOf(path)});
    if (fWaiting.size() == kBatch) flush();
}

// Asks for each slot eight pairs before it is needed, so that the memory loads overlap. Pairs go
// in oldest first, which lets the later of two pairs for one path win. The bounds check in `ask`
// covers short batches and the end of the list.
void ReferenceDestTable::flush() {
    constexpr std::size_t kAhead = 8;
    const auto ask = [this](std::size_t i) {
        if (i < fWaiting.size()) __builtin_prefetch(&items()[fWaiting[i].hash & (fItems.size() - 1)]);
    };
    // `ask` computes a slot address, so an array must exist before the first call.
    if (fItems.size() == 0) grow();
    for (std::size_t i = 0; i < kAhead; ++i) ask(i);
    for (std::size_t i = 0; i < fWaiting.size(); ++i) {
        ask(i + kAhead);
        insert(std::move(fWaiting[i]));
    }
    fWaiting.clear();
}

void ReferenceDestTable::insert(Item&& pair) {
    if ((fCount + 1) * 4 > fItems.size() * 3) grow();  // at most 3/4 full
    Item* table = items();
    const std::size_t mask = fItems.size() - 1;
    for (std::size_t i = pair.hash & mask;; i = (i + 1) & mask) {
        Item& item = table[i];
        if (item.free()) {
            item = std::move(pair);
            ++fCount;
            return;
        }
        if (item.hash == pair.hash && item.path == pair.path) {
            if (!(item.dest == pair.dest)) item.dest = std::move(pair.dest);
            return;
        }
    }
}

// Waiting pairs are put in first, so a pair just recorded is found; this is why the method is not
// const. The returned pointer leads into the slots, and a later flush may overwrite the
// destination or replace the array.
const Krel::String* ReferenceDestTable::find(const Krel::String& path) {
    if (!fWaiting.empty()) flush();
    // Also guards the probe below, which needs an array with slots.
    if (fCount == 0) return nullptr;
    const std::uint32_t hash = hashOf(path);
    const Item* table = items();
    const std::size_t mask = fItems.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Item& item = table[i];
        if (item.free()) return nullptr;
        if (item.hash == hash && item.path == path) return &item.dest;
    }
}

void ReferenceDestTable::grow() { growTable<Item>(fItems); }

PathAliasTable& PathAliasTable::operator=(
    std::initializer_list<std::pair<std::u16string, std::u16string>> aliases) {
    fTargets.clear();
    for (const auto& alias : aliases) assign(alias.first, alias.second);
    return *this;
}

bool PathAliasTable::has(std::u16string_view path) const {
    const PathIndex::Node node = fIndex.findQuietly(path);
    return node != PathIndex::kNone && fTargets.count(node) != 0;
}

// An empty result means no alias or an alias to the empty text; has() tells the two apart. An
// unknown path is looked up as kNone, which relies on kNone not being a key.
std::u16string PathAliasTable::targetOf(std::u16string_view path) const {
    const auto alias = fTargets.find(fIndex.findQuietly(path));
    return alias == fTargets.end() ? std::u16string() : fIndex.path(alias->second);
}

// Follows aliases to the end of the chain: with A to B and B to C, A gives C. A path that is
// unknown or has no alias comes back unchanged.
std::u16string PathAliasTable::follow(const std::u16string& path) const {
    PathIndex::Node current = fTargets.empty() ? PathIndex::kNone : fIndex.findQuietly(path);
    if (current == PathIndex::kNone) return path;
    const PathIndex::Node start = current;
    std::unordered_set<PathIndex::Node> seen;
    for (;;) {
        const auto alias = fTargets.find(current);
        // An alias to the empty text or to itself ends the chain, and the path reached so far is
        // the result.
        if (alias == fTargets.end() || alias->second == fIndex.top() || alias->second == current) break;
        seen.insert(current);
        // Stops a loop before it re-enters a visited node: with A to B and B to A, starting at A
        // gives B.
        if (seen.count(alias->second) != 0) break;
        current = alias->second;
    }
    return current == start ? path : fIndex.path(current);
}

std::map<std::u16string, std::u16string> PathAliasTable::entries() const {
    std::map<std::u16string, std::u16string> result;
    for (const auto& alias : fTargets) result.emplace(fIndex.path(alias.first), fIndex.path(alias.second));
    return result;
}

std::set<std::u16string> PathFlagTable::paths() const {
    std::set<std::u16string> result;
    for (const PathIndex::Node node : fIndex.nodesWithoutUuid()) result.insert(fIndex.path(node));
    return result;
}

} // namespace Transforms
} // namespace mmArplatform
