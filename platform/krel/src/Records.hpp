#pragma once
// The records behind Krel's handles. Private to the library.
//
// Layout choices, for imports of millions of objects:
// - an object is one allocation: its header followed by one 16-byte slot per stored property (as
//   many as its class has: a class is defined once, and a record keeps its class);
// - every stored property has one slot number, the same in every class that has it (slots are
//   coloured over the class graph when a metamodel is defined), so a typed accessor indexes directly;
// - role names map to properties through per-class hash maps built once;
// - references keep back-links on their targets, so reverse lookups and destroy() need no walk;
// - a model carves its objects and their property lists from blocks of its own (RecordPool), so
//   creating one costs no malloc and freeing the model frees a few blocks.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Krel/Exception.hpp"
#include "Krel/FilteredSequence.hpp"
#include "Krel/Meta.hpp"
#include "Krel/Object.hpp"
#include "Krel/Sequence.hpp"
#include "Krel/internal/Blocks.hpp"
#include "Krel/internal/Value.hpp"

namespace Krel {
namespace internal {

enum class TK : std::uint8_t { Class, String, Integer, Real, Double, Boolean, Enumeration, DataSize };

struct TypeDesc : Interface {
    TypeDesc() : Interface(Interface::TypeKind) {}
    TK tk = TK::Class;
    std::string name;           // simple name
    std::string qualifiedName;  // script name
    String nameU;
    String qualifiedNameU;
    std::string domain;         // "foundation", "Krel", ...
    String packageUri;
};

struct EnumDesc : TypeDesc {
    std::vector<std::pair<String, std::int32_t>> literals;
    std::unordered_map<std::u16string, std::int32_t> byName;
    const String* nameOf(std::int32_t value) const {
        for (const auto& l : literals)
            if (l.second == value)
                return &l.first;
        return nullptr;
    }
};

enum class Derivation : std::uint8_t {
    None, Filter, Inverse, Container, Union, UnionOfSubsets, Select, Function, SequenceFunction,
    Content, ExternalIds, ExternalToolInfos
};

struct ClassDesc;
struct PropertyDesc;

struct AssociationDesc : Interface {
    AssociationDesc() : Interface(Interface::AssociationKind) {}
    const PropertyDesc* ends[2] = {nullptr, nullptr};
};

struct PropertyDesc : Interface {
    PropertyDesc() : Interface(Interface::PropertyKind) {}
    std::string name;
    String nameU;
    std::string qualifiedName;
    String qualifiedNameU;
    std::uint64_t roleHash = 0;  // of nameU, made once for the role tables of every class that has it
    const ClassDesc* owner = nullptr;
    const TypeDesc* type = nullptr;
    meta::PropertyKind kind = meta::PropertyKind::Attribute;
    std::int32_t lower = 0;
    std::int32_t upper = 1;
    bool ordered = true;
    bool composite = false;
    bool derived = false;
    bool classTyped = false;
    std::vector<const PropertyDesc*> subsets;
    std::vector<const PropertyDesc*> redefines;
    std::vector<std::string> extensions;
    std::int32_t slot = -1;
    std::uint16_t number = 0;  // a stored property's place in the list of all stored ones, from 1
    // Derivation.
    Derivation derivation = Derivation::None;
    std::string rule;
    std::vector<const PropertyDesc*> sources;
    const PropertyDesc* selectAttribute = nullptr;
    std::int32_t selectValue = 0;
    meta::DerivedFunction function = nullptr;
    meta::DerivedSequenceFunction sequenceFunction = nullptr;
    // Associations and opposites.
    AssociationDesc* association = nullptr;
    const PropertyDesc* opposite = nullptr;
    const PropertyDesc* containerOf = nullptr;  // a reference that is the container view of this containment
    Value defaultValue;

    bool multi() const { return upper != 1; }
    bool stored() const { return !derived && !containerOf; }
};

// Role name -> property of one class: the hot path of reading. A flat open-addressing table over a
// short FNV-1a hash, filled once when the class is defined.
class RoleTable {
public:
    void build(const std::vector<const PropertyDesc*>& props);
    const PropertyDesc* find(std::u16string_view role) const noexcept;
    const PropertyDesc* find(std::string_view role) const noexcept;

private:
    struct Entry {
        std::uint64_t hash = 0;
        const PropertyDesc* property = nullptr;
    };
    std::vector<Entry> fEntries;  // size a power of two, at least twice the properties
};

struct ClassDesc : TypeDesc {
    bool isAbstract = false;
    std::uint32_t index = 0;
    std::vector<const ClassDesc*> supers;
    std::vector<PropertyDesc*> own;
    std::vector<const PropertyDesc*> all;
    RoleTable roles;
    std::vector<std::uint64_t> conforms;  // bit set over class indexes
    std::uint32_t slotCount = 0;
    std::vector<const PropertyDesc*> stored;     // properties with a slot
    std::vector<const PropertyDesc*> composite;  // composite stored, in `all` order (content order)

    bool conformsTo(const ClassDesc* other) const noexcept {
        if (!other)
            return false;
        const std::size_t w = other->index / 64;
        return w < conforms.size() && ((conforms[w] >> (other->index % 64)) & 1u) != 0;
    }
    const PropertyDesc* find(std::string_view n) const noexcept { return roles.find(n); }
    const PropertyDesc* find(std::u16string_view n) const noexcept { return roles.find(n); }
};

struct ModelRep;
struct SeqRep;

// Memory for the records of one model. Records are carved from blocks that grow with the model and
// are recycled by size through free lists; a freed record is only reused once nothing refers to it
// (a destroyed object with handles keeps its record, dead, until the last handle goes). The pool
// lives while its model or any record carved from it does, so that a record outliving its model
// still has somewhere to go back to.
class RecordPool {
public:
    RecordPool() = default;
    RecordPool(const RecordPool&) = delete;
    RecordPool& operator=(const RecordPool&) = delete;

    void* allocate(std::size_t bytes);
    void deallocate(void* p, std::size_t bytes) noexcept;
    // The model's own hold, dropped when it is freed; its records stop being recycled then.
    void releaseModel() noexcept;

private:
    ~RecordPool();
    void* carve(std::size_t bytes);

    static constexpr std::size_t kGrain = 8;
    static constexpr std::size_t kLargest = 4096;  // larger records come from the heap
    struct FreeBlock {
        FreeBlock* next;
    };
    struct Block {
        void* start;
        std::size_t size;
    };
    std::vector<FreeBlock*> fFree;  // by size / kGrain
    std::vector<Block> fBlocks;
    char* fCursor = nullptr;
    char* fEnd = nullptr;
    const char* fFetched = nullptr;  // carving fetches ahead of the cursor (fetchCarvedAhead)
    std::size_t fNextBlockSize = kSmallestSlab;
    std::size_t fUsers = 1;  // the model, and every record carved and not yet given back
    bool fRecycle = true;
};

struct ToolInfoEntry {
    String tool;
    String id;
};

// The stored property of a number (PropertyDesc::number); null for 0.
const PropertyDesc* storedProperty(std::uint16_t number) noexcept;

struct ObjectRecord;

// A reference another object holds on a record: the referrer's address and the number of the
// stored property that holds it, in one word, so that the lists of the targets many objects refer
// to take half the memory (an import makes one per reference). Addresses of user memory fit in 48
// bits on the 64-bit systems the library is built for; one that would not stops the program rather
// than lose its high bits.
class BackLink {
public:
    BackLink(ObjectRecord* referrer, const PropertyDesc* property) noexcept : fBits(pack(referrer, property)) {}
    ObjectRecord* referrer() const noexcept { return reinterpret_cast<ObjectRecord*>(fBits & kAddressMask); }
    const PropertyDesc* property() const noexcept { return storedProperty(static_cast<std::uint16_t>(fBits >> 48)); }
    bool is(const ObjectRecord* referrer, const PropertyDesc* property) const noexcept {
        return fBits == pack(referrer, property);
    }
    bool heldBy(const PropertyDesc* property) const noexcept {
        return property && static_cast<std::uint16_t>(fBits >> 48) == property->number;
    }

private:
    static constexpr std::uint64_t kAddressMask = (std::uint64_t(1) << 48) - 1;
    static std::uint64_t pack(const ObjectRecord* referrer, const PropertyDesc* property) noexcept {
        const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(referrer));
        if ((address & ~kAddressMask) != 0)
            std::abort();
        return address | std::uint64_t(property->number) << 48;
    }
    std::uint64_t fBits;
};
static_assert(sizeof(void*) == 8 && sizeof(BackLink) == 8, "a back link is one word");

// Room for the first entry inside the list itself, or none.
template <class T, bool InlineFirst>
struct BlockListRoom {
    T* inlineEntry() noexcept { return nullptr; }
    static constexpr std::uint32_t kInlineCapacity = 0;
};
template <class T>
struct BlockListRoom<T, true> {
    T* inlineEntry() noexcept { return reinterpret_cast<T*>(fInline); }
    static constexpr std::uint32_t kInlineCapacity = 1;
    alignas(T) unsigned char fInline[sizeof(T)];
};

// A vector whose entries lie in small blocks (no heap header of their own) and double as they grow,
// with room for its first entry inside when InlineFirst. Not movable: that entry lives inside.
template <class T, bool InlineFirst>
class BlockList : BlockListRoom<T, InlineFirst> {
    using Room = BlockListRoom<T, InlineFirst>;
    using Room::inlineEntry;

public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    BlockList() noexcept : fData(inlineEntry()) {}
    BlockList(const BlockList&) = delete;
    BlockList& operator=(const BlockList&) = delete;
    ~BlockList() { release(); }

    std::size_t size() const noexcept { return fSize; }
    bool empty() const noexcept { return fSize == 0; }
    T* begin() noexcept { return fData; }
    T* end() noexcept { return fData + fSize; }
    const T* begin() const noexcept { return fData; }
    const T* end() const noexcept { return fData + fSize; }
    T& operator[](std::size_t i) noexcept { return fData[i]; }
    const T& operator[](std::size_t i) const noexcept { return fData[i]; }
    T& front() noexcept { return fData[0]; }
    const T& front() const noexcept { return fData[0]; }
    T& back() noexcept { return fData[fSize - 1]; }
    void pop_back() noexcept { fData[--fSize].~T(); }

    // The copy is made first: v may be one of the entries, which grow() moves.
    void push_back(const T& v) { push_back(T(v)); }
    void push_back(T&& v) {
        if (fSize == fCapacity) {
            T moved(std::move(v));
            grow();
            new (fData + fSize) T(std::move(moved));
        } else {
            new (fData + fSize) T(std::move(v));
        }
        ++fSize;
    }
    T* erase(T* pos) noexcept {
        for (T* q = pos; q + 1 != end(); ++q)
            *q = std::move(q[1]);
        fData[--fSize].~T();
        return pos;
    }
    // Drops the entries; the list keeps its block.
    void clear() noexcept {
        for (std::uint32_t i = 0; i < fSize; ++i)
            fData[i].~T();
        fSize = 0;
    }
    // Drops the entries and gives their block back.
    void release() noexcept {
        clear();
        if (fData != inlineEntry())
            freeBlock(fData, fCapacity * sizeof(T));
        fData = inlineEntry();
        fCapacity = Room::kInlineCapacity;
    }

private:
    void grow() {
        const std::uint32_t capacity = fCapacity == 0 ? 1 : fCapacity * 2;
        auto* data = static_cast<T*>(allocateBlock(capacity * sizeof(T)));
        for (std::uint32_t i = 0; i < fSize; ++i) {
            new (data + i) T(std::move(fData[i]));
            fData[i].~T();
        }
        if (fData != inlineEntry())
            freeBlock(fData, fCapacity * sizeof(T));
        fData = data;
        fCapacity = capacity;
    }

    T* fData;
    std::uint32_t fSize = 0;
    std::uint32_t fCapacity = Room::kInlineCapacity;
};

// The tool information of one record. A record that has any mostly has one entry: the list is a
// pointer and two counts, its entries in a small block.
using ToolInfoList = BlockList<ToolInfoEntry, false>;

// The references other objects hold on a record: most targets have a few, so the list sits in
// small blocks, not in a heap block of its own.
using BackLinkList = BlockList<BackLink, false>;

// What few objects have: tool information, and the references other objects hold on them. Made
// in a small block.
struct RecordExtras {
    ToolInfoList toolInfo;
    BackLinkList backLinks;

    static RecordExtras* make() { return new (allocateBlock(sizeof(RecordExtras))) RecordExtras; }
    static void dispose(RecordExtras* extras) noexcept {
        if (!extras)
            return;
        extras->~RecordExtras();
        freeBlock(extras, sizeof(RecordExtras));
    }
};

struct ObjectRecord : Interface {
    ObjectRecord() : Interface(Interface::ObjectKind) {}
    // The number of the container's property that holds the record (0: none). A number and not the
    // property itself, so that it fits in the room the base leaves at its end.
    std::uint16_t containing = 0;
    const ClassDesc* cls = nullptr;
    ModelRep* model = nullptr;  // null once the record is out of its model (destroyed, or the model freed)
    ObjectRecord* container = nullptr;
    // The model list, in creation order. Once the record is out of its model, `prev` holds the pool
    // its memory goes back to (while in the model, that is the model's pool).
    union {
        ObjectRecord* prev = nullptr;
        RecordPool* outOfModelPool;
    };
    ObjectRecord* next = nullptr;
    RecordExtras* extras = nullptr;
    // The record's place in its model's last numbering (ensureNumbered), from 1; 0 for a record made
    // since. Every numbering numbers all records of the model.
    std::uint32_t preorder = 0;  // within one model: far fewer than 2^32 objects fit in memory
    std::uint32_t siblingIndex = 0;

    const PropertyDesc* containingProp() const noexcept { return storedProperty(containing); }
    void setContainingProp(const PropertyDesc* p) noexcept { containing = p ? p->number : 0; }
    // Whether the record is held by `p` (by nothing, for null).
    bool heldBy(const PropertyDesc* p) const noexcept {
        return p ? p->number != 0 && containing == p->number : containing == 0;
    }
    Value* slots() noexcept { return reinterpret_cast<Value*>(this + 1); }
    Value& slot(const PropertyDesc* p) noexcept { return slots()[p->slot]; }
    ToolInfoList* toolInfo() noexcept { return extras ? &extras->toolInfo : nullptr; }
    BackLinkList* backLinks() noexcept { return extras ? &extras->backLinks : nullptr; }
    RecordExtras& ensureExtras() {
        if (!extras)
            extras = RecordExtras::make();
        return *extras;
    }
};
static_assert(sizeof(ObjectRecord) % alignof(Value) == 0, "slots follow the header");
static_assert(sizeof(ObjectRecord) <= 72, "an object's header stays small: every object of a model has one");

struct ValueRep : Interface {
    ValueRep() : Interface(Interface::ValueKind) {}
    const TypeDesc* type = nullptr;
    Value value;
};

struct JournalEntry {
    ClassObject object;
    const PropertyDesc* property = nullptr;  // null: tool information
    String tool;
    bool hadToolInfo = false;
    Value old;  // old slot (with its set flag) or old tool text
};

struct ModelRep : Interface {
    ModelRep() : Interface(Interface::ModelKind) {}
    ObjectRecord* top = nullptr;
    ObjectRecord* head = nullptr;
    ObjectRecord* tail = nullptr;
    std::size_t count = 0;
    std::uint64_t structureEpoch = 1;
    std::uint64_t numberedEpoch = 0;
    int transactionDepth = 0;
    std::vector<JournalEntry> journal;
    RecordPool* pool = nullptr;
    bool dying = false;
};

// Whether the record's preorder and sibling index are those of its model as it is now.
inline bool numberedNow(const ObjectRecord* r) noexcept {
    return r->model && r->model->numberedEpoch == r->model->structureEpoch && r->preorder != 0;
}

struct ValueHash {
    std::size_t operator()(const Value& v) const noexcept;
};
struct ValueEq {
    bool operator()(const Value& a, const Value& b) const noexcept { return valuesEqual(a, b); }
};

// The entries of a sequence, with room for one entry in place. Most property lists hold a single
// object (one long name, one admin data, ...), which then needs no allocation of its own; longer
// ones double as they grow, in small blocks while they are short.
using ValueList = BlockList<Value, true>;

// What only a filtered view needs.
struct FilterState {
    struct SeqRep* source = nullptr;
    const filtered_sequence_internal::VTable* vtable = nullptr;
    void* filterList = nullptr;
    ValueList cache;
    std::uint64_t cacheVersion = ~std::uint64_t(0);
    std::uint64_t cacheMutation = ~std::uint64_t(0);
};

struct SeqRep : Interface {
    enum class Mode : std::uint8_t { Standalone, Property, Snapshot, Filtered, Detached };
    SeqRep() : Interface(Interface::SequenceKind) {}
    Mode mode = Mode::Standalone;
    bool unique = false;
    ::Krel::SequenceKind seqKind = ::Krel::SequenceKind::Indexed;
    ObjectRecord* owner = nullptr;           // Property
    const PropertyDesc* property = nullptr;  // Property
    const TypeDesc* elementType = nullptr;
    ValueList items;
    std::unique_ptr<std::unordered_set<Value, ValueHash, ValueEq>> index;
    std::uint64_t version = 0;
    RecordPool* pool = nullptr;              // property lists live in their owner's model pool
    std::unique_ptr<FilterState> filter;     // Filtered

    bool holdsObjects() const { return mode == Mode::Standalone || mode == Mode::Snapshot; }
};

// ---------------------------------------------------------------------------------------------------
// Registry of types.

struct Registry {
    std::unordered_map<std::string_view, TypeDesc*> types;     // keys: the types' own qualifiedName
    std::unordered_map<std::u16string_view, TypeDesc*> typesU;  // keys: the types' own qualifiedNameU
    std::vector<ClassDesc*> classes;
    std::vector<const PropertyDesc*> storedProperties{nullptr};  // by number
    std::vector<std::pair<std::string, void (*)()>> loaders;
    std::vector<bool> loaded;
    std::unordered_map<std::string, std::string> domains;
    std::vector<std::string> prefixes;
    std::unordered_map<std::string, meta::DerivedFunction> functions;
    std::unordered_map<std::string, meta::DerivedSequenceFunction> sequenceFunctions;
    ClassDesc* root = nullptr;
    TypeDesc* stringType = nullptr;
    TypeDesc* integerType = nullptr;
    TypeDesc* realType = nullptr;
    TypeDesc* doubleType = nullptr;
    TypeDesc* booleanType = nullptr;
};
Registry& registry();
const TypeDesc* findTypeDesc(std::string_view scriptName);
const TypeDesc* findTypeDescU(const String& scriptName);

// ---------------------------------------------------------------------------------------------------
// Core operations (Object.cpp).

// Counts every change of a property anywhere; filtered views recompute when it moves.
extern std::uint64_t gMutationCount;

inline ObjectRecord* liveRecord(const Interface* rep, const char* function) {
    if (!rep || rep->kind != Interface::ObjectKind || !rep->alive)
        nullRefFailure(function);
    return static_cast<ObjectRecord*>(const_cast<Interface*>(rep));
}
ObjectRecord* createRecord(ModelRep* model, const ClassDesc* cls);
const PropertyDesc* propertyOf(const ObjectRecord* rec, std::string_view role);
const PropertyDesc* propertyOf(const ObjectRecord* rec, std::u16string_view role);
const PropertyDesc* checkedProperty(const ObjectRecord* rec, const PropertyDesc* p);

// Generic reads: a single value (None when unset) and the values as a sequence record.
Value getSingle(ObjectRecord* rec, const PropertyDesc* p);
// The "Name" property of a class, as getName reads it: null when the class has none of text type.
const PropertyDesc* namePropertyOf(const ClassDesc* cls) noexcept;
// The text of a record's name property `p` (namePropertyOf its class, not null); empty when unset.
String nameIn(ObjectRecord* rec, const PropertyDesc* p);
SeqRep* getValuesSeq(ObjectRecord* rec, const PropertyDesc* p);  // refs 0 for snapshots
bool isSetProp(ObjectRecord* rec, const PropertyDesc* p);
void setSingle(ObjectRecord* rec, const PropertyDesc* p, Value v);
void appendValue(ObjectRecord* rec, const PropertyDesc* p, const Value& v);
void unsetProp(ObjectRecord* rec, const PropertyDesc* p);
void setFromObject(ObjectRecord* rec, const PropertyDesc* p, const Interface* value);
bool setFromTextImpl(ObjectRecord* rec, const PropertyDesc* p, const String& text);
// The same, a text for a text-typed property moving into its value.
bool setFromTextImpl(ObjectRecord* rec, const PropertyDesc* p, String&& text);
Value evaluateDerivedSingle(ObjectRecord* rec, const PropertyDesc* p);
SeqRep* evaluateDerivedMulti(ObjectRecord* rec, const PropertyDesc* p);
// The list of a multi-valued stored property, made (from its lone entry, if any) when it has none.
SeqRep* propertySeq(ObjectRecord* rec, const PropertyDesc* p);
// Puts a property list that no handle holds back into its slot when it has at most one entry.
void foldShortList(SeqRep* s);
void removeFromPropertySeq(SeqRep* s, std::size_t index);
void contentOf(ObjectRecord* rec, std::vector<ObjectRecord*>& out);
std::vector<ObjectRecord*> referrersOf(ObjectRecord* target, const PropertyDesc* p);
void ensureNumbered(ModelRep* model);
Value defaultFor(const PropertyDesc* p);

SeqRep* newSnapshot(const TypeDesc* elementType);
// Membership for unique sequences: a scan while short, a hash index once long.
bool seqContainsValue(SeqRep* s, const Value& v);
void snapshotPush(SeqRep* s, const Value& v);

// Text conversion by type (TextConversion.cpp). False when the text does not convert.
bool convertText(const TypeDesc* type, const String& text, Value& out);
// The same, a text for a text type moving into the value.
bool convertText(const TypeDesc* type, String&& text, Value& out);
ValueRep* newValueRep(const TypeDesc* type, const Value& v);
String valueText(const TypeDesc* type, const Value& v);
const char* typeNameOf(const TypeDesc* t);

// Transactions (Transaction.cpp).
void journalSlot(ObjectRecord* rec, const PropertyDesc* p);
void journalToolInfo(ObjectRecord* rec, const String& tool);

} // namespace internal
} // namespace Krel
