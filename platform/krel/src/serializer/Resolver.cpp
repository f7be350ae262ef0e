#include "Krel/Serializer/Resolver.hpp"

#include <unordered_map>
#include <utility>
#include <vector>

#include "Krel/Sequence.hpp"
#include "ObjectIndex.hpp"

namespace Krel {
namespace Serializer {

struct Resolver::Impl {
    internal::ObjectIndex registered;  // untagged: id -> object

    // The domain of earlier imports, and its index (built on the first miss).
    Model domain;
    String toolId;
    bool indexed = false;
    std::unordered_map<String, ClassObject> byExternalId;
    std::unordered_map<String, ClassObject> byPath;

    void buildIndex();
};

namespace {
// "/" + name, with every "." of the name also separating.
void appendPathStep(std::u16string& path, const String& name) {
    path += u'/';
    for (char16_t c : name.view()) path += c == u'.' ? u'/' : c;
}
} // namespace

void Resolver::Impl::buildIndex() {
    indexed = true;
    if (!domain.isValid()) return;
    struct Item {
        ClassObject object;
        std::u16string path;
        int depth;
    };
    std::vector<Item> stack;
    stack.push_back(Item{domain.getTopObject(), std::u16string(), 0});
    while (!stack.empty()) {
        Item item = std::move(stack.back());
        stack.pop_back();
        if (!item.object.isValid()) continue;
        if (!toolId.empty()) {
            const String id = item.object.getExternalToolInfo(toolId).getExternalId();
            if (!id.empty()) byExternalId.emplace(id, item.object);
        }
        // The top object and its children (the AUTOSAR root) are not part of qualified names.
        if (item.depth >= 2) {
            const String name = getName(item.object);
            if (!name.empty()) {
                appendPathStep(item.path, name);
                byPath.emplace(String(item.path), item.object);
            }
        }
        const Sequence<ClassObject> content = item.object.getContent();
        // Pushed in reverse so that the walk is pre-order and the first object of a path wins.
        for (std::size_t i = content.size(); i-- > 0;) stack.push_back(Item{content.at(i), item.path, item.depth + 1});
    }
}

Resolver::Resolver() : fImpl(new Impl) {}
Resolver::~Resolver() = default;

void Resolver::registerElement(const String& id, const ClassObject& object) {
    bool fresh = false;
    fImpl->registered.findOrInsert(nullptr, id, fresh) = object;
}

ClassObject Resolver::findRegistered(const String& id) const { return fImpl->registered.find(nullptr, id); }

ClassObject Resolver::resolveReference(const String& id) const {
    ClassObject found = findRegistered(id);
    if (found.isValid() || !fImpl->domain.isValid() || id.empty()) return found;
    if (!fImpl->indexed) fImpl->buildIndex();
    auto it = fImpl->byExternalId.find(id);
    if (it != fImpl->byExternalId.end() && it->second.isValid()) return it->second;
    it = fImpl->byPath.find(id);
    if (it != fImpl->byPath.end() && it->second.isValid()) return it->second;
    return ClassObject();
}

std::size_t Resolver::registeredCount() const { return fImpl->registered.size(); }

void Resolver::attachDomain(const Model& model, const String& toolId) {
    detachDomain();
    fImpl->domain = model;
    fImpl->toolId = toolId;
}

void Resolver::detachDomain() {
    fImpl->domain = Model();
    fImpl->toolId = String();
    fImpl->indexed = false;
    fImpl->byExternalId.clear();
    fImpl->byPath.clear();
}

} // namespace Serializer
} // namespace Krel
