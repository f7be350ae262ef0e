#pragma once
// Models built in code for the matcher and comparator tests: two AUTOSAR models (a Domain holding
// the root "AUTOSAR"), and a small metamodel of its own ("Cmp.model.") whose shapes the AUTOSAR
// metamodel does not have: a top object that is no Domain, an unordered containment, a value list
// with a lower bound of 2, properties the association pass skips by name, and a redefinition.
#include <string>
#include <vector>

#include "../../arxml/core/tests/ArModel.hpp"
#include "Krel/Meta.hpp"
#include "Krel/Sequence.hpp"
#include "quarrin/arxml/matcher/ElementMatcher.hpp"

namespace matchertest {

using testsupport::ArModel;
using testsupport::assertionMessage;

inline void setUuid(const Krel::ClassObject& object, const char* uuid) {
    object.setExternalToolInfo(Krel::ExternalToolInfo(u"ARXML", Krel::String(uuid)));
}

inline std::vector<Krel::ClassObject> list(const Krel::Sequence<Krel::ClassObject>& s) {
    return std::vector<Krel::ClassObject>(s.begin(), s.end());
}

// A matcher of the two models, matched.
inline mmArplatform::matcher::ElementMatcher matched(const Krel::Model& first, const Krel::Model& second) {
    mmArplatform::matcher::ElementMatcher matcher(first, second);
    matcher.match();
    return matcher;
}

namespace detail {
using Krel::meta::PropertyKind;
using Krel::meta::PropertySpec;
// Cmp.model.core.Top: items (ordered), bag (unordered), one (0..1), Name.
// Cmp.model.core.Item: Name, texts (String *), pair (Integer 2..*), link (0..1), links (*), the
// names the association pass skips (id, internalUri, modelKrel), a derived copy of Name, kids.
// Cmp.model.core.Special : Item: link again, redefining Item.link.
inline Krel::Object nameCopy(const Krel::ClassObject& self) { return Krel::ValueObject(Krel::getName(self)); }
const PropertySpec kTop[] = {
    {"Name", PropertyKind::Attribute, "Krel.String", 0, 1, true, nullptr, nullptr, false, nullptr},
    {"items", PropertyKind::Containment, "Cmp.model.core.Item", 0, -1, true, nullptr, nullptr, false, nullptr},
    {"bag", PropertyKind::Containment, "Cmp.model.core.Item", 0, -1, false, nullptr, nullptr, false, nullptr},
    {"one", PropertyKind::Containment, "Cmp.model.core.Item", 0, 1, true, nullptr, nullptr, false, nullptr},
};
const PropertySpec kItem[] = {
    {"Name", PropertyKind::Attribute, "Krel.String", 0, 1, true, nullptr, nullptr, false, nullptr},
    {"texts", PropertyKind::Attribute, "Krel.String", 0, -1, true, nullptr, nullptr, false, nullptr},
    {"pair", PropertyKind::Attribute, "Krel.Integer", 2, -1, true, nullptr, nullptr, false, nullptr},
    {"link", PropertyKind::Reference, "Cmp.model.core.Item", 0, 1, true, nullptr, nullptr, false, nullptr},
    {"links", PropertyKind::Reference, "Cmp.model.core.Item", 0, -1, true, nullptr, nullptr, false, nullptr},
    {"id", PropertyKind::Attribute, "Krel.String", 0, 1, true, nullptr, nullptr, false, nullptr},
    {"internalUri", PropertyKind::Attribute, "Krel.String", 0, 1, true, nullptr, nullptr, false, nullptr},
    {"modelKrel", PropertyKind::Attribute, "Krel.String", 0, 1, true, nullptr, nullptr, false, nullptr},
    {"label", PropertyKind::Derived, "Krel.String", 1, 1, true, nullptr, nullptr, false, "fn(cmpNameCopy)"},
    {"kids", PropertyKind::Containment, "Cmp.model.core.Item", 0, -1, true, nullptr, nullptr, false, nullptr},
};
const PropertySpec kSpecial[] = {
    {"special", PropertyKind::Reference, "Cmp.model.core.Item", 0, 1, true, nullptr, "Cmp.model.core.Item.link",
     false, nullptr},
};
const Krel::meta::ClassSpec kClasses[] = {
    {"Cmp.model.core.Top", nullptr, false, kTop, sizeof kTop / sizeof kTop[0]},
    {"Cmp.model.core.Item", nullptr, false, kItem, sizeof kItem / sizeof kItem[0]},
    {"Cmp.model.core.Special", "Cmp.model.core.Item", false, kSpecial, 1},
};
const Krel::meta::DomainSpec kDomains[] = {{"core", "urn:test:cmp"}};
inline void load() {
    Krel::meta::registerDerivedFunction("cmpNameCopy", &nameCopy);
    const Krel::meta::ModelSpec spec = {"Cmp.model.", kDomains, 1, nullptr, 0, nullptr, 0, kClasses,
                                        sizeof kClasses / sizeof kClasses[0]};
    Krel::meta::define(spec);
}
} // namespace detail

// A model of the small metamodel: its top object and a factory of items.
struct CmpModel {
    Krel::Model model;
    Krel::ClassObject top;
    CmpModel() {
        static const bool once = [] {
            Krel::meta::registerLoader("Cmp.model.", &detail::load);
            return true;
        }();
        (void)once;
        model = Krel::Model::create(Krel::DomainRegistry::instance().findClass("Cmp.model.core.Top"));
        top = model.getTopObject();
    }
    // A new item of "Cmp.model.core.<cls>" in `role` of the parent, with a name and a UUID when given.
    Krel::ClassObject item(const Krel::ClassObject& parent, const char* role, const char* name,
                           const char* uuid = nullptr, const char* cls = "Item") const {
        const Krel::ClassObject object = model.createObject(std::string("Cmp.model.core.") + cls);
        parent.set(role, object);
        if (name) object.setFromText("Name", name);
        if (uuid) setUuid(object, uuid);
        return object;
    }
};

} // namespace matchertest
