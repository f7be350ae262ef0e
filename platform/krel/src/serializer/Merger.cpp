#include "Krel/Merger.hpp"

#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Krel/Domain.hpp"

namespace Krel {

namespace {
struct IndexKey {
    const void* cls;
    String id;
    bool operator==(const IndexKey& o) const noexcept { return cls == o.cls && id == o.id; }
};
struct IndexKeyHash {
    std::size_t operator()(const IndexKey& k) const noexcept {
        return k.id.hash() ^ (std::hash<const void*>()(k.cls) * 0x9E3779B97F4A7C15ull);
    }
};

constexpr const char* kVelmoraPrefix = "Velmora.metamodel.";
bool isAlwaysEligibleClass(const std::string& scriptName) {
    return scriptName == "Velmora.metamodel.arplatform.common.AUTOSAR" ||
           scriptName == "Velmora.metamodel.arplatform.common.Package" ||
           scriptName == "Velmora.metamodel.foundation.Domain";
}
} // namespace

struct Merger::Impl {
    Model model;
    ClassObject root;
    String toolId;
    std::unordered_map<IndexKey, ClassObject, IndexKeyHash> index;
    std::unordered_map<String, ImmutableClass> classes;
    ImmutableClass namedElement;
    bool namedElementLooked = false;

    // The class of the previous creation: readers mostly create runs of one type.
    String lastName;
    ImmutableClass lastClass;

    ImmutableClass classFor(const String& scriptName) {
        const std::u16string_view a = scriptName.view(), b = lastName.view();
        if (a.size() == b.size() && (a.data() == b.data() || std::memcmp(a.data(), b.data(), a.size() * 2) == 0))
            return lastClass;
        lastClass = lookUpClass(scriptName);
        lastName = scriptName;
        return lastClass;
    }

    ImmutableClass lookUpClass(const String& scriptName) {
        auto it = classes.find(scriptName);
        if (it != classes.end()) return it->second;
        ImmutableClass cls = DomainRegistry::instance().findClass(scriptName);
        if (cls.isValid() && !cls.isClass()) cls = ImmutableClass();
        classes.emplace(scriptName, cls);
        return cls;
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
    fImpl->toolId = std::move(toolId);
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
}

void Merger::teardownImpl() { fImpl->index.clear(); }

void Merger::abortImpl() { fImpl->index.clear(); }

ClassObject Merger::createObjectImpl(Model model, const String& /*elementTypeNsUri*/, const String& elementTypeName,
                                     const String& externalId) {
    const ImmutableClass cls = fImpl->classFor(elementTypeName);
    if (!cls.isValid() || !model.isValid()) return ClassObject();
    if (externalId.empty()) return model.createObject(cls);
    ClassObject object = findIndexed(cls, externalId);
    if (!object.isValid()) {
        object = model.createObject(cls);
        if (!object.isValid()) return object;
        fImpl->index[IndexKey{cls.desc(), externalId}] = object;
    }
    // Store the id as the object's external id when it looks like one: not a path, not generated.
    const String& toolId = fImpl->toolId;
    if (!toolId.empty() && externalId.find(u'/') == String::npos && externalId[0] != u'_' &&
        object.getExternalToolInfo(toolId).getExternalId().empty())
        object.setExternalToolInfo(ExternalToolInfo(toolId, externalId));
    return object;
}

ClassObject Merger::createObject(Model model, const String& typeUri, const String& typeName, const String& externalId) {
    return createObjectImpl(std::move(model), typeUri, typeName, externalId);
}

void Merger::setProperty(ClassObject object, const ImmutableProperty& property, const String& text) {
    object.setFromText(property, text);
}

void Merger::setProperty(ClassObject object, const ImmutableProperty& property, ClassObject target) {
    object.set(property, target);
}

void Merger::setProperty(ClassObject object, const ImmutableProperty& property, Object value) {
    object.set(property, value);
}

ClassObject Merger::findIndexed(const ImmutableClass& cls, const String& externalId) const {
    const auto it = fImpl->index.find(IndexKey{cls.desc(), externalId});
    return it != fImpl->index.end() && it->second.isValid() ? it->second : ClassObject();
}

void Merger::addToIndex(const ClassObject& object, const String& externalId) {
    if (!object.isValid() || externalId.empty()) return;
    fImpl->index.emplace(IndexKey{object.getMetaClass().desc(), externalId}, object);
}

} // namespace Krel
