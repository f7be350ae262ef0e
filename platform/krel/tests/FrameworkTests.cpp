/*
 * Checks assertion texts, the log and message sinks, transactions, visitor dispatch and name-based
 * UUIDs. Cases that need objects build them in a model of their own through newModel() and make().
 * The dispatch cases share Writer, whose overloads append to calls, so the recorded strings show
 * which table entry ran and with which arguments. The UUID cases share buildTree(), which gives
 * the same shape on each call, so that objects at the same place in two models can be compared.
 */
#include <gtest/gtest.h>

#include <regex>

#include "Tamsk/MessageDigest.hpp"
#include "TestModel.hpp"

using namespace testmodel;
using Krel::ClassObject;
using Krel::String;

TEST(Assertions, TextCarriesExplicitFileLineAndFunction) {
    try {
        KREL_ASSERT_AT("arxml/ArxmlImporter", 118, 1 == 2, "Attempt to read from invalid XMI URI");
        FAIL();
    } catch (const Krel::Exception& e) {
        EXPECT_EQ(e.getFile(), "arxml/ArxmlImporter");
        EXPECT_EQ(e.getLine(), 118);
        EXPECT_EQ(std::string(e.what()),
                  "Assertion failed: Attempt to read from invalid XMI URI at arxml/ArxmlImporter:118: " +
                      e.getFunction());
        // gtest makes a test body a method of a class named after the suite and the test, so the
        // test's name can be found in the function text. The rest of that text depends on the
        // compiler and is not compared.
        EXPECT_NE(e.getFunction().find("TextCarriesExplicitFileLineAndFunction"), std::string::npos);
    }
    // Input texts are arguments: a "%s" inside one is not expanded again.
    try {
        Krel::assertionFailed("f", 1, "fn", "Bad name %s (%d)", "50%s off", 7);
    } catch (const Krel::Exception& e) {
        EXPECT_STREQ(e.what(), "Assertion failed: Bad name 50%s off (7) at f:1: fn");
    }
    // Without a given file, the source path below the library root, without extension.
    try {
        KREL_ASSERT(false, "x");
    } catch (const Krel::Exception& e) {
        EXPECT_EQ(e.getFile(), "krel/tests/FrameworkTests");
    }
    // Two path forms are covered. Below the root itself the remaining path is kept as it is; below
    // platform/ both "platform" and "src" drop out, so platform/krel/src/Object.cpp becomes
    // krel/Object, while the "tests" directory in the check above stays.
    EXPECT_STREQ(Krel::internal::shortSourceName("/r/quarrin/arxml/ArxmlImporter.cpp"), "arxml/ArxmlImporter");
    EXPECT_STREQ(Krel::internal::shortSourceName("/r/quarrin/platform/krel/src/Object.cpp"), "krel/Object");
}

TEST(Assertions, ReportWritesTheSameTextWithoutThrowing) {
    Krel::testing::LogCapture log;
    Krel::reportAssertion("arxml/ArxmlReadTransformer4p0", 676, "fn", "Unbalanced %s", "scope");
    // Checked before the text is read, since texts()[0] needs an entry; it also shows that one
    // report gives one log line.
    ASSERT_EQ(log.texts(Krel::LogError).size(), 1u);
    EXPECT_EQ(log.texts(Krel::LogError)[0], "Assertion failed: Unbalanced scope at arxml/ArxmlReadTransformer4p0:676: fn");
}

TEST(Logs, LevelsReachTheSinkAndLongLinesAreWhole) {
    Krel::testing::LogCapture log;
    const std::string big(5000, 'x');
    krelLogError("e %d", 1);
    krelLogWarning("w %s", big.c_str());
    krelLogInfo("createObjectImpl: type = '%s', externalId = '%s'", "T", "id");
    krelLogDebug("d");
    ASSERT_EQ(log.lines().size(), 4u);
    // The two characters of "w " plus 5000 times "x" make 5002: a line is not cut at a fixed
    // buffer length.
    EXPECT_EQ(log.lines()[1].text.size(), 5002u);
    EXPECT_EQ(log.texts(Krel::LogInfo)[0], "createObjectImpl: type = 'T', externalId = 'id'");
    EXPECT_EQ(log.lines()[3].level, Krel::LogDebug);
}

TEST(Messages, StreamCollectsInOrderAndNoneDropsThem) {
    EXPECT_EQ(krelGetMessageStream(), nullptr);
    Krel::testing::CollectingMessageStream stream;
    {
        // The stream is installed for this block; after it the global pointer is null again, as it
        // was at the start. The collected messages stay readable because the stream itself is
        // declared outside the block.
        Krel::testing::ScopedMessageStream installed(&stream);
        Krel::UserMessage m(Krel::UserMessage::Warning, "QDK:autosar:xmlReaderMissingRef", "autosar", String(u"t"), "QDK");
        m.file = "a.arxml";
        m.line = 12;
        krelGetMessageStream()->addMessage(m);
        krelGetMessageStream()->addMessage(Krel::UserMessage(Krel::UserMessage::Error, "c2", "", "", ""));
    }
    EXPECT_EQ(krelGetMessageStream(), nullptr);
    ASSERT_EQ(stream.messages.size(), 2u);
    EXPECT_EQ(stream.messages[0].type, Krel::UserMessage::Warning);
    EXPECT_EQ(stream.messages[0].getClassifier(), "QDK:autosar:xmlReaderMissingRef");
    EXPECT_EQ(stream.messages[0].getLine(), 12);
    EXPECT_EQ(stream.messages[1].classifier, "c2");
}

TEST(Transactions, CommitKeepsCancelUndoesNewestFirst) {
    Krel::Model m = newModel();
    ClassObject n = make(m, "Node");
    n.setFromText("count", "1");
    {
        Krel::Transaction t(m);
        n.setFromText("count", "2");
        n.setFromText("count", "3");
        n.setExternalToolInfo(Krel::ExternalToolInfo("T", "a"));
        n.setFromText("Name", "new");
        // not committed: cancelled here
    }
    // The count went from 1 to 2 to 3. Undoing newest first restores 2 and then 1; undoing oldest
    // first would restore 1 and then leave 2 behind.
    EXPECT_EQ(n.get("count").toString(), "1");
    // The name had no value before the transaction, so cancelling must bring back the unset state
    // and not an empty text.
    EXPECT_FALSE(n.isSet("Name"));
    EXPECT_TRUE(n.getExternalToolInfos().empty());
    {
        Krel::Transaction t(m);
        n.setExternalToolInfo(Krel::ExternalToolInfo("T", "b"));
        t.commit();
        t.commit();  // a second commit does nothing
    }
    EXPECT_EQ(n.getExternalToolInfo("T").getExternalId(), "b");
}

TEST(Transactions, NestedOnesJoinAndNullModelCommitAsserts) {
    Krel::Model m = newModel();
    ClassObject n = make(m, "Node");
    {
        Krel::Transaction outer(m);
        {
            Krel::Transaction inner(m);
            EXPECT_TRUE(inner.isJoined());
            n.setExternalToolInfo(Krel::ExternalToolInfo("T", "x"));
            inner.cancel();  // joined: does nothing
        }
        // Read while outer is still open: the change made under inner belongs to outer, so inner's
        // cancel() must not have undone it.
        EXPECT_EQ(n.getExternalToolInfo("T").getExternalId(), "x");
        outer.commit();
    }
    EXPECT_EQ(n.getExternalToolInfo("T").getExternalId(), "x");
    // Braces are needed here: with parentheses the line would declare a function that returns a
    // Transaction. Constructing on a null model is accepted, and the assertion comes with
    // commit().
    Krel::Transaction nothing{Krel::Model()};
    try {
        nothing.commit();
        FAIL();
    } catch (const Krel::Exception& e) {
        EXPECT_EQ(e.getMessage(), "Attempt to commit transaction on NULL model!");
    }
}

// ---------------------------------------------------------------------------------------------------
// Dispatch. Handle classes for the test metamodel, as the generator would make them.

namespace {
// The class name is a template argument, so each name gives a handle type of its own without a
// generated class.
template <const char* Simple>
struct Typed : ClassObject {
    // An object of another class gives a null handle instead of a wrongly typed one; validity is
    // tested first, as a null handle has no class to ask. The constructor is explicit, so a Leaf
    // does not turn into a Node when an overload of write() is chosen: it goes to the ClassObject
    // overload through its base class.
    explicit Typed(const ClassObject& o) : ClassObject(o.isValid() && o.conformsTo(MetaClass()) ? o : ClassObject()) {}
    static Krel::ImmutableClass MetaClass() { return cls(Simple); }
};
// Named arrays, because a string literal cannot be a template argument.
constexpr char kNode[] = "Node";
constexpr char kLeaf[] = "Leaf";
constexpr char kMixin[] = "Mixin";
constexpr char kNamed[] = "Named";
using Node = Typed<kNode>;
using Leaf = Typed<kLeaf>;
using Mixin = Typed<kMixin>;
using Named = Typed<kNamed>;

struct Context {
    std::string path;
};

// Node, Mixin and Named have overloads of their own, while Leaf has none, which lets the tests
// tell a listed class from one with its own overload.
class Writer : public Krel::CooperativeVisitor::VisitorBase {
public:
    std::vector<std::string> calls;
    // The sole virtual overload. It records class, path and role, so that a test also sees whether
    // the arguments arrive unchanged.
    virtual void write(const ClassObject& o, const Context& c, const String role) {
        calls.push_back("catch-all " + Krel::getClassName(o).to_string() + " " + c.path + role.to_string());
    }
    void write(const Node&, const Context&, const String) { calls.push_back("Node"); }
    void write(const Mixin&, const Context&, const String) { calls.push_back("Mixin"); }
    void write(const Named&, const Context&, const String) { calls.push_back("Named"); }
};
KREL_DISPATCH_FAMILY(WriteInvoker, write);

using Signature = void(ClassObject, const Context&, const String);
template <class... T>
using Table = Krel::CooperativeVisitor::internal::StaticDispatchTableGenerator<
    Signature, Writer, WriteInvoker, Krel::CooperativeVisitor::TypeList<T...>>;
} // namespace

TEST(Dispatch, ExactThenNearestBaseBreadthFirstThenCatchAll) {
    Krel::Model m = newModel();
    Writer w;
    const Context ctx{"ctx/"};
    using T = Table<Named, Mixin, Node>;
    // Leaf: no entry of its own, its base Node has one.
    T::dispatch(w, make(m, "Leaf"), ctx, "r");
    // Both: bases Node and Mixin both listed at distance 1; Node is declared first.
    T::dispatch(w, make(m, "Both"), ctx, "r");
    // Root: nothing listed on its way up to Krel.ClassObject.
    T::dispatch(w, m.getTopObject(), ctx, "r");
    // The catch-all text joins the path "ctx/" and the role "r", which shows that both were passed
    // through the table.
    EXPECT_EQ(w.calls, (std::vector<std::string>{"Node", "Node", "catch-all Test.model.core.Root ctx/r"}));

    // Nearest beats listing order: Mixin (distance 1) wins over Named (distance 2, through Node).
    w.calls.clear();
    Table<Named, Mixin>::dispatch(w, make(m, "Both"), ctx, "");
    EXPECT_EQ(w.calls, (std::vector<std::string>{"Mixin"}));
    using NM = Table<Named, Mixin>;
    // Two listed classes plus the default entry make three. Leaf reaches Named through Node, and
    // Named, listed first, is entry 1.
    EXPECT_EQ(NM::table()->size(), 3u);
    EXPECT_EQ(NM::table()->entryForClass(cls("Leaf")), 1u);

    // A listed class without an overload of its own reaches the catch-all, as does Krel::ClassObject.
    w.calls.clear();
    Table<Leaf, ClassObject>::dispatch(w, make(m, "Leaf"), ctx, "");
    Table<Leaf, ClassObject>::dispatch(w, make(m, "Holder"), ctx, "");
    EXPECT_EQ(w.calls, (std::vector<std::string>{"catch-all Test.model.core.Leaf ctx/",
                                                 "catch-all Test.model.core.Holder ctx/"}));
}

TEST(Dispatch, HandlesAnswersWhetherAnObjectReachesAnOverloadOfItsOwn) {
    Krel::Model m = newModel();
    const auto* table = Table<Leaf, ClassObject, Node>::table();
    // Leaf is listed without an overload, Root and Holder reach the default entry or the listed
    // Krel::ClassObject; Node has its overload, and Both reaches it as its nearest listed base.
    const std::pair<const char*, bool> cases[] = {
        {"Leaf", false}, {"Holder", false}, {"Node", true}, {"Both", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(table->handles(make(m, c.first)), c.second);
        EXPECT_EQ(table->handlesClass(cls(c.first)), c.second);
    }
    // Root is checked apart from the loop because it is the model's top object and not one made by
    // name. The listed Krel::ClassObject is on its way up, but that entry leads to the catch-all.
    EXPECT_FALSE(table->handles(m.getTopObject()));
    try {
        table->handles(ClassObject());
        FAIL();
    } catch (const Krel::Exception& e) {
        EXPECT_EQ(e.getMessage(), "Visitation on null object");
    }
}

TEST(Dispatch, NullObjectAssertsBeforeAnyEntryAndExceptionsPassThrough) {
    Writer w;
    try {
        Table<Node>::dispatch(w, ClassObject(), Context{}, "");
        FAIL();
    } catch (const Krel::Exception& e) {
        EXPECT_EQ(e.getMessage(), "Visitation on null object");
    }
    // An empty list proves that the assertion came before the call of an overload, the catch-all
    // included.
    EXPECT_TRUE(w.calls.empty());

    struct NoSuchVisitable {};
    struct Throwing : Writer {
        // Declaring write() here hides Writer's other overloads in this struct. That does not
        // matter to the test, as Root has no listed base and takes the catch-all anyway.
        void write(const ClassObject&, const Context&, const String) override { throw NoSuchVisitable(); }
    };
    Throwing t;
    Krel::Model m = newModel();
    const Krel::CooperativeVisitor::internal::DispatchTable<Signature>* table =
        Krel::CooperativeVisitor::internal::StaticDispatchTableGenerator<
            Signature, Throwing, WriteInvoker, Krel::CooperativeVisitor::TypeList<Node>>::table();
    EXPECT_THROW(table->dispatch(t, m.getTopObject(), Context{}, ""), NoSuchVisitable);
}

// ---------------------------------------------------------------------------------------------------

namespace {
// Builds three nodes under the top object and a leaf under the second one. The vector must come in
// empty, as the indexes are used directly: 0 to 2 are the children, 3 is the leaf at
// children[1]/kids[0].
Krel::Model buildTree(std::vector<ClassObject>& nodes) {
    Krel::Model m = newModel();
    ClassObject root = m.getTopObject();
    for (int i = 0; i < 3; ++i) {
        ClassObject n = make(m, "Node");
        root.set("children", n);
        nodes.push_back(n);
    }
    ClassObject inner = make(m, "Leaf");
    nodes[1].set("kids", inner);
    nodes.push_back(inner);
    return m;
}
} // namespace

TEST(Uuids, DeterministicPerObjectAndSeed) {
    std::vector<ClassObject> a, b;
    Krel::Model ma = buildTree(a);
    Krel::Model mb = buildTree(b);
    // The third group starts with version 3, name-based with MD5, and the fourth with 8, 9, a or
    // b, the standard variant.
    const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-3[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    EXPECT_TRUE(std::regex_match(Krel::getUuid(a[3], "seed").to_string(), form));
    // The key is the containment path with list indexes, then "#", then the seed as given; a "#"
    // inside the seed is not escaped.
    EXPECT_EQ(Krel::getUuidKey(a[3], "s#m#u"), "children[1]/kids[0]#s#m#u");
    EXPECT_EQ(Krel::getUuid(a[3], "seed"), Krel::getUuid(a[3], "seed"));
    EXPECT_EQ(Krel::getUuid(a[3], "seed"), Krel::getUuid(b[3], "seed"));  // same place in an equal model
    EXPECT_NE(Krel::getUuid(a[3], "seed"), Krel::getUuid(a[3], "other"));
    EXPECT_NE(Krel::getUuid(a[0], "seed"), Krel::getUuid(a[1], "seed"));
    // An object without a container has no path, so its identity stands in for one. The top object
    // has an empty path, which leaves just "#" and the seed.
    ClassObject loose = make(ma, "Node");
    EXPECT_EQ(Krel::getUuidKey(loose, "x"), "#" + std::to_string(loose.identity()) + "#x");
    EXPECT_EQ(Krel::getUuidKey(ma.getTopObject(), "x"), "#x");
}

TEST(Uuids, Md5NameBasedFormOfTheKey) {
    std::vector<ClassObject> a;
    const Krel::Model m = buildTree(a);
    // A fixed value, since the loop below takes its input from getUuidKey() and would follow a
    // change in the form of the key without failing.
    EXPECT_EQ(Krel::getUuid(a[3], "seed"), "5cf384ca-c902-3790-8eb5-5fbf9331f198");
    // Keys of every length around the 64-byte blocks of the digest.
    for (std::size_t length = 0; length < 200; ++length) {
        // The path and its "#" take 20 characters, so the keys run from 20 to 219 bytes. MD5
        // padding needs 9 bytes, so a seed of 36 characters, a key of 56, is the first to spill
        // into a second block.
        const std::string seed(length, static_cast<char>('a' + length % 26));
        Tamsk::MessageDigest md(Tamsk::MessageDigest::MD5);
        md.addData(Krel::getUuidKey(a[3], seed));
        std::vector<std::uint8_t> d = md.result();
        // Keeps the low four bits and puts the version into the high ones, so 0x97 becomes 0x37.
        // The next line sets the top two bits to the variant, so 0xEE becomes 0xAE.
        d[6] = static_cast<std::uint8_t>((d[6] & 0x0F) | 0x30);
        d[8] = static_cast<std::uint8_t>((d[8] & 0x3F) | 0x80);
        std::string expected;
        for (std::size_t i = 0; i < 16; ++i) {
            static const char* hex = "0123456789abcdef";
            // Dashes before bytes 4, 6, 8 and 10 give groups of 8, 4, 4, 4 and 12 digits.
            if (i == 4 || i == 6 || i == 8 || i == 10) expected += '-';
            expected += hex[d[i] >> 4];
            expected += hex[d[i] & 0x0F];
        }
        EXPECT_EQ(Krel::getUuid(a[3], seed).to_string(), expected) << length;
    }
}
