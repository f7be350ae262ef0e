#pragma once
// The qualified names the reader keeps of the identifiables it has read, as a tree of their parts:
// each name is its container's name plus its own SHORT-NAME, so that packages nested N deep cost N
// entries and not the N*N characters of their full paths. A full path is made only where one is
// asked for (a message, the id of an element without UUID).
//
// A text is split at every "/" and each piece is a node below the node of the text before it; the
// text is the pieces joined by "/" again. So two texts have one node exactly when they are equal,
// whatever they hold (a SHORT-NAME with a "/" in it, an empty SHORT-NAME), and the tables below keep
// the answers that tables keyed by the full text gave.
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Krel/String.hpp"
#include "Krel/internal/Blocks.hpp"
#include "utils/BackgroundRelease.hpp"

namespace mmArplatform {
namespace Transforms {

using Krel::internal::ZeroedSlots;

// The UUIDs read under a path, in reading order: a view on the index's own texts.
class UuidList {
public:
    UuidList() = default;
    UuidList(const Krel::String* begin, std::size_t size) : fBegin(begin), fSize(size) {}
    const Krel::String* begin() const noexcept { return fBegin; }
    const Krel::String* end() const noexcept { return fBegin + fSize; }
    std::size_t size() const noexcept { return fSize; }
    bool empty() const noexcept { return fSize == 0; }
    const Krel::String& front() const noexcept { return *fBegin; }
    const Krel::String& operator[](std::size_t i) const noexcept { return fBegin[i]; }

private:
    const Krel::String* fBegin = nullptr;
    std::size_t fSize = 0;
};

class PathIndex {
public:
    using Node = std::uint32_t;
    static constexpr Node kNone = UINT32_MAX;

    PathIndex();
    PathIndex(const PathIndex&) = delete;
    PathIndex& operator=(const PathIndex&) = delete;

    // The node of the empty text, below which every path that starts with "/" lies.
    Node top() const { return fTop; }
    // The node of `parent`'s text, "/" and `name` (more than one level when `name` holds a "/"),
    // made when it is new.
    Node add(Node parent, std::u16string_view name);
    // Starts fetching the slot that add(parent, name) reads first, for a name of one level: the
    // slots are hit at random, and a caller with other work to do before the add lets the wait
    // for the slot's memory overlap it. Changes nothing.
    void expect(Node parent, std::u16string_view name) const noexcept;
    // The node of a whole text, made when it is new / kNone when no node has that text.
    Node add(std::u16string_view text);
    Node find(std::u16string_view text) const;
    // The same answer without keeping it among the recent texts: several threads may ask at once
    // while no node is added.
    Node findQuietly(std::u16string_view text) const;
    std::u16string path(Node node) const;
    // The node of the text of `node` up to its last "/" (0, no text at all, for the empty text's).
    Node parentOf(Node node) const { return fNodes[node].parent; }
    // The id of an element read without a UUID of its own, for the path of `node`: "/", a unit that
    // no XML text holds (U+FFFF) and the node's number. While the read lasts a path and its node go
    // one to one, so the id stands for the path: the ids of packages nested N deep are N short
    // texts instead of the N*N units of their paths, which every holder of an id (the open
    // elements, the merger, the resolver) would keep until the read ends.
    static Krel::String idOf(Node node);
    // The node an id made by idOf stands for; kNone for any other text.
    static Node nodeOfId(std::u16string_view id) noexcept;
    // The number of nodes: a text that find does not find stays unfound while it is the same.
    std::size_t size() const noexcept { return fNodes.size(); }

    // What the reader records per node (ReaderIdentifiable.cpp). The UUIDs are the texts the
    // elements' ids hold, not copies of them, in reading order. The list stays valid until a UUID
    // is added to the same node.
    UuidList uuids(Node node) const;
    void addUuid(Node node, const Krel::String& uuid);
    bool withoutUuid(Node node) const { return fNodes[node].withoutUuid; }
    void setWithoutUuid(Node node);
    // Marks `node` as a package read in the file `file`; true when it was so marked before.
    bool markPackage(Node node, std::uint32_t file);

    // The nodes that have UUIDs / that are read without one, in the order they got the first.
    const std::vector<Node>& nodesWithUuids() const { return fWithUuids; }
    const std::vector<Node>& nodesWithoutUuid() const { return fWithoutUuid; }

    // The nodes' names and UUIDs and the children's slots, taken to be freed on a thread of their
    // own (utils/BackgroundRelease.hpp) as the index goes: no node is left.
    std::unique_ptr<utils::Releasable> takeForRelease() noexcept;
    void noteUuid(Node node);

private:
    // A node: its name lies in the index's name store, its first UUID in the entry itself (most
    // paths have one), the UUIDs of a path read with more than one in a list of their own.
    struct Entry {
        Node parent = kNone;
        std::uint32_t nameLength = 0;
        const char16_t* name = nullptr;
        Krel::String uuid;
        std::uint32_t moreUuids = 0;  // 1 + the index of the node's list of all its UUIDs; 0: none
        std::uint32_t packageFile = 0;
        bool hasUuid = false;
        bool withoutUuid = false;
        bool listedWithUuid = false;
        std::u16string_view nameView() const noexcept { return std::u16string_view(name, nameLength); }
    };
    // The nodes' names, laid one after the other in blocks that never move.
    class Names {
    public:
        const char16_t* add(std::u16string_view name);
        std::unique_ptr<utils::Releasable> takeForRelease() noexcept;

    private:
        static constexpr std::size_t kBlock = std::size_t(1) << 15;
        std::vector<std::unique_ptr<char16_t[]>> fBlocks;
        char16_t* fCursor = nullptr;
        std::size_t fRoom = 0;
    };
    Node piece(Node parent, std::u16string_view name);
    static std::uint32_t hashOf(Node parent, std::u16string_view name);
    // The slot of the child `name` of `parent`: the one that holds it, else the empty one where
    // it belongs.
    std::size_t slotOf(std::uint32_t hash, Node parent, std::u16string_view name) const;
    void grow();

    // The entries by node, in blocks of 512 that never move: one allocation per block instead of
    // one per few entries, and an entry stays where it is while the index lives.
    class Entries {
    public:
        Entry& operator[](Node node) { return fBlocks[node >> kShift][node & kMask]; }
        const Entry& operator[](Node node) const { return fBlocks[node >> kShift][node & kMask]; }
        std::size_t size() const { return fSize; }
        // The entries, taken to be freed on a thread of their own; none is left.
        std::unique_ptr<utils::Releasable> takeForRelease() noexcept {
            std::unique_ptr<utils::Releasable> held = utils::takeForRelease(fBlocks);
            if (held) fSize = 0;
            return held;
        }
        void push_back(Entry&& entry) {
            if ((fSize & kMask) == 0) {
                fBlocks.emplace_back();
                fBlocks.back().reserve(kMask + 1);
            }
            fBlocks.back().push_back(std::move(entry));
            ++fSize;
        }

    private:
        static constexpr unsigned kShift = 9;
        static constexpr std::size_t kMask = (std::size_t(1) << kShift) - 1;
        std::vector<std::vector<Entry>> fBlocks;
        std::size_t fSize = 0;
    };
    Entries fNodes;
    Names fNames;
    std::deque<std::vector<Krel::String>> fMoreUuids;
    // The children by parent and name: an open-addressed table of node numbers, each with the hash
    // of its parent and name, so that a look-up compares hashes in one array and reads an entry's
    // name only when they agree, and growing moves the slots without reading any name.
    struct Slot {
        std::uint32_t hash;
        Node number;  // the node + 1; 0: empty
    };
    Slot* slots() const noexcept { return fSlots.as<Slot>(); }
    ZeroedSlots fSlots;
    std::size_t fChildCount = 0;
    std::vector<Node> fWithUuids;
    std::vector<Node> fWithoutUuid;
    Node fTop = kNone;
    // The texts found lately, by the hash of the whole text: references name the same interfaces,
    // data elements and compu methods again and again, and a text found piece by piece costs two
    // reads at random per piece (the slot and the entry whose name it compares). A node, once made,
    // keeps its text, so an answer kept here stays right; texts not found are not kept. The texts
    // keep their room, so that after the first few a new answer allocates nothing.
    struct Recent {
        std::u16string text;
        Node node = kNone;
    };
    static constexpr std::size_t kRecent = 1024;
    mutable Recent fRecent[kRecent];
};

// path -> UUIDs read under it, in reading order (a multimap of path and UUID).
class PathUuidTable {
public:
    explicit PathUuidTable(PathIndex& index) : fIndex(index) {}
    void emplace(std::u16string_view path, const Krel::String& uuid) { add(fIndex.add(path), uuid); }
    void add(PathIndex::Node node, const Krel::String& uuid);
    // The UUIDs read under `path` (none when nothing was).
    UuidList uuidsOf(std::u16string_view path) const;
    // The same for the path of a node found before (none for PathIndex::kNone).
    UuidList uuidsOf(PathIndex::Node node) const;
    bool empty() const { return fIndex.nodesWithUuids().empty(); }
    // The table as path and UUID pairs, sorted by path.
    std::multimap<std::u16string, std::u16string> entries() const;

private:
    PathIndex& fIndex;
};

// UUID -> the node of the path of the element that has it. The keys are the texts the elements'
// ids hold, not copies of them.
class UuidPathTable {
public:
    explicit UuidPathTable(const PathIndex& index) : fIndex(index) {}
    UuidPathTable(const UuidPathTable&) = delete;
    UuidPathTable& operator=(const UuidPathTable&) = delete;
    ~UuidPathTable();
    // A UUID and the node of its element. The table is open-addressed, as PathIndex's children,
    // with each UUID's hash beside it, never 0: a free slot has hash 0 (and is all zero bytes), so
    // that a probe tells it from a taken one without reading the UUID's text.
    struct Item {
        Krel::String first;
        PathIndex::Node second;
        std::uint32_t hash;
        bool free() const { return hash == 0; }
    };
    using iterator = Item*;
    // The item of `uuid` (not empty), made with `node` when it is new; true when it was made. The
    // pointer stays valid until the next call.
    std::pair<iterator, bool> try_emplace(const Krel::String& uuid, PathIndex::Node node);
    // Says that try_emplace of `uuid` comes next: the slot where its search begins is fetched
    // meanwhile, and its hash is kept for it. Changes nothing else.
    void expect(const Krel::String& uuid) noexcept;
    iterator end() { return nullptr; }
    bool empty() const { return fCount == 0; }
    // The items, taken to be freed on a thread of their own (utils/BackgroundRelease.hpp) as the
    // table goes: none is left.
    std::unique_ptr<utils::Releasable> takeForRelease() noexcept;
    // The table as UUID and path pairs, sorted by UUID.
    std::map<std::u16string, std::u16string> entries() const;

private:
    void grow();
    Item* items() const noexcept { return fItems.as<Item>(); }

    static std::uint32_t hashOf(const Krel::String& uuid) noexcept;

    const PathIndex& fIndex;
    ZeroedSlots fItems;
    std::size_t fCount = 0;
    Krel::String fExpected;  // the text of the last expect(), and its hash
    std::uint32_t fExpectedHash = 0;
};

// The paths of the elements read without a UUID of their own.
class PathFlagTable {
public:
    explicit PathFlagTable(PathIndex& index) : fIndex(index) {}
    void set(PathIndex::Node node) { fIndex.setWithoutUuid(node); }
    bool empty() const { return fIndex.nodesWithoutUuid().empty(); }
    // The flagged paths, sorted.
    std::set<std::u16string> paths() const;

private:
    PathIndex& fIndex;
};

// reference path -> the path it leads to: an element made under another path than the one by which
// others refer to it (a value's placeholder path) has an alias. The paths are the nodes of the index,
// so that values nested N deep cost N entries and not the N*N units of their full paths.
class PathAliasTable {
public:
    explicit PathAliasTable(PathIndex& index) : fIndex(index) {}
    PathAliasTable& operator=(std::initializer_list<std::pair<std::u16string, std::u16string>> aliases);
    // Makes `target` the alias of `path`, in place of the one it had.
    void assign(std::u16string_view path, std::u16string_view target) {
        assign(fIndex.add(path), fIndex.add(target));
    }
    void assign(PathIndex::Node path, PathIndex::Node target) { fTargets.insert_or_assign(path, target); }
    bool empty() const noexcept { return fTargets.empty(); }
    bool has(std::u16string_view path) const;
    // The alias of `path`; empty when it has none (or an empty one).
    std::u16string targetOf(std::u16string_view path) const;
    // The path that `path` leads to through the aliases, alias after alias: `path` itself where it
    // has none. A cycle of aliases ends at the last path before the first repeat.
    std::u16string follow(const std::u16string& path) const;
    // The aliases as texts, sorted by path.
    std::map<std::u16string, std::u16string> entries() const;
    std::unique_ptr<utils::Releasable> takeForRelease() noexcept { return utils::takeForRelease(fTargets); }

private:
    PathIndex& fIndex;
    std::map<PathIndex::Node, PathIndex::Node> fTargets;
};

// reference path -> the DEST last read with it. Most paths are read many times and asked for
// rarely (only for a reference no element answers), so the table is open-addressed as the one above,
// each path's hash beside it, and a DEST equal to the one kept leaves the entry as it is. The keys
// and DESTs are the texts read, not copies of them. The pairs read wait in a batch, which goes into
// the table in reading order when it is full or the table is asked: the slots of a batch are hit at
// random, and asked for a few pairs ahead their waits overlap.
class ReferenceDestTable {
public:
    ReferenceDestTable() = default;
    ReferenceDestTable(const ReferenceDestTable&) = delete;
    ReferenceDestTable& operator=(const ReferenceDestTable&) = delete;
    ~ReferenceDestTable();
    // Keeps `dest` (not empty) as the DEST of `path` (not empty).
    void record(const Krel::String& path, Krel::String&& dest);
    // The DEST last kept for `path`; null when none was.
    const Krel::String* find(const Krel::String& path);
    // The pairs kept and waiting, taken to be freed on a thread of their own
    // (utils/BackgroundRelease.hpp) as the table goes: none is left.
    std::unique_ptr<utils::Releasable> takeForRelease() noexcept;

private:
    struct Item {
        Krel::String path;
        Krel::String dest;
        std::uint32_t hash;  // never 0: a free slot is all zero bytes
        bool free() const { return hash == 0; }
    };
    static std::uint32_t hashOf(const Krel::String& path);
    void grow();
    Item* items() const noexcept { return fItems.as<Item>(); }
    // Puts the waiting pairs into the table, in the order they were read.
    void flush();
    void insert(Item&& pair);

    ZeroedSlots fItems;
    std::size_t fCount = 0;
    static constexpr std::size_t kBatch = 4096;
    std::vector<Item> fWaiting;
    // The two pairs recorded last, which the table holds as they are: a reference's port and its
    // target, of one kind each, mostly follow the pairs of the reference before.
    struct Recent {
        Krel::String path;
        Krel::String dest;
    };
    Recent fRecent[2];
    unsigned fRecentNext = 0;
};

} // namespace Transforms
} // namespace mmArplatform
