// The full metamodel generated from metamodel.tbl: a sample of classes from each package with their
// script names and roles, the derived rules and hand-written parts, and the hierarchy constraints the
// writers' dispatch relies on.
#include <gtest/gtest.h>

#include <set>

#include "Krel/Domain.hpp"
#include "Krel/Exception.hpp"
#include "Velmora/metamodel/arplatform/behavior.hpp"
#include "Velmora/metamodel/arplatform/common.hpp"
#include "Velmora/metamodel/arplatform/component.hpp"
#include "Velmora/metamodel/arplatform/instance.hpp"
#include "Velmora/metamodel/arplatform/interface.hpp"
#include "Velmora/metamodel/arplatform/port.hpp"
#include "Velmora/metamodel/foundation.hpp"
#include "Velmora/metamodel/types.hpp"
#include "Velmora/metamodel/ValueTypeNames.hpp"
#include "Velmora/metamodel/arplatform/common/Names.hpp"
#include "Velmora/metamodel/arplatform/documentation/Names.hpp"
#include "Velmora/metamodel/arplatform/port/Names.hpp"

namespace mm = Velmora::metamodel;
namespace f = Velmora::metamodel::foundation;
namespace t = Velmora::metamodel::types;
namespace c = Velmora::metamodel::arplatform::common;
using Krel::ClassObject;
using Krel::String;

namespace {

// Compares the complete generated metamodel with fixed expectations, by lookups in the registry
// and by building small models. The plain cases query metaclasses alone, while those on the Model
// fixture create objects and read them through typed handles or generically. Both find() and
// make() take names without the common "Velmora.metamodel." prefix. Objects made by the fixture
// are detached at first, so a case that reads names or containers has to link them into a tree
// before it checks the result.
Krel::ImmutableClass find(const std::string& name) {
    return Krel::DomainRegistry::instance().findClass("Velmora.metamodel." + name);
}

// model is declared first because domain and factory are initialized from it. Its type needs the
// Krel:: qualifier, since inside this struct plain Model means the fixture.
struct Model : ::testing::Test {
    Krel::Model model = Krel::Model::create(f::Domain::MetaClass());
    f::Domain domain{model.getTopObject()};
    Krel::FactoryObject factory = Krel::createFactory(Krel::getPackageUri(f::Domain::MetaClass()), model);

    // Returns an untyped handle with no container yet. The cases wrap it in the typed handle they
    // need, which must match the class named here.
    ClassObject make(const std::string& name) { return factory.create(String("Velmora.metamodel." + name)); }
};

} // namespace

TEST(Metamodel, EveryPackageHasItsClassesAndRoles) {
    struct Case {
        const char* cls;
        std::vector<const char*> roles;
    };
    // The roles may be inherited ones: common.Package is looked up with category, which it shares
    // with its base Identifiable. Case counts too, as Info and info are listed as separate roles.
    const Case cases[] = {
        {"foundation.Domain", {"Name", "RootPackage"}},
        {"foundation.NamedElement", {"Name", "qualifiedName", "ownedComment"}},
        {"types.CompuMethod", {"Category", "DisplayFormat", "Unit", "Numerator", "Denominator", "Types"}},
        {"types.FixedPoint", {"size", "IsSigned", "slopeFactor", "slopeExponent", "bias", "Slope", "minValue"}},
        {"types.SwRecordLayoutGroup", {"ShortLabel", "SwRecordLayoutGroup", "SwRecordLayoutV"}},
        {"arplatform.common.Package", {"packagedElement", "nestedPackage", "longName", "desc", "category", "adminData"}},
        {"arplatform.common.AUTOSAR", {"adminData", "packagedElement", "domain"}},
        {"arplatform.documentation.MultiLanguageLongName", {"L4"}},
        {"arplatform.component.AtomicComponent", {"Kind", "Behavior", "SenderPorts", "ownedPort", "instanceMapping"}},
        {"arplatform.composition.CompositionComponent", {"Components", "Connectors", "DataTypeMapping"}},
        {"arplatform.port.NvDataSenderPort", {"Info", "info", "Type"}},
        {"arplatform.port.NvDataSenderReceiverPortInfo", {"ComSpec", "comSpec", "annotation"}},
        {"arplatform.port.DataFilter", {"DataFilterKind", "mask", "x", "max", "min", "offset", "Period"}},
        {"arplatform.interface.FlowData", {"InvalidationPolicy", "Type", "DefaultValue", "InitValue"}},
        {"arplatform.behavior.Runnable", {"operationBlockingCall", "OperationNonBlockingCall", "dataAccessImplicitRead"}},
        {"arplatform.behavior.ModeAccess", {"InstanceRef"}},
        {"arplatform.instance.CompositionPPortInstanceRef", {"ProvidedPort", "ComponentPrototype"}},
        {"arplatform.variant.SystemConstValue", {"Value", "ValueVariationPoint"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.cls);
        const Krel::ImmutableClass cls = find(k.cls);
        // A missing class ends the whole test, because the role checks after it would work on an
        // invalid class. Missing roles are just recorded, so one run shows all those the class
        // lacks.
        ASSERT_TRUE(cls.isValid());
        EXPECT_EQ(cls.getQualifiedName(), String(std::string("Velmora.metamodel.") + k.cls));
        for (const char* role : k.roles)
            EXPECT_TRUE(cls.getProperty(role).isValid()) << role;
    }
    EXPECT_EQ(find("arplatform.variant.SystemConstValue").getProperty("Value").getType().getQualifiedName(),
              "Krel.Double");
}

// The generated names are those the metaclasses answer to: a class's script name finds it, and each
// role constant, its own or a base's read through the class, is one of its properties.
TEST(Metamodel, GeneratedNamesAreTheMetaclassNamesAndRoles) {
    namespace cn = Velmora::metamodel::arplatform::common::names;
    namespace dn = Velmora::metamodel::arplatform::documentation::names;
    namespace pn = Velmora::metamodel::arplatform::port::names;
    // The cases point at the generated constants and do not copy them. The roles are pointers
    // because a vector cannot hold references.
    struct Case {
        const String& cls;
        const char* scriptName;
        std::vector<const String*> roles;
    };
    const Case cases[] = {
        {cn::Package::kClass, c::Package::ScriptName,
         {&cn::Package::kRoleReferenceBase, &cn::Package::kRolePackagedElement, &cn::Package::kRoleName,
          &cn::Package::kRoleAdminData}},
        {cn::ReferenceBase::kClass, c::ReferenceBase::ScriptName,
         {&cn::ReferenceBase::kRoleShortLabel, &cn::ReferenceBase::kRolePackage}},
        {dn::DocRevision::kClass, "Velmora.metamodel.arplatform.documentation.DocRevision",
         {&dn::DocRevision::kRoleRevisionLabelP1, &dn::DocRevision::kRoleModification}},
        {dn::LLongName::kClass, "Velmora.metamodel.arplatform.documentation.LLongName",
         {&dn::LLongName::kRoleLanguage, &dn::LLongName::kRoleBody}},
        {pn::DataSenderPortInfo::kClass, "Velmora.metamodel.arplatform.port.DataSenderPortInfo",
         {&pn::DataSenderPortInfo::kRoleComSpec, &pn::DataSenderPortInfo::kRoleDataElements}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.scriptName);
        // The generated constant is first compared with the script name and then used for the
        // lookup, so a wrong name is reported as such before the lookup fails.
        EXPECT_EQ(k.cls, String(k.scriptName));
        const Krel::ImmutableClass cls = Krel::DomainRegistry::instance().findClass(k.cls);
        ASSERT_TRUE(cls.isValid());
        for (const String* role : k.roles) EXPECT_TRUE(cls.getProperty(*role).isValid()) << role->to_string();
    }
    EXPECT_EQ(Velmora::metamodel::names::kBoolean, String("Krel.Boolean"));
}

TEST(Metamodel, CountsAndEnumerationValues) {
    std::size_t classes = 0;
    // A position of 0 means that the name begins with the prefix, so classes from elsewhere are
    // not counted. The total is exact: adding or removing a class in the table means changing it
    // here as well.
    for (const Krel::ImmutableClass& cls : Krel::DomainRegistry::instance().getClasses())
        if (cls.getQualifiedName().find(u"Velmora.metamodel.") == 0)
            ++classes;
    EXPECT_EQ(classes, 212u);
    // These checks pin the numeric values of the literals, so inserting or reordering literals
    // ahead of them shows up here.
    EXPECT_EQ(t::CompuMethodCategory::LinearAndTextTable, 4);
    EXPECT_EQ(t::CompuMethodCategory(t::CompuMethodCategory::RatFunc).toString(), "RatFunc");
    EXPECT_EQ(t::FloatingPointKind::IEEE_Single, 1);
    EXPECT_EQ(mm::arplatform::interface::CseCodeType::CSE1000, 27);
    EXPECT_EQ(mm::arplatform::port::DataFilterKind::oneEveryN, 14);
    EXPECT_TRUE(Krel::DomainRegistry::instance().findClass("Velmora.metamodel.types.CompuMethodCategory").isEnumeration());
}

TEST(Metamodel, HierarchyConstraintsOfTheDispatchTables) {
    namespace i = mm::arplatform::interface;
    namespace p = mm::arplatform::port;
    namespace in = mm::arplatform::instance;
    // A table that lists FlowData also takes IrvData but not VariableData, so VariableData needs
    // an entry of its own wherever it is to be handled.
    EXPECT_FALSE(i::VariableData::MetaClass().conformsTo(i::FlowData::MetaClass()));
    EXPECT_TRUE(mm::arplatform::behavior::IrvData::MetaClass().conformsTo(i::FlowData::MetaClass()));
    // Checks all nine pairs of an Nv port with a data port. If one conformed, a table listing just
    // the data port would send the Nv port to that port's overload.
    for (const Krel::ImmutableClass& nv : {p::NvDataSenderPort::MetaClass(), p::NvDataReceiverPort::MetaClass(),
                                           p::NvDataSenderReceiverPort::MetaClass()})
        for (const Krel::ImmutableClass& data : {p::DataSenderPort::MetaClass(), p::DataReceiverPort::MetaClass(),
                                                 p::DataSenderReceiverPort::MetaClass()})
            EXPECT_FALSE(nv.conformsTo(data));
    EXPECT_FALSE(p::NvDataReceiverPortComSpec::MetaClass().conformsTo(p::DataReceiverPortComSpec::MetaClass()));
    EXPECT_FALSE(p::TriggerReceiverPortAnnotation::MetaClass().conformsTo(p::DataReceiverPortAnnotation::MetaClass()));
    // Both the P and the R form derive from one base, so a single entry for
    // CompositionPortInstanceRef can take either.
    EXPECT_TRUE(in::CompositionPPortInstanceRef::MetaClass().conformsTo(in::CompositionPortInstanceRef::MetaClass()));
    EXPECT_TRUE(in::CompositionRPortInstanceRef::MetaClass().conformsTo(in::CompositionPortInstanceRef::MetaClass()));
    // qualifiedName relies on this: its walk reaches the Domain, and a Domain that were a
    // NamedElement could add its own name in front of AUTOSAR.
    EXPECT_FALSE(f::Domain::MetaClass().conformsTo(f::NamedElement::MetaClass()));
    // common.Package conforms to both of its bases, so a table that lists both has two matches and
    // falls back on the order in which the bases are declared.
    EXPECT_TRUE(c::Package::MetaClass().conformsTo(c::Identifiable::MetaClass()));
    EXPECT_TRUE(c::Package::MetaClass().conformsTo(f::Package::MetaClass()));
}

TEST_F(Model, EveryConcreteClassIsCreatedAndReadGenerically) {
    std::size_t created = 0;
    for (const Krel::ImmutableClass& cls : Krel::DomainRegistry::instance().getClasses()) {
        // Abstract classes are skipped because the factory gives a null object for them, which the
        // validity check below would reject.
        if (cls.getQualifiedName().find(u"Velmora.metamodel.") != 0 || cls.isAbstract())
            continue;
        SCOPED_TRACE(cls.getQualifiedName().to_string());
        const ClassObject o = factory.create(cls.getQualifiedName());
        ASSERT_TRUE(o.isValid());
        EXPECT_EQ(o.getMetaClass(), cls);
        for (const Krel::ImmutableProperty& prop : cls.getAllProperties()) {
            // A new object must have no stored property set. An initial value does not count as
            // set: slopeFactor reads 1 on a new FixedPoint and still has to pass here. Derived
            // properties are exempt, as their state comes from a rule.
            EXPECT_FALSE(o.isSet(prop) && !prop.isDerived()) << prop.name();
            // This also runs the derived rules on an object with no container and nothing set, so
            // each rule has to cope with that and still give a valid sequence. qualifiedName, for
            // one, returns an empty string when there is no name.
            const Krel::Sequence<Krel::Object> values = o.getValues(prop);
            EXPECT_TRUE(values.isValid());
            // A stored property without an association must hold plain values. One typed by a
            // class has to have an association.
            if (!prop.isDerived() && prop.getAssociation().isNull()) {
                EXPECT_FALSE(prop.getType().isClass()) << prop.name();
            }
        }
        ++created;
    }
    // The lower bound keeps the test from passing when the loop has skipped nearly everything.
    EXPECT_GT(created, 150u);
}

TEST_F(Model, QualifiedNamesStartAtTheAutosarRoot) {
    c::AUTOSAR root(make("arplatform.common.AUTOSAR"));
    root.setName("AUTOSAR");
    domain.RootPackage().append(root);
    c::Package demo(make("arplatform.common.Package"));
    demo.setName("Demo");
    root.packagedElement().append(demo);
    c::Package types(make("arplatform.common.Package"));
    types.setName("Types");
    demo.packagedElement().append(types);
    t::Enumeration speed(make("types.Enumeration"));
    speed.setName("Speed");
    types.packagedElement().append(speed);
    EXPECT_EQ(speed.qualifiedName(), "AUTOSAR.Demo.Types.Speed");
    // The root's container is the Domain, which adds no name, so the result is the root's own name
    // with no leading dot.
    EXPECT_EQ(root.qualifiedName(), "AUTOSAR");
    EXPECT_EQ(root.domain(), domain);
    ASSERT_EQ(root.nestedPackage().size(), 1u);
    EXPECT_EQ(demo.nestedPackage()[0], types);

    // Setting a literal's owner places it in the enumeration's Literals.
    t::EnumerationLiteral on(make("types.EnumerationLiteral"));
    on.setName("On");
    // finishMetamodel registers Literals as the container opposite of owner. Setting the owner
    // therefore also makes the enumeration the literal's container, without an explicit append.
    on.setOwner(speed);
    ASSERT_EQ(speed.Literals().size(), 1u);
    EXPECT_EQ(speed.Literals()[0], on);
    EXPECT_EQ(on.owner(), speed);
    // The walk starts at On and finds Speed as its container. Had the owner been a plain
    // reference, the result would be just "On".
    EXPECT_EQ(on.qualifiedName(), "AUTOSAR.Demo.Types.Speed.On");
}

TEST_F(Model, FixedPointSlopeAndDataSize) {
    t::FixedPoint fp(make("types.FixedPoint"));
    EXPECT_EQ(fp.slopeFactor(), 1.0);
    // With the exponent unset the rule computes 1 * 2^0 = 1. The initial factor matters here:
    // starting from 0, the slope would be 0 until a reader set the factor.
    EXPECT_EQ(fp.Slope(), 1.0);
    fp.setSlopeFactor(0.5);
    fp.setSlopeExponent(t::DataSize(-3));
    // 0.5 * 2^-3 = 0.5 / 8 = 0.0625. The value is exact in binary, so comparing with EXPECT_EQ is
    // sound.
    EXPECT_EQ(fp.Slope(), 0.0625);
    EXPECT_EQ(fp.slopeExponent().getValue(), -3);
    EXPECT_FALSE(fp.slopeExponent().hasUnit());
    // The text holds a count alone; the part after a colon is needed just for a unit whose code is
    // not 0.
    EXPECT_TRUE(fp.setFromText("size", "16"));
    EXPECT_EQ(fp.size().getValue(), 16);
    EXPECT_EQ(fp.bias(), 0.0);
}

TEST_F(Model, DerivedViewsOfComponentsBehavioursAndTypes) {
    namespace cp = mm::arplatform::component;
    namespace p = mm::arplatform::port;
    namespace b = mm::arplatform::behavior;
    namespace i = mm::arplatform::interface;
    cp::AtomicComponent comp(make("arplatform.component.AtomicComponent"));
    p::DataReceiverPort r(make("arplatform.port.DataReceiverPort"));
    p::DataSenderPort s(make("arplatform.port.DataSenderPort"));
    comp.ReceiverPorts().append(r);
    comp.SenderPorts().append(s);
    ASSERT_EQ(comp.ownedPort().size(), 2u);  // by port kind: senders first
    EXPECT_EQ(comp.ownedPort()[0], s);
    // The containing property is the role the port was really stored in, not the derived ownedPort
    // that also lists it.
    EXPECT_EQ(r.getContainingProperty().getName(), "ReceiverPorts");

    b::ApplicationComponentBehavior bhv(make("arplatform.behavior.ApplicationComponentBehavior"));
    comp.setBehavior(bhv);
    i::ParameterData pim(make("arplatform.interface.ParameterData"));
    i::ParameterData other(make("arplatform.interface.ParameterData"));
    // other keeps its initial kind, so the two derived lists split the parameters: pim goes to
    // ParametersPim and other to ParametersOther.
    pim.setKind(b::ParameterKind::Pim);
    bhv.Parameters().append(other);
    bhv.Parameters().append(pim);
    ASSERT_EQ(bhv.ParametersPim().size(), 1u);
    EXPECT_EQ(bhv.ParametersPim()[0], pim);
    EXPECT_EQ(bhv.ParametersOther().size(), 1u);

    t::CompuMethod cm(make("types.CompuMethod"));
    t::Integer a(make("types.Integer"));
    t::FixedPoint z(make("types.FixedPoint"));
    c::Package pkg(make("arplatform.common.Package"));
    // pkg is not placed under the domain, and cm has no container at all, yet the inverse role
    // still finds both types that refer to cm.
    pkg.packagedElement().append(z);
    pkg.packagedElement().append(a);
    z.setCompuMethod(cm);
    a.setCompuMethod(cm);
    ASSERT_EQ(cm.Types().size(), 2u);  // containment pre-order, not the order of linking
    EXPECT_EQ(cm.Types()[0], z);
    EXPECT_TRUE(cm.setFromText("Category", "TextTable"));
    EXPECT_EQ(cm.Category(), t::CompuMethodCategory::TextTable);
}

TEST_F(Model, TypedHandlesForPortsAndRedefinedRoles) {
    namespace p = mm::arplatform::port;
    p::NvDataSenderPort nv(make("arplatform.port.NvDataSenderPort"));
    p::NvDataSenderPortInfo info(make("arplatform.port.NvDataSenderPortInfo"));
    nv.Info().append(info);
    EXPECT_TRUE(nv.info().empty());
    // Going through ClassObject drops the static type, so the cast is decided by the object's
    // metaclass. An NvDataSenderPort is a Port but not a ProvidedRequiredPort.
    EXPECT_EQ(p::Port(ClassObject(nv)).isValid(), true);
    EXPECT_FALSE(p::ProvidedRequiredPort(ClassObject(nv)).isValid());
    const Krel::ImmutableProperty redefining = p::NvDataSenderPort::MetaClass().getProperty("Info");
    EXPECT_EQ(redefining.getRedefinedProperties()[0], p::Port::MetaClass().getProperty("info"));
    p::NvDataSenderPortComSpec spec(make("arplatform.port.NvDataSenderPortComSpec"));
    // The call writes the redefining ComSpec. The base role comSpec has its own storage and stays
    // null, just as info stays empty when Info is filled.
    info.setComSpec(spec);
    EXPECT_TRUE(info.hasComSpec());
    EXPECT_TRUE(info.comSpec().isNull());
    // The accessor has a trailing underscore because the role is named like its class. A new group
    // has no nested groups, so the list is empty.
    EXPECT_TRUE(t::SwRecordLayoutGroup(make("types.SwRecordLayoutGroup")).SwRecordLayoutGroup_().empty());
}
