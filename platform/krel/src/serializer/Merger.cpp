#include "Krel/Merger.hpp"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Krel/Domain.hpp"
#include "Krel/internal/SlotHash.hpp"
#include "ObjectIndex.hpp"

namespace Krel {

namespace {
// Whether an id holds a '/', that is, is a path: a byte search for the unit's low byte, each byte
// found checked as a unit, instead of a scan unit by unit; most ids are UUIDs, which hold none.
// The reader's local ids ("/2L", "/2L/EN/0") start with one, and are told by their first unit.
bool hasSlash(std::u16string_view id) noexcept {
    if (!id.empty() && id.front() == u'/') return true;
    const char* const bytes = reinterpret_cast<const char*>(id.data());
    const std::size_t size = id.size() * sizeof(char16_t);
    for (std::size_t at = 0; at < size;) {
        const void* hit = std::memchr(bytes + at, '/', size - at);
        if (!hit) return false;
        const std::size_t k = static_cast<std::size_t>(static_cast<const char*>(hit) - bytes);
        if (id[k / 2] == u'/') return true;
        at = k + 1;
    }
    return false;
}

constexpr const char* kVelmoraPrefix = "Velmora.metamodel.";
bool isAlwaysEligibleClass(const std::string& scriptName) {
    return scriptName == "Velmora.metamodel.arplatform.common.AUTOSAR" ||
           scriptName == "Velmora.metamodel.arplatform.common.Package" ||
           scriptName == "Velmora.metamodel.foundation.Domain";
}
} // namespace

bool Merger::isPathId(const String& externalId) noexcept { return hasSlash(externalId.view()); }

struct Merger::Impl {
    Model model;
    ClassObject root;
    String toolId;
    // (class, external id) -> object.
    Serializer::internal::ObjectIndex index;
    bool lastFresh = false;  // lastCreatedFresh
    bool indexedBefore = false;  // the index held objects of the model when the read began
    std::unordered_map<String, ImmutableClass> classes;
    ImmutableClass namedElement;
    bool namedElementLooked = false;

    // The classes of the type names asked for, in a direct-mapped table by the address of the
    // name's text; a slot holds its name, so that the address names that text alone. Readers pass a
    // few shared type-name constants in turn.
    struct Recent {
        String name;
        ImmutableClass cls;
    };
    static constexpr unsigned kRecentBits = 6;
    Recent recent[std::size_t(1) << kRecentBits];

    ImmutableClass classFor(const String& scriptName) {
        const std::u16string_view a = scriptName.view();
        if (a.empty()) return lookUpClass(scriptName);
        Recent& r = recent[internal::slotOfKey(reinterpret_cast<std::uintptr_t>(a.data()), kRecentBits)];
        if (internal::isSameText(r.name, a)) return r.cls;
        ImmutableClass cls = lookUpClass(scriptName);
        r = Recent{scriptName, cls};
        return cls;
    }

    ImmutableClass lookUpClass(const String& scriptName) {
        auto it = classes.find(scriptName);
        if (it != classes.end()) return it->second;
        ImmutableClass cls = DomainRegistry::instance().findClass(scriptName);
        if (cls.isValid() && !cls.isClass()) cls = ImmutableClass();
        classes.emplace(scriptName, cls);
        return cls;
    }

    // Short values recur across a model (a category, a group id, a unit): a value equal to the text
    // of its hash's slot is given as that text, so that the objects share one text instead of
    // keeping a copy each. Each slot keeps its text's hash, so that a value of another hash is told
    // apart without reading the slot's text; such a value takes the slot only when its hash comes to
    // the slot twice running, so that values that do not recur (serial numbers) neither drive out
    // those that do nor touch the texts they would replace, which have mostly left the cache.
    static constexpr std::size_t kShared = 256;
    static constexpr std::size_t kShortText = 16;
    String shared[kShared];
    std::uint32_t sharedHashes[kShared] = {};
    std::uint32_t candidateHashes[kShared] = {};

    // The slot each of a few text addresses was last given as: a reader hands one shared text for a
    // repeated short value (a language, a category), which is then found by its address without
    // being hashed again. A slot holds its text, so that an address it holds names that text alone.
    static constexpr unsigned kRecentSlotBits = 4;
    String* recentSlots[std::size_t(1) << kRecentSlotBits] = {};

    const String& sharedText(const String& text) {
        const std::u16string_view v = text.view();
        if (v.empty() || v.size() > kShortText) return text;
        String*& recent = recentSlots[internal::slotOfKey(reinterpret_cast<std::uintptr_t>(v.data()), kRecentSlotBits)];
        if (recent && internal::isSameText(*recent, v)) return *recent;
        std::uint32_t h = 2166136261u;
        for (char16_t c : v) h = (h ^ c) * 16777619u;
        const std::size_t i = (h ^ (h >> 16)) % kShared;
        String& slot = shared[i];
        if (sharedHashes[i] != h || !internal::sameUnits(slot.view(), v)) {
            if (candidateHashes[i] != h) {
                candidateHashes[i] = h;
                return text;
            }
            slot = text;
            sharedHashes[i] = h;
        }
        recent = &slot;
        return slot;
    }

    bool isEligible(const ClassObject& object) {
        if (!toolId.empty() && !object.getExternalToolInfo(toolId).getExternalId().empty()) return true;
        const ImmutableClass cls = object.getMetaClass();
        const String scriptName = cls.getQualifiedName();
        const std::string name = scriptName.to_string();
        if (name.compare(0, std::strlen(kVelmoraPrefix), kVelmoraPrefix) != 0) return false;
        if (isAlwaysEligibleClass(name)) return true;
        if (!namedElementLooked) {
            namedElementLooked = true;
            namedElement = DomainRegistry::instance().findClass("Velmora.metamodel.foundation.NamedElement");
        }
        return namedElement.isValid() && cls.conformsTo(namedElement) && !getName(object).empty();
    }
};

Merger::Merger(Model model, ClassObject root, String toolId) : fImpl(new Impl) {
    fImpl->model = std::move(model);
    fImpl->root = std::move(root);
    // The process's shared text of the tool id: every object made is asked for its tool's
    // information, and copies of the id cost no count.
    String shared = toolId.empty() ? String() : Krel::internal::permanentText(toolId.to_string());
    // A text that does not come back the same from UTF-8 (a lone surrogate) is kept as given.
    fImpl->toolId = shared == toolId ? std::move(shared) : std::move(toolId);
}

Merger::~Merger() = default;

const String& Merger::getToolId() const noexcept { return fImpl->toolId; }
const Model& Merger::getModel() const noexcept { return fImpl->model; }
const ClassObject& Merger::getRoot() const noexcept { return fImpl->root; }

String Merger::getExternalId(ClassObject object) {
    if (fImpl->toolId.empty()) return String();
    return object.getExternalToolInfo(fImpl->toolId).getExternalId();
}

Sequence<String> Merger::getMultiValuedExternalId(ClassObject object) {
    Sequence<String> ids = MakeSequence<String>(Model(), SequenceKind::Indexed, true, true);
    const String id = getExternalId(object);
    if (!id.empty()) ids.append(id);
    return ids;
}

void Merger::initializeImpl() {
    fImpl->index.clear();
    fImpl->indexedBefore = false;
    if (!fImpl->model.isValid()) return;
    std::vector<ClassObject> stack{fImpl->model.getTopObject()};
    while (!stack.empty()) {
        const ClassObject object = std::move(stack.back());
        stack.pop_back();
        if (!object.isValid()) continue;
        if (fImpl->isEligible(object)) {
            const Sequence<String> ids = getMultiValuedExternalId(object);
            for (const String& id : ids) addToIndex(object, id);
        }
        const Sequence<ClassObject> content = object.getContent();
        for (std::size_t i = content.size(); i-- > 0;) stack.push_back(content.at(i));
    }
    fImpl->indexedBefore = fImpl->index.size() != 0;
}

void Merger::teardownImpl() { fImpl->index.clear(); }

void Merger::abortImpl() { fImpl->index.clear(); }

String Merger::indexedTextOf(const String&) { return String(); }

std::shared_ptr<void> Merger::takeIndex() noexcept { return Serializer::internal::takeForRelease(fImpl->index); }

ClassObject Merger::createObjectImpl(Model model, const String& /*elementTypeNsUri*/, const String& elementTypeName,
                                     const String& externalId) {
    fImpl->lastFresh = false;
    const ImmutableClass cls = fImpl->classFor(elementTypeName);
    if (!cls.isValid() || !model.isValid()) return ClassObject();
    if (externalId.empty()) {
        fImpl->lastFresh = true;
        return model.createObject(cls);
    }
    bool fresh = false;
    ClassObject& slot = fImpl->index.findOrInsert(cls.desc(), externalId, fresh);
    if (fresh && fImpl->indexedBefore) {
        const String text = indexedTextOf(externalId);
        if (!text.empty()) slot = fImpl->index.find(cls.desc(), text);
        fresh = !slot.isValid();
    }
    if (fresh) slot = model.createObject(cls);
    fImpl->lastFresh = fresh;
    ClassObject object = slot;
    if (!object.isValid()) return object;
    // Store the id as the object's external id when it looks like one: not a path, not generated.
    // A new object stores none yet.
    const String& toolId = fImpl->toolId;
    if (!toolId.empty() && !isPathId(externalId) && externalId[0] != u'_' &&
        (fresh || object.getExternalToolInfo(toolId).getExternalId().empty()))
        object.setExternalToolInfo(ExternalToolInfo(toolId, externalId));
    return object;
}

bool Merger::lastCreatedFresh() const noexcept { return fImpl->lastFresh; }

void Merger::expectExternalId(const String& externalId) noexcept {
    if (!externalId.empty()) fImpl->index.expect(externalId);
}

void Merger::expectObjects(std::size_t count) { fImpl->index.reserve(count); }

ClassObject Merger::createObject(Model model, const String& typeUri, const String& typeName, const String& externalId) {
    return createObjectImpl(std::move(model), typeUri, typeName, externalId);
}

void Merger::setProperty(const ClassObject& object, const ImmutableProperty& property, String text) {
    const String& shared = fImpl->sharedText(text);
    if (&shared == &text)
        object.setFromText(property, std::move(text));
    else
        object.setFromText(property, shared);
}

void Merger::setProperty(const ClassObject& object, const ImmutableProperty& property, const ClassObject& target) {
    object.set(property, target);
}

void Merger::setProperty(const ClassObject& object, const ImmutableProperty& property, const Object& value) {
    object.set(property, value);
}

ClassObject Merger::findIndexed(const ImmutableClass& cls, const String& externalId) const {
    return fImpl->index.find(cls.desc(), externalId);
}

void Merger::addToIndex(const ClassObject& object, const String& externalId) {
    if (!object.isValid() || externalId.empty()) return;
    bool fresh = false;
    ClassObject& slot = fImpl->index.findOrInsert(object.getMetaClass().desc(), externalId, fresh);
    if (fresh) slot = object;
}

} // namespace Krel
