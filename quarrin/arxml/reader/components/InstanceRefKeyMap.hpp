#pragma once
// The instance references of the component being read, by id and by key. Kept out of the reader's
// main header: only the component reader, the instance-reference pool and the reader's construction
// need it.
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>

#include "arxml/reader/ReaderCore.hpp"

namespace mmArplatform {
namespace Transforms {

// Orders instance-reference blocks by their key: the class of the block's first Context, then one
// marked part per reference slot (port, data element, operation, argument, runnable, event, mode,
// mode group, axis or input variable, trigger, instantiation data def props), each its slot's
// number and the value of the block's last reference with a role of that slot. Every slot is
// marked, empty or not, so that different references never give one key; comparison variables
// stay out of it. Any other Context that is no end fails the reader's assertion.
struct InstanceRefCtxSeqCompare {
    static std::string getInstanceRefKey(const Krel::Serializer::ContextSequence& sequence);
    bool operator()(const Krel::Serializer::ContextSequence& a, const Krel::Serializer::ContextSequence& b) const {
        return getInstanceRefKey(a) < getInstanceRefKey(b);
    }
};

// Keys are equal when their code units are: compared as bytes in one go, as the keys of one
// component share long path prefixes that a comparison unit by unit walks again on every hit.
struct SameInstanceRefKey {
    bool operator()(const std::u16string& a, const std::u16string& b) const noexcept {
        return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0;
    }
};

struct ReaderComponentsState::InstanceRefKeyMap {
    // The blocks by id, in id order, as the component's end emits them.
    std::map<std::u16string, Krel::Serializer::ContextSequence> blocks;
    // The id of each kept block by its key (instanceRefPoolKey): a lookup builds the new block's
    // key once. The id is the text its block's first Context holds, shared by every reference.
    using Ids = std::unordered_map<std::u16string, Krel::String, std::hash<std::u16string>, SameInstanceRefKey>;
    Ids ids;
    // The key of a look-up without a new block (pooledInstanceRef), kept with its room.
    std::u16string lookUpKey;
    // The parts of the last such look-up that found a block, and the id it found: the accesses of
    // a runnable mostly name the same port and element one after the other, and equal parts give
    // an equal key. A kept id is never erased (only a block just added is), so the address stays
    // good while this map lives.
    struct LastLookUp {
        Krel::String typeName;
        std::size_t count = 0;
        Krel::String roles[4];
        Krel::String values[4];
        const Krel::String* found = nullptr;
    } last;
};

} // namespace Transforms
} // namespace mmArplatform
