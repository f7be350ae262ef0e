/*
 * Checks which objects the searches of ModelFinder return and in which order, how its property
 * filters decide, and which assertion message a bad argument gives. The searches run on a small
 * package tree with repeated names and names that differ in case. The property filters run on a
 * metamodel of two classes that is defined here and registered when a class of it is first asked
 * for. Each test builds its own model, so the tests share no objects, just that metamodel.
 */
#include "quarrin/arxml/utils/ModelFinder.hpp"

#include "../../arxml/core/tests/ArModel.hpp"

#include "Krel/Meta.hpp"
#include "Velmora/metamodel/arplatform/common/Package.hpp"
#include "Velmora/metamodel/foundation/Package.hpp"
#include "Velmora/metamodel/types/Enumeration.hpp"
#include "Velmora/metamodel/types/Integer.hpp"

#include <gtest/gtest.h>

#include <boost/function/function_base.hpp>

namespace {

using mmArplatform::utils::ModelFinder;
using testsupport::ArModel;
using testsupport::assertionMessage;
namespace common = Velmora::metamodel::arplatform::common;
namespace foundation = Velmora::metamodel::foundation;
namespace types = Velmora::metamodel::types;

// Written out again rather than shared with the implementation, so a changed wording there makes
// these tests fail.
const char* const kBadArguments = "1 or more arguments are not valid";

// root
//   Pkg          Elem (Enumeration), ELEM (Integer), Sub [ Deep [ Elem (Enumeration) ] ], Other (Enumeration)
//   Pkg          Elem (Integer), X (Enumeration)
//   Loose (Enumeration, directly on the root)
struct FinderModel : ArModel {
    // Members are initialised in the order of their declaration, so a parent has to stand before
    // its children. The same order fixes the order of the contents, on which the expected lists
    // below depend.
    Krel::ClassObject pkg1 = package(root, "Pkg");
    Krel::ClassObject elem = make("types.Enumeration", pkg1, "packagedElement", "Elem");
    // Differs from its sibling in case and in class, which lets the tests tell exact from
    // case-insensitive search and show where a metaclass predicate stops.
    Krel::ClassObject elemUpper = make("types.Integer", pkg1, "packagedElement", "ELEM");
    Krel::ClassObject sub = package(pkg1, "Sub");
    Krel::ClassObject deep = package(sub, "Deep");
    Krel::ClassObject deepElem = make("types.Enumeration", deep, "packagedElement", "Elem");
    // Created after the Sub tree, so a pre-order walk must return deepElem before this one.
    Krel::ClassObject other = make("types.Enumeration", pkg1, "packagedElement", "Other");
    // Has the same name as the first package, to show that a name path goes into the first one
    // alone.
    Krel::ClassObject pkg2 = package(root, "Pkg");
    Krel::ClassObject elem2 = make("types.Integer", pkg2, "packagedElement", "Elem");
    Krel::ClassObject x = make("types.Enumeration", pkg2, "packagedElement", "X");
    // Its name is "Elem" like that of the elements in the packages, but it is held by the root, so
    // searches over the tree find it and searches over packages do not.
    Krel::ClassObject loose = make("types.Enumeration", root, "packagedElement", "Elem");
};

// Copies into a vector so that EXPECT_EQ compares element by element, including the order.
std::vector<Krel::ClassObject> list(const Krel::Sequence<Krel::ClassObject>& s) {
    return std::vector<Krel::ClassObject>(s.begin(), s.end());
}

// An empty list gives a valid sequence without elements. That differs from a default-constructed
// sequence, which is null and refused.
Krel::Sequence<Krel::String> path(std::initializer_list<const char*> names) {
    Krel::Sequence<Krel::String> s = Krel::MakeSequence<Krel::String>(Krel::SequenceKind::Indexed, false);
    for (const char* n : names) s.append(Krel::String(n));
    return s;
}

TEST(ModelFinder, ByMetaClassExactOrConformingInPreOrder) {
    FinderModel m;
    const Krel::ImmutableClass package = common::Package::MetaClass();
    using V = std::vector<Krel::ClassObject>;
    // Without descent just the two packages directly under the root are seen.
    EXPECT_EQ(list(ModelFinder::findObjectByMetaClass(m.root, package, false)), (V{m.pkg1, m.pkg2}));
    // Sub and Deep lie inside a hit and are still found, and they come before the second package
    // because the first tree is finished first.
    EXPECT_EQ(list(ModelFinder::findObjectByMetaClass(m.root, package, true)), (V{m.pkg1, m.sub, m.deep, m.pkg2}));
    // The search begins at pkg1, so the enumerations under pkg2 and the root are out of reach.
    EXPECT_EQ(list(ModelFinder::findObjectByMetaClass(m.pkg1, types::Enumeration::MetaClass(), true)),
              (V{m.elem, m.deepElem, m.other}));
    // The abstract base class finds nothing by identity, its specialisations by conformance.
    EXPECT_TRUE(ModelFinder::findObjectByMetaClass(m.root, foundation::Package::MetaClass(), true).empty());
    // The packages in the model are of a class that specialises this base, so conformance finds
    // the four that identity did not.
    EXPECT_EQ(list(ModelFinder::findObjectByParentMetaClass(m.root, foundation::Package::MetaClass(), true)),
              (V{m.pkg1, m.sub, m.deep, m.pkg2}));
    EXPECT_EQ(list(ModelFinder::findObjectByParentMetaClass(m.domain, foundation::Package::MetaClass(), false)),
              (V{m.root})); // from the domain: the root, never the start object itself
    // elem2 has the name but is an Integer, and x is an Enumeration with another name. The loose
    // one comes last because it was added to the root last.
    EXPECT_EQ(list(ModelFinder::findObjectByMetaClassAndName(m.root, types::Enumeration::MetaClass(),
                                                              Krel::String("Elem"), true)),
              (V{m.elem, m.deepElem, m.loose}));
    // A common base class lets the Integer elem2 in as well. ELEM stays out because this search
    // compares the name exactly.
    EXPECT_EQ(list(ModelFinder::findObjectByMetaClassAndName(m.root, foundation::PackageableElement::MetaClass(),
                                                              Krel::String("Elem"), true)),
              (V{m.elem, m.deepElem, m.elem2, m.loose}));
}

TEST(ModelFinder, ByMetaClassChecksArguments) {
    FinderModel m;
    const Krel::ImmutableClass package = common::Package::MetaClass();
    // Each call has one bad argument and is otherwise in order, so the message can be traced to
    // that argument.
    EXPECT_EQ(assertionMessage([&] { ModelFinder::findObjectByMetaClass(Krel::ClassObject(), package, true); }),
              kBadArguments);
    EXPECT_EQ(assertionMessage([&] { ModelFinder::findObjectByParentMetaClass(m.root, Krel::ImmutableClass(), true); }),
              kBadArguments);
    EXPECT_EQ(assertionMessage([&] {
                  ModelFinder::findObjectByMetaClassAndName(m.root, Krel::ImmutableClass(), Krel::String("x"), true);
              }),
              kBadArguments);
    // A handle to a destroyed object still exists but is no longer valid, and must be refused just
    // like an empty handle.
    const Krel::ClassObject dead = m.make("types.Enumeration");
    dead.destroy();
    EXPECT_EQ(assertionMessage([&] { ModelFinder::findObjectByMetaClass(dead, package, true); }), kBadArguments);
}

TEST(ModelFinder, ByNamePath) {
    FinderModel m;
    using V = std::vector<Krel::ClassObject>;
    const Krel::ImmutableClass enumeration = types::Enumeration::MetaClass();
    const Krel::ImmutableClass integer = types::Integer::MetaClass();
    // The searches run while the table is being filled, so an exception from one of them would not
    // carry the trace of its row.
    struct Case {
        const char* what;
        Krel::Sequence<Krel::ClassObject> found;
        V expected;
    };
    // For the path Pkg, elem without regard to case, the first Pkg offers Elem (Enumeration) and
    // then ELEM (Integer). Asked for Enumeration, Elem is taken and ELEM ends the scan; asked for
    // Integer, Elem already ends it and nothing is found.
    const Case cases[] = {
        {"first Pkg is followed", ModelFinder::findObjectByName(m.root, path({"Pkg", "Elem"})), V{m.elem}},
        {"no backtracking to the second Pkg", ModelFinder::findObjectByName(m.root, path({"Pkg", "X"})), V{}},
        {"deeper", ModelFinder::findObjectByName(m.root, path({"Pkg", "Sub", "Deep", "Elem"})), V{m.deepElem}},
        {"case differs", ModelFinder::findObjectByName(m.root, path({"pkg", "Elem"})), V{}},
        {"case-insensitive: every match at the end",
         ModelFinder::findObjectByNamei(m.root, path({"pkg", "ELEM"})), V{m.elem, m.elemUpper}},
        {"one level", ModelFinder::findObjectByName(m.root, path({"Elem"})), V{m.loose}},
        {"empty path", ModelFinder::findObjectByName(m.root, path({})), V{}},
        {"metaclass accepts the first", ModelFinder::findObjectByNameAndMetaClassi(m.root, path({"Pkg", "elem"}),
                                                                                  enumeration),
         V{m.elem}},
        {"first match of another class stops the scan",
         ModelFinder::findObjectByNameAndMetaClassi(m.root, path({"Pkg", "elem"}), integer), V{}},
        {"exact metaclass", ModelFinder::findObjectByNameAndMetaClass(m.root, path({"Pkg", "ELEM"}), integer),
         V{m.elemUpper}},
        {"no subclasses", ModelFinder::findObjectByNameAndMetaClass(m.root, path({"Pkg", "ELEM"}),
                                                                     types::Real::MetaClass()),
         V{}},
    };
    for (const Case& c : cases) {
        // Names the row in the failure message, as the comparison below is the same line for all
        // rows.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(list(c.found), c.expected);
    }
    // A null sequence of names is an error, unlike the empty path in the table, which finds
    // nothing.
    EXPECT_EQ(assertionMessage([&] { ModelFinder::findObjectByName(m.root, Krel::Sequence<Krel::String>()); }),
              kBadArguments);
    EXPECT_EQ(assertionMessage([&] { ModelFinder::findObjectByNamei(Krel::ClassObject(), path({"a"})); }),
              kBadArguments);
}

TEST(ModelFinder, InModelPackagesBeforeSubPackages) {
    FinderModel m;
    using V = std::vector<Krel::ClassObject>;
    // These searches take the typed root, so the plain object is wrapped in a handle of its class
    // first.
    const common::AUTOSAR root(m.root);
    const Krel::ImmutableClass enumeration = types::Enumeration::MetaClass();
    // The loose Elem on the root is outside every package.
    EXPECT_EQ(list(ModelFinder::findObjectInModel(root, Krel::String("Elem"), enumeration)), (V{m.elem, m.deepElem}));
    // ELEM in the first package is skipped for its case. Unlike a name path, this search goes on
    // into the second package of the same name and finds elem2 there.
    EXPECT_EQ(list(ModelFinder::findObjectInModel(root, Krel::String("Elem"), types::Integer::MetaClass())),
              (V{m.elem2}));
    // Without regard to case both integers match, in the order of their packages.
    EXPECT_EQ(list(ModelFinder::findObjectInModeli(root, Krel::String("elem"), types::Integer::MetaClass())),
              (V{m.elemUpper, m.elem2}));
    EXPECT_TRUE(ModelFinder::findObjectInModel(root, Krel::String("elem"), enumeration).empty());
    // A package can be the target too: Deep is compared as an element of Sub, the package around
    // it.
    EXPECT_EQ(list(ModelFinder::findObjectInModel(root, Krel::String("Deep"), common::Package::MetaClass())),
              (V{m.deep}));
    // A default-constructed root is a handle without an object; it is refused before its packages
    // are read.
    EXPECT_EQ(assertionMessage([&] { ModelFinder::findObjectInModel(common::AUTOSAR(), Krel::String("x"), enumeration); }),
              kBadArguments);
}

TEST(ModelFinder, PositionsAreOneBased) {
    FinderModel m;
    Krel::Sequence<Krel::Object> objects = Krel::MakeSequence<Krel::Object>(m.model);
    // Gives the positions pkg1 = 1, elem = 2, sub = 3 that the checks below expect.
    for (const Krel::ClassObject& o : {m.pkg1, m.elem, m.sub}) objects.append(o);
    EXPECT_EQ(ModelFinder::findObjectIndexInSequence(objects, m.pkg1), 1);
    EXPECT_EQ(ModelFinder::findObjectIndexInSequence(objects, m.sub), 3);
    // pkg2 has the same name as pkg1 but is another object, so it is not found.
    EXPECT_EQ(ModelFinder::findObjectIndexInSequence(objects, m.pkg2), -1);
    // The sequence is handed over as an immutable one here, and the position stays the same.
    EXPECT_EQ(ModelFinder::findObjectIndexInImmutableSequence(objects, m.elem), 2);

    Krel::Sequence<Krel::ImmutableObject> immutables = Krel::MakeSequence<Krel::ImmutableObject>(m.model);
    immutables.append(m.x);
    immutables.append(m.deep);
    EXPECT_EQ(ModelFinder::findImmutableObjectIndexInSequence(immutables, m.deep), 2);
    EXPECT_EQ(ModelFinder::findImmutableObjectIndexInImmutableSequence(immutables, m.x), 1);
    // A valid object that is not in the sequence gives -1; an invalid sequence or object, as
    // below, is an assertion instead.
    EXPECT_EQ(ModelFinder::findImmutableObjectIndexInImmutableSequence(immutables, m.root), -1);

    EXPECT_EQ(assertionMessage([&] { ModelFinder::findObjectIndexInSequence(Krel::Sequence<Krel::Object>(), m.x); }),
              kBadArguments);
    EXPECT_EQ(assertionMessage([&] { ModelFinder::findObjectIndexInSequence(objects, Krel::Object()); }),
              kBadArguments);
}

// ---- property filters, on a small metamodel of their own ----------------------------------------

using Krel::meta::PropertyKind;
using Krel::meta::PropertySpec;

// The entries cover the rules of the filters: "hidden" is not viewable, "parts" subsets "kids",
// "all" is derived, and "ref" is a reference that is not composite. Their order is also the order
// in which the tests expect the names, so a new entry changes the expected lists.
const PropertySpec kThing[] = {
    {"Name", PropertyKind::Attribute, "Krel.String", 0, 1, true, nullptr, nullptr, false, nullptr},
    {"hidden", PropertyKind::Attribute, "Krel.String", 0, 1, true, nullptr, nullptr, true, nullptr},
    {"plain", PropertyKind::Attribute, "Krel.String", 0, 1, true, nullptr, nullptr, false, nullptr},
    {"kids", PropertyKind::Containment, "Finder.test.core.Thing", 0, -1, true, nullptr, nullptr, false, nullptr},
    {"more", PropertyKind::Containment, "Finder.test.core.Thing", 0, -1, true, nullptr, nullptr, false, nullptr},
    {"parts", PropertyKind::Containment, "Finder.test.core.Thing", 0, -1, true, "kids", nullptr, false, nullptr},
    {"all", PropertyKind::Derived, "Finder.test.core.Thing", 0, -1, true, nullptr, nullptr, false, "filter(kids)"},
    {"ref", PropertyKind::Reference, "Finder.test.core.Thing", 0, 1, true, nullptr, nullptr, false, nullptr},
};
// "special" redefines "more" of the base class, which makes it the property that the attribute
// lists leave out.
const PropertySpec kSpecial[] = {
    {"special", PropertyKind::Containment, "Finder.test.core.Thing", 0, -1, true, nullptr,
     "Finder.test.core.Thing.more", false, nullptr},
};
// The number of Thing's properties is computed from its table, but that of Special is written as 1
// and has to follow kSpecial by hand.
const Krel::meta::ClassSpec kClasses[] = {
    {"Finder.test.core.Thing", nullptr, false, kThing, sizeof kThing / sizeof kThing[0]},
    {"Finder.test.core.Special", "Finder.test.core.Thing", false, kSpecial, 1},
};
const Krel::meta::DomainSpec kDomains[] = {{"core", "urn:finder:test:core"}};

void defineThings() {
    // The initialiser of a static local runs once, so the classes are registered a single time
    // however many tests ask for them.
    static const bool once = [] {
        // The counts next to kDomains and kClasses must agree with the lengths of those tables, 1
        // and 2.
        const Krel::meta::ModelSpec spec = {"Finder.test.", kDomains, 1, nullptr, 0, nullptr, 0, kClasses, 2};
        Krel::meta::define(spec);
        return true;
    }();
    (void)once;
}

// Registers the metamodel before the lookup, so a test can ask for a class without any set-up and
// in any order.
Krel::ImmutableClass thingClass(const char* name) {
    defineThings();
    return Krel::DomainRegistry::instance().findClass(std::string("Finder.test.core.") + name);
}

// Compares by name, so a failing test shows which property is missing or extra.
std::vector<std::string> names(const Krel::Sequence<Krel::ImmutableProperty>& properties) {
    std::vector<std::string> out;
    for (const Krel::ImmutableProperty& p : properties) out.push_back(p.name());
    return out;
}

TEST(ModelFinder, CheckAttributeRules) {
    const Krel::ImmutableClass thing = thingClass("Thing");
    struct Case {
        const char* property;
        bool composite;
        bool viewable;
        bool passes;
    };
    // The columns are property, composite, viewable and the expected answer. "kids" is composite
    // and fails when non-composite ones are asked for; "hidden" fails just when viewable is set.
    const Case cases[] = {
        {"plain", false, false, true},        {"plain", false, true, true},
        {"plain", true, false, false},        {"kids", true, true, true},
        {"kids", false, false, false},        {"all", true, false, false},   // derived
        {"hidden", false, false, true},       {"hidden", false, true, false},
        {"ref", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.property) + (c.composite ? " composite" : "") + (c.viewable ? " viewable" : ""));
        const Krel::ImmutableProperty p = thing.getProperty(c.property);
        // Stops the test at a property name the class does not have, before the invalid property
        // is used.
        ASSERT_TRUE(p.isValid());
        EXPECT_EQ(ModelFinder::checkAttribute(p, c.composite, c.viewable), c.passes);
        // isViewableAttribute is checkAttribute with viewable set, so just these rows have an
        // answer to compare with.
        if (c.viewable) {
            EXPECT_EQ(ModelFinder::isViewableAttribute(p, c.composite), c.passes);
        }
    }
    // The framework's own "content", "externalId" and "externalToolInfo" (derived here) never pass.
    for (const char* name : {"content", "externalId", "externalToolInfo"}) {
        SCOPED_TRACE(name);
        const Krel::ImmutableProperty p = thing.getProperty(name);
        ASSERT_TRUE(p.isValid());
        // Being derived, they are refused by the first rule of checkAttribute, so neither flag can
        // make a difference.
        for (bool composite : {false, true})
            for (bool viewable : {false, true}) EXPECT_FALSE(ModelFinder::checkAttribute(p, composite, viewable));
    }
}

TEST(ModelFinder, AttributeListsLeaveOutRedefinedProperties) {
    const Krel::ImmutableClass special = thingClass("Special");
    // The model is created with Special as the class of its top object, which gives an object with
    // the inherited and the own properties.
    const Krel::Model model = Krel::Model::create(special);
    const Krel::ClassObject object = model.getTopObject();
    using S = std::vector<std::string>;
    // "special" is missing because it redefines "more", which is in the list too; "all" is missing
    // because it is derived.
    EXPECT_EQ(names(ModelFinder::getCompositeAttributes(object)), (S{"kids", "more", "parts"}));
    EXPECT_EQ(names(ModelFinder::findViewableAttributes(object, false)), (S{"Name", "plain", "ref"}));
    // The one difference from the viewable list above is "hidden".
    EXPECT_EQ(names(ModelFinder::getAttributes(object, false, false)), (S{"Name", "hidden", "plain", "ref"}));

    const Krel::Sequence<Krel::ImmutableProperty> all = special.getAllProperties();
    // The redefining property is the one reported, and the redefined "more" is not.
    EXPECT_TRUE(ModelFinder::isRedefinedAttribute(special.getProperty("special"), all));
    EXPECT_FALSE(ModelFinder::isRedefinedAttribute(special.getProperty("more"), all));
    // The answer depends on the list given: "special" still redefines "more", but an empty list
    // does not contain it.
    EXPECT_FALSE(ModelFinder::isRedefinedAttribute(
        special.getProperty("special"), Krel::MakeSequence<Krel::ImmutableProperty>(model)));
    // This message comes from the framework's handle, because getAttributes has no argument check
    // of its own.
    EXPECT_EQ(assertionMessage([&] { ModelFinder::getCompositeAttributes(Krel::ClassObject()); }),
              "Cannot access NULL ref. Use isValid() before calling methods");
}

TEST(ModelFinder, ContainmentAttribute) {
    const Krel::ImmutableClass special = thingClass("Special");
    const Krel::Model model = Krel::Model::create(special);
    const Krel::ClassObject top = model.getTopObject();
    const Krel::ClassObject a = model.createObject(thingClass("Thing"));
    const Krel::ClassObject b = model.createObject(thingClass("Thing"));
    // The two objects are put into different properties on purpose; the answers below are the same
    // because they follow from the class and not from the place.
    top.set("kids", a);
    top.set("parts", b);
    // Of kids, more, special (parts subsets the stored kids): the last one that can hold a Thing.
    EXPECT_EQ(ModelFinder::getContainmentAttribute(a).name(), "special");
    EXPECT_EQ(ModelFinder::getContainmentAttribute(b).name(), "special");
    // The top object has no container, so reading the metaclass of the container fails.
    EXPECT_EQ(assertionMessage([&] { ModelFinder::getContainmentAttribute(top); }),
              "Cannot access NULL ref. Use isValid() before calling methods");

    FinderModel m;
    EXPECT_EQ(ModelFinder::getContainmentAttribute(m.elem).name(), "packagedElement");
    const Krel::ClassObject comp = m.make("arplatform.component.AtomicComponent", m.pkg1, "packagedElement", "C");
    // The port lies one level deeper, in a property of the component, so the answer must come from
    // its direct container and not from the package.
    const Krel::ClassObject port = m.make("arplatform.port.DataReceiverPort", comp, "ReceiverPorts", "In");
    EXPECT_EQ(ModelFinder::getContainmentAttribute(port).name(), "ReceiverPorts");
}

TEST(ModelFinder, NamedItemsInSequences) {
    FinderModel m;
    // This is the containment sequence of pkg2 itself, so what is appended to it becomes part of
    // the package.
    const Krel::Sequence<Krel::ClassObject> elements = common::Package(m.pkg2).packagedElement();
    const Krel::String enumeration("Velmora.metamodel.types.Enumeration");

    // The search works with an invalid parent, since it reads the sequence alone.
    EXPECT_EQ(ModelFinder::findNamedItemInSequence(Krel::ClassObject(), elements, Krel::String("X"), enumeration), m.x);
    // pkg2 does have an "Elem", but it is an Integer, so the name alone is not enough.
    EXPECT_FALSE(ModelFinder::findNamedItemInSequence(m.pkg2, elements, Krel::String("Elem"), enumeration).isValid());
    EXPECT_EQ(ModelFinder::findNamedItemInSequence(m.pkg2, elements, Krel::String("Elem"),
                                                   Krel::String("Velmora.metamodel.types.Integer")),
              m.elem2);

    const std::size_t before = elements.size();
    const Krel::ClassObject created =
        ModelFinder::findOrCreateNamedItemInSequence(m.pkg2, elements, Krel::String("New"), enumeration);
    ASSERT_TRUE(created.isValid());
    EXPECT_EQ(Krel::getName(created), u"New");
    // The container comes from appending to the package's own sequence; the function does not set
    // it in a separate step.
    EXPECT_EQ(created.getContainer(), m.pkg2);
    EXPECT_EQ(elements.size(), before + 1);
    // The second call finds the element made by the first, so the size must stay as it was.
    EXPECT_EQ(ModelFinder::findOrCreateNamedItemInSequence(m.pkg2, elements, Krel::String("New"), enumeration),
              created);
    EXPECT_EQ(elements.size(), before + 1);

    // Elements without a name, and elements of classes that have no "Name" at all, are skipped.
    Krel::Sequence<Krel::ClassObject> mixed = Krel::MakeSequence<Krel::ClassObject>(m.model);
    mixed.append(m.make("foundation.Comment"));
    // Has the class that is searched for but no name set, so the search has to pass over it and go
    // on to x.
    mixed.append(m.make("types.Enumeration"));
    mixed.append(m.x);
    EXPECT_EQ(ModelFinder::findNamedItemInSequence(m.pkg2, mixed, Krel::String("X"), enumeration), m.x);
    EXPECT_FALSE(ModelFinder::findNamedItemInSequence(m.pkg2, mixed, Krel::String(""), enumeration).isValid());

    // Outside a containment sequence the new object belongs to no one.
    Krel::Sequence<Krel::ClassObject> loose = Krel::MakeSequence<Krel::ClassObject>(m.model);
    const Krel::ClassObject free =
        ModelFinder::createNamedItemInSequence(m.pkg2, loose, Krel::String("Free"), enumeration);
    // pkg2 was given as parent, yet it supplies just the model and the factory. The object is in
    // the loose sequence and has no container.
    EXPECT_FALSE(free.getContainer().isValid());
    EXPECT_EQ(loose.size(), 1u);

    EXPECT_EQ(assertionMessage([&] {
                  ModelFinder::findNamedItemInSequence(m.pkg2, Krel::Sequence<Krel::ClassObject>(), Krel::String("X"),
                                                       enumeration);
              }),
              "Sequence is not valid");
    EXPECT_EQ(assertionMessage([&] {
                  ModelFinder::createNamedItemInSequence(m.pkg2, Krel::Sequence<Krel::ClassObject>(),
                                                         Krel::String("X"), enumeration);
              }),
              "Sequence is not valid");
    EXPECT_EQ(assertionMessage([&] {
                  // The sequence is valid here, so it is the check of the parent that fails.
                  ModelFinder::createNamedItemInSequence(Krel::ClassObject(), elements, Krel::String("X"), enumeration);
              }),
              "Parent is not valid");
    // Sequence and parent are in order; the factory cannot create the class, and the assertion
    // comes before anything is appended.
    EXPECT_EQ(assertionMessage([&] {
                  ModelFinder::createNamedItemInSequence(m.pkg2, elements, Krel::String("X"),
                                                         Krel::String("Velmora.metamodel.types.NoSuchClass"));
              }),
              "Newly created element is not valid");
}

TEST(ModelFinder, FreeFunctionsWithoutPredicateTargetThrow) {
    FinderModel m;
    Krel::Sequence<Krel::ClassObject> out = Krel::MakeSequence<Krel::ClassObject>(m.model);
    // An empty boost::function throws when it is called. The walk calls it for the first object
    // under the root, so the root needs contents for this to happen.
    EXPECT_THROW(mmArplatform::utils::findByPredicate(out, m.root, mmArplatform::utils::ClassObjectPredicate(), true),
                 boost::bad_function_call);
}

} // namespace
