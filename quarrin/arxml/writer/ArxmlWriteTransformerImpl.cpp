// Writer state: construction, the path stack, element placement and the names of the output.
#include "arxml/writer/ArxmlWriteTransformerImpl.hpp"

#include <algorithm>
#include <cstdint>

#include "Krel/Uuid.hpp"
#include "Krel/internal/SlotHash.hpp"
#include "Velmora/metamodel/arplatform/common/AUTOSAR.hpp"
#include "Velmora/metamodel/arplatform/interface/PortInterface.hpp"
#include "Velmora/metamodel/foundation/Domain.hpp"
#include "Velmora/metamodel/foundation/NamedElement.hpp"
#include "Velmora/metamodel/foundation/Type.hpp"
#include "Velmora/metamodel/foundation/ValueSpecification.hpp"
#include "arxml/core/MessageBuilders.hpp"
#include "arxml/core/ToolInfoHelper.hpp"
#include "arxml/writer/ArxmlWriteTransformer.hpp"
#include "quarrin/arxml/Utils.hpp"

namespace mmArplatform {
namespace Transforms {

namespace mm = Velmora::metamodel;

namespace {

// getQName returns this in place of a path when an object has neither a recorded name nor a path
// from unwrittenPath.
const std::u16string kNoRefFound(u"NO REF FOUND");

// The tool name under which the UUID of a rendering is kept.
Krel::String uuidToolName(const Krel::String& role) {
    static const Krel::String plain(u"ARXML");
    // A role such as IMPL gives "ARXML_IMPL", so the UUIDs of several renderings of one object are
    // kept side by side and do not replace each other.
    return role.empty() ? plain : Krel::String(u"ARXML_" + role.str());
}

} // namespace

// --- Path levels, the path stack and QueuedElements ---------------------------------------------

std::uint64_t PathLevels::extend(std::uint64_t hash, std::u16string_view text) noexcept {
    // Where the text is cut makes no difference: hashing "a/" and then "b/" gives the value of
    // "a/b/" in one piece. nameKey and findElement rely on this, and it is also why equal hashes
    // do not prove that two levels are the same.
    for (const char16_t unit : text) {
        hash ^= static_cast<std::uint64_t>(unit);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

namespace {
std::size_t slotOfLevel(std::uint64_t hash, std::size_t slots) noexcept {
    // slots must be a power of two and not zero: the count of trailing zeros is then its bit
    // width, 6 for a table of 64. level() meets this by growing an empty table before it asks for
    // a slot.
    return Krel::internal::slotOfKey(hash, static_cast<unsigned>(__builtin_ctzll(slots)));
}
} // namespace

void PathLevels::grow() {
    // Starting at 64 and doubling keeps the size a power of two, which the wrap-around with mask
    // needs.
    std::vector<Id> slots(fSlots.empty() ? 64 : fSlots.size() * 2, kNone);
    const std::size_t mask = slots.size() - 1;
    // The levels are placed again by their stored hashes, without comparing texts, because level()
    // adds no duplicates. Their ids are positions in fLevels and do not change.
    for (Id id = 0; id < fLevels.size(); ++id) {
        std::size_t i = slotOfLevel(fLevels[id].hash, slots.size());
        while (slots[i] != kNone) i = (i + 1) & mask;
        slots[i] = id;
    }
    fSlots.swap(slots);
}

PathLevels::Id PathLevels::level(Id parent, std::u16string_view text) {
    const std::uint64_t whole = extend(hash(parent), text);
    // Growing comes before the probe, since it moves the slots and would make a found index stale.
    // The 33rd level gives 66 > 64 and doubles the first table to 128. Keeping half the slots free
    // also ensures that the probe below ends.
    if ((fLevels.size() + 1) * 2 > fSlots.size()) grow();
    const std::size_t mask = fSlots.size() - 1;
    std::size_t i = slotOfLevel(whole, fSlots.size());
    for (; fSlots[i] != kNone; i = (i + 1) & mask) {
        const Level& known = fLevels[fSlots[i]];
        // The parent must match as well as the hash: "a/b/" standing alone and "b/" below "a/"
        // have one whole path and one hash, but are different levels.
        if (known.hash == whole && known.parent == parent && textOf(known) == text) return fSlots[i];
    }
    const Id id = static_cast<Id>(fLevels.size());
    // The text position is the size of fTexts before the append below, so the append has to come
    // second. An offset is stored and not a pointer, since the append may move the buffer.
    fLevels.push_back(Level{parent, static_cast<std::uint32_t>(length(parent) + text.size()), whole, fTexts.size(),
                            static_cast<std::uint32_t>(text.size())});
    fTexts.append(text);
    fSlots[i] = id;
    return id;
}

void PathLevels::appendPath(Id id, std::u16string& out) const {
    if (id == kNone) return;
    const std::size_t start = out.size();
    // The level knows the length of its whole path, so the space is made once and the loop only
    // copies into it.
    out.resize(start + fLevels[id].length);
    // Filled from the end: each level's text stands right before its children's.
    for (Id at = id; at != kNone; at = fLevels[at].parent) {
        const Level& level = fLevels[at];
        const std::u16string_view own = textOf(level);
        // For "a/b/", the level "b/" has length 4 and 2 units of its own and lands at offset 2;
        // its parent "a/" has length 2 and lands at offset 0.
        std::copy(own.begin(), own.end(), out.begin() + start + (level.length - own.size()));
    }
}

std::u16string PathLevels::path(Id id, std::u16string_view name) const {
    std::u16string text;
    text.reserve(length(id) + name.size());
    appendPath(id, text);
    text.append(name);
    return text;
}

bool PathLevels::pathEquals(Id id, std::u16string_view name, std::u16string_view text) const noexcept {
    // This test also guards the substr calls below: with equal sizes no start lies past the end of
    // the text, where substr would throw and, in a noexcept function, end the program.
    if (text.size() != length(id) + name.size()) return false;
    if (text.substr(length(id)) != name) return false;
    // With the name matched at the end, the levels are compared from the innermost outwards, each
    // at the place that its whole length gives.
    for (Id at = id; at != kNone; at = fLevels[at].parent) {
        const Level& level = fLevels[at];
        const std::u16string_view own = textOf(level);
        if (text.substr(level.length - own.size(), own.size()) != own) return false;
    }
    return true;
}

void PathStack::push(std::u16string_view name) {
    const std::size_t start = fText.size();
    // The first scope takes its name as it stands, without a "/". After "/" on an empty stack,
    // pushing "Pkg" makes the text "/Pkg/", with the new scope covering [1, 5).
    const bool alone = fOpen.empty();
    if (alone) {
        fText.assign(name);
    } else {
        fText.append(name).append(1, u'/');
    }
    fOpen.push_back(Open{alone ? 0 : start, fText.size(), alone, false, PathLevels::kNone});
}

void PathStack::pop() {
    // A scope must be open here, since pop_back on an empty vector is undefined. PathScope ensures
    // this by pairing each pop with its own push.
    fOpen.pop_back();
    fText.resize(fOpen.empty() ? 0 : fOpen.back().end);
}

void PathStack::push_back(std::u16string_view path) {
    // With "/A/" on top, the path "/A/B/" counts as below it: the new scope starts at 3 and owns
    // "B/". A path such as "/C/" does not begin with the top's text, so it starts at 0 and stands
    // alone.
    const bool below = !fOpen.empty() && path.substr(0, fText.size()) == fText;
    // The texts of the scopes below are replaced: their levels are made first.
    if (!below) (void)topLevel();
    const std::size_t start = below ? fText.size() : 0;
    fText.assign(path);
    fOpen.push_back(Open{start, fText.size(), !below, false, PathLevels::kNone});
}

PathLevels::Id PathStack::makeLevels() const {
    // The scopes with a level form an unbroken run from the bottom of the stack, because each call
    // makes levels right up to the top. Searching down to the first made one therefore finds all
    // that lack one.
    std::size_t first = fOpen.size();
    while (first > 0 && !fOpen[first - 1].made) --first;
    for (std::size_t i = first; i < fOpen.size(); ++i) {
        Open& open = fOpen[i];
        // The first scope is opened as alone by both push and push_back, so i - 1 is not evaluated
        // for i = 0.
        const PathLevels::Id parent = open.alone ? PathLevels::kNone : fOpen[i - 1].level;
        // The slice is still the scope's own text: push_back makes the missing levels before it
        // replaces fText with a path that is not below the top.
        open.level = fLevels->level(parent, std::u16string_view(fText).substr(open.start, open.end - open.start));
        open.made = true;
    }
    return fOpen.back().level;
}

void PathStack::assign(std::initializer_list<std::u16string_view> paths) {
    clear();
    // The paths are expected outermost first, so that one lying below its predecessor adds just
    // its own part.
    for (const std::u16string_view path : paths) push_back(path);
}

void PathStack::clear() noexcept {
    // The levels themselves are kept, so the ids that renderings recorded earlier still lead to
    // their paths.
    fOpen.clear();
    fText.clear();
}

bool QueuedElements::add(const DelayedElement& element) {
    // The set decides on duplicates, and the deque takes just what the set accepted, so both hold
    // the same pairs. remove and takeFirst must change both as well.
    if (!fMembers.insert(element).second) return false;
    fOrder.push_back(element);
    return true;
}

bool QueuedElements::remove(const DelayedElement& element) {
    // The set answers for a pair that is not queued, so the linear search through the order is
    // made just for one that is.
    if (fMembers.erase(element) == 0) return false;
    for (auto it = fOrder.begin(); it != fOrder.end(); ++it) {
        if (*it == element) {
            fOrder.erase(it);
            break;
        }
    }
    return true;
}

DelayedElement QueuedElements::takeFirst() {
    // The queue must not be empty. The pair is copied out before pop_front destroys it, since the
    // set still needs it for the erase.
    DelayedElement first = fOrder.front();
    fOrder.pop_front();
    fMembers.erase(first);
    return first;
}

// --- State ---------------------------------------------------------------------------------------

ArxmlWriteTransformerImpl::ArxmlWriteTransformerImpl(ArxmlWriteTransformer* transformer)
    : fTransformer(transformer), fSwCalibrationAccessDefault(u"READ-WRITE"), fCompuMethodDirection(u"InternalToPhys") {
    fAdditionalElements.max_load_factor(1.0f);
    fAdditionalPackages.max_load_factor(1.0f);
    fFileAdditionalElements.max_load_factor(1.0f);
    fFileAdditionalPackages.max_load_factor(1.0f);
}

ArxmlWriteTransformerImpl::~ArxmlWriteTransformerImpl() = default;

// The flag is read from the writer at each call and not copied, because it changes between the two
// passes while this state lives on.
bool ArxmlWriteTransformerImpl::multiFileMode() const noexcept { return fTransformer->multiFileMode; }

// --- Visited marks and user paths ------------------------------------------------------------------

std::uint64_t ArxmlWriteTransformerImpl::renderingHash(const void* object, std::u16string_view role) noexcept {
    // Most pairs have the empty role.
    std::uint64_t h = reinterpret_cast<std::uintptr_t>(object) >> 4;
    if (!role.empty()) h ^= std::hash<std::u16string_view>()(role) * 0x94D049BB133111EBull;
    // The slot is taken from the low bits of the hash, and a product's low bits depend on the low
    // bits of its factors alone. The shifts with xor bring the high bits down, so that objects
    // lying close together in memory spread over the table.
    h *= 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    // Zero marks a free slot in the index, so a pair that happens to hash to 0 is given 1 instead.
    return h == 0 ? 1 : h;
}

ArxmlWriteTransformerImpl::Rendering* ArxmlWriteTransformerImpl::findInIndex(const void* object,
                                                                             std::u16string_view role) const noexcept {
    // Before the first rendering there is no table, and size() - 1 would wrap around to a useless
    // mask.
    if (fRenderingSlots.size() == 0) return nullptr;
    const std::uint64_t hash = renderingHash(object, role);
    const std::size_t mask = fRenderingSlots.size() - 1;
    const RenderingSlot* const slots = renderingSlots();
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const RenderingSlot& slot = slots[i];
        // A free slot ends the search because records are not taken out of the index, so no gap
        // can open inside a probe run. addToIndex keeps a quarter of the table free, so such a
        // slot exists.
        if (slot.hash == 0) return nullptr;
        if (slot.hash == hash && slot.record->element.getObject().getInterface() == object &&
            slot.record->element.getRole().view() == role)
            return slot.record;
    }
}

void ArxmlWriteTransformerImpl::placeInIndex(Rendering* record, std::uint64_t hash) noexcept {
    // No check for a duplicate or for room is made here: the caller must know that the pair is
    // absent and that a slot is free.
    const std::size_t mask = fRenderingSlots.size() - 1;
    RenderingSlot* const slots = renderingSlots();
    std::size_t i = hash & mask;
    while (slots[i].hash != 0) i = (i + 1) & mask;
    slots[i] = RenderingSlot{record, hash};
}

void ArxmlWriteTransformerImpl::addToIndex(Rendering* record) {
    // The new record is already in fRenderings and is counted. The first one gives 4 > 0 and makes
    // 1024 slots; the 769th gives 3076 > 3072 and doubles them to 2048.
    if (fRenderings.size() * 4 > fRenderingSlots.size() * 3) {
        Krel::internal::ZeroedSlots bigger(std::max<std::size_t>(1024, 2 * fRenderingSlots.size()),
                                           sizeof(RenderingSlot), Krel::internal::kChunkBytes);
        // After the swap the variable bigger holds the old table, which the loop reads while
        // placeInIndex fills the new one. The new record is not in the old table, so it is placed
        // once, at the end.
        fRenderingSlots.swap(bigger);
        const RenderingSlot* const old = bigger.as<RenderingSlot>();
        for (std::size_t i = 0; i < bigger.size(); ++i)
            if (old[i].hash != 0) placeInIndex(old[i].record, old[i].hash);
    }
    placeInIndex(record, renderingHash(record->element.getObject().getInterface(), record->element.getRole().view()));
}

const ArxmlWriteTransformerImpl::Rendering* ArxmlWriteTransformerImpl::findRendering(const Krel::ClassObject& object,
                                                                                     const Krel::String& role) const {
    if (isLastRendering(object, role)) return fLastRendering;
    Rendering* found = findInIndex(object.getInterface(), role.view());
    // A miss leaves the remembered record as it was. Remembering the miss would hide a record made
    // for the pair later.
    if (found) fLastRendering = found;
    return found;
}

ArxmlWriteTransformerImpl::Rendering& ArxmlWriteTransformerImpl::rendering(const Krel::ClassObject& object,
                                                                           const Krel::String& role) {
    if (isLastRendering(object, role)) return *fLastRendering;
    Rendering* found = findInIndex(object.getInterface(), role.view());
    if (!found) {
        // The record has to be in the deque before it is indexed, because addToIndex counts it and
        // reads its pair. Appending to a deque leaves references to its elements valid, so callers
        // may hold the result while further records are made.
        found = &fRenderings.emplace_back(DelayedElement(object, role));
        addToIndex(found);
    }
    fLastRendering = found;
    return *found;
}

bool ArxmlWriteTransformerImpl::alreadyVisited(const NamedElement& element, const Krel::String& role) const {
    // A pair not met yet counts as unvisited, and asking about it makes no record.
    const Rendering* record = findRendering(element, role);
    return record && record->visited;
}

void ArxmlWriteTransformerImpl::goingToVisit(const NamedElement& element, const Krel::String& role) {
    rendering(element, role).visited = true;
}

namespace {
const std::u16string* findRolePath(const ArxmlWriteTransformerImpl::RolePaths& paths, const Krel::String& role) {
    const auto it = paths.find(role.str());
    // A null pointer means that the role has no mapping, which keeps it apart from a role mapped
    // to an empty path.
    return it == paths.end() ? nullptr : &it->second;
}
} // namespace

bool ArxmlWriteTransformerImpl::hasUserName(const NamedElement& element, const Krel::String& role) const {
    // With no user paths at all, the element's qualified name is not worked out.
    if (fElementUserPaths.empty() && fQnameUserPaths.empty()) return false;
    const auto byElement = fElementUserPaths.find(element);
    // An element entry that lacks this role does not end the search: the mapping by qualified name
    // may still have it.
    if (byElement != fElementUserPaths.end() && findRolePath(byElement->second, role)) return true;
    if (fQnameUserPaths.empty()) return false;
    const auto byName = fQnameUserPaths.find(std::u16string(element.qualifiedName().view()));
    return byName != fQnameUserPaths.end() && findRolePath(byName->second, role);
}

std::u16string ArxmlWriteTransformerImpl::getUserName(const NamedElement& element, const Krel::String& role) const {
    // The order must stay that of hasUserName: a mapping of the object wins over one of its
    // qualified name. An empty result may also be a path mapped as empty, so presence is to be
    // tested with hasUserName.
    if (fElementUserPaths.empty() && fQnameUserPaths.empty()) return std::u16string();
    const auto byElement = fElementUserPaths.find(element);
    if (byElement != fElementUserPaths.end()) {
        if (const std::u16string* path = findRolePath(byElement->second, role)) return *path;
    }
    if (fQnameUserPaths.empty()) return std::u16string();
    const auto byName = fQnameUserPaths.find(std::u16string(element.qualifiedName().view()));
    if (byName != fQnameUserPaths.end()) {
        if (const std::u16string* path = findRolePath(byName->second, role)) return *path;
    }
    return std::u16string();
}

std::u16string ArxmlWriteTransformerImpl::getUserPath(const NamedElement& element, const std::u16string& defaultPath,
                                                      const Krel::String& role) const {
    // The default stands in for a missing mapping only. A mapped path without any "/" gives an
    // empty package, not the default.
    if (!hasUserName(element, role)) return defaultPath;
    return getPath(getUserName(element, role));
}

// --- Paths ---------------------------------------------------------------------------------------

std::u16string ArxmlWriteTransformerImpl::getPath(const std::u16string& qualifiedName) {
    const std::size_t slash = qualifiedName.rfind(u'/');
    // "/Pkg/Sub/Speed" gives "/Pkg/Sub/". The closing "/" stays because moveElement compares the
    // result with the top of the path stack, where opened names end in "/" too.
    return slash == std::u16string::npos ? std::u16string() : qualifiedName.substr(0, slash + 1);
}

std::u16string ArxmlWriteTransformerImpl::getName(const std::u16string& path) {
    const std::size_t slash = path.rfind(u'/');
    return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

std::u16string ArxmlWriteTransformerImpl::getName(const Krel::ClassObject& object) {
    const NamedElement named(object);
    return named.isValid() ? std::u16string(named.Name().view()) : std::u16string(u"[not a named element]");
}

std::u16string ArxmlWriteTransformerImpl::getPackage(const std::u16string& parent, const std::u16string& name) {
    // The parent is expected without a closing "/": "/A" and "Types" give "/A/Types", and an empty
    // parent gives "/Types".
    if (!name.empty() && name[0] == u'/') return name;
    return parent + u"/" + name;
}

bool ArxmlWriteTransformerImpl::getOriginalQname(const NamedElement& element, std::u16string& qualifiedName) const {
    const Krel::String recorded = ToolInfoHelper::getToolInfo(element, kOrgPathKind).getExternalId();
    // qualifiedName is left untouched when nothing is recorded.
    if (recorded.empty()) return false;
    qualifiedName = std::u16string(recorded.view());
    return true;
}

namespace {
// The package-name setting of the element's kind (the first kind that fits decides), or null.
const std::u16string* defaultPackageSetting(const ArxmlWriteTransformerImpl& state,
                                            const mm::foundation::NamedElement& element) {
    if (mm::foundation::Type(element).isValid()) return &state.fDataTypesPkgName;
    if (mm::foundation::ValueSpecification(element).isValid()) return &state.fConstantSpecPkgName;
    if (mm::arplatform::interface::PortInterface(element).isValid()) return &state.fInterfacePkgName;
    return nullptr;
}
} // namespace

bool ArxmlWriteTransformerImpl::hasDefaultPkg(const NamedElement& element) const {
    // Mostly none is set: then the element's kind is not looked at.
    if (fDataTypesPkgName.empty() && fConstantSpecPkgName.empty() && fInterfacePkgName.empty()) return false;
    const std::u16string* setting = defaultPackageSetting(*this, element);
    // An empty setting counts as none, so the element is not moved on its account.
    return setting && !setting->empty();
}

std::u16string ArxmlWriteTransformerImpl::getDefaultPkg(const NamedElement& element) {
    const std::u16string* setting = defaultPackageSetting(*this, element);
    if (setting && !setting->empty() && (*setting)[0] == u'/') return *setting;
    // A relative setting is joined to the element's package. Once computed for an element, the
    // result is kept: the element stays in that package when it is reached there later.
    const DelayedElement pair(element, Krel::String());
    // Suppose "Types" sends an element from "/A/" to "/A/Types". When it is met there, the kept
    // result equals the package being written and it is accepted. Computed afresh, it would be
    // "/A/Types/Types" and the element would be sent on once more.
    const auto known = fDefaultPackages.find(pair);
    if (known != fDefaultPackages.end()) return known->second;
    std::u16string base;
    if (const Rendering* record = findRendering(element, Krel::String()); record && record->named) {
        base = fTransformer->getAutosarQualifiedPkgName(element);
    } else {
        // Not named yet: the package being written.
        base = topPath();
        // getPackage adds its own "/", so the closing one is dropped: "/A/" becomes "/A", and "/"
        // becomes empty text.
        if (!base.empty() && base.back() == u'/') base.pop_back();
    }
    std::u16string result = setting ? getPackage(base, *setting) : base;
    fDefaultPackages.emplace(pair, result);
    return result;
}

// --- Placement -------------------------------------------------------------------------------------

bool ArxmlWriteTransformerImpl::moveElement(const NamedElement& element, const Krel::String& role) {
    const bool secondPass = multiFileMode();
    // In the second pass the marks of the first are all still set, so testing them there would
    // keep everything out of the output.
    if (!secondPass && alreadyVisited(element, role)) return true;

    const std::u16string& top = topPath();
    const DelayedElement pair(element, role);

    bool otherFile = false;
    std::u16string file;
    const auto byObject = fSplitElements.empty() ? fSplitElements.end() : fSplitElements.find(pair);
    if (byObject != fSplitElements.end()) {
        // An assignment of the object itself takes precedence over one of its qualified name.
        if (byObject->second != fCurrentFile) {
            otherFile = true;
            file = byObject->second;
        }
    } else if (!fSplitQNames.empty()) {
        // The key is the path under which the element would be written here, with the role after a
        // "#": "/Pkg/Speed", or "/Pkg/Speed#IMPL" for the role IMPL.
        std::u16string key = top + fTransformer->getAutosarShortName(element, role);
        if (!role.empty()) key.append(1, u'#').append(role.view());
        const auto byName = fSplitQNames.find(key);
        if (byName != fSplitQNames.end() && byName->second != fCurrentFile) {
            otherFile = true;
            file = byName->second;
        }
    }

    // The package the element is queued for: the one being written unless it is moved (no copy of
    // the path being written is made for an element that stays).
    bool moved = false;
    bool recordedPathMove = false;
    std::u16string movedTo;
    std::u16string recorded;
    // The first source that applies decides alone: user path, then recorded path, then default
    // package. If its package is the one being written, the element stays, even where a later
    // source would name another.
    if (hasUserName(element, role)) {
        const std::u16string pkg = getPath(getUserName(element, role));
        if (pkg != top) {
            moved = true;
            movedTo = getUserPath(element, std::u16string(), role);
        }
    } else if (getOriginalQname(element, recorded)) {
        std::u16string pkg = getPath(recorded);
        if (pkg != top) {
            moved = true;
            recordedPathMove = true;
            movedTo = std::move(pkg);
        }
    } else if (hasDefaultPkg(element)) {
        // The default package comes without a closing "/", which is added to make it comparable
        // with the top of the path stack.
        std::u16string pkg = getDefaultPkg(element) + u"/";
        if (pkg != top) {
            moved = true;
            movedTo = std::move(pkg);
        }
    }
    const std::u16string& target = moved ? movedTo : top;

    // Second pass: nothing is queued or marked. An element that belongs to another file, or that
    // was queued for another package in the first pass, is written there, not here as well.
    if (secondPass) return otherFile || moved;

    // A pair bound for another file is first taken out of the current file's queue, so that it
    // does not stay queued for both.
    if (otherFile) removeAdditionalElement(target, pair, fCurrentFile);
    if (otherFile || moved) addAdditionalElements(target, pair, otherFile ? file : std::u16string());
    // For an element sent to its recorded path, an entry under the package being written is
    // dropped too, so that the pair is not left queued in both places.
    if (recordedPathMove) removeAdditionalElement(top, pair, otherFile ? file : std::u16string());
    // A moved element is not marked visited, or it would be turned away as done when it is reached
    // in its target package.
    if (moved) return true;
    // An element that changes its file but not its package gets here as well: the first pass still
    // names it and walks its content under this path, and the second pass keeps it out of this
    // file.
    goingToVisit(element, role);
    return false;
}

// --- Names ------------------------------------------------------------------------------------------

bool ArxmlWriteTransformerImpl::isPrefixRole(const Krel::String& role) {
    const auto it = fPrefixRoles.find(role.view());
    if (it != fPrefixRoles.end()) return it->second;
    fPrefixRoles.emplace(role.str(), false);
    return false;
}

std::u16string ArxmlWriteTransformerImpl::computeShortName(const NamedElement& element, const Krel::String& role) {
    // A named pair keeps the SHORT-NAME it was given (the settings do not change during an export).
    if (const Rendering* record = findRendering(element, role); record && record->named) return record->shortName;
    std::u16string name;
    if (hasUserName(element, role)) {
        // A user path supplies the whole name, so no role prefix is put before it.
        name = getName(getUserName(element, role));
    } else {
        name = std::u16string(element.Name().view());
        // For a prefix role IMPL, "Speed" becomes "IMPL_Speed". The prefix goes on before the
        // shortening and so counts towards the maximum length.
        if (isPrefixRole(role)) name = role.str() + u"_" + name;
    }
    return Utils::makeShort(name, fMaxShortNameLength);
}

std::u16string ArxmlWriteTransformerImpl::qualifiedName(const Rendering& record) const {
    return fPathStack.levels().path(record.package, record.shortName);
}

std::optional<std::u16string> ArxmlWriteTransformerImpl::findQName(const Krel::ClassObject& object,
                                                                   const Krel::String& role) const {
    const Rendering* record = findRendering(object, role);
    // A record may exist without a name, since goingToVisit makes one before setQName is called.
    if (!record || !record->named) return std::nullopt;
    return qualifiedName(*record);
}

std::u16string ArxmlWriteTransformerImpl::setQName(const Krel::ClassObject& object, const Krel::String& role) {
    Rendering& record = rendering(object, role);
    // The first name and package stay. The second pass gets the same SHORT-NAME back and records
    // nothing.
    if (record.named) return record.shortName;

    const std::u16string name = fTransformer->getAutosarShortName(mm::foundation::ImmutableNamedElement(object), role);
    record.shortName = name;
    // The package is the top at this moment, so the call must come before the element opens its
    // own scope. With "/Pkg/" on top, "Speed" is recorded as "/Pkg/Speed"; called later, it would
    // count its own name as a package.
    record.package = fPathStack.topLevel();
    record.named = true;
    ++fPlacementChanges;
    // The index key is made from the package and the SHORT-NAME, so both must be set by now.
    if (fNamedElementsIndexed) indexName(record);

    if (fTransformer->isInWrittenModel(object)) {
        const Krel::String toolName = uuidToolName(role);
        // An identifier that is already there is kept, so repeated exports do not replace it.
        if (object.getExternalToolInfo(toolName).getExternalId().empty())
            object.setExternalToolInfo(
                Krel::ExternalToolInfo(toolName, Krel::getUuid(object, fTransformer->uuidSeed(role))));
    }
    return name;
}

std::u16string ArxmlWriteTransformerImpl::getQName(const Krel::ClassObject& object, const Krel::String& role) const {
    if (const Rendering* record = findRendering(object, role); record && record->named) return qualifiedName(*record);
    std::u16string path = unwrittenPath(object, role);
    if (!path.empty()) return path;
    // In the first pass a target may simply not be named yet, and that output is discarded, so the
    // message waits for the second.
    if (multiFileMode()) {
        const NamedElement named(object);
        std::u16string text = named.isValid() ? std::u16string(named.qualifiedName().view()) : std::u16string();
        if (text.empty()) text = u"[unnamed]";
        Utils::pushMsg(Krel::UserMessage::Error, qdk::autosar::xmlWriterCannotReference(pathBeingWritten(), text));
    }
    return kNoRefFound;
}

void ArxmlWriteTransformerImpl::reportIncomplete(const Krel::String& part) const {
    if (multiFileMode())
        Utils::pushMsg(Krel::UserMessage::Warning,
                       qdk::autosar::xmlWriterIncompleteElement(pathBeingWritten(), std::u16string(part.view())));
}

std::u16string ArxmlWriteTransformerImpl::pathBeingWritten() const {
    // The element being written is the innermost open one: the top of the path stack.
    std::u16string path = topPath();
    // The size test keeps a path that is just "/" from becoming empty.
    if (path.size() > 1 && path.back() == u'/') path.pop_back();
    return path;
}

std::u16string ArxmlWriteTransformerImpl::unwrittenPath(const Krel::ClassObject& object, const Krel::String& role) const {
    if (!object.isValid()) return std::u16string();
    const Krel::String recorded = ToolInfoHelper::getToolInfo(object, kOrgPathKind).getExternalId();
    // A recorded path is returned as it stands: it is neither shortened nor given a role prefix.
    if (!recorded.empty()) return std::u16string(recorded.view());
    const NamedElement element(object);
    // The named objects from the object up to (not including) the AUTOSAR root or the domain.
    std::vector<std::u16string> names;
    const Krel::String ownName = element.isValid() && element.hasName() ? element.Name() : Krel::String();
    for (Krel::ClassObject c = object; c.isValid(); c = c.getContainer()) {
        if (mm::arplatform::common::AUTOSAR(c).isValid() || mm::foundation::Domain(c).isValid()) break;
        const NamedElement named(c);
        const bool hasName = named.isValid() && named.hasName() && !named.Name().empty();
        // An object without a name has no path, whereas an unnamed container further up merely
        // adds no segment.
        if (c == object && !hasName) return std::u16string();
        if (hasName) names.push_back(Utils::makeShort(std::u16string(named.Name().view()), fMaxShortNameLength));
    }
    // The table is searched directly because isPrefixRole enters missing roles and so cannot be
    // called from a const method. The prefix is joined to the full name and then shortened, in the
    // same order as in computeShortName.
    const auto prefix = fPrefixRoles.find(role.view());
    if (prefix != fPrefixRoles.end() && prefix->second)
        names.front() = Utils::makeShort(role.str() + u"_" + std::u16string(ownName.view()), fMaxShortNameLength);
    std::u16string path;
    // The names were gathered from the inside out and are joined in reverse: "Speed", "Sub", "Pkg"
    // give "/Pkg/Sub/Speed".
    for (std::size_t i = names.size(); i-- > 0;) path.append(1, u'/').append(names[i]);
    return path;
}

std::uint64_t ArxmlWriteTransformerImpl::nameKey(std::uint64_t pathHash, const Krel::String& role) noexcept {
    // The zero unit separates path and role, so that "/AB" with role "C" and "/A" with role "BC"
    // do not hash the same text. Its length is given explicitly, since a view made from the
    // literal alone would stop at the zero and be empty.
    return PathLevels::extend(PathLevels::extend(pathHash, std::u16string_view(u"\0", 1)), role.view());
}

void ArxmlWriteTransformerImpl::indexName(const Rendering& record) const {
    const PathLevels& levels = fPathStack.levels();
    // Continuing the level's hash over the SHORT-NAME gives the hash of the whole qualified name
    // without building it, the same value that findElement gets from the complete text.
    const std::uint64_t key =
        nameKey(PathLevels::extend(levels.hash(record.package), record.shortName), record.element.getRole());
    // Of two records of one name and role, the first one indexed stays.
    const auto range = fNamedElements.equal_range(key);
    for (auto it = range.first; it != range.second; ++it) {
        const Rendering& known = *it->second;
        if (known.element.getRole() == record.element.getRole() &&
            levels.pathEquals(record.package, record.shortName, qualifiedName(known)))
            return;
    }
    // The index points into fRenderings, which is possible because appending to the deque does not
    // move its records.
    fNamedElements.emplace(key, &record);
}

ArxmlWriteTransformerImpl::NamedElement ArxmlWriteTransformerImpl::findElement(const std::u16string& qualifiedName,
                                                                                const Krel::String& role) const {
    // The index is built on first use (only exports with queued packages ask) and kept up to date
    // by setQName from then on. Of two elements with the same name and role, the one named first
    // is found.
    if (!fNamedElementsIndexed) {
        fNamedElementsIndexed = true;
        // The number of records is an upper bound, as some may be visited but not named.
        fNamedElements.reserve(fRenderings.size());
        for (const Rendering& record : fRenderings)
            if (record.named) indexName(record);
    }
    const PathLevels& levels = fPathStack.levels();
    const auto range = fNamedElements.equal_range(nameKey(PathLevels::extend(PathLevels::kEmptyHash, qualifiedName), role));
    for (auto it = range.first; it != range.second; ++it) {
        const Rendering& known = *it->second;
        // Different names can share a key, so the role and the path are compared before a record
        // is accepted.
        if (known.element.getRole() == role && levels.pathEquals(known.package, known.shortName, qualifiedName))
            return NamedElement(known.element.getObject());
    }
    return NamedElement();
}

} // namespace Transforms
} // namespace mmArplatform
