// Writer state: placement, qualified names, queues and split assignment, outside a write.
#include <gtest/gtest.h>

#include "Krel/UserMessage.hpp"
#include "WriterTestSupport.hpp"

namespace writertest {
namespace {

using mmArplatform::Transforms::DelayedElement;
using mmArplatform::Transforms::PathScope;
using mmArplatform::Transforms::PathStack;
using mmArplatform::Transforms::QueuedElements;
using NamedElement = mm::foundation::NamedElement;

// Drives the writer's internal state directly and compares the names, queues and file assignments
// that result. The fixture gives each test a small model and a path stack already standing in
// /A/B/, as if that package were being written. Tests map or split an element, ask moveElement
// whether it is to be skipped here, and look into the queue maps to see where it went. State
// builds up within a test: setQName records names, moveElement leaves visited marks and
// multiFileMode switches to the second pass, so the order of statements matters.
class Placement : public ::testing::Test {
protected:
    // Each entry is a whole path rather than one segment, so the top alone tells where the writer
    // stands. The entries match the model packages made below, which is why elem and other count
    // as being in their own package.
    Placement() { state.fPathStack.assign({u"/", u"/A/", u"/A/B/"}); }
    ArModel m;
    Krel::ClassObject a = m.package(m.root, "A");
    Krel::ClassObject b = m.package(a, "B");
    Krel::ClassObject elem = m.element(b, "types.Integer", "Elem");
    Krel::ClassObject other = m.element(b, "types.Integer", "Other");
    ArxmlWriteTransformer writer;
    // Refers into writer, so it has to be declared after it: members are initialised in the order
    // of their declaration.
    ArxmlWriteTransformerImpl& state = writer.getImpl();

    // Looks up with find rather than operator[], so asking for a path does not create an empty
    // queue that a later check would see. Null means that nothing was queued under exactly this
    // key, trailing slash included.
    const QueuedElements* queued(const std::u16string& path) const {
        const auto it = state.fAdditionalElements.find(path);
        return it == state.fAdditionalElements.end() ? nullptr : it->second.get();
    }
};

TEST(PathTexts, PackagePartLastSegmentAndJoin) {
    using Impl = ArxmlWriteTransformerImpl;
    // The package part keeps its closing slash and is empty for a text without any slash. The name
    // part is what follows the last slash, hence empty for /A/B/.
    EXPECT_EQ(Impl::getPath(u"/A/B/Elem"), u"/A/B/");
    EXPECT_EQ(Impl::getPath(u"Elem"), u"");
    EXPECT_EQ(Impl::getName(u"/A/B/"), u"");
    EXPECT_EQ(Impl::getName(u"A"), u"A");
    EXPECT_EQ(Impl::getName(u"/A/B"), u"B");
    EXPECT_EQ(Impl::getName(std::u16string()), u"");
    // An absolute second path replaces the first; a relative one is joined below it with a single
    // slash.
    EXPECT_EQ(Impl::getPackage(u"/A", u"/Types"), u"/Types");
    EXPECT_EQ(Impl::getPackage(u"/A", u"Types"), u"/A/Types");
    PathStack stack;
    {
        // A scope pushes on construction and pops on destruction. The inner block ends both scopes
        // before the stack is checked for being empty.
        PathScope root(stack, u"/");
        PathScope child(stack, u"Pkg");
        EXPECT_EQ(stack.top(), u"/Pkg/");
    }
    EXPECT_TRUE(stack.empty());
}

// The level of a scope is made when asked for, from the texts of the scopes open then; a level
// asked for again is the one made before, among many.
TEST(PathTexts, LevelsMadeWhenAskedNameTheirWholePath) {
    PathStack stack;
    stack.push(u"/");
    stack.push(u"A");
    stack.push(u"B");
    // B goes away without its level ever having been asked for, so the level of C has to be built
    // from / and A alone.
    stack.pop();
    stack.push(u"C");
    const auto c = stack.topLevel();
    EXPECT_EQ(stack.levels().path(c, u"x"), u"/A/C/x");
    stack.pop();
    stack.push(u"C");
    // Popping C and pushing the same name at the same place must give the same id, not a second
    // level with an equal path.
    EXPECT_EQ(stack.topLevel(), c);

    // A whole path that is not below the top replaces the text: the scopes under it keep theirs.
    stack.push(u"D");
    // Unlike push, which adds one segment to the top, push_back takes a whole path. /Z/ is not
    // below /A/C/D/, and popping it brings the old text back.
    stack.push_back(u"/Z/");
    EXPECT_EQ(stack.levels().path(stack.topLevel()), u"/Z/");
    stack.pop();
    EXPECT_EQ(stack.levels().path(stack.topLevel()), u"/A/C/D/");

    std::vector<mmArplatform::Transforms::PathLevels::Id> made;
    // The first pass records the id of each of 1000 siblings, the second expects the same ids
    // again. Each scope closes at the end of its round, so the names lie side by side under
    // /A/C/D/ instead of nesting.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < 1000; ++i) {
            const std::u16string name = u"P" + Krel::String(std::to_string(i)).str();
            PathScope scope(stack, name);
            if (pass == 0)
                made.push_back(stack.topLevel());
            else
                ASSERT_EQ(stack.topLevel(), made[i]) << i;
        }
    // The id still gives its path although the scope that made it is long closed.
    EXPECT_EQ(stack.levels().path(made[999]), u"/A/C/D/P999/");
}

TEST_F(Placement, UserPath_StaysInItsPackageOrIsQueuedThere) {
    writer.mapNamedElementToAutosarPath(NamedElement(elem), u"/A/B/Renamed", Krel::String());
    // False means that the element is to be written here: the package of /A/B/Renamed is the top
    // of the stack. The call also marks the element as visited, so the same question gives true
    // further down.
    EXPECT_FALSE(state.moveElement(NamedElement(elem), Krel::String()));
    EXPECT_EQ(state.setQName(elem, Krel::String()), u"Renamed");
    EXPECT_TRUE(state.moveElement(NamedElement(elem), Krel::String()));  // visited now

    // Mapped elsewhere: queued under the package of the path, with every package on that path.
    writer.mapNamedElementToAutosarPath(NamedElement(other), u"/C/D/Other", Krel::String());
    EXPECT_TRUE(state.moveElement(NamedElement(other), Krel::String()));
    ASSERT_NE(queued(u"/C/D/"), nullptr);
    EXPECT_EQ(queued(u"/C/D/")->size(), 1u);
    // Each package on the way lists its next segment: / holds C and /C/ holds D. That way the
    // queue at /C/D/ can be reached from the root although the model has no such packages.
    EXPECT_EQ(state.fAdditionalPackages[u"/"], std::set<std::u16string>{u"C"});
    EXPECT_EQ(state.fAdditionalPackages[u"/C/"], std::set<std::u16string>{u"D"});
    // A mapping for another role does not count.
    EXPECT_FALSE(state.hasUserName(NamedElement(other), Krel::String(u"IMPL")));
}

TEST_F(Placement, UserPath_WithoutPackageAlwaysMoves) {
    // Alone has no slash, so its package part is empty. That can never equal the top /A/B/, and
    // the element lands in the queue with the empty key.
    writer.mapQnameToAutosarPath(NamedElement(elem).qualifiedName().str(), u"Alone", Krel::String());
    EXPECT_EQ(writer.getAutosarShortName(NamedElement(elem), Krel::String()), u"Alone");
    EXPECT_TRUE(state.moveElement(NamedElement(elem), Krel::String()));
    EXPECT_NE(queued(u""), nullptr);
}

TEST_F(Placement, Mappings_LaterPathReplacesOneRoleAndKeepsOthers) {
    const std::u16string qname = NamedElement(elem).qualifiedName().str();
    writer.mapQnameToAutosarPath(qname, u"/X/First", Krel::String());
    writer.mapQnameToAutosarPath(qname, u"/X/Second", Krel::String());
    writer.mapQnameToAutosarPath(qname, u"/X/Impl", Krel::String(u"IMPL"));
    // A mapping belongs to a qualified name together with a role: the second path without a role
    // replaces the first, while the one for IMPL stands beside it.
    EXPECT_EQ(state.getUserName(NamedElement(elem), Krel::String()), u"/X/Second");
    EXPECT_EQ(state.getUserName(NamedElement(elem), Krel::String(u"IMPL")), u"/X/Impl");
}

TEST_F(Placement, SecondPass_OnlyOtherFilesAndEarlierMovesSkip) {
    writer.mapNamedElementToAutosarPath(NamedElement(other), u"/C/Other", Krel::String());
    state.fCurrentFile = u"";
    state.split(elem, u"f.arxml", Krel::String());
    writer.multiFileMode = true;
    EXPECT_TRUE(state.moveElement(NamedElement(elem), Krel::String()));   // belongs to f.arxml
    EXPECT_TRUE(state.moveElement(NamedElement(other), Krel::String()));  // written under /C/
    EXPECT_TRUE(state.fAdditionalElements.empty());                       // nothing queued
    // Moving on to f.arxml turns the answer for elem around, because its assigned file is now the
    // current one. In the first pass a repeated call would give true; here it stays false.
    state.fCurrentFile = u"f.arxml";
    EXPECT_FALSE(state.moveElement(NamedElement(elem), Krel::String()));
    EXPECT_FALSE(state.moveElement(NamedElement(elem), Krel::String()));  // no visited marks
}

TEST_F(Placement, SplitElement_QueuedForItsFileAndWrittenHereInTheFirstPass) {
    state.split(elem, u"f.arxml", Krel::String());
    // Being assigned to another file does not make the first pass skip the element. It is written
    // here and queued for f.arxml as well.
    EXPECT_FALSE(state.moveElement(NamedElement(elem), Krel::String()));
    const QueuedElements* forFile = state.getAdditionalElements(u"/A/B/", u"f.arxml");
    ASSERT_NE(forFile, nullptr);
    EXPECT_EQ(forFile->size(), 1u);
    // The packages leading to a queued element are kept per file, apart from those of the main
    // output.
    EXPECT_EQ(state.fFileAdditionalPackages[u"f.arxml"][u"/A/"], std::set<std::u16string>{u"B"});
}

TEST_F(Placement, QualifiedNames_FirstNameKeptAndFound) {
    EXPECT_EQ(state.setQName(elem, Krel::String()), u"Elem");
    // Naming the element again from another place must not give it a second path: the short name
    // comes back and the recorded name stays /A/B/Elem.
    state.fPathStack.assign({u"/", u"/Z/"});
    EXPECT_EQ(state.setQName(elem, Krel::String()), u"Elem");
    EXPECT_EQ(writer.getAutosarQualifiedName(NamedElement(elem), Krel::String()), u"/A/B/Elem");
    EXPECT_EQ(writer.getAutosarQualifiedPkgName(NamedElement(elem)), u"/A/B");
    EXPECT_EQ(state.findElement(u"/A/B/Elem", Krel::String()), elem);
    // The role is part of the key, so a name recorded without one is not found for IMPL.
    EXPECT_FALSE(state.findElement(u"/A/B/Elem", Krel::String(u"IMPL")).isValid());

}

TEST_F(Placement, ReferenceNames_PathOfWhatIsNotWrittenAndReportOnlyWithoutName) {
    // Targets this export has not named: the path recorded on them, else their path in the model
    // made as the writer makes SHORT-NAMEs; only an object without a name has none.
    const Krel::ClassObject recorded = m.element(b, "types.Integer", "Moved");
    recorded.setExternalToolInfo(Krel::ExternalToolInfo(u"ARXML_ORGPATH", u"/Elsewhere/Moved"));
    const Krel::ClassObject swc = m.element(b, "arplatform.component.AtomicComponent", "Swc");
    const Krel::ClassObject port = m.make("arplatform.port.DataReceiverPort", swc, "ReceiverPorts", "In");
    const Krel::ClassObject unplaced = m.make("types.Integer", Krel::ClassObject(), nullptr, "Loose");
    const Krel::ClassObject unnamed = m.element(b, "types.Integer", nullptr);
    struct Case {
        const char* what;
        Krel::ClassObject target;
        const char* role;
        std::u16string text;
    };
    const Case cases[] = {
        {"in the model", other, "", u"/A/B/Other"},
        {"in the model, prefixed role", other, "COMPU", u"/A/B/COMPU_Other"},
        {"below an element", port, "", u"/A/B/Swc/In"},
        {"recorded path", recorded, "", u"/Elsewhere/Moved"},
        {"in no package", unplaced, "", u"/Loose"},
        {"without name", unnamed, "", u"NO REF FOUND"},
    };
    // Makes COMPU put its prefix before the last segment only, so Other becomes /A/B/COMPU_Other.
    state.fPrefixRoles[u"COMPU"] = true;
    Krel::testing::CollectingMessageStream messages;
    // Declared after the stream it points to, so it is destroyed first.
    Krel::testing::ScopedMessageStream scope(&messages);
    for (const bool secondPass : {false, true}) {
        writer.multiFileMode = secondPass;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(state.getQName(c.target, Krel::String(c.role)), c.text);
        }
    }
    // Once, in the second pass, naming the element being written (the top of the path stack).
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].getType(), Krel::UserMessage::Error);
    EXPECT_EQ(messages.messages[0].getClassifier(), "QDK autosar xmlWriterCannotReference");
    EXPECT_NE(messages.messages[0].getText().to_string().find("'/A/B'"), std::string::npos)
        << messages.messages[0].getText().to_string();
}

TEST_F(Placement, QualifiedNames_ThousandsOfPairsKeepTheirNamesAndMarks) {
    // Enough pairs for the records' index to grow several times; every third pair also in a role.
    std::vector<Krel::ClassObject> elements;
    for (int i = 0; i < 3000; ++i) elements.push_back(m.element(b, "types.Integer", ("E" + std::to_string(i)).c_str()));
    const Krel::String impl(u"IMPL");
    for (std::size_t i = 0; i < elements.size(); ++i) {
        // Marks and names get different patterns on purpose: index 6 has a mark and both names,
        // index 3 has both names but no mark, index 2 a mark and just the plain name. A mix-up
        // between neighbouring records would show.
        if (i % 2 == 0) {
            EXPECT_FALSE(state.moveElement(NamedElement(elements[i]), Krel::String()));
        }
        state.setQName(elements[i], Krel::String());
        if (i % 3 == 0) state.setQName(elements[i], impl);
    }
    for (std::size_t i = 0; i < elements.size(); ++i) {
        SCOPED_TRACE(i);
        const std::u16string name = u"/A/B/E" + bx::i18n::to_ustring(std::to_string(i));
        ASSERT_TRUE(state.findQName(elements[i], Krel::String()).has_value());
        EXPECT_EQ(*state.findQName(elements[i], Krel::String()), name);
        EXPECT_EQ(state.findQName(elements[i], impl).has_value(), i % 3 == 0);
        // IMPL2 begins like the recorded role, so a comparison of the first characters alone would
        // fail here.
        EXPECT_FALSE(state.findQName(elements[i], Krel::String(u"IMPL2")).has_value());
        EXPECT_EQ(state.alreadyVisited(NamedElement(elements[i]), Krel::String()), i % 2 == 0);
        // Marks are kept per role too: having a name for IMPL does not make the pair visited.
        EXPECT_FALSE(state.alreadyVisited(NamedElement(elements[i]), impl));
    }
    EXPECT_FALSE(state.findQName(elem, Krel::String()).has_value());
}

TEST_F(Placement, ShortNames_PrefixRolesAndLengthLimit) {
    const Krel::ClassObject longName = m.element(b, "types.CompuMethod", "AVeryLongCompuMethodNameOfFortyChars");
    EXPECT_EQ(writer.getAutosarShortName(NamedElement(elem), Krel::String(u"COMPU")), u"COMPU_Elem");
    EXPECT_EQ(writer.getAutosarShortName(NamedElement(elem), Krel::String(u"IMPL")), u"Elem");
    // The model name has 36 characters and COMPU_ adds 6, which makes 42. The cut to 32 takes from
    // the end, so the prefix stays whole.
    const std::u16string cut = writer.getAutosarShortName(NamedElement(longName), Krel::String(u"COMPU"));
    EXPECT_EQ(cut.size(), 32u);
    EXPECT_EQ(cut.compare(0, 6, u"COMPU_"), 0);
    EXPECT_FALSE(state.fPrefixRoles[u"IMPL"]);  // entered as false by the lookup
}

TEST_F(Placement, DefaultPackages_AbsoluteForAllRelativeBesideThePackage) {
    writer.setDataTypesPkgName(u"/Types");
    EXPECT_TRUE(state.hasDefaultPkg(NamedElement(elem)));
    EXPECT_EQ(state.getDefaultPkg(NamedElement(elem)), u"/Types");
    EXPECT_FALSE(state.hasDefaultPkg(NamedElement(a)));  // a package has no default package

    // A relative name for an element not named yet: beside the package being written, and the
    // element stays there when it is reached in that package.
    writer.setDataTypesPkgName(u"Types");
    // Types is joined to the top /A/B/, which gives the queue key /A/B/Types/.
    EXPECT_TRUE(state.moveElement(NamedElement(other), Krel::String()));
    ASSERT_NE(queued(u"/A/B/Types/"), nullptr);
    // Stands in for the writer entering the queued package. The relative name must not be joined
    // once more here, or the element would move on to /A/B/Types/Types/.
    state.fPathStack.push_back(u"/A/B/Types/");
    EXPECT_FALSE(state.moveElement(NamedElement(other), Krel::String()));
    EXPECT_EQ(state.setQName(other, Krel::String()), u"Other");
    EXPECT_EQ(writer.getAutosarQualifiedName(NamedElement(other), Krel::String()), u"/A/B/Types/Other");
}

TEST_F(Placement, SplitByQualifiedName_LongestPrefixAndRoleKeys) {
    writer.split([] {
        Krel::Sequence<Krel::String> names = Krel::MakeSequence<Krel::String>();
        names.append(Krel::String(u"/A"));
        return names;
    }(), u"a.arxml", Krel::String());
    state.split(Krel::String(u"/A/B"), u"b.arxml", Krel::String());
    state.split(Krel::String(u"/A/B/Elem"), u"impl.arxml", Krel::String(u"IMPL"));
    // A role is appended to the path after a # sign, which keeps this entry apart from one for the
    // plain element.
    EXPECT_EQ(state.fSplitQNames.count(u"/A/B/Elem#IMPL"), 1u);
    // Both /A and /A/B cover this path and the longer one decides.
    EXPECT_EQ(state.getEffectiveFileName(u"/A/B/C/", u"main"), u"b.arxml");
    // Doubled slashes count as one, so this is /A/X, which only /A covers.
    EXPECT_EQ(state.getEffectiveFileName(u"//A//X", u"main"), u"a.arxml");
    EXPECT_EQ(state.getEffectiveFileName(u"/A/B/Elem", u"main"), u"b.arxml");  // role keys never match
    EXPECT_EQ(state.getEffectiveFileName(u"/Q/", u"main"), u"main");
    EXPECT_EQ(state.fSplitFiles, (std::set<std::u16string>{u"a.arxml", u"b.arxml", u"impl.arxml"}));
    // The role key is matched by placement only for that role.
    EXPECT_FALSE(state.moveElement(NamedElement(elem), Krel::String(u"IMPL")));  // queued for impl.arxml
    EXPECT_NE(state.getAdditionalElements(u"/A/B/", u"impl.arxml"), nullptr);
}

TEST_F(Placement, Queues_EachPairOnceAndPathsGetTheirSlash) {
    const DelayedElement pair(elem, Krel::String());
    // The two calls differ only in the closing slash. They must meet under one key, and the second
    // must not add the pair again.
    state.addAdditionalElements(u"/A/B", pair, u"");
    state.addAdditionalElements(u"/A/B/", pair, u"");
    ASSERT_NE(queued(u"/A/B/"), nullptr);
    EXPECT_EQ(queued(u"/A/B/")->size(), 1u);
    EXPECT_EQ(state.fAdditionalPackages[u"/"], std::set<std::u16string>{u"A"});
    EXPECT_EQ(state.fAdditionalPackages[u"/A/"], std::set<std::u16string>{u"B"});
    // Counting under the top path: elements and packages apart.
    state.addAdditionalElements(u"/A/B/", DelayedElement(m.package(b, "Sub"), Krel::String()), u"");
    EXPECT_EQ(state.getAdditionalElementCount(u"", false), 1u);
    EXPECT_EQ(state.getAdditionalElementCount(u"", true), 1u);
    // Nothing is queued in the second pass.
    writer.multiFileMode = true;
    state.addAdditionalElements(u"/N/", pair, u"");
    // Uses count because operator[] would itself create the entry whose absence is checked.
    EXPECT_EQ(state.fAdditionalElements.count(u"/N/"), 0u);
}

TEST(DelayedElements, IdentityThenRoleAndConsistentHash) {
    ArModel m;
    const Krel::ClassObject x = m.package(m.root, "X");
    // A second handle to the same model object, reached through the content of the root. Equality
    // has to follow the object, not the handle.
    const Krel::ClassObject sameX = m.root.getContent()[0];
    const DelayedElement plain(x, Krel::String());
    const DelayedElement impl(x, Krel::String(u"IMPL"));
    const DelayedElement again(sameX, Krel::String());
    EXPECT_TRUE(plain == again);
    // Pairs that compare equal must hash equal, or a hashed container would hold both.
    EXPECT_EQ(DelayedElement::Hash()(plain), DelayedElement::Hash()(again));
    EXPECT_FALSE(plain == impl);
    // For the same object the empty role sorts before IMPL, and only in one direction, as a strict
    // order requires.
    EXPECT_TRUE(plain < impl);
    EXPECT_FALSE(impl < plain);
}

} // namespace
} // namespace writertest
