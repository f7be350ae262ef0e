// Model objects: records, lifetime, property slots, containment, references and reverse lookups.
#include <algorithm>
#include <cstdlib>
#include <new>

#include "Krel/Exception.hpp"
#include "Krel/Log.hpp"
#include "Records.hpp"

#include "bx/sanitizers.hpp"

#if BX_ADDRESS_SANITIZER
// Switches poison and unpoison below from empty functions to real calls, so the rest of the pool
// code needs no conditions of its own.
#define KREL_ADDRESS_SANITIZER 1
#endif
#if defined(KREL_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
#endif

namespace Krel {
namespace internal {

// Raised on entry to setSingle, appendValue, removeFromPropertySeq and ClassObject::destroy,
// before their checks. A write that is then ignored or fails counts as well, and one call may add
// several, for instance setSingle on a multi-valued property. A changed number therefore means
// that something may have changed, not how much.
std::uint64_t gMutationCount = 0;

namespace {

// The slot of a multi-valued property holds nothing (no entries), its list (a SeqRep), or, while the
// property has a single entry and no handle views it as a list, that entry itself: most lists of a
// model hold one object (one long name, one admin data, ...), and a list record per property would
// cost more than the entry. The list is made from the entry when one is asked for or a second entry
// comes, and folds back into the slot when its last handle goes while it holds at most one entry.
SeqRep* seqInSlot(const Value& v) { return v.kind() == VK::Sequence ? static_cast<SeqRep*>(v.rawPointer()) : nullptr; }
bool holdsLoneEntry(const Value& v) { return v.kind() != VK::None && v.kind() != VK::Sequence; }

// Accepts null and other kinds of representation and gives null for them, so callers can pass the
// obj() of a value without testing it first.
ObjectRecord* asRecord(Interface* rep) {
    return rep && rep->kind == Interface::ObjectKind ? static_cast<ObjectRecord*>(rep) : nullptr;
}

// Makes the pre-order numbers of the model stale: ensureNumbered compares structureEpoch with the
// epoch it last numbered. Null is accepted, as a record loses its model when it is destroyed.
void bumpEpoch(ModelRep* m) {
    if (m)
        ++m->structureEpoch;
}

// Decides who owns what across a link. Links inside one model are plain pointers, since its
// records live and die together; a link into another model takes a count on its target, and
// whoever removes the link has to give that count back.
bool crossModel(const ObjectRecord* a, const ObjectRecord* b) { return a->model != b->model; }

// Records the reverse side of a non-containment reference, one link per entry. referrersOf and
// destroyTree find referrers through it, so it must go in and out together with the slot entry. It
// takes no count; for a target in another model the caller does that.
void addBackLink(ObjectRecord* target, ObjectRecord* referrer, const PropertyDesc* p) {
    target->ensureExtras().backLinks.push_back({referrer, p});
}

// Removes one matching link. A target that has no extras has no links either, and a missing link
// is passed over silently.
void removeBackLink(ObjectRecord* target, ObjectRecord* referrer, const PropertyDesc* p) {
    if (!target->extras)
        return;
    auto& v = target->extras->backLinks;
    for (std::size_t i = 0; i < v.size(); ++i)
        if (v[i].is(referrer, p)) {
            // The last link fills the gap, which saves shifting the rest but changes their order.
            // Nothing may rely on that order; referrersOf sorts what it returns.
            v[i] = v.back();
            v.pop_back();
            return;
        }
}

// The index exists for some lists only. Where there is one, it has to follow each insertion and
// removal in items, which is why the two helpers are called beside those steps.
void indexInsert(SeqRep* s, const Value& v) {
    if (s->index)
        s->index->insert(v);
}
void indexErase(SeqRep* s, const Value& v) {
    if (s->index)
        s->index->erase(v);
}

// Walks from the container itself up to its root, so placing an object directly inside itself is
// caught too. If A holds B and B holds C, placing A into C visits C, B and A and fails. Callers
// run it before they change anything, so a refused placement leaves both trees as they were.
void checkNoCycle(ObjectRecord* container, ObjectRecord* child) {
    for (ObjectRecord* a = container; a; a = a->container)
        if (a == child)
            assertionFailed("krel/Object", __LINE__, __PRETTY_FUNCTION__,
                            "Cannot place an object of class %s inside itself or its contents",
                            child->cls->qualifiedName.c_str());
}

// Relies on assertionFailed not returning; callers go on after this call as if the check had
// passed.
[[noreturn]] void typeMismatch(const PropertyDesc* p, const std::string& valueType) {
    assertionFailed("krel/Object", __LINE__, __PRETTY_FUNCTION__, "Type mismatch for property %s: %s is not a %s",
                    p->name.c_str(), valueType.c_str(), p->type->qualifiedName.c_str());
}

// Null passes, as it stands for clearing the property. The cast is valid only for a property whose
// type is a class, so this must not be called for value properties.
void checkClassType(const PropertyDesc* p, const ObjectRecord* target) {
    if (target && !target->cls->conformsTo(static_cast<const ClassDesc*>(p->type)))
        typeMismatch(p, target->cls->qualifiedName);
}

// Makes v fit a value property of p's type; false when it cannot.
bool coerceValue(const PropertyDesc* p, Value& v) {
    // Integers are the one kind that gets converted: 3 becomes 3.0 for a real property, while 3.0
    // is refused for an integer one. An empty value fits no type and gives false, so a caller that
    // allows clearing has to test for it first.
    switch (p->type->tk) {
    case TK::String:
        return v.kind() == VK::String;
    case TK::Integer:
        return v.kind() == VK::Integer;
    case TK::Real:
    case TK::Double:
        if (v.kind() == VK::Integer)
            v = Value::real(static_cast<double>(v.integer()));
        return v.kind() == VK::Real;
    case TK::Boolean:
        return v.kind() == VK::Boolean;
    case TK::Enumeration:
        if (v.kind() == VK::Integer)
            v = Value::enumeration(static_cast<std::int32_t>(v.integer()));
        return v.kind() == VK::Enum;
    case TK::DataSize:
        if (v.kind() == VK::Integer)
            v = Value::dataSize(v.integer(), 0);
        return v.kind() == VK::DataSize;
    // Objects do not come this way; setSingle and appendValue check them with checkClassType.
    case TK::Class:
        return false;
    }
    return false;
}

// Used for the text of type mismatch messages. Kinds without a name of their own, such as objects,
// come out as "value".
const char* kindName(VK k) {
    switch (k) {
    case VK::String: return "Krel.String";
    case VK::Integer: return "Krel.Integer";
    case VK::Real: return "Krel.Real";
    case VK::Boolean: return "Krel.Boolean";
    case VK::Enum: return "enumeration value";
    case VK::DataSize: return "DataSize";
    default: return "value";
    }
}

// Takes a contained object out of its container (containment slot or sequence).
void detachFromContainer(ObjectRecord* child) {
    ObjectRecord* c = child->container;
    if (!c)
        return;
    // Read before the container fields are cleared at the end, as the property is found through
    // them.
    const PropertyDesc* p = child->containingProp();
    Value& slot = c->slot(p);
    if (p->multi()) {
        if (SeqRep* s = seqInSlot(slot)) {
            for (std::size_t i = 0; i < s->items.size(); ++i)
                if (s->items[i].obj() == child) {
                    // The index entry goes first, because the value it is looked up by is
                    // destroyed by the erase on the next line.
                    indexErase(s, s->items[i]);
                    s->items.erase(s->items.begin() + static_cast<std::ptrdiff_t>(i));
                    ++s->version;
                    // A contained object stands in its list once, as appendValue returns early for
                    // one that is already there, so the search can stop.
                    break;
                }
        } else if (slot.obj() == child) {
            slot.clear();
        }
    } else if (slot.obj() == child) {
        slot.clear();
        // Single-valued slots carry a set flag that isSetProp reads. Multi-valued slots do without
        // it and count as set when they are not empty, hence no such line in the branch above.
        slot.setSetFlag(false);
    }
    child->container = nullptr;
    child->containing = 0;
    bumpEpoch(c->model);
    if (crossModel(c, child)) {
        bumpEpoch(child->model);
        // Gives back the count that attachToContainer took. It comes last because it may be the
        // child's last count, which lets go of the child's model and may end both.
        release(child);
    }
}

// Sets the child's side of a containment; the caller has already put the child into the slot or
// list. The child must have left its former container by then, as its container fields are simply
// overwritten.
void attachToContainer(ObjectRecord* c, const PropertyDesc* p, ObjectRecord* child) {
    child->container = c;
    child->setContainingProp(p);
    bumpEpoch(c->model);
    if (crossModel(c, child)) {
        bumpEpoch(child->model);
        // Keeps a child from another model alive while it is contained here. The first count on a
        // record also holds its model, see firstReference.
        retain(child);
    }
}

// Drops what one slot refers to (on destroy or when the model is freed).
void dropTarget(ObjectRecord* rec, const PropertyDesc* p, ObjectRecord* target, bool sameModelToo) {
    if (!target)
        return;
    const bool cross = crossModel(rec, target);
    // With sameModelToo false, links inside the model are skipped: both ends are about to go, so
    // tidying them would be wasted work.
    if (!cross && !sameModelToo)
        return;
    if (p->composite) {
        // The pointer is cleared only if it still names this record, so that a child which has
        // moved elsewhere keeps its new container.
        if (target->container == rec) {
            target->container = nullptr;
            target->containing = 0;
            bumpEpoch(target->model);
        }
    } else {
        // The target lives on in its own model and would otherwise keep a link to a record that is
        // about to be freed.
        removeBackLink(target, rec, p);
    }
    if (cross)
        release(target);
}

void freeSeqRep(SeqRep* s) {
    // Lists that hold objects own one count per object, as taken in snapshotPush. Property lists
    // are emptied by their callers before they get here.
    if (s->holdsObjects())
        for (const Value& v : s->items)
            if (Interface* o = v.obj())
                release(o);
    // The filter list is destroyed while its source is still held, and the source's count is given
    // back after that.
    if (s->mode == SeqRep::Mode::Filtered) {
        if (s->filter->vtable && s->filter->filterList)
            s->filter->vtable->destroy(s->filter->filterList);
        release(s->filter->source);
    }
    // Lists made by propertySeq live in the model's pool, those of newSnapshot on the heap. The
    // pool pointer is copied out first, since it cannot be read from the list once its destructor
    // has run.
    if (RecordPool* pool = s->pool) {
        s->~SeqRep();
        pool->deallocate(s, sizeof(SeqRep));
    } else {
        delete s;
    }
}

} // namespace

// A property list that no handle views and that holds at most one entry goes back into its slot.
void foldShortList(SeqRep* s) {
    // A list with an index stays a list, as does one that a handle still views or that has two or
    // more entries. When the function does fold, s is freed, so a caller must not touch s
    // afterwards.
    if (s->mode != SeqRep::Mode::Property || !s->owner || !s->owner->alive || s->refs.load() != 0 ||
        s->items.size() > 1 || s->index)
        return;
    Value& slot = s->owner->slot(s->property);
    // The entry is moved out before the slot is overwritten, because until then the slot is what
    // points to the list. An empty list leaves an empty slot.
    Value entry;
    if (!s->items.empty())
        entry = std::move(s->items[0]);
    s->items.clear();
    slot = std::move(entry);
    freeSeqRep(s);
}

namespace {

// Where a record's memory goes back to.
RecordPool* poolOf(const ObjectRecord* rec) {
    // While the model has its pool, that one is used. Once the record has left the model, or the
    // model has given up its pool, outOfModelPool takes over; unlinkFromModel and destroyModel set
    // it in time.
    return rec->model && rec->model->pool ? rec->model->pool : rec->outOfModelPool;
}

// The slots lie directly behind the record in one block, so a record of a class with 5 slots takes
// sizeof(ObjectRecord) + 5 * sizeof(Value). createRecord and freeRecordMemory must arrive at the
// same number.
std::size_t recordBytes(std::size_t slotCount) { return sizeof(ObjectRecord) + slotCount * sizeof(Value); }

// Undoes createRecord for a record that nothing refers to any longer. It does not touch links or
// counts; these must have been settled before.
void freeRecordMemory(ObjectRecord* rec) {
    Value* s = rec->slots();
    for (std::uint32_t i = 0; i < rec->cls->slotCount; ++i)
        s[i].~Value();
    RecordExtras::dispose(rec->extras);
    // The pool and the size are both worked out from the record's own fields, so this has to
    // happen before its destructor runs.
    RecordPool* pool = poolOf(rec);
    const std::size_t bytes = recordBytes(rec->cls->slotCount);
    rec->~ObjectRecord();
    // May delete the pool as well, if this was its last piece and the model has already let go of
    // it.
    pool->deallocate(rec, bytes);
}

void unlinkFromModel(ObjectRecord* rec) {
    // Looked up while the record still has its model, since poolOf goes through the model; it is
    // stored at the end for the time after.
    RecordPool* pool = poolOf(rec);
    ModelRep* m = rec->model;
    if (!m)
        return;
    (rec->prev ? rec->prev->next : m->head) = rec->next;
    (rec->next ? rec->next->prev : m->tail) = rec->prev;
    rec->prev = rec->next = nullptr;
    --m->count;
    // Without this the model would keep a pointer to a destroyed record, and getTopObject would
    // hand it out.
    if (m->top == rec)
        m->top = nullptr;
    rec->outOfModelPool = pool;
}

// Releases the slots of a record whose model is being freed: only links into other models matter.
void releaseForModelDeath(ObjectRecord* rec) {
    // Lists are taken apart here too. One that a handle still counts is emptied and marked
    // Detached with no owner, so that lastReference later frees it without looking for the dead
    // record.
    for (const PropertyDesc* p : rec->cls->stored) {
        Value& v = rec->slot(p);
        if (SeqRep* s = seqInSlot(v)) {
            if (p->classTyped)
                for (const Value& item : s->items)
                    dropTarget(rec, p, asRecord(item.obj()), false);
            s->items.clear();
            s->owner = nullptr;
            s->mode = SeqRep::Mode::Detached;
            if (s->refs.load() == 0)
                freeSeqRep(s);
            // The list is gone or belongs to its handles by now, so the pointer is dropped from
            // the slot before clear() can act on it.
            v.setRawPointer(VK::None, nullptr);
            v.clear();
        } else if (p->classTyped) {
            dropTarget(rec, p, asRecord(v.obj()), false);
        }
    }
}

void destroyModel(ModelRep* m) {
    m->dying = true;
    // One walk both keeps each record's pool (the list is walked by `next` alone from here on) and
    // releases its slots: a model of a million records lies far out of the cache, and every walk of
    // its list waits for each record in turn. None of the model's records is freed while they all
    // live, and while the model holds its pool each one's pool is the model's.
    RecordPool* pool = m->pool;
    for (ObjectRecord* r = m->head; r; r = r->next) {
        r->outOfModelPool = pool;
        releaseForModelDeath(r);
    }
    // Records freed from here on are not recycled; the pool goes with the last of them.
    m->pool->releaseModel();
    // From here on poolOf falls back on outOfModelPool, which the walk above has filled in for
    // each record.
    m->pool = nullptr;
    ObjectRecord* r = m->head;
    while (r) {
        // Read before the record may be freed just below.
        ObjectRecord* next = r->next;
        // A record that is still counted stays as a dead one without a model. lastReference sees
        // that it is not alive and frees it then, instead of releasing a model that no longer
        // exists.
        r->alive = false;
        r->model = nullptr;
        if (r->refs.load() == 0)
            freeRecordMemory(r);
        r = next;
    }
    m->journal.clear();
    delete m;
}

// The destroy of one record and its contents. Releases that could free a record are collected and
// run once the whole tree is done.
void destroyTree(ObjectRecord* rec, std::vector<Interface*>& deferred) {
    // Contents first; their container slot is cleared below.
    std::vector<ObjectRecord*> children;
    // The children are copied into a vector first, as destroying them changes the records this
    // walk would otherwise be reading.
    contentOf(rec, children);
    for (ObjectRecord* child : children) {
        if (crossModel(rec, child))
            deferred.push_back(child);  // the container's strong link
        // Cleared before the recursion, so that the child does not point to a container that is
        // going away. The recursion goes as deep as the containment does.
        child->container = nullptr;
        child->containing = 0;
        destroyTree(child, deferred);
    }
    // References held by others become unset / lose the entry.
    if (rec->extras) {
        // The links are copied and the list emptied before the slots are changed, so the loop runs
        // over something that stays put. A reference of the record to itself is covered as well:
        // its slot is cleared here and the later loop over its own slots finds nothing there.
        const std::vector<BackLink> links(rec->extras->backLinks.begin(), rec->extras->backLinks.end());
        rec->extras->backLinks.release();
        for (const BackLink& bl : links) {
            ObjectRecord* referrer = bl.referrer();
            Value& slot = referrer->slot(bl.property());
            if (SeqRep* s = seqInSlot(slot)) {
                for (std::size_t i = 0; i < s->items.size(); ++i)
                    if (s->items[i].obj() == rec) {
                        indexErase(s, s->items[i]);
                        s->items.erase(s->items.begin() + static_cast<std::ptrdiff_t>(i));
                        ++s->version;
                        // Each back link stands for one entry and class-typed lists hold an object
                        // once, so the first match is the one.
                        break;
                    }
            } else if (slot.obj() == rec) {
                slot.clear();
                slot.setSetFlag(false);
            }
            // The referrer in another model held a count on this record for the entry just
            // removed.
            if (crossModel(referrer, rec))
                deferred.push_back(rec);
        }
    }
    // References this record holds.
    for (const PropertyDesc* p : rec->cls->stored) {
        Value& v = rec->slot(p);
        if (SeqRep* s = seqInSlot(v)) {
            // Composite properties are left out because their children were dealt with at the top
            // of the function.
            if (p->classTyped && !p->composite)
                for (const Value& item : s->items)
                    if (ObjectRecord* t = asRecord(item.obj())) {
                        removeBackLink(t, rec, p);
                        if (crossModel(rec, t))
                            deferred.push_back(t);
                    }
            s->items.clear();
            s->index.reset();
            ++s->version;
            s->owner = nullptr;
            // A handle may outlive the record. Its list turns into an empty Detached one without
            // an owner, for which lastReference will not release the owner; that is why the
            // owner's count is handed to deferred here. The count itself is still on rec, so the
            // test of refs further down keeps the record's memory until the deferred releases run.
            s->mode = SeqRep::Mode::Detached;
            if (s->refs.load() == 0)
                freeSeqRep(s);
            else
                deferred.push_back(rec);  // the handle's hold on its owner, taken at 0 -> 1
            v.setRawPointer(VK::None, nullptr);
        } else if (p->classTyped && !p->composite) {
            if (ObjectRecord* t = asRecord(v.obj())) {
                removeBackLink(t, rec, p);
                if (crossModel(rec, t))
                    deferred.push_back(t);
            }
        }
        v.clear();
        v.setSetFlag(false);
    }
    // The record may stay on for its handles, but its tool entries go now.
    if (rec->extras)
        rec->extras->toolInfo.release();
    // Kept in a local because the record's own pointer is cleared below and the model is needed
    // once more after that.
    ModelRep* m = rec->model;
    bumpEpoch(m);
    // Has to come before model is set to null, as it reads the model to repair the list and to
    // remember the pool.
    unlinkFromModel(rec);
    rec->alive = false;
    rec->model = nullptr;
    // While the record was alive, its handles together held one count on the model, taken in
    // firstReference. For a dead record lastReference frees the memory and does not release the
    // model, so that count has to be given back here.
    if (rec->refs.load() > 0) {
        // Its handles no longer keep the model alive.
        deferred.push_back(m);
    } else {
        freeRecordMemory(rec);
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Record memory.

namespace {
// Under the address sanitizer, memory of the pool that holds no record is poisoned, so that a use of
// a freed record is still caught although its memory stays with the pool.
void poison(void* p, std::size_t bytes) noexcept {
#if defined(KREL_ADDRESS_SANITIZER)
    ASAN_POISON_MEMORY_REGION(p, bytes);
#else
    (void)p;
    (void)bytes;
#endif
}
// Has to be called before a piece of memory is written, read or handed out; the pool does so even
// to read the link inside a free piece.
void unpoison(void* p, std::size_t bytes) noexcept {
#if defined(KREL_ADDRESS_SANITIZER)
    ASAN_UNPOISON_MEMORY_REGION(p, bytes);
#else
    (void)p;
    (void)bytes;
#endif
}
} // namespace

namespace {
// Blocks double from 2 KiB up to the size of a chunk (Krel/internal/Blocks.hpp): the smaller ones,
// the first blocks of every model, are slabs of chunks all models share, so that a model's first
// records also sit in chunks and a small model costs no chunk of its own; the largest are chunks.
constexpr std::size_t kLargestBlock = kChunkBytes;
// Ties the pool to the two suppliers of memory: as sizes double, the step after the largest slab
// must be exactly a chunk, or newBlock would ask takeSlab for a size it does not serve.
static_assert(kLargestSlab * 2 == kLargestBlock, "a block is a slab or a chunk");

void* newBlock(std::size_t size) { return size == kLargestBlock ? takeChunk() : takeSlab(size); }

// The size decides where the block goes back, so it must be the one given to newBlock.
// RecordPool::fBlocks keeps it for that reason.
void deleteBlock(void* p, std::size_t size) noexcept {
    if (size == kLargestBlock)
        giveChunk(p);
    else
        giveSlab(p, size);
}
} // namespace

RecordPool::~RecordPool() {
    // Blocks go back to a supply shared with other models, so they must not stay poisoned for
    // whoever gets them next.
    for (const Block& b : fBlocks) {
        unpoison(b.start, b.size);
        deleteBlock(b.start, b.size);
    }
}

// Takes the next bytes off the current block, or starts a new block when they do not fit. Expects
// a size already rounded by allocate.
void* RecordPool::carve(std::size_t bytes) {
    if (static_cast<std::size_t>(fEnd - fCursor) < bytes) {
        // The rest of the current block is left over.
        const std::size_t size = std::max(fNextBlockSize, bytes);
        // Sizes grow 2, 4, 8 KiB and so on, stopping at kLargestBlock, so a small model takes
        // little and a large one needs few blocks.
        fNextBlockSize = std::min<std::size_t>(fNextBlockSize * 2, kLargestBlock);
        // Room in the vector is made before the block is taken. The push_back below then cannot
        // fail, and so cannot lose a block that nothing else knows of.
        fBlocks.reserve(fBlocks.size() + 1);
        fCursor = static_cast<char*>(newBlock(size));
        fEnd = fCursor + size;
        fBlocks.push_back({fCursor, size});
        // The whole block starts poisoned; pieces are opened one by one as they are carved off.
        poison(fCursor, size);
    }
    void* p = fCursor;
    fCursor += bytes;
    unpoison(p, bytes);
    // The new object's handle is counted right after its record is filled.
    fetchCarvedAhead(fFetched, fCursor, fEnd);
    return p;
}

void* RecordPool::allocate(std::size_t bytes) {
    // Rounds up to whole grains, so that a freed piece fits any later request of its size class.
    // With a grain of 16, for example, 40 bytes would give (40 + 15) / 16 * 16 = 48.
    bytes = (bytes + kGrain - 1) / kGrain * kGrain;
    // Larger pieces bypass the pool: they are neither counted in fUsers nor recycled. deallocate
    // makes the same test on the same rounded size, and the two must stay in step.
    if (bytes > kLargest)
        return ::operator new(bytes);
    void* p;
    const std::size_t k = bytes / kGrain;
    if (k >= fFree.size())
        fFree.resize(k + 1, nullptr);  // so that giving the record back never allocates
    // A free piece of the same class is taken before new memory is carved. The link to the next
    // free piece lies inside the piece itself, so it has to be unpoisoned before the link is read.
    if (FreeBlock* b = fFree[k]) {
        unpoison(b, bytes);
        fFree[k] = b->next;
        p = b;
    } else {
        p = carve(bytes);
    }
    // fUsers counts the pieces in use besides the model's own hold, which releaseModel gives up.
    // The pool lives until both are gone.
    ++fUsers;
    return p;
}

// The size must be the one passed to allocate, as it selects both the way back and the free list.
void RecordPool::deallocate(void* p, std::size_t bytes) noexcept {
    bytes = (bytes + kGrain - 1) / kGrain * kGrain;
    if (bytes > kLargest) {
        ::operator delete(p);
        return;
    }
    if (fRecycle) {
        const std::size_t k = bytes / kGrain;
        auto* b = static_cast<FreeBlock*>(p);
        b->next = fFree[k];
        fFree[k] = b;
    }
    // Comes after the link has been written into the piece, which would otherwise be a write to
    // poisoned memory.
    poison(p, bytes);
    // The pool deletes itself with its last user, so a caller must not use the pool after this
    // call unless it knows of another user.
    if (--fUsers == 0)
        delete this;
}

// Called once, when the model gives up its pool. Pieces freed afterwards are only counted down,
// and their memory goes back block by block when the pool is deleted.
void RecordPool::releaseModel() noexcept {
    fRecycle = false;
    fFree.clear();
    if (--fUsers == 0)
        delete this;
}

// ---------------------------------------------------------------------------------------------------

void firstReference(Interface* rep) noexcept {
    // Runs when a count goes from 0 to 1 and takes one hold on what the thing depends on: a list
    // holds its owner, a record its model. A handle on a property list thus keeps the record and
    // the model alive, and a thousand handles on one record still cost the model a single count.
    switch (rep->kind) {
    case Interface::ObjectKind: {
        auto* rec = static_cast<ObjectRecord*>(rep);
        // A destroyed record has no model left to hold; its handles keep just its memory.
        if (rec->alive && rec->model)
            retain(rec->model);
        break;
    }
    case Interface::SequenceKind: {
        auto* s = static_cast<SeqRep*>(rep);
        if (s->mode == SeqRep::Mode::Property && s->owner)
            retain(s->owner);
        break;
    }
    default:
        break;
    }
}

// The counterpart of firstReference, for a count that has dropped to 0. What each branch gives
// back must match what was taken there, or models would leak or go too early.
void lastReference(Interface* rep) noexcept {
    switch (rep->kind) {
    case Interface::ObjectKind: {
        // A live record without handles stays in its model; only the hold on the model goes, which
        // may end the model and the record with it. A destroyed record was waiting for its last
        // handle, so its memory is freed now.
        auto* rec = static_cast<ObjectRecord*>(rep);
        if (rec->alive && rec->model)
            release(rec->model);
        else if (!rec->alive)
            freeRecordMemory(rec);
        break;
    }
    case Interface::ValueKind:
        delete static_cast<ValueRep*>(rep);
        break;
    case Interface::SequenceKind: {
        auto* s = static_cast<SeqRep*>(rep);
        if (s->mode == SeqRep::Mode::Property && s->owner) {
            // Copied out because foldShortList may free the list. The owner is released last,
            // since that may free the owner and its model. A list of two or more entries is not
            // folded and simply stays in its slot without handles.
            ObjectRecord* owner = s->owner;
            foldShortList(s);
            release(owner);
        } else {
            freeSeqRep(s);
        }
        break;
    }
    case Interface::ModelKind:
        destroyModel(static_cast<ModelRep*>(rep));
        break;
    default:
        break;
    }
}

// Makes a record with empty slots, without a container and without counts: the model owns it. The
// structure epoch is not raised, so the new record has no pre-order number until referrersOf asks
// for one.
ObjectRecord* createRecord(ModelRep* m, const ClassDesc* cls) {
    const std::size_t n = cls->slotCount;
    void* mem = m->pool->allocate(recordBytes(n));
    auto* rec = new (mem) ObjectRecord;
    rec->identity = nextIdentity();
    rec->cls = cls;
    rec->model = m;
    Value* s = rec->slots();
    for (std::size_t i = 0; i < n; ++i)
        new (s + i) Value();
    // Appended at the end, so the model's list is in order of creation. ensureNumbered numbers
    // objects without a container in that order.
    rec->prev = m->tail;
    (m->tail ? m->tail->next : m->head) = rec;
    m->tail = rec;
    ++m->count;
    return rec;
}

// An unknown name is a failure and not a null result, so the accessors below use what they get
// without a test.
const PropertyDesc* propertyOf(const ObjectRecord* rec, std::string_view role) {
    const PropertyDesc* p = rec->cls->find(role);
    if (!p)
        assertionFailed("krel/Object", __LINE__, __PRETTY_FUNCTION__, "Invalid property %s for class %s",
                        std::string(role).c_str(), rec->cls->qualifiedName.c_str());
    return p;
}

const PropertyDesc* propertyOf(const ObjectRecord* rec, std::u16string_view role) {
    const PropertyDesc* p = rec->cls->find(role);
    if (!p)
        assertionFailed("krel/Object", __LINE__, __PRETTY_FUNCTION__, "Invalid property %s for class %s",
                        String(role).c_str(), rec->cls->qualifiedName.c_str());
    return p;
}

// For a descriptor that comes from the caller. The property must belong to the record's class or
// to one it conforms to, because its slot is then looked up in the record without further checks.
const PropertyDesc* checkedProperty(const ObjectRecord* rec, const PropertyDesc* p) {
    if (!p)
        nullRefFailure(__PRETTY_FUNCTION__);
    if (!rec->cls->conformsTo(p->owner))
        assertionFailed("krel/Object", __LINE__, __PRETTY_FUNCTION__, "Invalid property %s for class %s",
                        p->qualifiedName.c_str(), rec->cls->qualifiedName.c_str());
    return p;
}

// An explicit default wins; otherwise the type's zero value is used, such as 0, false or an empty
// string. A class-typed property has no default and gives an empty value.
Value defaultFor(const PropertyDesc* p) {
    if (!p->defaultValue.isNone())
        return p->defaultValue;
    switch (p->type->tk) {
    case TK::String: return Value::string(String());
    case TK::Integer: return Value::integer(0);
    case TK::Real:
    case TK::Double: return Value::real(0.0);
    case TK::Boolean: return Value::boolean(false);
    case TK::Enumeration: return Value::enumeration(0);
    case TK::DataSize: return Value::dataSize(0, 0);
    case TK::Class: return Value();
    }
    return Value();
}

// Gives the list of a stored multi-valued property and creates it if the slot has none, even for
// an empty slot. The record must still be in a model, as the list is allocated from the model's
// pool. foldShortList is the way back.
SeqRep* propertySeq(ObjectRecord* rec, const PropertyDesc* p) {
    Value& v = rec->slot(p);
    if (SeqRep* s = seqInSlot(v))
        return s;
    RecordPool* pool = rec->model->pool;
    auto* s = new (pool->allocate(sizeof(SeqRep))) SeqRep;
    // The entry has to be moved into the list before setRawPointer overwrites the slot with the
    // list's address.
    if (holdsLoneEntry(v))
        s->items.push_back(std::move(v));
    s->pool = pool;
    s->identity = nextIdentity();
    s->mode = SeqRep::Mode::Property;
    s->owner = rec;
    s->property = p;
    s->elementType = p->type;
    // Class-typed lists hold an object once; value lists may repeat a value.
    s->unique = p->classTyped;
    v.setRawPointer(VK::Sequence, s);
    return s;
}

// Makes a list that stands alone, without owner or pool. It starts with no counts, so the caller
// either puts a handle on it or gives it to freeSeqRep.
SeqRep* newSnapshot(const TypeDesc* elementType) {
    auto* s = new SeqRep;
    s->identity = nextIdentity();
    s->mode = SeqRep::Mode::Snapshot;
    s->elementType = elementType;
    return s;
}

// The count taken for an object is the one that freeSeqRep releases, so objects should enter a
// snapshot through here and not by a direct push to items.
void snapshotPush(SeqRep* s, const Value& v) {
    if (Interface* o = v.obj())
        retain(o);
    s->items.push_back(v);
}

// Appends the direct children in the order of the class's composite properties, and within a list
// in list order. Children that belong to another model are included, and out is not cleared first.
void contentOf(ObjectRecord* rec, std::vector<ObjectRecord*>& out) {
    for (const PropertyDesc* p : rec->cls->composite) {
        const Value& v = rec->slot(p);
        if (const SeqRep* s = seqInSlot(v)) {
            for (const Value& item : s->items)
                if (ObjectRecord* c = asRecord(item.obj()))
                    out.push_back(c);
        } else if (ObjectRecord* c = asRecord(v.obj())) {
            out.push_back(c);
        }
    }
}

// ---------------------------------------------------------------------------------------------------
// Reading.

Value getSingle(ObjectRecord* rec, const PropertyDesc* p) {
    // Reading a multi-valued property as a single one gives its first entry, or an empty value if
    // there is none; this holds for derived and stored lists alike.
    if (p->derived) {
        if (!p->multi())
            return evaluateDerivedSingle(rec, p);
        SeqRep* s = evaluateDerivedMulti(rec, p);
        Value first = s->items.empty() ? Value() : s->items.front();
        // The computed list has no handle, so nothing else would free it. The first value is
        // copied out before.
        freeSeqRep(s);
        return first;
    }
    // A container property stores nothing in a slot. It is answered from the record's container
    // fields, and just when the record is held through the matching containment property.
    if (p->containerOf)
        return rec->heldBy(p->containerOf) ? Value::object(rec->container) : Value();
    const Value& v = rec->slot(p);
    if (const SeqRep* s = seqInSlot(v))
        return s->items.empty() ? Value() : s->items.front();
    if (p->multi())
        return v;  // none or the lone entry
    // The set flag decides here, not the content, so that an unset property is told apart from one
    // set to 0 or an empty string.
    if (!v.isSetFlag())
        return Value();
    Value out = v;
    // The flag describes the slot; the copy handed out must not carry it along.
    out.setSetFlag(false);
    return out;
}

// For a stored multi-valued property this gives the property's own list, through which later
// changes are visible. Derived properties and single-valued ones give a snapshot, for the latter
// with no entry or one.
SeqRep* getValuesSeq(ObjectRecord* rec, const PropertyDesc* p) {
    if (p->derived && p->multi())
        return evaluateDerivedMulti(rec, p);
    if (p->multi() && !p->containerOf)
        return propertySeq(rec, p);
    SeqRep* s = newSnapshot(p->type);
    const Value v = getSingle(rec, p);
    if (!v.isNone())
        snapshotPush(s, v);
    return s;
}

// Derived properties have to be evaluated in full to answer this, so the question costs as much as
// reading them.
bool isSetProp(ObjectRecord* rec, const PropertyDesc* p) {
    if (p->derived) {
        if (!p->multi())
            return !evaluateDerivedSingle(rec, p).isNone();
        SeqRep* s = evaluateDerivedMulti(rec, p);
        const bool set = !s->items.empty();
        freeSeqRep(s);
        return set;
    }
    if (p->containerOf)
        return rec->heldBy(p->containerOf);
    const Value& v = rec->slot(p);
    if (const SeqRep* s = seqInSlot(v))
        return !s->items.empty();
    return p->multi() ? !v.isNone() : v.isSetFlag();
}

// ---------------------------------------------------------------------------------------------------
// Writing.

namespace {
// Turns a write to the container side into a write to the containment property of the target, so
// that both sides are set by the same code, including the cycle check and the move out of a former
// container.
void setContainerView(ObjectRecord* rec, const PropertyDesc* p, ObjectRecord* target) {
    const PropertyDesc* cont = p->containerOf;
    if (!target) {
        // Clearing this view has an effect only if the object is held through this very property.
        // An object contained elsewhere stays where it is.
        if (rec->heldBy(cont))
            detachFromContainer(rec);
        return;
    }
    checkClassType(p, target);
    // The target must also have the containment property itself, as its slot is looked up in the
    // target next.
    if (!target->cls->conformsTo(cont->owner))
        typeMismatch(p, target->cls->qualifiedName);
    if (cont->multi())
        appendValue(target, cont, Value::object(rec));
    else
        setSingle(target, cont, Value::object(rec));
}
} // namespace

// Derived properties are skipped, multi-valued and container properties are passed on to other
// functions, and the rest is split into objects and plain values. Type, liveness and cycle checks
// come before a slot is changed.
void setSingle(ObjectRecord* rec, const PropertyDesc* p, Value value) {
    ++gMutationCount;
    if (p->derived) {
        krelLogDebug("Ignoring a value for the derived property %s of %s", p->name.c_str(),
                     rec->cls->qualifiedName.c_str());
        return;
    }
    if (p->multi()) {
        // A single value for a multi-valued property replaces the list.
        unsetProp(rec, p);
        if (!value.isNone())
            appendValue(rec, p, value);
        return;
    }
    if (p->containerOf) {
        setContainerView(rec, p, asRecord(value.obj()));
        return;
    }
    Value& slot = rec->slot(p);
    if (p->classTyped) {
        // An empty value is allowed and clears the property; target is then null in all that
        // follows.
        if (!value.isNone() && value.kind() != VK::Object)
            typeMismatch(p, kindName(value.kind()));
        ObjectRecord* target = asRecord(value.obj());
        if (target && !target->alive)
            nullRefFailure(__PRETTY_FUNCTION__);
        checkClassType(p, target);
        ObjectRecord* old = asRecord(slot.obj());
        // Setting what is already there changes nothing, so the structure epoch stays and existing
        // pre-order numbers remain usable.
        if (old == target && slot.isSetFlag() == (target != nullptr))
            return;
        if (p->composite) {
            if (target)
                checkNoCycle(rec, target);
            // The former child is let go first, and its count from another model is given back
            // once its fields are clean.
            if (old && old->container == rec && old->heldBy(p)) {
                slot.clear();
                slot.setSetFlag(false);
                old->container = nullptr;
                old->containing = 0;
                bumpEpoch(rec->model);
                if (crossModel(rec, old)) {
                    bumpEpoch(old->model);
                    release(old);
                }
            }
            if (target) {
                // An object has one container at a time, so placing it here takes it out of its
                // old place. The slot is filled next and attachToContainer completes the child's
                // side.
                detachFromContainer(target);
                slot = Value::object(target);
                slot.setSetFlag(true);
                attachToContainer(rec, p, target);
            } else {
                slot.clear();
                slot.setSetFlag(false);
            }
        } else {
            if (old) {
                // The back link is removed while the old target is surely still there; the release
                // below may be its last.
                removeBackLink(old, rec, p);
                slot.clear();
                if (crossModel(rec, old))
                    release(old);
            }
            if (target) {
                slot = Value::object(target);
                slot.setSetFlag(true);
                addBackLink(target, rec, p);
                // Matches the release in the branch for the old target above.
                if (crossModel(rec, target))
                    retain(target);
            } else {
                slot.clear();
                slot.setSetFlag(false);
            }
        }
        return;
    }
    // Remembered because coerceValue may change the kind and the move below empties the value. The
    // message and the set flag both need the kind as it was given.
    const VK given = value.kind();
    if (given != VK::None && !coerceValue(p, value))
        typeMismatch(p, kindName(given));
    // The journal has to see the slot before it is overwritten. As the type check has already
    // passed, a refused value leaves no journal entry.
    if (rec->model && rec->model->transactionDepth > 0)
        journalSlot(rec, p);
    slot = std::move(value);
    slot.setSetFlag(given != VK::None);
}

// On a single-valued property this is the same as setting it. An empty value adds nothing, and an
// object that is already in the list keeps its place.
void appendValue(ObjectRecord* rec, const PropertyDesc* p, const Value& value) {
    ++gMutationCount;
    if (p->derived) {
        krelLogDebug("Ignoring a value for the derived property %s of %s", p->name.c_str(),
                     rec->cls->qualifiedName.c_str());
        return;
    }
    if (!p->multi()) {
        setSingle(rec, p, value);
        return;
    }
    if (value.isNone())
        return;
    Value& slot = rec->slot(p);
    SeqRep* s = seqInSlot(slot);
    // An entry goes into the empty slot itself, else into the list (made from the lone entry).
    auto push = [&](Value item) {
        // The first entry goes into the slot without a list. With the second, propertySeq moves
        // the first into a new list: after "a" and "b" the slot holds a list of two.
        if (!s && slot.isNone()) {
            slot = std::move(item);
            return;
        }
        if (!s)
            s = propertySeq(rec, p);
        s->items.push_back(std::move(item));
        // Indexed from its final place in the list, as item has been moved from by now.
        indexInsert(s, s->items[s->items.size() - 1]);
    };
    if (p->classTyped) {
        if (value.kind() != VK::Object)
            typeMismatch(p, kindName(value.kind()));
        ObjectRecord* target = asRecord(value.obj());
        if (!target || !target->alive)
            nullRefFailure(__PRETTY_FUNCTION__);
        checkClassType(p, target);
        if (p->composite) {
            // Checked through the child's own container fields, which saves a search of the list.
            if (target->container == rec && target->heldBy(p))
                return;
            checkNoCycle(rec, target);
            detachFromContainer(target);
            push(Value::object(target));
            attachToContainer(rec, p, target);
        } else {
            const Value item = Value::object(target);
            // Without a list, the slot is compared directly, as it holds the lone entry or
            // nothing. Skipping a duplicate also avoids a second back link and a second count for
            // the same reference.
            if (s ? seqContainsValue(s, item) : valuesEqual(slot, item))
                return;
            push(item);
            addBackLink(target, rec, p);
            if (crossModel(rec, target))
                retain(target);
        }
    } else {
        // The caller's value is const, so the conversion works on a copy.
        Value v = value;
        if (!coerceValue(p, v))
            typeMismatch(p, kindName(value.kind()));
        push(std::move(v));
    }
    // push may have created the list, so s is tested again. A lone entry has no list and hence no
    // version to raise.
    if (s)
        ++s->version;
}

// Expects a list in Property mode with an owner, and i within its size. The list is not folded
// here even if one entry or none is left, so s stays usable for the caller's loop.
void removeFromPropertySeq(SeqRep* s, std::size_t i) {
    ++gMutationCount;
    ObjectRecord* rec = s->owner;
    const PropertyDesc* p = s->property;
    // Copied because the erase destroys the original, while its target is still needed for the
    // links below.
    const Value item = s->items[i];
    indexErase(s, item);
    s->items.erase(s->items.begin() + static_cast<std::ptrdiff_t>(i));
    ++s->version;
    if (ObjectRecord* t = asRecord(item.obj())) {
        if (p->composite) {
            if (t->container == rec) {
                t->container = nullptr;
                t->containing = 0;
                bumpEpoch(rec->model);
            }
        } else {
            removeBackLink(t, rec, p);
        }
        if (crossModel(rec, t)) {
            bumpEpoch(t->model);
            // Last, since it may be the target's final count.
            release(t);
        }
    }
}

void unsetProp(ObjectRecord* rec, const PropertyDesc* p) {
    if (p->derived)
        return;
    if (p->containerOf) {
        // An object that is contained through some other property is left where it is.
        if (rec->heldBy(p->containerOf))
            detachFromContainer(rec);
        return;
    }
    if (p->multi()) {
        Value& slot = rec->slot(p);
        if (holdsLoneEntry(slot))
            propertySeq(rec, p);  // removed through the list, as any entry is
        if (SeqRep* s = seqInSlot(slot)) {
            // Removed from the back, so that no entries have to be shifted.
            while (!s->items.empty())
                removeFromPropertySeq(s, s->items.size() - 1);
            // Folds the empty list back into the slot unless a handle still views it; in that case
            // the handle goes on seeing the same, now empty, list.
            foldShortList(s);
        }
        return;
    }
    // An empty value takes the usual path, which clears the slot, its set flag and any link to a
    // target.
    setSingle(rec, p, Value());
}

void setFromObject(ObjectRecord* rec, const PropertyDesc* p, const Interface* value) {
    // Null clears a single-valued property but leaves a multi-valued one unchanged, just as
    // appending nothing would.
    if (!value) {
        if (!p->multi())
            unsetProp(rec, p);
        return;
    }
    if (value->kind == Interface::ObjectKind) {
        if (!p->classTyped)
            typeMismatch(p, static_cast<const ObjectRecord*>(value)->cls->qualifiedName);
        // Value::object wants a non-const pointer; the object itself is not changed here.
        const Value v = Value::object(const_cast<Interface*>(value));
        p->multi() ? appendValue(rec, p, v) : setSingle(rec, p, v);
        return;
    }
    // Models and lists cannot be stored in a property.
    if (value->kind != Interface::ValueKind)
        typeMismatch(p, "handle");
    const auto* vr = static_cast<const ValueRep*>(value);
    if (p->classTyped)
        typeMismatch(p, typeNameOf(vr->type));
    // Enumeration values only fit their own enumeration.
    if (vr->type && p->type->tk == TK::Enumeration && vr->type->tk == TK::Enumeration && vr->type != p->type)
        typeMismatch(p, vr->type->qualifiedName);
    Value v = vr->value;
    // Done here so that the message can name the type of the given value. The callee coerces
    // again, which finds the value already fitting and leaves it alone.
    if (!coerceValue(p, v))
        typeMismatch(p, typeNameOf(vr->type));
    p->multi() ? appendValue(rec, p, v) : setSingle(rec, p, std::move(v));
}

namespace {
// setFromTextImpl for a text given to copy (const String&) or to move (String&&). A text that fails
// to convert was not moved: only text types take it over, and their conversion cannot fail.
template <class Text>
bool setFromTextOf(ObjectRecord* rec, const PropertyDesc* p, Text&& text) {
    // False means that nothing was stored. Derived and class-typed properties are turned down
    // without a log entry, a failed conversion with a warning.
    if (p->derived || p->classTyped)
        return false;
    Value v;
    if (!convertText(p->type, std::forward<Text>(text), v)) {
        krelLogWarning("Cannot convert '%s' to %s for property %s of %s", text.c_str(), p->type->qualifiedName.c_str(),
                       p->name.c_str(), rec->cls->qualifiedName.c_str());
        return false;
    }
    // A multi-valued property gains an entry; the text does not replace its list.
    p->multi() ? appendValue(rec, p, v) : setSingle(rec, p, std::move(v));
    return true;
}
} // namespace

bool setFromTextImpl(ObjectRecord* rec, const PropertyDesc* p, const String& text) { return setFromTextOf(rec, p, text); }

bool setFromTextImpl(ObjectRecord* rec, const PropertyDesc* p, String&& text) {
    return setFromTextOf(rec, p, std::move(text));
}

// ---------------------------------------------------------------------------------------------------
// Reverse lookups and pre-order numbering.

void ensureNumbered(ModelRep* m) {
    // The numbers stay valid until bumpEpoch moves the structure epoch, so repeated lookups
    // between two structural changes cost one comparison.
    if (!m || m->numberedEpoch == m->structureEpoch)
        return;
    const std::uint64_t epoch = m->structureEpoch;
    std::uint32_t counter = 0;
    std::vector<ObjectRecord*> stack;
    std::vector<ObjectRecord*> kids;
    // Uses its own stack instead of recursion, so that deep containment cannot exhaust the call
    // stack.
    auto walk = [&](ObjectRecord* root) {
        root->siblingIndex = 0;
        stack.push_back(root);
        while (!stack.empty()) {
            ObjectRecord* r = stack.back();
            stack.pop_back();
            // A record is numbered when it is taken off the stack, before its contents. If A holds
            // B and C, and B holds D, the numbers are A 1, B 2, D 3, C 4.
            r->preorder = ++counter;
            kids.clear();
            for (const PropertyDesc* p : r->cls->composite) {
                const Value& v = r->slot(p);
                if (const SeqRep* s = seqInSlot(v)) {
                    std::uint32_t i = 0;
                    for (const Value& item : s->items)
                        if (ObjectRecord* c = asRecord(item.obj())) {
                            c->siblingIndex = i++;
                            // A child of another model gets a sibling index here but no number, as
                            // its preorder belongs to the numbering of its own model.
                            if (c->model == m)
                                kids.push_back(c);
                        }
                } else if (ObjectRecord* c = asRecord(v.obj())) {
                    c->siblingIndex = 0;
                    if (c->model == m)
                        kids.push_back(c);
                }
            }
            // Pushed in reverse, so that the first child comes off the stack first and its whole
            // subtree is numbered before the second child.
            for (auto it = kids.rbegin(); it != kids.rend(); ++it)
                stack.push_back(*it);
        }
    };
    // The top object's tree gets the lowest numbers. Objects without a container in this model
    // follow in order of creation, each with its contents.
    if (m->top)
        walk(m->top);
    for (ObjectRecord* r = m->head; r; r = r->next)
        if (r != m->top && (!r->container || r->container->model != m))
            walk(r);
    m->numberedEpoch = epoch;
}

// Gives the live objects that refer to target through p, in a stable order, although the back
// links themselves are in no particular one.
std::vector<ObjectRecord*> referrersOf(ObjectRecord* target, const PropertyDesc* p) {
    std::vector<ObjectRecord*> out;
    if (target->extras)
        for (const BackLink& bl : target->extras->backLinks)
            if (bl.heldBy(p) && bl.referrer()->alive)
                out.push_back(bl.referrer());
    // Nothing to sort, which also saves numbering a whole model for the common short result.
    if (out.size() < 2)
        return out;
    for (ObjectRecord* r : out)
        if (r->model && !numberedNow(r)) {
            // A record made since the last numbering has no valid number although the structure
            // epoch may not have moved. Resetting numberedEpoch lets ensureNumbered walk the model
            // again.
            r->model->numberedEpoch = 0;
            ensureNumbered(r->model);
        }
    ModelRep* home = target->model;
    // Referrers in the target's own model come first, then those of other models by model
    // identity, and within one model by pre-order number. Numbers of different models are not
    // comparable, so the model has to be compared before them.
    std::sort(out.begin(), out.end(), [home](const ObjectRecord* a, const ObjectRecord* b) {
        const bool ah = a->model == home, bh = b->model == home;
        if (ah != bh)
            return ah;
        if (a->model != b->model)
            return a->model->identity < b->model->identity;
        return a->preorder < b->preorder;
    });
    return out;
}

// ---------------------------------------------------------------------------------------------------
// Derived properties.

namespace {
// Null gives false, so callers can pass the result of asRecord or a missing container directly.
bool conformsToType(const ObjectRecord* r, const TypeDesc* t) {
    return r && t->tk == TK::Class && r->cls->conformsTo(static_cast<const ClassDesc*>(t));
}

// The values of the source property that `keep` accepts, appended to `out`: a stored list is read
// in place, so that only the values kept are copied (a package's sub-packages are a few of its
// thousands of elements).
template <class Keep>
void collectKept(ObjectRecord* rec, const PropertyDesc* source, std::vector<Value>& out, Keep&& keep) {
    if (source->derived) {
        if (source->multi()) {
            SeqRep* s = evaluateDerivedMulti(rec, source);
            for (const Value& v : s->items)
                if (keep(v))
                    out.push_back(v);
            // evaluateDerivedMulti hands over a list without a handle, so it is freed here once
            // the kept values are copied.
            freeSeqRep(s);
        } else {
            Value v = evaluateDerivedSingle(rec, source);
            if (!v.isNone() && keep(v))
                out.push_back(v);
        }
        return;
    }
    if (source->multi() && !source->containerOf) {
        const Value& slot = rec->slot(source);
        if (const SeqRep* s = seqInSlot(slot)) {
            for (const Value& v : s->items)
                if (keep(v))
                    out.push_back(v);
        } else if (holdsLoneEntry(slot) && keep(slot)) {
            out.push_back(slot);
        }
        return;
    }
    Value v = getSingle(rec, source);
    if (!v.isNone() && keep(v))
        out.push_back(v);
}

void collect(ObjectRecord* rec, const PropertyDesc* source, std::vector<Value>& out) {
    collectKept(rec, source, out, [](const Value&) { return true; });
}

// Works out the values anew on each call; nothing is cached. Sources may be derived themselves, in
// which case collect and collectKept come back here through the evaluate functions, so the
// definitions must not form a circle.
std::vector<Value> derivedValues(ObjectRecord* rec, const PropertyDesc* p) {
    std::vector<Value> values;
    switch (p->derivation) {
    case Derivation::Filter:
        // Keeps the entries of the first source whose class conforms to the type of p; values that
        // are not objects drop out.
        collectKept(rec, p->sources[0], values,
                    [p](const Value& v) { return conformsToType(asRecord(v.obj()), p->type); });
        break;
    case Derivation::Inverse:
        // The objects that refer to rec through the source property, in the order referrersOf
        // gives them.
        for (ObjectRecord* r : referrersOf(rec, p->sources[0]))
            if (conformsToType(r, p->type))
                values.push_back(Value::object(r));
        break;
    case Derivation::Container:
        if (conformsToType(rec->container, p->type))
            values.push_back(Value::object(rec->container));
        break;
    case Derivation::Union:
        // Sources are joined in the order of their definition, and a value that occurs in two of
        // them appears twice.
        for (const PropertyDesc* s : p->sources)
            collect(rec, s, values);
        break;
    case Derivation::UnionOfSubsets:
        // Gathers the properties of the record's class that name p among their subsets, so a
        // subclass adds to the result just by declaring another such property.
        for (const PropertyDesc* q : rec->cls->all)
            if (std::find(q->subsets.begin(), q->subsets.end(), p) != q->subsets.end())
                collect(rec, q, values);
        break;
    case Derivation::Select: {
        std::vector<Value> all;
        collect(rec, p->sources[0], all);
        for (const Value& v : all) {
            ObjectRecord* r = asRecord(v.obj());
            // An object whose class lacks the attribute is skipped, as it has no slot to read it
            // from.
            if (!r || !r->cls->conformsTo(p->selectAttribute->owner))
                continue;
            const Value a = getSingle(r, p->selectAttribute);
            // An unset attribute counts with its default. If the default is 2 and selectValue is
            // 2, an object that was never given the attribute is selected too.
            const std::int32_t e = a.isNone() ? defaultFor(p->selectAttribute).enumeration() : a.enumeration();
            if (e == p->selectValue)
                values.push_back(v);
        }
        break;
    }
    case Derivation::Content: {
        std::vector<ObjectRecord*> kids;
        contentOf(rec, kids);
        for (ObjectRecord* k : kids)
            values.push_back(Value::object(k));
        break;
    }
    case Derivation::ExternalIds:
        if (rec->extras)
            for (const ToolInfoEntry& e : rec->extras->toolInfo)
                values.push_back(Value::string(e.id));
        break;
    case Derivation::ExternalToolInfos:
        // Each entry becomes one text of tool and id, for example "T=7" for tool "T" and id "7".
        if (rec->extras)
            for (const ToolInfoEntry& e : rec->extras->toolInfo)
                values.push_back(Value::string(e.tool + u"=" + e.id));
        break;
    case Derivation::Function: {
        // The function takes a public handle. It also keeps the record counted while the function
        // runs.
        const ClassObject self = HandleAccess::make<ClassObject>(rec);
        const Object result = p->function(self);
        const Value v = valueForHandle(result.getInterface());
        if (!v.isNone())
            values.push_back(v);
        break;
    }
    case Derivation::SequenceFunction: {
        const ClassObject self = HandleAccess::make<ClassObject>(rec);
        const Sequence<Object> result = p->sequenceFunction(self);
        // A null sequence counts as an empty one.
        if (!result.isNull())
            for (std::size_t i = 0; i < result.size(); ++i)
                values.push_back(seqAt(result.getInterface(), i));
        break;
    }
    case Derivation::None:
        break;
    }
    return values;
}
} // namespace

Value evaluateDerivedSingle(ObjectRecord* rec, const PropertyDesc* p) {
    // Computes the full list and keeps its first value, so it is no cheaper than asking for all of
    // them.
    std::vector<Value> values = derivedValues(rec, p);
    return values.empty() ? Value() : values.front();
}

// The list comes back without counts: the caller makes a handle for it, as getValues does, or
// frees it with freeSeqRep.
SeqRep* evaluateDerivedMulti(ObjectRecord* rec, const PropertyDesc* p) {
    SeqRep* s = newSnapshot(p->type);
    for (const Value& v : derivedValues(rec, p))
        snapshotPush(s, v);
    return s;
}

} // namespace internal

// ===================================================================================================
// Public handles.

using namespace internal;

namespace {
ObjectRecord* self(const HandleBase& h, const char* fn) { return liveRecord(h.getInterface(), fn); }

template <class H>
H makeHandle(Interface* rep) {
    return HandleAccess::make<H>(rep);
}

// Turns a representation of another kind into null. The ClassObject constructors thereby give a
// null handle for a value or a list instead of failing.
Interface* onlyObject(Interface* rep) { return rep && rep->kind == Interface::ObjectKind ? rep : nullptr; }
} // namespace

// A macro because __PRETTY_FUNCTION__ has to expand inside the public method, so that a failure
// names that method and not the helper.
#define KREL_SELF() ObjectRecord* rec = self(*this, __PRETTY_FUNCTION__)

// Values give their text, objects their class and identity, such as "Krel.X#12" for identity 12 of
// a class Krel.X. Null handles and other kinds give an empty string.
String Object::toString() const {
    if (!fRep)
        return String();
    if (fRep->kind == Interface::ValueKind) {
        const auto* v = static_cast<const ValueRep*>(fRep);
        return valueText(v->type, v->value);
    }
    if (fRep->kind == Interface::ObjectKind)
        return String::fromUtf8(static_cast<const ObjectRecord*>(fRep)->cls->qualifiedName + "#" +
                                std::to_string(fRep->identity));
    return String();
}

// Two values are equal when their contents are, even in separate representations. Objects are
// equal only if both handles refer to the same record; their properties are not compared.
bool operator==(const Object& a, const Object& b) noexcept {
    const Interface* x = a.getInterface();
    const Interface* y = b.getInterface();
    if (x == y)
        return true;
    if (x && y && x->kind == Interface::ValueKind && y->kind == Interface::ValueKind)
        return ImmutableValueObject(ValueObject(a)) == ImmutableValueObject(ValueObject(b));
    return false;
}

ClassObject::ClassObject(const Object& o) noexcept : Object(onlyObject(o.getInterface())) {}
ClassObject::ClassObject(const ImmutableObject& o) noexcept : Object(onlyObject(o.getInterface())) {}
ClassObject::ClassObject(Interface* interface, Deviant) noexcept : Object(onlyObject(interface)) {}

ImmutableClass ClassObject::MetaClass() { return ImmutableClass(registry().root); }

ImmutableClass ClassObject::getMetaClass() const {
    KREL_SELF();
    return ImmutableClass(rec->cls);
}

bool ClassObject::conformsTo(const ImmutableClass& cls) const {
    KREL_SELF();
    return rec->cls->conformsTo(cls.classDesc());
}

Model ClassObject::getModel() const {
    KREL_SELF();
    return makeHandle<Model>(rec->model);
}

ClassObject ClassObject::getContainer() const {
    KREL_SELF();
    return makeHandle<ClassObject>(rec->container);
}

ImmutableProperty ClassObject::getContainingProperty() const {
    KREL_SELF();
    return ImmutableProperty(rec->containingProp());
}

// The result is a snapshot: objects added or removed later do not show in it.
Sequence<ClassObject> ClassObject::getContent() const {
    KREL_SELF();
    std::vector<ObjectRecord*> kids;
    contentOf(rec, kids);
    SeqRep* s = newSnapshot(registry().root);
    for (ObjectRecord* k : kids)
        snapshotPush(s, Value::object(k));
    return makeHandle<Sequence<ClassObject>>(s);
}

// The property's type goes along with the value, so that an enumeration value remembers which
// enumeration it belongs to; setFromObject checks that when the value is written back.
Object ClassObject::get(const char* role) const {
    KREL_SELF();
    const PropertyDesc* p = propertyOf(rec, std::string_view(role));
    return makeHandle<Object>(handleForValue(getSingle(rec, p), p->type));
}
Object ClassObject::get(const String& role) const {
    KREL_SELF();
    const PropertyDesc* p = propertyOf(rec, role.view());
    return makeHandle<Object>(handleForValue(getSingle(rec, p), p->type));
}
Object ClassObject::get(const ImmutableProperty& property) const {
    KREL_SELF();
    const PropertyDesc* p = checkedProperty(rec, property.desc());
    return makeHandle<Object>(handleForValue(getSingle(rec, p), p->type));
}

// For a stored multi-valued property the handle views the property itself and keeps this object
// and its model alive; for others it is a snapshot.
Sequence<Object> ClassObject::getValues(const char* role) const {
    KREL_SELF();
    return makeHandle<Sequence<Object>>(getValuesSeq(rec, propertyOf(rec, std::string_view(role))));
}
Sequence<Object> ClassObject::getValues(const String& role) const {
    KREL_SELF();
    return makeHandle<Sequence<Object>>(getValuesSeq(rec, propertyOf(rec, role.view())));
}
Sequence<Object> ClassObject::getValues(const ImmutableProperty& property) const {
    KREL_SELF();
    return makeHandle<Sequence<Object>>(getValuesSeq(rec, checkedProperty(rec, property.desc())));
}

// On a multi-valued property this appends and does not replace, see setFromObject.
void ClassObject::set(const char* role, const Object& value) const {
    KREL_SELF();
    setFromObject(rec, propertyOf(rec, std::string_view(role)), value.getInterface());
}
void ClassObject::set(const String& role, const Object& value) const {
    KREL_SELF();
    setFromObject(rec, propertyOf(rec, role.view()), value.getInterface());
}
void ClassObject::set(const ImmutableProperty& property, const Object& value) const {
    KREL_SELF();
    setFromObject(rec, checkedProperty(rec, property.desc()), value.getInterface());
}

bool ClassObject::isSet(const char* role) const {
    KREL_SELF();
    return isSetProp(rec, propertyOf(rec, std::string_view(role)));
}
bool ClassObject::isSet(const String& role) const {
    KREL_SELF();
    return isSetProp(rec, propertyOf(rec, role.view()));
}
bool ClassObject::isSet(const ImmutableProperty& property) const {
    KREL_SELF();
    return isSetProp(rec, checkedProperty(rec, property.desc()));
}

void ClassObject::unset(const char* role) const {
    KREL_SELF();
    unsetProp(rec, propertyOf(rec, std::string_view(role)));
}
void ClassObject::unset(const String& role) const {
    KREL_SELF();
    unsetProp(rec, propertyOf(rec, role.view()));
}
void ClassObject::unset(const ImmutableProperty& property) const {
    KREL_SELF();
    unsetProp(rec, checkedProperty(rec, property.desc()));
}

// An unknown property is a failure as elsewhere; false is for a text or property that cannot be
// set this way.
bool ClassObject::setFromText(const char* role, const String& text) const {
    KREL_SELF();
    return setFromTextImpl(rec, propertyOf(rec, std::string_view(role)), text);
}
bool ClassObject::setFromText(const String& role, const String& text) const {
    KREL_SELF();
    return setFromTextImpl(rec, propertyOf(rec, role.view()), text);
}
bool ClassObject::setFromText(const ImmutableProperty& property, const String& text) const {
    KREL_SELF();
    return setFromTextImpl(rec, checkedProperty(rec, property.desc()), text);
}

// For callers that no longer need the text, which saves a copy where the property stores text.
bool ClassObject::setFromText(const ImmutableProperty& property, String&& text) const {
    KREL_SELF();
    return setFromTextImpl(rec, checkedProperty(rec, property.desc()), std::move(text));
}

Sequence<ClassObject> ClassObject::getReferrers(const ImmutableProperty& property) const {
    KREL_SELF();
    if (!property.desc())
        nullRefFailure(__PRETTY_FUNCTION__);
    // The elements are typed by the class that owns the property, since a referrer has to be of
    // that class to hold it.
    SeqRep* s = newSnapshot(property.desc()->owner);
    for (ObjectRecord* r : referrersOf(rec, property.desc()))
        snapshotPush(s, Value::object(r));
    return makeHandle<Sequence<ClassObject>>(s);
}

// A tool without an entry gives an info with an empty id, so the result alone does not tell a
// missing entry from an empty id.
ExternalToolInfo ClassObject::getExternalToolInfo(const String& toolName) const {
    KREL_SELF();
    if (rec->extras)
        for (const ToolInfoEntry& e : rec->extras->toolInfo)
            if (e.tool == toolName)
                return ExternalToolInfo(e.tool, e.id);
    return ExternalToolInfo(toolName, String());
}

// Asks the processor to load the extras ahead of a later lookup. It is a hint without visible
// effect, so a null handle is passed over and not reported.
void ClassObject::prefetchToolInfo() const noexcept {
    if (!fRep || fRep->kind != Interface::ObjectKind)
        return;
    if (const RecordExtras* extras = static_cast<const ObjectRecord*>(fRep)->extras)
        __builtin_prefetch(extras);
}

void ClassObject::setExternalToolInfo(const ExternalToolInfo& info) const {
    KREL_SELF();
    // The journal gets the tool's state before the change, which is why this precedes ensureExtras
    // and the loop.
    if (rec->model && rec->model->transactionDepth > 0)
        journalToolInfo(rec, info.getToolName());
    ToolInfoList& infos = rec->ensureExtras().toolInfo;
    // One entry per tool: an existing one has its id replaced, and a new one is added only when
    // the loop finds none.
    for (ToolInfoEntry& e : infos)
        if (e.tool == info.getToolName()) {
            e.id = info.getExternalId();
            return;
        }
    infos.push_back({info.getToolName(), info.getExternalId()});
}

std::vector<ExternalToolInfo> ClassObject::getExternalToolInfos() const {
    KREL_SELF();
    std::vector<ExternalToolInfo> out;
    if (rec->extras)
        for (const ToolInfoEntry& e : rec->extras->toolInfo)
            out.emplace_back(e.tool, e.id);
    return out;
}

void ClassObject::destroy() const {
    KREL_SELF();
    ++gMutationCount;
    // Done first because destroyTree clears the links of the contents but not the slot that holds
    // the root of the tree.
    detachFromContainer(rec);
    std::vector<Interface*> deferred;
    destroyTree(rec, deferred);
    // Run after the whole tree is taken apart, as a release may free records or a model that the
    // walk was still using. This handle counts rec itself, so its memory stays until the last
    // handle on it goes.
    for (Interface* i : deferred)
        release(i);
}

// --- ImmutableClassObject: the read-only half, through the writable twin.

ImmutableClassObject::ImmutableClassObject(const ImmutableObject& o) noexcept
    : ImmutableObject(onlyObject(o.getInterface())) {}
ImmutableClassObject::ImmutableClassObject(const Object& o) noexcept : ImmutableObject(onlyObject(o.getInterface())) {}
ImmutableClassObject::ImmutableClassObject(Interface* interface, Deviant) noexcept
    : ImmutableObject(onlyObject(interface)) {}
// The methods below build a temporary ClassObject on the same representation and convert its
// result, so both kinds of handle behave alike and checks are written once.
ImmutableClass ImmutableClassObject::MetaClass() { return ClassObject::MetaClass(); }
ImmutableClass ImmutableClassObject::getMetaClass() const { return ClassObject(*this).getMetaClass(); }
bool ImmutableClassObject::conformsTo(const ImmutableClass& cls) const { return ClassObject(*this).conformsTo(cls); }
Model ImmutableClassObject::getModel() const { return ClassObject(*this).getModel(); }
ImmutableClassObject ImmutableClassObject::getContainer() const { return ClassObject(*this).getContainer(); }
ImmutableProperty ImmutableClassObject::getContainingProperty() const {
    return ClassObject(*this).getContainingProperty();
}
ImmutableSequence<ImmutableClassObject> ImmutableClassObject::getContent() const {
    return ClassObject(*this).getContent();
}
ImmutableObject ImmutableClassObject::get(const char* role) const { return ClassObject(*this).get(role); }
ImmutableObject ImmutableClassObject::get(const String& role) const { return ClassObject(*this).get(role); }
ImmutableObject ImmutableClassObject::get(const ImmutableProperty& property) const {
    return ClassObject(*this).get(property);
}
ImmutableSequence<ImmutableObject> ImmutableClassObject::getValues(const char* role) const {
    return ClassObject(*this).getValues(role);
}
ImmutableSequence<ImmutableObject> ImmutableClassObject::getValues(const String& role) const {
    return ClassObject(*this).getValues(role);
}
ImmutableSequence<ImmutableObject> ImmutableClassObject::getValues(const ImmutableProperty& property) const {
    return ClassObject(*this).getValues(property);
}
bool ImmutableClassObject::isSet(const char* role) const { return ClassObject(*this).isSet(role); }
bool ImmutableClassObject::isSet(const String& role) const { return ClassObject(*this).isSet(role); }
bool ImmutableClassObject::isSet(const ImmutableProperty& property) const { return ClassObject(*this).isSet(property); }
ImmutableSequence<ImmutableClassObject> ImmutableClassObject::getReferrers(const ImmutableProperty& property) const {
    return ClassObject(*this).getReferrers(property);
}
ExternalToolInfo ImmutableClassObject::getExternalToolInfo(const String& toolName) const {
    return ClassObject(*this).getExternalToolInfo(toolName);
}
std::vector<ExternalToolInfo> ImmutableClassObject::getExternalToolInfos() const {
    return ClassObject(*this).getExternalToolInfos();
}

// --- Models.

Model::Model(const ClassObject& top) {
    // Only the live top object of a model leads to it; for another object, a value or null the
    // handle stays null.
    Interface* rep = top.getInterface();
    if (rep && rep->kind == Interface::ObjectKind && rep->alive) {
        auto* rec = static_cast<ObjectRecord*>(rep);
        if (rec->model && rec->model->top == rec) {
            fRep = rec->model;
            retain(fRep);
        }
    }
}

Model Model::create(const ImmutableClass& topClass) {
    const ClassDesc* cls = topClass.classDesc();
    KREL_ASSERT(cls && !cls->isAbstract, "Cannot create a model with top class %s",
                topClass.isValid() ? topClass.getQualifiedName().c_str() : "(null)");
    auto* m = new ModelRep;
    m->pool = new RecordPool;
    m->identity = nextIdentity();
    // The handle is made before the top record, so that the model is released again if creating
    // the record throws.
    Model model = HandleAccess::make<Model>(m);
    m->top = createRecord(m, cls);
    return model;
}

ClassObject Model::getTopObject() const {
    if (!fRep)
        nullRefFailure(__PRETTY_FUNCTION__);
    // The top is null once the top object has been destroyed, and the handle is then null as well.
    return HandleAccess::make<ClassObject>(static_cast<ModelRep*>(fRep)->top);
}

ClassObject Model::createObject(const ImmutableClass& cls) const {
    if (!fRep)
        nullRefFailure(__PRETTY_FUNCTION__);
    const ClassDesc* c = cls.classDesc();
    // A missing or abstract class and the root class give a null handle and no failure, unlike
    // Model::create, which asserts.
    if (!c || c->isAbstract || c == registry().root)
        return ClassObject();
    // The record is the new handle's alone until it is returned: its first count is set, not
    // added, and the model gains the count firstReference would give it. A locked add waits for
    // every store before it, and a large import makes a million records.
    ModelRep* const m = static_cast<ModelRep*>(fRep);
    ObjectRecord* const rec = createRecord(m, c);
    rec->refs.store(1, std::memory_order_relaxed);
    retain(m);
    // Takes over the count stored above; make would add a second one and the record's handles
    // would never come down to 0.
    return HandleAccess::adopt<ClassObject>(rec);
}

ClassObject Model::createObject(const String& scriptName) const {
    if (!fRep)
        nullRefFailure(__PRETTY_FUNCTION__);
    // A name that is unknown, or that belongs to something other than a class, gives a null
    // handle.
    const TypeDesc* t = findTypeDescU(scriptName);
    if (!t || t->tk != TK::Class)
        return ClassObject();
    return createObject(ImmutableClass(t));
}

// Counts the records in the model's list, which includes the top object and objects without a
// container, but not destroyed ones that handles still hold.
std::size_t Model::objectCount() const {
    if (!fRep)
        nullRefFailure(__PRETTY_FUNCTION__);
    return static_cast<ModelRep*>(fRep)->count;
}

// --- Free functions.

String getClassName(const Object& object) {
    // Null handles, destroyed objects and values without a type fall through to the general name
    // at the end, so this does not fail.
    const Interface* rep = object.getInterface();
    if (rep && rep->kind == Interface::ObjectKind && rep->alive)
        return static_cast<const ObjectRecord*>(rep)->cls->qualifiedNameU;
    if (rep && rep->kind == Interface::ValueKind && static_cast<const ValueRep*>(rep)->type)
        return static_cast<const ValueRep*>(rep)->type->qualifiedNameU;
    return String(u"Krel.ClassObject");
}
String getClassName(const ImmutableObject& object) { return getClassName(Object(object)); }

String getName(const Object& object) {
    const Interface* rep = object.getInterface();
    // Unlike getClassName, this fails for null, for values and for destroyed objects. A live
    // object whose class has no usable name property gives an empty string.
    if (!rep || rep->kind != Interface::ObjectKind || !rep->alive)
        nullRefFailure(__PRETTY_FUNCTION__);
    auto* rec = static_cast<ObjectRecord*>(const_cast<Interface*>(rep));
    const PropertyDesc* p = internal::namePropertyOf(rec->cls);
    return p ? internal::nameIn(rec, p) : String();
}
String getName(const ImmutableObject& object) { return getName(Object(object)); }

namespace internal {

// A property called Name of another type is not taken for a name, so nameIn can expect text.
const PropertyDesc* namePropertyOf(const ClassDesc* cls) noexcept {
    const PropertyDesc* p = cls->find(std::string_view("Name"));
    return p && p->type->tk == TK::String ? p : nullptr;
}

String nameIn(ObjectRecord* rec, const PropertyDesc* p) {
    // An unset name reads as an empty value and so becomes an empty string.
    const Value v = getSingle(rec, p);
    return v.kind() == VK::String ? v.str() : String();
}

} // namespace internal

} // namespace Krel
