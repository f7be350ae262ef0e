/*
 * Checks how AutosarMerger ties imported ids to model objects, and how a failed property set is
 * reported. The tests build a small model, ask createObject for a class and an id, and compare the
 * handle that comes back with the object already in the model. Ids are read back in two ways: as
 * the identity an object carries in the model, and, with a true second argument to getExternalId,
 * as the last id it was requested under. The tests that expect existing objects to be found call
 * initializeImpl before the first createObject. Warnings and log entries are caught by scoped
 * capture objects, so each test sees its own output.
 */
#include "arxml/core/AutosarMerger.hpp"

#include "ArModel.hpp"

#include "Krel/Log.hpp"
#include "Krel/UserMessage.hpp"
#include "Tamsk/Exception.hpp"
#include "Velmora/metamodel/types/Enumeration.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <stdexcept>

namespace {

using mmArplatform::AutosarMerger;
using testsupport::ArModel;

const Krel::String kArxml("ARXML");
const Krel::String kUri("urn:velmora:metamodel:arplatform");

// Unwraps the framework strings into a standard vector, so that a whole id list, including its
// order and length, is compared in one EXPECT_EQ.
std::vector<std::u16string> texts(const Krel::Sequence<Krel::String>& s) {
    std::vector<std::u16string> out;
    for (const Krel::String& t : s) out.push_back(t.str());
    return out;
}

// Pkg [ E (Enumeration, UUID "uuid-e" under ARXML), F (Enumeration, no UUID) ]
struct MergerModel : ArModel {
    // Members are initialized in declaration order, so pkg has to stay above e and f, which take
    // it as their parent.
    Krel::ClassObject pkg = package(root, "Pkg");
    Krel::ClassObject e = make("types.Enumeration", pkg, "packagedElement", "E");
    Krel::ClassObject f = make("types.Enumeration", pkg, "packagedElement", "F");
    // The body runs after the member initializers, so e already exists here. F gets no tool info,
    // which makes it the counterpart that can be found by path only.
    MergerModel() { e.setExternalToolInfo(Krel::ExternalToolInfo(kArxml, Krel::String("uuid-e"))); }
};

TEST(AutosarMerger, ArxmlRootIsTheExistingDomain) {
    MergerModel m;
    AutosarMerger merger(m.model, m.domain, kArxml);
    merger.initializeImpl();
    // Taken before the request: an equal count afterwards shows that the domain was reused and not
    // created a second time.
    const std::size_t before = m.model.objectCount();
    // Capturing starts after initializeImpl, so the single info entry expected below has to come
    // from the createObject call that follows.
    Krel::testing::LogCapture log;
    const Krel::ClassObject domain =
        merger.createObject(m.model, kUri, Krel::String("Velmora.metamodel.foundation.Domain"), Krel::String("AUTOSAR"));
    EXPECT_EQ(domain, m.domain);
    EXPECT_EQ(m.model.objectCount(), before);
    EXPECT_EQ(merger.getExternalId(m.domain, true), u"AUTOSAR");
    // ASSERT and not EXPECT, because the next check indexes element 0 and must not run on an empty
    // list. The check also has to stay ahead of the second createObject, which could add an entry
    // of its own.
    ASSERT_EQ(log.texts(Krel::LogInfo).size(), 1u);
    EXPECT_EQ(log.texts(Krel::LogInfo)[0],
              "createObjectImpl: type = 'Velmora.metamodel.foundation.Domain', externalId = 'AUTOSAR'");
    // The same class under another id is created by the base policy.
    const Krel::ClassObject other =
        merger.createObject(m.model, kUri, Krel::String("Velmora.metamodel.foundation.Domain"), Krel::String("X"));
    EXPECT_TRUE(other.isValid());
    EXPECT_NE(other, m.domain);
}

// The order of the list matters: the UUID comes first and the path second. An object without a
// UUID has the path as its only entry.
TEST(AutosarMerger, IdentityIsUuidThenQualifiedName) {
    MergerModel m;
    AutosarMerger withUuids(m.model, m.domain, kArxml);
    EXPECT_EQ(texts(withUuids.getMultiValuedExternalId(m.e)), (std::vector<std::u16string>{u"uuid-e", u"/Pkg/E"}));
    EXPECT_EQ(texts(withUuids.getMultiValuedExternalId(m.f)), std::vector<std::u16string>{u"/Pkg/F"});
    EXPECT_EQ(withUuids.getExternalId(m.e), u"uuid-e");
    EXPECT_EQ(withUuids.getExternalId(m.e, false), u"uuid-e");

    // The tool name decides whether UUIDs take part at all. With a default-constructed one, E
    // still carries its tool info, but its id list shrinks to the path, and getExternalId gives an
    // empty text and does not fall back to the path.
    AutosarMerger withoutUuids(m.model, m.domain, Krel::String());
    EXPECT_EQ(texts(withoutUuids.getMultiValuedExternalId(m.e)), std::vector<std::u16string>{u"/Pkg/E"});
    EXPECT_EQ(withoutUuids.getExternalId(m.e), u"");

    // The root, the domain and a package read with an empty SHORT-NAME may be anonymous.
    EXPECT_TRUE(texts(withUuids.getMultiValuedExternalId(m.root)).empty());
    EXPECT_TRUE(texts(withUuids.getMultiValuedExternalId(m.domain)).empty());
    // Made under the root with an empty name, so it has neither a path nor a UUID. The empty list
    // has to come back without the assertion that other nameless objects raise.
    const Krel::ClassObject unnamed = m.package(m.root, "");
    EXPECT_TRUE(texts(withUuids.getMultiValuedExternalId(unnamed)).empty());
}

TEST(AutosarMerger, ObjectWithNeitherUuidNorNameAsserts) {
    MergerModel m;
    AutosarMerger merger(m.model, m.domain, kArxml);
    // No name is passed to make and no tool info is set, so both sources of identity are absent.
    // Being nameless is not excused for this class as it is for a package.
    const Krel::ClassObject adminData = m.make("arplatform.common.AdminData", m.pkg, "adminData");
    try {
        // The result is dropped because the call has to throw. If it returns, FAIL ends the test
        // with a failure.
        merger.getMultiValuedExternalId(adminData);
        FAIL() << "no assertion";
    } catch (const Krel::Exception& e) {
        EXPECT_EQ(e.getMessage(), "Velmora.metamodel.arplatform.common.AdminData has neither UUID nor qualified name");
        // File and line are compared literally, so a change to the position this assertion reports
        // has to be matched here.
        EXPECT_EQ(e.getFile(), "arxml/AutosarMerger");
        EXPECT_EQ(e.getLine(), 46);
    }
    // With a UUID it is identifiable.
    adminData.setExternalToolInfo(Krel::ExternalToolInfo(kArxml, Krel::String("uuid-a")));
    // The same merger that just failed on this object now succeeds, so the tool info is read at
    // the time of the call and the earlier failure leaves nothing behind.
    EXPECT_EQ(texts(merger.getMultiValuedExternalId(adminData)), std::vector<std::u16string>{u"uuid-a"});
}

// Covers the three outcomes of a request: found by UUID, found by path, and newly created when
// class and id together match nothing.
TEST(AutosarMerger, MatchesExistingObjectsByUuidAndByQualifiedName) {
    MergerModel m;
    AutosarMerger merger(m.model, m.domain, kArxml);
    merger.initializeImpl();
    const Krel::String enumeration("Velmora.metamodel.types.Enumeration");
    // E answers to both of its ids: "uuid-e" here and "/Pkg/E" on the next line lead to the same
    // handle.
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
    // The path "/Pkg/E" belongs to an Enumeration, so asking for an Integer under it must give a
    // separate object and not E.
    EXPECT_NE(integer, m.e);
    const Krel::ClassObject fresh = merger.createObject(m.model, kUri, enumeration, Krel::String("uuid-new"));
    EXPECT_NE(fresh, m.e);
    EXPECT_EQ(merger.getExternalId(fresh), u"uuid-new"); // a UUID is stored under the tool id
    // A repeated id has to find the object made for it a moment ago. Otherwise two mentions of one
    // UUID in an import would end up as two objects.
    EXPECT_EQ(merger.createObject(m.model, kUri, enumeration, Krel::String("uuid-new")), fresh);
}

TEST(AutosarMerger, RemembersTheLastIdOfEveryObjectItHandedOut) {
    MergerModel m;
    AutosarMerger merger(m.model, m.domain, kArxml);
    merger.initializeImpl();
    const Krel::String enumeration("Velmora.metamodel.types.Enumeration");
    // The handle is ignored here, since only the side effect counts: the merger notes the id under
    // which E was requested.
    merger.createObject(m.model, kUri, enumeration, Krel::String("uuid-e"));
    EXPECT_EQ(merger.getExternalId(m.e, true), u"uuid-e");
    merger.createObject(m.model, kUri, enumeration, Krel::String("/Pkg/E")); // a path: the UUID stays stored
    // The remembered id follows the latest request, so "/Pkg/E" replaces "uuid-e" here, while the
    // tool info on the object keeps the UUID.
    EXPECT_EQ(merger.getExternalId(m.e, true), u"/Pkg/E");
    EXPECT_EQ(m.e.getExternalToolInfo(kArxml).getExternalId(), u"uuid-e");
    // An object it never handed out gets the empty id.
    EXPECT_EQ(merger.getExternalId(m.f, true), u"");
    EXPECT_EQ(merger.getExternalId(m.f, false), u"");
}

TEST(AutosarMerger, RemembersIdsOfOldNewAndFarApartObjects) {
    // Objects made before the first id, the import's own in a run, one made after many objects the
    // merger never saw, and ids handed out again: each keeps its last id.
    MergerModel m;
    AutosarMerger merger(m.model, m.domain, kArxml);
    merger.initializeImpl();
    const Krel::String enumeration("Velmora.metamodel.types.Enumeration");
    std::vector<Krel::ClassObject> run;
    // Creates three new objects in a row under the ids uuid-run-0 to uuid-run-2.
    for (int i = 0; i < 3; ++i)
        run.push_back(merger.createObject(m.model, kUri, enumeration, Krel::String("uuid-run-" + std::to_string(i))));
    // F was made by the fixture, so this id goes to an object older than those that already have
    // one. Ids therefore do not arrive in the order in which the objects were created.
    merger.createObject(m.model, kUri, enumeration, Krel::String("/Pkg/F"));  // older than the run
    std::vector<Krel::ClassObject> unseen;
    // These are made directly on the model and not through createObject, so the merger has no id
    // for them. They put a wide gap between the run and the object created next.
    for (int i = 0; i < 70000; ++i) unseen.push_back(m.make("types.Enumeration"));
    const Krel::ClassObject far = merger.createObject(m.model, kUri, enumeration, Krel::String("uuid-far"));
    // Requests an object from the middle of the run again after the gap; the loop below still
    // expects uuid-run-1 for it.
    merger.createObject(m.model, kUri, enumeration, Krel::String("uuid-run-1"));  // again, same id
    merger.createObject(m.model, kUri, enumeration, Krel::String("/Pkg/E"));
    EXPECT_EQ(merger.getExternalId(m.f, true), u"/Pkg/F");
    EXPECT_EQ(merger.getExternalId(m.e, true), u"/Pkg/E");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(merger.getExternalId(run[i], true).to_string(), "uuid-run-" + std::to_string(i));
    EXPECT_EQ(merger.getExternalId(far, true), u"uuid-far");
    // The first unseen object was made right after the run and the last right before far. Both
    // have neighbours with remembered ids, so a lookup that slips by one object would show up
    // here.
    EXPECT_EQ(merger.getExternalId(unseen.front(), true), u"");
    EXPECT_EQ(merger.getExternalId(unseen.back(), true), u"");
}

TEST(AutosarMerger, FailedCreationAsserts) {
    MergerModel m;
    AutosarMerger merger(m.model, m.domain, kArxml);
    try {
        // The type name does not exist in the metamodel. Creation has to end in an exception and
        // not in an invalid handle that the caller might go on using.
        merger.createObject(m.model, kUri, Krel::String("Velmora.metamodel.types.NoSuchType"), Krel::String("x"));
        FAIL() << "no assertion";
    } catch (const Krel::Exception& e) {
        // The text carries the namespace, the type name and the id exactly as they were passed in,
        // which lets a reader trace the failing element.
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
    // The return value reports success, and reading the name back shows that the value reached the
    // object.
    EXPECT_TRUE(merger.setValueProperty(m.f, name, Krel::ValueObject(Krel::String("G"))));
    EXPECT_EQ(Krel::getName(m.f), u"G");
    // Failures other than the framework's conversion failures reach the caller.
    const Krel::ImmutableProperty defaultValue = m.f.getMetaClass().getProperty("defaultValue");
    Krel::testing::CollectingMessageStream stream;
    // Declared after stream and therefore destroyed before it, so the stream outlives the scope
    // that refers to it.
    Krel::testing::ScopedMessageStream scope(&stream);
    EXPECT_THROW(merger.setValueProperty(m.f, defaultValue, Krel::ValueObject(Krel::String("text"))), Krel::Exception);
    // A failure that is thrown to the caller must not be reported as a warning as well.
    EXPECT_TRUE(stream.messages.empty());
}

// Calls the helper with hand-written set functions, so each kind of failure can be raised directly
// without a property and value that happen to provoke it.
TEST(AutosarMerger, ConversionFailuresOfASetBecomeAWarning) {
    MergerModel m;
    const Krel::ImmutableProperty defaultValue = m.f.getMetaClass().getProperty("defaultValue");
    struct Case {
        const char* what;
        std::function<void()> set;
        const char* reason; // empty: no message, the set worked
    };
    const Case cases[] = {
        {"utility library failure", [] { throw Tamsk::Exception("not a number: 'x'"); }, "not a number: 'x'"},
        {"unimplemented conversion", [] { throw Krel::UnImplementedException("no conversion to Real"); },
         "no conversion to Real"},
        {"success", [] {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new stream for each case keeps the message count from carrying over from the case
        // before.
        Krel::testing::CollectingMessageStream stream;
        Krel::testing::ScopedMessageStream scope(&stream);
        const bool set = mmArplatform::detail::setReportingConversionFailure(m.f, defaultValue, c.set);
        // An empty reason marks the case that works, so the helper must return true there and
        // false for the two cases that throw.
        EXPECT_EQ(set, *c.reason == 0);
        if (*c.reason == 0) {
            EXPECT_TRUE(stream.messages.empty());
            // Without a message there is no element 0 to inspect, so the successful case ends
            // here.
            continue;
        }
        ASSERT_EQ(stream.messages.size(), 1u);
        EXPECT_EQ(stream.messages[0].type, Krel::UserMessage::Warning);
        EXPECT_EQ(stream.messages[0].classifier, "QDK autosar xmlReaderNotValueObject2");
        // Widens the reason character by character, which is enough for the plain ASCII texts in
        // the table. The first case then expects "Cannot set value property 'defaultValue' of 'F':
        // not a number: 'x'".
        const std::u16string reason(c.reason, c.reason + std::strlen(c.reason));
        EXPECT_EQ(stream.messages[0].text, u"Cannot set value property 'defaultValue' of 'F': " + reason);
    }
    // Any other failure reaches the caller.
    EXPECT_THROW(mmArplatform::detail::setReportingConversionFailure(m.f, defaultValue,
                                                                     [] { throw std::logic_error("other"); }),
                 std::logic_error);
}

// The root is matched by class and the id "AUTOSAR" even though this merger was built without a
// tool name, so no UUID is involved.
TEST(AutosarMerger, ALaterImportKeepsTheDomainsAutosarRoot) {
    MergerModel m;
    AutosarMerger merger(m.model, m.domain, Krel::String());
    merger.initializeImpl();
    const Krel::String autosar("Velmora.metamodel.arplatform.common.AUTOSAR");
    const std::size_t before = m.model.objectCount();
    EXPECT_EQ(merger.createObject(m.model, kUri, autosar, Krel::String("AUTOSAR")), m.root);
    EXPECT_EQ(m.model.objectCount(), before);
    EXPECT_EQ(merger.getExternalId(m.root, true), u"AUTOSAR");

    // A domain without a root gets a new one.
    const Krel::Model bare = Krel::Model::create(Velmora::metamodel::foundation::Domain::MetaClass());
    // The top object of the bare model is its domain, which contains no root yet, so the same
    // request that reused m.root above has to create an object here.
    AutosarMerger fresh(bare, bare.getTopObject(), Krel::String());
    fresh.initializeImpl();
    const Krel::ClassObject made = fresh.createObject(bare, kUri, autosar, Krel::String("AUTOSAR"));
    EXPECT_TRUE(made.isValid());
    // A valid handle only shows that something was created; the class name shows that it is a
    // root.
    EXPECT_EQ(Krel::getClassName(made), autosar);
}

} // namespace
