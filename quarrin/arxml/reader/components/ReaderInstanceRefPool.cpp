// The instance-reference pool of the component being read: equal instance references of its
// accesses, events and instantiation data def props are one object, kept under the id of the first
// and emitted in the component's instance mapping at its end.
#include "arxml/reader/components/InstanceRefKeyMap.hpp"
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

#include <algorithm>

#include "Krel/Exception.hpp"
#include "Velmora/metamodel/arplatform/behavior/Names.hpp"
#include "Velmora/metamodel/arplatform/composition/Names.hpp"
#include "Velmora/metamodel/arplatform/instance/Names.hpp"
#include "Velmora/metamodel/arplatform/interface/Names.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer4p0::ArxmlReadTransformerImpl;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;
namespace behaviorNames = Velmora::metamodel::arplatform::behavior::names;
namespace compositionNames = Velmora::metamodel::arplatform::composition::names;
namespace instanceNames = Velmora::metamodel::arplatform::instance::names;
namespace interfaceNames = Velmora::metamodel::arplatform::interface::names;

namespace {

// The reference slots of the key, by the roles that fill them.
struct KeySlotRow {
    const Krel::String& role;
    int slot;
};
const KeySlotRow kKeySlots[] = {
    {instanceNames::FlowDataPortInstanceRef::kRolePort, 1},
    {compositionNames::AssemblyConnector::kRoleProvider, 1},
    {compositionNames::AssemblyConnector::kRoleRequester, 1},
    {instanceNames::DataInstanceRef::kRoleDataElements, 2},
    {instanceNames::OperationPortInstanceRef::kRoleOperations, 3},
    {interfaceNames::Operation::kRoleArguments, 4},
    {behaviorNames::ApplicationComponentBehavior::kRoleRunnables, 5},
    {behaviorNames::ApplicationComponentBehavior::kRoleEvents, 6},
    {instanceNames::ModeDeclarationInstanceRef::kRoleMode, 7},
    {instanceNames::ModeDeclarationInstanceRef::kRoleGroupElement, 8},
    {instanceNames::ParameterDataPortInstanceRef::kRoleSwDataDefPropsInstanceRef, 9},
    {instanceNames::TriggerInstanceRef::kRoleTrigger, 10},
    {behaviorNames::ApplicationComponentBehavior::kRoleInstantiationDataDefProps, 11},
};
constexpr int kKeySlotCount = 12;
// Between the parts of a key: a character no path or class name holds.
constexpr char kKeySeparator = '\x1f';

// The slot of a reference's role; 0 for a role the key leaves out (comparison variables), -1 for
// one it does not know.
int slotOfRole(const Krel::String& role) {
    // The roles are mostly the names' own texts: their addresses are compared before the texts.
    const char16_t* const text = role.view().data();
    for (const KeySlotRow& candidate : kKeySlots)
        if (text == candidate.role.view().data()) return candidate.slot;
    for (const KeySlotRow& candidate : kKeySlots)
        if (role == candidate.role) return candidate.slot;
    if (role == instanceNames::ParameterDataPortInstanceRef::kRoleSwDataDefPropsSwComparisonVariableInstanceRef)
        return 0;
    return -1;
}

// The values of a block by slot (slot 0: the type name of the block's first Context).
void fillKeySlots(const ContextSequence& sequence, const Krel::String* (&slots)[kKeySlotCount]) {
    for (std::size_t i = 0, n = sequence.size(); i < n; ++i) {
        const Context& c = sequence[i];
        if (i == 0) {
            slots[0] = &c.typeName();
            continue;
        }
        const int slot = slotOfRole(c.roleName());
        if (slot > 0) {
            slots[slot] = &c.value();
        } else if (slot < 0 && !c.isEndElement()) {
            Krel::assertionFailed(Impl::kSourceName, __LINE__, __PRETTY_FUNCTION__, "%s",
                                  "Unexpected context encountered in instanceRef context sequence");
        }
    }
}

// The marks of the slots by slot, "<separator><slot>=", made once.
const std::u16string* slotMarks() {
    static const struct Marks {
        std::u16string text[kKeySlotCount];
        Marks() {
            for (int i = 1; i < kKeySlotCount; ++i) {
                const std::string digits = std::to_string(i);
                text[i] = static_cast<char16_t>(kKeySeparator);
                text[i].append(digits.begin(), digits.end());
                text[i] += u'=';
            }
        }
    } marks;
    return marks.text;
}

// The key of a block in the texts' own code units: the first Context's type name, then per slot
// its mark and the slot's value. Measured and made in one piece, with no conversion.
std::u16string keyOfSlots(const Krel::String* const (&slots)[kKeySlotCount]) {
    const std::u16string* const marks = slotMarks();
    std::size_t size = slots[0] ? slots[0]->size() : 0;
    for (int slot = 1; slot < kKeySlotCount; ++slot)
        size += marks[slot].size() + (slots[slot] ? slots[slot]->size() : 0);
    std::u16string key;
    key.reserve(size);
    if (slots[0]) key += slots[0]->view();
    for (int slot = 1; slot < kKeySlotCount; ++slot) {
        key += marks[slot];
        if (slots[slot]) key += slots[slot]->view();
    }
    return key;
}

std::u16string keyOf(const ContextSequence& sequence) {
    const Krel::String* slots[kKeySlotCount] = {};
    fillKeySlots(sequence, slots);
    return keyOfSlots(slots);
}

// The pool's shorter key of the same slots, written over `key`: the type name, then the mark and
// value of each slot whose value is not empty. The separator stands in no text and a mark's
// number ends at its '=', so two blocks have one such key exactly when they have one keyOf (where
// a slot without value and one with an empty value give the same text too).
void poolKeyOfSlots(const Krel::String* const (&slots)[kKeySlotCount], std::u16string& key) {
    const std::u16string* const marks = slotMarks();
    const auto filled = [&](int slot) { return slots[slot] && !slots[slot]->empty(); };
    std::size_t size = slots[0] ? slots[0]->size() : 0;
    for (int slot = 1; slot < kKeySlotCount; ++slot)
        if (filled(slot)) size += marks[slot].size() + slots[slot]->size();
    key.resize(size);
    char16_t* out = key.data();
    const auto put = [&out](std::u16string_view text) { out = std::copy(text.begin(), text.end(), out); };
    if (slots[0]) put(slots[0]->view());
    for (int slot = 1; slot < kKeySlotCount; ++slot)
        if (filled(slot)) {
            put(marks[slot]);
            put(slots[slot]->view());
        }
}

} // namespace

// The same key in UTF-8: the marks are ASCII and stand between the texts, so converting the whole
// gives the texts' conversions joined by the marks.
std::string InstanceRefCtxSeqCompare::getInstanceRefKey(const ContextSequence& sequence) {
    return Krel::String(keyOf(sequence)).to_string();
}

// The pool looks blocks up by the key in code units: two blocks have one key exactly when they
// have one getInstanceRefKey.
std::u16string ReaderCore::instanceRefPoolKey(const ContextSequence& sequence) {
    const Krel::String* slots[kKeySlotCount] = {};
    fillKeySlots(sequence, slots);
    std::u16string key;
    poolKeyOfSlots(slots, key);
    return key;
}

const Krel::String* ReaderCore::pooledInstanceRef(const Krel::String& typeName, const InstanceRefPart* parts,
                                            std::size_t count) const {
    // The same type, roles and values as the last look-up that found a block make the same key:
    // its id is answered without the key being made and hashed. The texts are mostly the very
    // ones of the last look-up, which compare by their address.
    InstanceRefKeyMap::LastLookUp& last = instanceRefKeys->last;
    constexpr std::size_t kLastParts = sizeof(last.roles) / sizeof(last.roles[0]);
    if (last.found && last.count == count && last.typeName == typeName) {
        bool same = true;
        for (std::size_t i = 0; same && i < count; ++i)
            same = last.roles[i] == *parts[i].role && last.values[i] == *parts[i].value;
        if (same) return last.found;
    }
    // The slots as fillKeySlots gives them for the block made of these parts.
    const Krel::String* slots[kKeySlotCount] = {};
    slots[0] = &typeName;
    for (std::size_t i = 0; i < count; ++i) {
        const int slot = slotOfRole(*parts[i].role);
        if (slot < 0) return nullptr;
        if (slot > 0) slots[slot] = parts[i].value;
    }
    // Written over the pool's own buffer: a look-up allocates nothing.
    std::u16string& key = instanceRefKeys->lookUpKey;
    poolKeyOfSlots(slots, key);
    const auto found = instanceRefKeys->ids.find(key);
    if (found == instanceRefKeys->ids.end()) return nullptr;
    if (count <= kLastParts) {
        last.typeName = typeName;
        last.count = count;
        for (std::size_t i = 0; i < count; ++i) {
            last.roles[i] = *parts[i].role;
            last.values[i] = *parts[i].value;
        }
        last.found = &found->second;
    }
    return &found->second;
}

namespace {

// The id entry of `key`, made (empty) when new: a new block's key is hashed and looked up once.
// The caller fills a new entry with the block's id, or erases it when the id keeps another block.
std::pair<Impl::InstanceRefKeyMap::Ids::iterator, bool> idEntry(Impl::InstanceRefKeyMap& keys,
                                                                std::u16string&& key) {
    return keys.ids.try_emplace(std::move(key));
}

} // namespace

Krel::String ReaderCore::uniqueInstanceRef(ContextSequence& sequence, const std::u16string& path,
                                     const Krel::String& idWord, std::uint64_t number) {
    const auto entry = idEntry(*instanceRefKeys, instanceRefPoolKey(sequence));
    if (!entry.second) return entry.first->second;
    Krel::String value;
    try {
        const std::u16string id = getUniqueIdentifier(path, idWord, number);
        value = Krel::String(id);
        sequence[0].setValue(value);
        sequence.back().setValue(value);
        if (!instanceRefKeys->blocks.emplace(id, sequence).second) {
            instanceRefKeys->ids.erase(entry.first);
            return value;
        }
    } catch (...) {
        instanceRefKeys->ids.erase(entry.first);
        throw;
    }
    entry.first->second = value;
    return value;
}

Krel::String ReaderCore::uniqueInstanceRef(const ContextSequence& sequence, const std::u16string& id) {
    const auto entry = idEntry(*instanceRefKeys, instanceRefPoolKey(sequence));
    if (!entry.second) return entry.first->second;
    const Krel::String value(id);
    // An id kept already keeps its block (the running numbers of generated ids never repeat).
    bool kept = false;
    try {
        kept = instanceRefKeys->blocks.emplace(id, sequence).second;
    } catch (...) {
        instanceRefKeys->ids.erase(entry.first);
        throw;
    }
    if (kept)
        entry.first->second = value;
    else
        instanceRefKeys->ids.erase(entry.first);
    return value;
}

} // namespace Transforms
} // namespace mmArplatform
