/*
 * Describes a small model as constant tables and offers helpers that look up its classes and
 * create objects from them. The tables are handed to the library by load, which define registers
 * as the loader for the "Test.model." name prefix. Every lookup goes through cls, which calls
 * define first, so a test can start with whichever helper it needs. The tables refer to each other
 * by name in plain strings, so the compiler does not notice a misspelt or outdated reference.
 */
#include "TestModel.hpp"

#include <string>

namespace testmodel {

namespace {
using Krel::meta::PropertyKind;
using Krel::meta::PropertySpec;

// Computes the value of a derived property from the object's current name: an object named A gives
// "<A>".
Krel::Object label(const Krel::ClassObject& self) {
    return Krel::ValueObject(Krel::String(u"<") + Krel::getName(self) + u">");
}

// In these rows the number before the first bool is 1 for a property with a single value and -1
// for one that takes many, as children and single show.
const PropertySpec kRoot[] = {
    {"Name", PropertyKind::Attribute, "Krel.String", 0, 1, true, nullptr, nullptr, false, nullptr},
    {"children", PropertyKind::Containment, "Test.model.core.Node", 0, -1, true, nullptr, nullptr, false, nullptr},
    {"single", PropertyKind::Containment, "Test.model.core.Node", 0, 1, true, nullptr, nullptr, false, nullptr},
};
const PropertySpec kNamed[] = {
    {"Name", PropertyKind::Attribute, "Krel.String", 0, 1, true, nullptr, nullptr, false, nullptr},
};
// Derived rows end with an expression, the others with nullptr. The expressions mention kids,
// target, color and the literal Red by name, so renaming one of those means editing the strings as
// well.
const PropertySpec kNode[] = {
    {"count", PropertyKind::Attribute, "Krel.Integer", 0, 1, true, nullptr, nullptr, false, nullptr},
    {"ratio", PropertyKind::Attribute, "Krel.Real", 0, 1, true, nullptr, nullptr, false, nullptr},
    {"flag", PropertyKind::Attribute, "Krel.Boolean", 1, 1, true, nullptr, nullptr, false, nullptr},
    {"color", PropertyKind::Attribute, "Test.model.core.Color", 1, 1, true, nullptr, nullptr, false, nullptr},
    {"size", PropertyKind::Attribute, "Test.model.core.DataSize", 0, 1, true, nullptr, nullptr, false, nullptr},
    {"tags", PropertyKind::Attribute, "Krel.String", 0, -1, true, nullptr, nullptr, true, nullptr},
    {"dims", PropertyKind::Attribute, "Krel.Integer", 0, -1, true, nullptr, nullptr, false, nullptr},
    {"kids", PropertyKind::Containment, "Test.model.core.Node", 0, -1, true, nullptr, nullptr, false, nullptr},
    {"target", PropertyKind::Reference, "Test.model.core.Node", 0, 1, true, nullptr, nullptr, false, nullptr},
    {"targets", PropertyKind::Reference, "Test.model.core.Node", 0, -1, true, nullptr, nullptr, false, nullptr},
    {"referrers", PropertyKind::Derived, "Test.model.core.Node", 0, -1, true, nullptr, nullptr, false,
     "inverse(Test.model.core.Node.target)"},
    {"owner", PropertyKind::Derived, "Test.model.core.Node", 0, 1, true, nullptr, nullptr, false, "container"},
    {"leaves", PropertyKind::Derived, "Test.model.core.Leaf", 0, -1, true, nullptr, nullptr, false, "filter(kids)"},
    {"reds", PropertyKind::Derived, "Test.model.core.Node", 0, -1, true, nullptr, nullptr, false,
     "select(kids, color=Red)"},
    {"label", PropertyKind::Derived, "Krel.String", 1, 1, true, nullptr, nullptr, false, "fn(label)"},
    {"owned", PropertyKind::Derived, "Test.model.core.Node", 0, -1, true, nullptr, nullptr, false, "union()"},
    {"factor", PropertyKind::Attribute, "Krel.Real", 1, 1, true, nullptr, nullptr, false, nullptr},
};
const PropertySpec kMixin[] = {
    {"extra", PropertyKind::Attribute, "Krel.String", 0, 1, true, nullptr, nullptr, false, nullptr},
};
// parts names "owned", which is declared in kNode and not here. That works because Both lists Node
// among its bases.
const PropertySpec kBoth[] = {
    {"own", PropertyKind::Attribute, "Krel.String", 0, 1, true, nullptr, nullptr, false, nullptr},
    {"parts", PropertyKind::Containment, "Test.model.core.Leaf", 0, -1, true, "owned", nullptr, false, nullptr},
};
const PropertySpec kHolder[] = {
    {"item", PropertyKind::Containment, "Test.model.core.Leaf", 0, 1, true, nullptr, nullptr, false, nullptr},
};
// Each row ends with a property table and its length. Apart from Node's, the lengths are written
// by hand: a row added to kRoot is not passed on until its 3 becomes 4, and a number that is too
// large would reach past the array. Several bases share one string, separated by a comma.
const Krel::meta::ClassSpec kClasses[] = {
    {"Test.model.core.Root", nullptr, false, kRoot, 3},
    // Both comes before its bases on purpose: definition order does not matter.
    {"Test.model.core.Both", "Test.model.core.Node, Test.model.core.Mixin", false, kBoth, 2},
    {"Test.model.core.Named", nullptr, true, kNamed, 1},
    {"Test.model.core.Node", "Test.model.core.Named", false, kNode, sizeof kNode / sizeof kNode[0]},
    {"Test.model.core.Leaf", "Test.model.core.Node", false, nullptr, 0},
    {"Test.model.core.Mixin", nullptr, true, kMixin, 1},
    {"Test.model.core.Holder", nullptr, false, kHolder, 1},
};
const Krel::meta::LiteralSpec kColors[] = {{"Red", 0}, {"Green", 1}, {"Blue", 2}};
// The 3 is the length of kColors and has to grow with it.
const Krel::meta::EnumSpec kEnums[] = {{"Test.model.core.Color", kColors, 3}};
const Krel::meta::ValueTypeSpec kValueTypes[] = {{"Test.model.core.DataSize", "DataSize"}};
const Krel::meta::DomainSpec kDomains[] = {{"core", "urn:test:core"}};

void load() {
    // Registered ahead of the tables so that the name used in "fn(label)" is already known when
    // they are handed over.
    Krel::meta::registerDerivedFunction("label", &label);
    // The spec is a local, but the tables it points to are at namespace scope and outlive this
    // call. The domain, value type and enum counts are fixed at 1, so a second entry in one of
    // those arrays needs its count raised here.
    const Krel::meta::ModelSpec spec = {"Test.model.", kDomains, 1, kValueTypes, 1, kEnums, 1,
                                        kClasses, sizeof kClasses / sizeof kClasses[0]};
    Krel::meta::define(spec);
    // Has to follow the definition, because prop looks up Node and its property by name. That
    // lookup passes through cls and define again, so load must not run while the static in define
    // is still being initialised. The default is given as text although factor is a Krel.Real.
    Krel::meta::setDefault(prop("Node", "factor"), Krel::String(u"1"));
}
} // namespace

void define() {
    // The initialiser of a local static runs once, even with concurrent first calls, so the loader
    // is registered a single time however often the helpers are used. The returned true merely
    // gives the static a value.
    static const bool once = [] {
        Krel::meta::registerLoader("Test.model.", &load);
        return true;
    }();
    (void)once;
}

// Takes the short name and adds the domain prefix: "Leaf" is looked up as "Test.model.core.Leaf".
// Classes outside that domain cannot be reached through this helper.
Krel::ImmutableClass cls(const char* simpleName) {
    define();
    const Krel::ImmutableClass c =
        Krel::DomainRegistry::instance().findClass(std::string("Test.model.core.") + simpleName);
    return c;
}

// The role may be inherited or declared by the class itself, but it must be spelled exactly as in
// the tables.
Krel::ImmutableProperty prop(const char* simpleClassName, const char* role) {
    return cls(simpleClassName).getProperty(role);
}

Krel::Model newModel() { return Krel::Model::create(cls("Root")); }

// Only creates the object. Placing it in a containment property is left to the caller, as the
// tests do with set or append.
Krel::ClassObject make(const Krel::Model& model, const char* simpleName) {
    return model.createObject(cls(simpleName));
}

} // namespace testmodel
