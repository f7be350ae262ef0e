#include "arxml/reader/ReaderPathIndex.hpp"

#include <algorithm>
#include <functional>

namespace mmArplatform {
namespace Transforms {

PathIndex::PathIndex() {
    // Node 0 stands for no text at all; the empty text is its one piece "".
    fNodes.push_back(Entry{kNone, std::u16string(), {}});
    fTop = piece(0, std::u16string_view());
}

PathIndex::Key::Key(Node parent_, std::u16string_view name_)
    : parent(parent_), name(name_),
      hash(std::hash<std::u16string_view>()(name_) ^ (static_cast<std::size_t>(parent_) * 0x9E3779B97F4A7C15ull)) {}

PathIndex::Node PathIndex::piece(Node parent, std::u16string_view name) {
    Key key(parent, name);
    const auto found = fChildren.find(key);
    if (found != fChildren.end()) return found->second;
    const Node node = static_cast<Node>(fNodes.size());
    fNodes.push_back(Entry{parent, std::u16string(name), {}});
    key.name = fNodes.back().name;  // the same text and hash, viewed in its entry
    fChildren.emplace(key, node);
    return node;
}

PathIndex::Node PathIndex::add(Node parent, std::u16string_view name) {
    for (;;) {
        const std::size_t slash = name.find(u'/');
        if (slash == std::u16string_view::npos) return piece(parent, name);
        parent = piece(parent, name.substr(0, slash));
        name.remove_prefix(slash + 1);
    }
}

PathIndex::Node PathIndex::add(std::u16string_view text) { return add(0, text); }

PathIndex::Node PathIndex::find(std::u16string_view text) const {
    Node node = 0;
    for (;;) {
        const std::size_t slash = text.find(u'/');
        const auto found = fChildren.find(Key{node, text.substr(0, slash)});
        if (found == fChildren.end()) return kNone;
        node = found->second;
        if (slash == std::u16string_view::npos) return node;
        text.remove_prefix(slash + 1);
    }
}

std::u16string PathIndex::path(Node node) const {
    if (node == kNone || node == 0) return std::u16string();
    std::vector<Node> chain;
    std::size_t size = 0;
    for (Node n = node; n != 0; n = fNodes[n].parent) {
        chain.push_back(n);
        size += fNodes[n].name.size() + 1;
    }
    std::u16string text;
    text.reserve(size);
    for (std::size_t i = chain.size(); i-- > 0;) {
        if (i + 1 != chain.size()) text += u'/';
        text += fNodes[chain[i]].name;
    }
    return text;
}

void PathIndex::setWithoutUuid(Node node) {
    Entry& entry = fNodes[node];
    if (!entry.withoutUuid) fWithoutUuid.push_back(node);
    entry.withoutUuid = true;
}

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

void PathUuidTable::add(PathIndex::Node node, const Krel::String& uuid) {
    fIndex.uuids(node).push_back(uuid);
    fIndex.noteUuid(node);
}

const std::vector<Krel::String>& PathUuidTable::uuidsOf(std::u16string_view path) const {
    static const std::vector<Krel::String> kNoUuids;
    const PathIndex::Node node = fIndex.find(path);
    return node == PathIndex::kNone ? kNoUuids : fIndex.uuids(node);
}

std::multimap<std::u16string, std::u16string> PathUuidTable::entries() const {
    std::multimap<std::u16string, std::u16string> out;
    for (const PathIndex::Node node : fIndex.nodesWithUuids()) {
        const std::u16string path = fIndex.path(node);
        for (const Krel::String& uuid : fIndex.uuids(node)) out.emplace(path, std::u16string(uuid.view()));
    }
    return out;
}

std::map<std::u16string, std::u16string> UuidPathTable::entries() const {
    std::map<std::u16string, std::u16string> result;
    for (const auto& entry : fMap) result.emplace(std::u16string(entry.first.text.view()), fIndex.path(entry.second));
    return result;
}

std::set<std::u16string> PathFlagTable::paths() const {
    std::set<std::u16string> result;
    for (const PathIndex::Node node : fIndex.nodesWithoutUuid()) result.insert(fIndex.path(node));
    return result;
}

} // namespace Transforms
} // namespace mmArplatform
