// The generated classes of the sample table (gen/tests/sample.tbl), one group of cases per feature of
// the table format.
#include <gtest/gtest.h>

#include "Krel/CooperativeVisitor.hpp"
#include "Krel/Domain.hpp"
#include "Krel/Exception.hpp"
#include "Velmora/metamodel/Metamodel.hpp"

namespace f = Velmora::metamodel::foundation;
namespace t = Velmora::metamodel::types;
namespace c = Velmora::metamodel::arplatform::common;
namespace p = Velmora::metamodel::arplatform::port;
using Krel::ClassObject;
using Krel::String;

namespace {

// Checks that typed handles, by-name access and the registry's metaclasses agree about the same
// objects. Each case starts from a new model whose top object is a foundation.Domain and creates
// elements through a factory bound to that model. A created element has no container until a case
// adds it to a containment role, and the derived rules depend on that placement. The members must
// stay in this order because domain and factory are initialized from model. The last cases send
// generated handles through dispatch tables to a visitor that records which overload ran.
struct Fixture : ::testing::Test {
    Krel::Model model = Krel::Model::create(f::Domain::MetaClass());
    f::Domain domain{model.getTopObject()};
    Krel::FactoryObject factory =
        Krel::DomainRegistry::instance().createFactory(Krel::getPackageUri(f::Domain::MetaClass()), model);

    // The factory finds the class by T's script name and the result is cast to T. T must be a
    // concrete class, since the factory returns a null object for an abstract one.
    template <class T>
    T make() {
        return T(factory.create(T::ScriptName));
    }
};

} // namespace

TEST_F(Fixture, ClassesCarryScriptNamesAndOneMetaclassEach) {
    EXPECT_STREQ(c::Package::ScriptName, "Velmora.metamodel.arplatform.common.Package");
    EXPECT_EQ(c::Package::MetaClass().getQualifiedName(), "Velmora.metamodel.arplatform.common.Package");
    EXPECT_EQ(c::Package::MetaClass(), c::ImmutablePackage::MetaClass());
    EXPECT_EQ(c::Package::MetaClass(), Krel::DomainRegistry::instance().findClass("Velmora.metamodel.arplatform.common.Package"));
    EXPECT_NE(c::Package::MetaClass(), f::Package::MetaClass());
    EXPECT_TRUE(f::Package::MetaClass().isAbstract());
    EXPECT_FALSE(c::Package::MetaClass().isAbstract());
    // The order of the two bases is part of the contract: foundation.Package comes before
    // Identifiable, and dispatch uses that order when a table lists both.
    const auto supers = c::Package::MetaClass().getSuperClasses();
    ASSERT_EQ(supers.size(), 2u);
    EXPECT_EQ(supers[0], f::Package::MetaClass());
    EXPECT_EQ(supers[1], c::Identifiable::MetaClass());
    EXPECT_EQ(f::NamedElement::MetaClass().getSuperClasses().at(0), ClassObject::MetaClass());
    EXPECT_TRUE(make<c::Package>().isValid());
    EXPECT_TRUE(factory.create("Velmora.metamodel.foundation.Package").isNull());  // abstract
}

TEST_F(Fixture, DomainUrisAndTheUnknownVelmoraName) {
    auto& reg = Krel::DomainRegistry::instance();
    EXPECT_EQ(reg.getDomainCanonicalUri("foundation"), "urn:velmora:metamodel:foundation");
    EXPECT_EQ(reg.getDomainCanonicalUri("types"), "urn:velmora:metamodel:types");
    EXPECT_EQ(reg.getDomainCanonicalUri("arplatform"), "urn:velmora:metamodel:arplatform");
    // The common name prefix is not a domain of its own, and asking for it gives an empty string,
    // not an exception.
    EXPECT_EQ(reg.getDomainCanonicalUri("Velmora"), "");
    // A class in a nested package reports the URI of its top-level package, so port classes share
    // arplatform's. This is also why one factory can create classes of several packages.
    EXPECT_EQ(Krel::getPackageUri(p::NvPort::MetaClass()), "urn:velmora:metamodel:arplatform");
    EXPECT_EQ(Krel::getPackageUri(t::Color::Type()), "urn:velmora:metamodel:types");
    EXPECT_TRUE(reg.findClass("Velmora.metamodel.types.Color").isEnumeration());
}

TEST_F(Fixture, CastsAcceptTheClassAndItsSubclassesOnly) {
    const c::Package pkg = make<c::Package>();
    const ClassObject asObject = pkg;
    EXPECT_TRUE(c::Package(asObject).isValid());
    EXPECT_TRUE(f::Package(asObject).isValid());
    EXPECT_TRUE(f::NamedElement(asObject).isValid());
    EXPECT_TRUE(c::Identifiable(asObject).isValid());
    // A cast that does not fit gives an invalid handle and does not throw, so callers have to test
    // isValid() before they use the result.
    EXPECT_FALSE(f::DomainRoot(asObject).isValid());
    EXPECT_FALSE(c::Package(ClassObject(domain)).isValid());
    EXPECT_FALSE(c::Package(Krel::Object(Krel::ValueObject("x"))).isValid());

    // The second base converts; the first is inherited.
    const c::Identifiable asIdentifiable = pkg;
    // Comparing identities shows that the conversion makes another handle to the same object, not
    // a copy of it.
    EXPECT_EQ(asIdentifiable.identity(), pkg.identity());
    const f::PackageableElement asElement = pkg;
    EXPECT_EQ(asElement.identity(), pkg.identity());

    // Read-only twins convert both ways; the same object is behind both.
    const c::ImmutablePackage ro = pkg;
    const c::Package back(ro);
    EXPECT_EQ(back, pkg);
    const f::ImmutableNamedElement roNamed = pkg;
    EXPECT_TRUE(roNamed.isValid());
    const c::ImmutableIdentifiable roIdentifiable = ro;
    EXPECT_TRUE(roIdentifiable.isValid());
}

TEST_F(Fixture, AccessorsBySetStateAndMultiplicity) {
    t::FixedPoint fp = make<t::FixedPoint>();
    EXPECT_FALSE(fp.hasName());
    // Being set is kept apart from the value: an empty name counts as set, and just unsetName()
    // takes the state back. Code that must tell a missing name from an empty one needs hasName().
    fp.setName("");
    EXPECT_TRUE(fp.hasName());
    EXPECT_EQ(fp.Name(), "");
    fp.unsetName();
    EXPECT_FALSE(fp.hasName());
    EXPECT_EQ(fp.slopeFactor(), 1.0);  // the metamodel's initial value
    EXPECT_EQ(fp.Kind(), t::Color::Red);
    // The constant ends in an underscore because delete is a C++ keyword. The literal's text stays
    // "delete", both through the typed accessor and by role name.
    fp.setKind(t::Color::delete_);
    EXPECT_EQ(fp.Kind().toString(), "delete");
    EXPECT_EQ(fp.get("Kind").toString(), "delete");
    EXPECT_FALSE(fp.hasSize());
    // An unset size reads as a default DataSize with count 0, so the value alone cannot tell unset
    // from a real 0.
    EXPECT_EQ(fp.size().getValue(), 0);
    fp.setSize(t::DataSize(16, t::DataSizeUnitKind::Times2Pow8));
    EXPECT_EQ(fp.size(), t::DataSize(16, t::DataSizeUnitKind::Times2Pow8));
    // The text is the count, then a colon and the unit's code when that code is not 0. Here the
    // count is 16 and the unit's code is 1; without a unit the text would be "16".
    EXPECT_EQ(fp.size().toString(), "16:1");
    fp.setRatio(0.25);
    EXPECT_EQ(fp.Ratio(), 0.25);
    fp.setLimit(-1.5);
    EXPECT_EQ(fp.limit(), -1.5);
    fp.setIsSigned(true);
    EXPECT_TRUE(fp.IsSigned());
    // The list keeps duplicates: appending 2 twice leaves two entries.
    fp.Dims().append(2);
    fp.Dims().append(2);
    ASSERT_EQ(fp.Dims().size(), 2u);
    fp.Colors().append(t::Color::Green);
    EXPECT_EQ(fp.Colors()[0], t::Color::Green);
    EXPECT_EQ(fp.getValues("Colors")[0].toString(), "Green");
    EXPECT_TRUE(fp.setFromText("Kind", "Green"));
    EXPECT_EQ(fp.Kind().value(), 1);
}

TEST_F(Fixture, DerivedRules) {
    c::AUTOSAR root = make<c::AUTOSAR>();
    root.setName("AUTOSAR");
    // The containers must be linked for the names below, since qualifiedName climbs from container
    // to container.
    domain.RootPackage().append(root);
    c::Package outer = make<c::Package>();
    outer.setName("Demo");
    root.packagedElement().append(outer);
    c::Package inner = make<c::Package>();
    inner.setName("Types");
    outer.packagedElement().append(inner);
    t::FixedPoint fp = make<t::FixedPoint>();
    fp.setName("Speed");
    inner.packagedElement().append(fp);
    t::Unit unit = make<t::Unit>();
    inner.packagedElement().append(unit);

    // The walk collects Speed, Types, Demo and AUTOSAR, then joins them in reverse. It also passes
    // the Domain, which adds nothing because it is no NamedElement.
    EXPECT_EQ(fp.qualifiedName(), "AUTOSAR.Demo.Types.Speed");
    EXPECT_EQ(unit.qualifiedName(), "");  // unnamed
    ASSERT_EQ(outer.nestedPackage().size(), 1u);  // filter(packagedElement)
    EXPECT_EQ(outer.nestedPackage()[0], inner);
    EXPECT_EQ(root.domain(), domain);  // container
    EXPECT_TRUE(root.hasDomain());
    EXPECT_FALSE(make<c::AUTOSAR>().hasDomain());

    fp.setSlopeFactor(3);
    fp.setSlopeExponent(t::DataSize(-2));
    // 3 * 2^-2 = 0.75. The exponent is given as a DataSize, of which the rule reads just the
    // count.
    EXPECT_EQ(fp.Slope(), 0.75);  // fn(Slope)

    t::Dimension dim = make<t::Dimension>();
    t::Unit u2 = make<t::Unit>();
    // u2 is linked to the dimension first but comes second in Units. Pre-order goes down through
    // outer and inner to unit before it reaches u2, which was appended to root after outer.
    root.packagedElement().append(u2);
    u2.setDimension(dim);
    unit.setDimension(dim);
    ASSERT_EQ(dim.Units().size(), 2u);  // inverse, in containment pre-order
    EXPECT_EQ(dim.Units()[0], unit);
    EXPECT_EQ(dim.Units()[1], u2);

    p::Owner owner = make<p::Owner>();
    p::NvPort nv = make<p::NvPort>();
    p::NvPort other = make<p::NvPort>();
    owner.OtherPorts().append(other);
    owner.SenderPorts().append(nv);
    // OtherPorts was filled first, yet nv leads here because SenderPorts is declared earlier.
    // everything() names OtherPorts first in its rule, so there the same two ports come out the
    // other way round.
    ASSERT_EQ(owner.ownedPort().size(), 2u);  // union(): the subsetting roles in declaration order
    EXPECT_EQ(owner.ownedPort()[0], nv);
    ASSERT_EQ(owner.everything().size(), 2u);  // union(OtherPorts, SenderPorts)
    EXPECT_EQ(owner.everything()[0], other);
    // a keeps its initial Kind, which is not B, so the selection below has to leave it out.
    p::Info a = make<p::Info>(), b = make<p::Info>();
    b.setKind(p::PortKind::B);
    owner.infos().append(a);
    owner.infos().append(b);
    ASSERT_EQ(owner.bees().size(), 1u);  // select(infos, Kind=B)
    EXPECT_EQ(owner.bees()[0], b);
    owner.setAnything(domain);
    EXPECT_EQ(owner.anything(), domain);
}

TEST_F(Fixture, ReflectionOfOptions) {
    // Info and info differ in case alone and are two properties, so lookups by role name must keep
    // the exact case.
    const Krel::ImmutableProperty info = p::NvPort::MetaClass().getProperty("Info");
    ASSERT_EQ(info.getRedefinedProperties().size(), 1u);
    EXPECT_EQ(info.getRedefinedProperties()[0], p::Port::MetaClass().getProperty("info"));
    const Krel::ImmutableProperty sender = p::Owner::MetaClass().getProperty("SenderPorts");
    EXPECT_EQ(sender.getSubsettedProperties()[0], p::Owner::MetaClass().getProperty("ownedPort"));
    EXPECT_TRUE(p::Owner::MetaClass().getProperty("ownedPort").isDerived());
    EXPECT_TRUE(p::Owner::MetaClass().getProperty("ownedPort").isComposite());
    EXPECT_TRUE(t::Group::MetaClass().getProperty("Label").hasExtension("extension_krel_hide_in_dalv"));
    EXPECT_FALSE(c::Package::MetaClass().getProperty("Tags").isOrdered());
    EXPECT_EQ(c::Package::MetaClass().getProperty("Tags").getUpper(), -1);
    EXPECT_EQ(t::FixedPoint::MetaClass().getProperty("Kind").getType(), t::Color::Type());
    EXPECT_EQ(t::FixedPoint::MetaClass().getProperty("slopeExponent").getType().getQualifiedName(),
              "Velmora.metamodel.types.DataSize");
    EXPECT_TRUE(Krel::isDataType(t::FixedPoint::MetaClass().getProperty("slopeExponent").getType()));
    EXPECT_EQ(p::Owner::MetaClass().getProperty("anything").getType(), ClassObject::MetaClass());
    EXPECT_EQ(t::Color::Type().getLiteralNames(), (std::vector<String>{"Red", "Green", "delete"}));
}

TEST_F(Fixture, RedefinedRolesKeepTheirOwnLists) {
    p::NvPort nv = make<p::NvPort>();
    p::Info i = make<p::Info>();
    // Redefining a role does not merge storage. The entry goes into Info while the base role info
    // stays empty, so code that wants both has to read both.
    nv.Info().append(i);
    EXPECT_TRUE(nv.info().empty());
    EXPECT_EQ(nv.Info().size(), 1u);
    EXPECT_FALSE(nv.hasComSpec());  // the redefining ComSpec's accessors hide comSpec's
    // Both roles would give the same setter name, so the call reaches ComSpec. The getters are
    // spelled differently, which is why comSpec() can still show that the base role was left
    // alone.
    nv.setComSpec(make<p::Info>());
    EXPECT_TRUE(nv.hasComSpec());
    EXPECT_TRUE(nv.comSpec().isNull());
}

TEST_F(Fixture, RoleNamedLikeItsClassGetsAnUnderscore) {
    t::Group g = make<t::Group>();
    // In C++ a member function cannot bear its class's name, hence Group_(). The role itself is
    // still called "Group", as the lookup by name shows.
    g.Group_().append(make<t::Group>());
    EXPECT_EQ(g.getValues("Group").size(), 1u);
}

TEST_F(Fixture, CreationByScriptNameAndRole) {
    // As a reader does: create by script name, place by the parent's role name, set by role.
    const ClassObject root = factory.create("Velmora.metamodel.arplatform.common.AUTOSAR");
    // RootPackage holds a list, yet set() accepts a single object for it. packagedElement is
    // filled the same way below and then holds pkg at index 0.
    domain.set("RootPackage", root);
    const ClassObject pkg = factory.create("Velmora.metamodel.arplatform.common.Package");
    root.set(String(u"packagedElement"), pkg);
    EXPECT_TRUE(pkg.setFromText(String(u"Name"), "Demo"));
    EXPECT_TRUE(pkg.setFromText("category", "BLUEPRINT"));
    EXPECT_EQ(c::Package(pkg).category(), "BLUEPRINT");
    EXPECT_EQ(c::AUTOSAR(root).packagedElement()[0], pkg);
    EXPECT_EQ(pkg.getContainer(), root);
    const Krel::Sequence<f::PackageableElement> elements = c::AUTOSAR(root).packagedElement();
    const Krel::Sequence<ClassObject> base = elements;  // base view
    EXPECT_EQ(base.size(), 1u);
    const Krel::Sequence<c::Package> packages = Krel::MakeSequence<c::Package>(model);
    packages.append(c::Package(pkg));
    // category comes from Identifiable, the second base of common.Package, so this reads an
    // element through a list view whose type is not the first base.
    const Krel::Sequence<c::Identifiable> viaSecondBase = packages;
    EXPECT_EQ(viaSecondBase[0].category(), "BLUEPRINT");
}

namespace {
// Each overload records a label, so the order and choice of calls can be compared at the end. The
// Port overload also records the role, which shows that the extra argument is passed through.
class Writer : public Krel::CooperativeVisitor::VisitorBase {
public:
    std::vector<std::string> calls;
    virtual void write(const ClassObject&, const String) { calls.push_back("catch-all"); }
    void write(const c::Package&, const String) { calls.push_back("common.Package"); }
    void write(const f::Package&, const String) { calls.push_back("foundation.Package"); }
    void write(const c::Identifiable&, const String) { calls.push_back("Identifiable"); }
    void write(const p::Port&, const String role) { calls.push_back("Port " + role.to_string()); }
};
KREL_DISPATCH_FAMILY(WriteInvoker, write);
// T lists the classes the table tells apart. An object that conforms to none of them goes to the
// ClassObject overload.
template <class... T>
using Table = Krel::CooperativeVisitor::internal::StaticDispatchTableGenerator<
    void(ClassObject, const String), Writer, WriteInvoker, Krel::CooperativeVisitor::TypeList<T...>>;
} // namespace

TEST_F(Fixture, DispatchOnGeneratedHandles) {
    Writer w;
    Table<c::Package, p::Port>::dispatch(w, make<c::Package>(), "");
    Table<c::Package, p::Port>::dispatch(w, make<p::NvPort>(), "r");  // nearest listed base
    // Both bases of common.Package are listed: the first declared wins.
    Table<c::Identifiable, f::Package>::dispatch(w, make<c::Package>(), "");
    Table<c::Identifiable, f::Package>::dispatch(w, make<p::NvPort>(), "");
    Table<c::Package>::dispatch(w, make<t::Group>(), "");
    // In the third call Identifiable is listed first, but foundation.Package wins: the class's own
    // base order decides, not the table's. An NvPort is no foundation.Package, so the same table
    // sends it to Identifiable.
    EXPECT_EQ(w.calls, (std::vector<std::string>{"common.Package", "Port r", "foundation.Package", "Identifiable",
                                                 "catch-all"}));
}
