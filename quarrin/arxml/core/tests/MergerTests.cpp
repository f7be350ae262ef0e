#include "arxml/core/AutosarMerger.hpp"

#include "ArModel.hpp"

#include "Krel/Log.hpp"
#include "Krel/UserMessage.hpp"
#include "Velmora/metamodel/types/Enumeration.hpp"

#include <gtest/gtest.h>

namespace {

using mmArplatform::AutosarMerger;
using testsupport::ArModel;

const Krel::String kArxml("ARXML");
const Krel::String kUri("urn:velmora:metamodel:arplatform");

std::vector<std::u16string> texts(const Krel::Sequence<Krel::String>& s) {
    std::vector<std::u16string> out;
    for (const Krel::String& t : s) out.push_back(t.str());
    return out;
}

// Pkg [ E (Enumeration, UUID "uuid-e" under ARXML), F (Enumeration, no UUID) ]
struct MergerModel : ArModel {
    Krel::ClassObject pkg = package(root, "Pkg");
    Krel::ClassObject e = make("types.Enumeration", pkg, "packagedElement", "E");
    Krel::ClassObject f = make("types.Enumeration", pkg, "packagedElement", "F");
    MergerModel() { e.setExternalToolInfo(Krel::ExternalToolInfo(kArxml, Krel::String("uuid-e"))); }
};

TEST(AutosarMerger, ArxmlRootIsTheExistingDomain) {
    MergerModel m;
    AutosarMerger merger(m.model, m.domain, kArxml);
    merger.initializeImpl();
    const std::size_t before = m.model.objectCount();
    Krel::testing::LogCapture log;
    const Krel::ClassObject domain =
        merger.createObject(m.model, kUri, Krel::String("Velmora.metamodel.foundation.Domain"), Krel::String("AUTOSAR"));
    EXPECT_EQ(domain, m.domain);
    EXPECT_EQ(m.model.objectCount(), before);
    EXPECT_EQ(merger.getExternalId(m.domain, true), u"AUTOSAR");
    ASSERT_EQ(log.texts(Krel::LogInfo).size(), 1u);
    EXPECT_EQ(log.texts(Krel::LogInfo)[0],
              "createObjectImpl: type = 'Velmora.metamodel.foundation.Domain', externalId = 'AUTOSAR'");
    // The same class under another id is created by the base policy.
    const Krel::ClassObject other =
        merger.createObject(m.model, kUri, Krel::String("Velmora.metamodel.foundation.Domain"), Krel::String("X"));
    EXPECT_TRUE(other.isValid());
    EXPECT_NE(other, m.domain);
}

TEST(AutosarMerger, IdentityIsUuidThenQualifiedName) {
    MergerModel m;
    AutosarMerger withUuids(m.model, m.domain, kArxml);
    EXPECT_EQ(texts(withUuids.getMultiValuedExternalId(m.e)), (std::vector<std::u16string>{u"uuid-e", u"/Pkg/E"}));
    EXPECT_EQ(texts(withUuids.getMultiValuedExternalId(m.f)), std::vector<std::u16string>{u"/Pkg/F"});
    EXPECT_EQ(withUuids.getExternalId(m.e), u"uuid-e");
    EXPECT_EQ(withUuids.getExternalId(m.e, false), u"uuid-e");

    AutosarMerger withoutUuids(m.model, m.domain, Krel::String());
    EXPECT_EQ(texts(withoutUuids.getMultiValuedExternalId(m.e)), std::vector<std::u16string>{u"/Pkg/E"});
    EXPECT_EQ(withoutUuids.getExternalId(m.e), u"");

    // The root and the domain may be anonymous.
    EXPECT_TRUE(texts(withUuids.getMultiValuedExternalId(m.root)).empty());
    EXPECT_TRUE(texts(withUuids.getMultiValuedExternalId(m.domain)).empty());
}

TEST(AutosarMerger, ObjectWithNeitherUuidNorNameAsserts) {
    MergerModel m;
    AutosarMerger merger(m.model, m.domain, kArxml);
    const Krel::ClassObject adminData = m.make("arplatform.common.AdminData", m.pkg, "adminData");
    try {
        merger.getMultiValuedExternalId(adminData);
        FAIL() << "no assertion";
    } catch (const Krel::Exception& e) {
        EXPECT_EQ(e.getMessage(), "Velmora.metamodel.arplatform.common.AdminData has neither UUID nor qualified name");
        EXPECT_EQ(e.getFile(), "arxml/AutosarMerger");
        EXPECT_EQ(e.getLine(), 46);
    }
    // With a UUID it is identifiable.
    adminData.setExternalToolInfo(Krel::ExternalToolInfo(kArxml, Krel::String("uuid-a")));
    EXPECT_EQ(texts(merger.getMultiValuedExternalId(adminData)), std::vector<std::u16string>{u"uuid-a"});
}

TEST(AutosarMerger, MatchesExistingObjectsByUuidAndByQualifiedName) {
    MergerModel m;
    AutosarMerger merger(m.model, m.domain, kArxml);
    merger.initializeImpl();
    const Krel::String enumeration("Velmora.metamodel.types.Enumeration");
    EXPECT_EQ(merger.createObject(m.model, kUri, enumeration, Krel::String("uuid-e")), m.e);
    EXPECT_EQ(merger.createObject(m.model, kUri, enumeration, Krel::String("/Pkg/E")), m.e);
    EXPECT_EQ(merger.createObject(m.model, kUri, enumeration, Krel::String("/Pkg/F")), m.f);
    EXPECT_EQ(merger.createObject(m.model, kUri, Krel::String("Velmora.metamodel.arplatform.common.Package"),
                                  Krel::String("/Pkg")),
              m.pkg);
    // Matching is by exact class, and an unknown id makes a new object that remembers it.
    const Krel::ClassObject integer =
        merger.createObject(m.model, kUri, Krel::String("Velmora.metamodel.types.Integer"), Krel::String("/Pkg/E"));
    EXPECT_TRUE(integer.isValid());
    EXPECT_NE(integer, m.e);
    const Krel::ClassObject fresh = merger.createObject(m.model, kUri, enumeration, Krel::String("uuid-new"));
    EXPECT_NE(fresh, m.e);
    EXPECT_EQ(merger.getExternalId(fresh), u"uuid-new"); // a UUID is stored under the tool id
    EXPECT_EQ(merger.createObject(m.model, kUri, enumeration, Krel::String("uuid-new")), fresh);
}

TEST(AutosarMerger, RemembersTheLastIdOfEveryObjectItHandedOut) {
    MergerModel m;
    AutosarMerger merger(m.model, m.domain, kArxml);
    merger.initializeImpl();
    const Krel::String enumeration("Velmora.metamodel.types.Enumeration");
    merger.createObject(m.model, kUri, enumeration, Krel::String("uuid-e"));
    EXPECT_EQ(merger.getExternalId(m.e, true), u"uuid-e");
    merger.createObject(m.model, kUri, enumeration, Krel::String("/Pkg/E")); // a path: the UUID stays stored
    EXPECT_EQ(merger.getExternalId(m.e, true), u"/Pkg/E");
    EXPECT_EQ(m.e.getExternalToolInfo(kArxml).getExternalId(), u"uuid-e");
    // An object it never handed out gets the empty id.
    EXPECT_EQ(merger.getExternalId(m.f, true), u"");
    EXPECT_EQ(merger.getExternalId(m.f, false), u"");
}

TEST(AutosarMerger, FailedCreationAsserts) {
    MergerModel m;
    AutosarMerger merger(m.model, m.domain, kArxml);
    try {
        merger.createObject(m.model, kUri, Krel::String("Velmora.metamodel.types.NoSuchType"), Krel::String("x"));
        FAIL() << "no assertion";
    } catch (const Krel::Exception& e) {
        EXPECT_EQ(e.getMessage(), "Failed to create object with elementTypeNsUri=urn:velmora:metamodel:arplatform, "
                                  "elementTypeName=Velmora.metamodel.types.NoSuchType, externalId=x");
        EXPECT_EQ(e.getFile(), "arxml/AutosarMerger");
        EXPECT_EQ(e.getLine(), 70);
    }
}

TEST(AutosarMerger, SetValueProperty) {
    MergerModel m;
    AutosarMerger merger(m.model, m.domain, kArxml);
    const Krel::ImmutableProperty name = m.f.getMetaClass().getProperty("Name");
    EXPECT_TRUE(merger.setValueProperty(m.f, name, Krel::ValueObject(Krel::String("G"))));
    EXPECT_EQ(Krel::getName(m.f), u"G");
    // Failures other than the framework's conversion failures reach the caller.
    const Krel::ImmutableProperty defaultValue = m.f.getMetaClass().getProperty("defaultValue");
    Krel::testing::CollectingMessageStream stream;
    Krel::testing::ScopedMessageStream scope(&stream);
    EXPECT_THROW(merger.setValueProperty(m.f, defaultValue, Krel::ValueObject(Krel::String("text"))), Krel::Exception);
    EXPECT_TRUE(stream.messages.empty());
}

} // namespace
