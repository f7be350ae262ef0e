// The AUTOSAR 2.x/3.x reader: the accepted root namespaces, the top-level rules, packages with their
// identifiable texts and admin data, identity with and without UUIDs, the composite, reference and
// proxy hooks, and the guards of the frame.
#include "ReaderStateSupport.hpp"
#include "ReaderTestSupport.hpp"

#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include "Krel/Exception.hpp"
#include "Krel/Log.hpp"
#include "Velmora/metamodel/Metamodel.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/core/ToolInfoHelper.hpp"
#include "arxml/reader/ReaderScopeTable.hpp"
#include "arxml/reader3/ArxmlReadTransformerImpl.hpp"

namespace {

using Krel::Serializer::Context;
using mmArplatform::Transforms::ArxmlReadTransformer;
using Impl = ArxmlReadTransformer::ArxmlReadTransformerImpl;
namespace mm = Velmora::metamodel;

// A 2.x/3.x file in the namespace around the given content of TOP-LEVEL-PACKAGES.
std::string arxml3(const std::string& packages, const std::string& ns = "http://autosar.org/3.2.1") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<AUTOSAR xmlns=\"" + ns + "\">\n<TOP-LEVEL-PACKAGES>\n" +
           packages + "</TOP-LEVEL-PACKAGES>\n</AUTOSAR>\n";
}

mmArplatform::ArxmlImporterOptions options3(bool useUuid = true) { return mmArplatform::ArxmlImporterOptions(false, useUuid); }

readertest::Import import3(const std::string& text, bool useUuid = true) {
    return readertest::importText(text, options3(useUuid));
}

// The 2.x/3.x reader on its own, with the domain, resolver and merger one import sets up.
struct Reader3 : readertest::ReaderOf<ArxmlReadTransformer> {
    explicit Reader3(const mmArplatform::ArxmlImporterOptions& options = options3()) : ReaderOf(options) {}
};

// A scope of no rows of its own, for elements opened in a test.
const Impl::ScopeRow kNoRows[] = {QZ_CONSUME(mmArplatform::tags::kElements, Enter, "dontProcessElements")};

const char* const kPackageLine = "    packagedElement: arplatform.common.Package \"A\"\n";

TEST(Reader3Root, EveryAcceptedNamespaceIsReadInItsOwnNamespace) {
    const std::string package = "<AR-PACKAGE><SHORT-NAME>A</SHORT-NAME></AR-PACKAGE>\n";
    for (const Krel::String& ns : mmArplatform::tags::kAutosar3Namespaces) {
        SCOPED_TRACE(ns.to_string());
        const readertest::Import import = import3(arxml3(package, ns.to_string()));
        EXPECT_NE(import.dump().find(kPackageLine), std::string::npos) << import.dump();
        EXPECT_TRUE(import.keys().empty());
        // A child in another accepted namespace matches no rule of this root.
        const std::string other = ns.to_string() == "http://autosar.org/3.1.4" ? "http://autosar.org/3.2.2"
                                                                                : "http://autosar.org/3.1.4";
        const readertest::Import foreign =
            import3(arxml3("<AR-PACKAGE xmlns=\"" + other + "\"><SHORT-NAME>A</SHORT-NAME></AR-PACKAGE>\n", ns.to_string()));
        EXPECT_EQ(foreign.dump().find("arplatform.common.Package"), std::string::npos) << foreign.dump();
    }
    // Releases outside the table, and the 4.0 namespace, open no root; the releases this reader knows
    // but does not read are reported at the root, naming the releases it reads, and nothing inside
    // them is counted as not read.
    for (const char* ns : {"http://autosar.org/3.1.5", "http://autosar.org/3.2.3", "http://autosar.org/schema/r4.0"}) {
        SCOPED_TRACE(ns);
        const std::string file = arxml3(package, ns);
        const readertest::Import import = import3(file);
        EXPECT_EQ(import.dump(), "Domain: foundation.Domain\n");
        if (std::string(ns).find("schema") != std::string::npos) {
            EXPECT_TRUE(import.keys().empty());
            continue;
        }
        ASSERT_EQ(import.keys(), std::vector<std::string>{"xmlReaderUnsupportedRelease"});
        const std::string text = arxmlhost::formatMessage(import.messages.front());
        EXPECT_NE(text.find(":2: error: "), std::string::npos) << text;
        EXPECT_NE(text.find("'" + std::string(ns) + "'"), std::string::npos) << text;
        EXPECT_NE(text.find("are http://autosar.org, 2.1.0, 2.1.1,"), std::string::npos) << text;
        EXPECT_NE(text.find(", 3.1.4, 3.2.1, 3.2.2"), std::string::npos) << text;
    }
}

TEST(Reader3Root, AFileAfterAnUnreadReleaseIsReadWhole) {
    readertest::TempFile unread(arxml3("<AR-PACKAGE><SHORT-NAME>Gone</SHORT-NAME></AR-PACKAGE>\n", "http://autosar.org/3.2.3"));
    readertest::TempFile read(arxml3("<AR-PACKAGE><SHORT-NAME>A</SHORT-NAME><ELEMENTS><PHYSICAL-DIMENSION>"
                                     "<SHORT-NAME>D</SHORT-NAME><MASS-EXP>1</MASS-EXP><MASS-EXP>2</MASS-EXP>"
                                     "</PHYSICAL-DIMENSION></ELEMENTS></AR-PACKAGE>\n"));
    readertest::Import import;
    import.domain = arxmlhost::createDomain();
    {
        arxmlhost::MessageCollector messages;
        arxmlhost::importFiles({unread.path(), read.path()}, import.domain, options3());
        import.messages = messages.messages();
    }
    EXPECT_NE(import.dump().find(kPackageLine), std::string::npos) << import.dump();
    EXPECT_EQ(import.dump().find("Gone"), std::string::npos) << import.dump();
    // Only what the second file does not read is counted, at its own position.
    ASSERT_EQ(import.keys(), (std::vector<std::string>{"xmlReaderUnsupportedRelease", "xmlReaderElementsNotRead"}));
    const std::string notRead = arxmlhost::formatMessage(import.messages.back());
    EXPECT_NE(notRead.find(read.path() + ":4: "), std::string::npos) << notRead;
    EXPECT_NE(notRead.find(": 1 elements were not read"), std::string::npos) << notRead;
}

TEST(Reader3Root, TopLevelRulesLiveWhileTheRootIsOpen) {
    for (const bool compositions : {true, false}) {
        SCOPED_TRACE(compositions);
        mmArplatform::ArxmlImporterOptions options = options3();
        options.importCompositions = compositions;
        Reader3 r(options);
        const std::size_t enterBefore = r.transformer->preTransforms.size();
        const std::size_t leaveBefore = r.transformer->postTransforms.size();
        // The catch-alls, then the enter and leave rule of the root in each namespace, read or not.
        EXPECT_EQ(enterBefore, 20u);
        EXPECT_EQ(leaveBefore, 20u);
        Context root = r.impl.createAutosarContext(mmArplatform::tags::kAutosar, u"http://autosar.org/3.0.2",
                                                   Krel::String(), Krel::String());
        r.impl.processAutosar(root);
        EXPECT_EQ(r.impl.workingNamespace, u"http://autosar.org/3.0.2");
        EXPECT_EQ(r.transformer->preTransforms.size() - enterBefore, compositions ? 26u : 25u);
        // Every top-level rule reads its element to its end.
        EXPECT_EQ(r.transformer->postTransforms.size() - leaveBefore, compositions ? 26u : 25u);
        bool composition = false;
        for (std::size_t i = enterBefore; i < r.transformer->preTransforms.size(); ++i) {
            const Context& rule = r.transformer->preTransforms[i].first;
            EXPECT_EQ(rule.uri(), u"http://autosar.org/3.0.2");
            composition = composition || rule.roleName() == u"COMPOSITION-TYPE";
        }
        EXPECT_EQ(composition, compositions);
        root.setIsEndElement(true);
        r.impl.postProcessAutosar(root);
        EXPECT_EQ(r.transformer->preTransforms.size(), enterBefore);
        EXPECT_EQ(r.transformer->postTransforms.size(), leaveBefore);
    }
}

// The documentation and admin data of the 4.0 fixture, written in the 3.2.1 schema (where a
// DOC-REVISION has no STATE and its DATE is a date and time), make the same tree.
TEST(Reader3Packages, IdentifiableTextsAndAdminDataAsInAutosar4) {
    const std::string fixtures = QUARRIN_FIXTURES_DIR;
    std::string output;
    EXPECT_EQ(readertest::runHost("dump " + fixtures + "/identifiable3.arxml", output), 0);
    std::ifstream expected(fixtures + "/identifiable3.dump", std::ios::binary);
    std::stringstream text;
    text << expected.rdbuf();
    EXPECT_EQ(output, text.str());
}

TEST(Reader3Packages, ElementsNotYetReadLandInNoPackage) {
    const readertest::Import import = import3(arxml3(R"(<AR-PACKAGE><SHORT-NAME>P</SHORT-NAME>
  <ELEMENTS>
    <ECU-CONFIGURATION><SHORT-NAME>Ecu</SHORT-NAME><LONG-NAME><L-4 L="EN">ecu</L-4></LONG-NAME>
      <ADMIN-DATA><SDGS><SDG GID="g"><SD GID="s">1</SD></SDG></SDGS></ADMIN-DATA></ECU-CONFIGURATION>
    <SWC-IMPLEMENTATION><SHORT-NAME>C</SHORT-NAME><CATEGORY>X</CATEGORY>
      <ADMIN-DATA><LANGUAGE>DE</LANGUAGE></ADMIN-DATA></SWC-IMPLEMENTATION>
    <CHAR-TYPE><SHORT-NAME>I</SHORT-NAME><ENCODING>UTF-8</ENCODING></CHAR-TYPE>
  </ELEMENTS>
  <SUB-PACKAGES><AR-PACKAGE><SHORT-NAME>Q</SHORT-NAME></AR-PACKAGE></SUB-PACKAGES>
</AR-PACKAGE>
)"));
    EXPECT_EQ(import.dump(), "Domain: foundation.Domain \"AUTOSAR\"\n"
                             "  RootPackage: arplatform.common.AUTOSAR \"AUTOSAR\"\n"
                             "    packagedElement: arplatform.common.Package \"P\"\n"
                             "      packagedElement: arplatform.common.Package \"Q\"\n");
    // What is not read is counted where each such element starts, once per file.
    EXPECT_EQ(import.keys(), std::vector<std::string>{"xmlReaderElementsNotRead"});
    ASSERT_FALSE(import.messages.empty());
    EXPECT_EQ(import.messages.front().getText().to_string(),
              "3 elements were not read and will not be exported: ECU-CONFIGURATION \u00D71, "
              "SWC-IMPLEMENTATION \u00D71, CHAR-TYPE \u00D71");
}

// What the shared bodies report in a 4.0 file they report in a 2.x/3.x file too.
TEST(Reader3Packages, SharedBodiesReportAsForAutosar4) {
    struct Case {
        const char* what;
        std::string packages;
        std::vector<std::string> keys;
        std::string dumpLine;  // a line the dump holds
    };
    const Case cases[] = {
        {"references to no file's element keep their paths",
         "<AR-PACKAGE><SHORT-NAME>P</SHORT-NAME><ADMIN-DATA><SDGS><SDG GID=\"g\">\n"
         "<SDG-CAPTION-REF>/Nowhere/Cap</SDG-CAPTION-REF><SDX ID-CLASS=\"AR-PACKAGE\">/Nowhere</SDX>\n"
         "</SDG></SDGS></ADMIN-DATA></AR-PACKAGE>\n",
         {"unresolvedReference", "unresolvedReference"},
         "        sdg: arplatform.common.Sdg gid=\"g\" sdgCaptionRef->?/Nowhere/Cap\n"
         "          sdgContents: arplatform.common.Sdx sdx->?/Nowhere\n"},
        {"sibling packages of one name are merged",
         "<AR-PACKAGE><SHORT-NAME>A</SHORT-NAME></AR-PACKAGE>\n<AR-PACKAGE><SHORT-NAME>A</SHORT-NAME></AR-PACKAGE>\n",
         {"xmlReaderSiblingPackagesMerged"},
         kPackageLine},
        {"a package inside a name is misplaced",
         "<AR-PACKAGE><SHORT-NAME>A<AR-PACKAGE><SHORT-NAME>B</SHORT-NAME></AR-PACKAGE></SHORT-NAME></AR-PACKAGE>\n",
         {"xmlReaderMisplacedElement"},
         kPackageLine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const readertest::Import import = import3(arxml3(c.packages));
        EXPECT_EQ(import.keys(), c.keys);
        EXPECT_NE(import.dump().find(c.dumpLine), std::string::npos) << import.dump();
    }
}

// With UUIDs in use, an element's UUID is its identity: a package read again under another path
// with the same UUID is the same object; without them, the path is.
TEST(Reader3Identity, UuidOrPathIsTheIdentity) {
    for (const bool useUuid : {true, false}) {
        SCOPED_TRACE(useUuid);
        readertest::TempFile first(arxml3("<AR-PACKAGE UUID=\"u-1\"><SHORT-NAME>A</SHORT-NAME></AR-PACKAGE>\n"));
        readertest::TempFile second(arxml3("<AR-PACKAGE UUID=\"u-1\"><SHORT-NAME>B</SHORT-NAME></AR-PACKAGE>\n"));
        const Krel::ClassObject domain = arxmlhost::createDomain();
        arxmlhost::importFiles({first.path()}, domain, options3(useUuid));
        arxmlhost::importFiles({second.path()}, domain, options3(useUuid));
        const std::string dump = arxmlhost::dump(domain);
        EXPECT_EQ(dump.find("Package \"A\"") == std::string::npos, useUuid) << dump;
        EXPECT_NE(dump.find("Package \"B\""), std::string::npos) << dump;
        const Krel::ClassObject b = readertest::findByPath(domain, "/B");
        ASSERT_TRUE(b.isValid());
        EXPECT_EQ(mmArplatform::ToolInfoHelper::getToolInfo(b, u"").getExternalId().to_string(),
                  useUuid ? "u-1" : "");
    }
}

TEST(Reader3Identity, EmptyNamesAndUuidsUsedTwiceAreReported) {
    const readertest::Import import = import3(arxml3("<AR-PACKAGE UUID=\"u-1\"><SHORT-NAME>A</SHORT-NAME></AR-PACKAGE>\n"
                                                     "<AR-PACKAGE UUID=\"u-1\"><SHORT-NAME>B</SHORT-NAME></AR-PACKAGE>\n"
                                                     "<AR-PACKAGE><SHORT-NAME></SHORT-NAME></AR-PACKAGE>\n"));
    ASSERT_EQ(import.keys(), (std::vector<std::string>{"xmlReaderSameUuidForDifferentElements",
                                                       "xmlReaderEmptyValueElement"}));
    const Krel::UserMessage& twice = import.messages[0];
    EXPECT_EQ(twice.getLine(), 5u);
    EXPECT_NE(twice.getFile().find("reader_test_"), std::string::npos);
    EXPECT_EQ(twice.getText().to_string(), "UUID 'u-1' of '/B' is already used by '/A'");
    EXPECT_EQ(import.messages[1].getLine(), 6u);
    // Both elements stay, each under its own path.
    EXPECT_TRUE(readertest::findByPath(import.domain, "/A").isValid());
    EXPECT_TRUE(readertest::findByPath(import.domain, "/B").isValid());
}

// A suffix set for the next identifiable is appended to its identity, its UUID or its path, and
// is taken by that one only.
TEST(Reader3Identity, ThePendingSuffixGoesToTheNextIdentity) {
    for (const bool withUuid : {true, false}) {
        SCOPED_TRACE(withUuid);
        Reader3 r;
        const auto name = [&](const char16_t* shortName, const char16_t* uuid) {
            Context start =
                r.impl.createAutosarContext(u"INTERNAL-BEHAVIOR", Krel::String(), Krel::String(), Krel::String());
            start.setKinds(Context::ElementKind);
            if (withUuid) start.addAttribute(Krel::String(), u"UUID", uuid);
            r.impl.openIdentifiableElement(start, mm::arplatform::component::names::AtomicComponent::kClass,
                                           mm::foundation::names::Package::kRolePackagedElement, kNoRows);
            Context end = r.impl.createAutosarContext(u"SHORT-NAME", Krel::String(), Krel::String(), Krel::String());
            end.setKinds(Context::ElementKind | Context::EndElementKind);
            end.setValue(shortName);
            const Krel::Serializer::ContextSequence emitted = r.impl.postProcessShortName(end);
            r.impl.postProcessIdentifiableElement(end);
            return emitted.empty() ? Krel::String() : emitted[0].value();
        };
        r.impl.nameSuffixPending = true;
        r.impl.nameSuffix = u"_InternalBehaviorDummyComponent_For_ARXML";
        EXPECT_EQ(name(u"IB", u"u-1").to_string(), withUuid ? "u-1_InternalBehaviorDummyComponent_For_ARXML"
                                                            : "/IB_InternalBehaviorDummyComponent_For_ARXML");
        EXPECT_FALSE(r.impl.nameSuffixPending);
        // Without a UUID the next identity is the short id that stands for its path.
        const Krel::String next = name(u"Next", u"u-2");
        EXPECT_EQ((withUuid ? next : r.impl.pathOfId(next)).to_string(), withUuid ? "u-2" : "/Next");
    }
}

TEST(Reader3Hooks, UpdateReferenceTakesTheWholeAliasThenTheShortestPrefix) {
    Reader3 r;
    r.impl.referenceAliases = {{u"/Old/C", u"/A/B/C"}, {u"/Empty", u""}};
    r.impl.addPackageAlias(u"/A/B", u"/Y");
    r.impl.addPackageAlias(u"/A", u"/X");
    r.impl.addPackageAlias(u"/P/Q", u"/R");
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"/Old/C", u"/X/B/C"},  // the whole-path alias, then the shorter of two prefixes
        {u"/A/B", u"/X/B"},      {u"/P/Q", u"/R"},   {u"/P/Q/C", u"/R/C"},
        {u"/P/Qx", u"/P/Qx"},    // a prefix ends at a "/"
        {u"/Empty", u"/Empty"},  // an alias to nothing is no alias
        {u"/Other", u"/Other"},
    };
    for (const auto& [path, expected] : cases) {
        SCOPED_TRACE(Krel::String(path).to_string());
        EXPECT_EQ(r.impl.updateReference(path), expected);
    }
    // Resolution goes through both kinds of alias.
    const Krel::ClassObject c = r.make("Velmora.metamodel.arplatform.common.Package", "/X/B/C");
    const Krel::ClassObject d = r.make("Velmora.metamodel.arplatform.common.Package", "/R/D");
    EXPECT_EQ(r.impl.resolveReference(u"/Old/C"), c);
    EXPECT_EQ(r.impl.resolveReferenceText(u"/P/Q/D"), d);
}

TEST(Reader3Hooks, IntegersAreSizedAndSignedByTheirLimits) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        bool hasMin, hasMax;
        double min, max;
        long long size;  // -1: none
        bool isSigned;
    };
    const Case cases[] = {
        {true, true, 0, 255, 8, false},  {true, true, -128, 127, 8, true}, {true, false, -5, 0, -1, false},
        {true, true, inf, 5, -1, false}, {true, true, -1, inf, -1, true},  {true, true, 0, nan, -1, false},
    };
    Reader3 r;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + " " + std::to_string(c.max));
        mm::types::Integer integer(r.model.createObject(Krel::String(mm::types::Integer::ScriptName)));
        if (c.hasMin) integer.setMinValue(Krel::Real(c.min));
        if (c.hasMax) integer.setMaxValue(Krel::Real(c.max));
        r.impl.handleComposites(Context(), integer);
        EXPECT_EQ(integer.hasSize() ? integer.size().getValue() : -1, c.size);
        ASSERT_TRUE(integer.hasIsSigned());
        EXPECT_EQ(integer.IsSigned().value(), c.isSigned);
    }
    // A size recorded for the integer's identity wins, 0 bits too.
    mm::types::Integer recorded(
        r.merger.createObject(r.model, r.impl.typesUri, Krel::String(mm::types::Integer::ScriptName), u"/T/I"));
    recorded.setMinValue(Krel::Real(0));
    recorded.setMaxValue(Krel::Real(255));
    r.impl.integerTypeNames[u"/T/I"] = 0;
    r.impl.handleComposites(Context(), recorded);
    ASSERT_TRUE(recorded.hasSize());
    EXPECT_EQ(recorded.size().getValue(), 0);
}

TEST(Reader3Hooks, PlaceholderComponentsAreMarkedOnce) {
    Reader3 r;
    const auto component = [&](const char* id, const char* name) {
        const Krel::ClassObject object = r.make("Velmora.metamodel.arplatform.component.AtomicComponent", id);
        object.setFromText("Name", name);
        return object;
    };
    // The placeholder's id holds its name anywhere; the other stands where a behaviour's
    // placeholder stands.
    const Krel::ClassObject placeholder = component("/P/C", "C");
    placeholder.setExternalToolInfo(
        Krel::ExternalToolInfo(u"ARXML", u"/P/IB_InternalBehaviorDummyComponent_For_ARXML#x"));
    const Krel::ClassObject root = r.make("Velmora.metamodel.arplatform.common.AUTOSAR", "AUTOSAR");
    const Krel::ClassObject package = r.make("Velmora.metamodel.arplatform.common.Package", "/P");
    root.setFromText("Name", "AUTOSAR");
    root.set("packagedElement", package);
    package.setFromText("Name", "P");
    const Krel::ClassObject holder = component("/P/D", "D");
    const Krel::ClassObject plain = component("/P/E", "E");
    package.set("packagedElement", holder);
    package.set("packagedElement", plain);
    r.impl.internalBehaviorComponents[u"/P/D"] = u"/P/Real";
    for (const Krel::ClassObject& object : {placeholder, holder, plain, placeholder})
        r.impl.handleComposites(Context(), object);
    EXPECT_EQ(r.impl.objectsToDelete, (std::vector<Krel::ClassObject>{placeholder, holder}));
}

TEST(Reader3Hooks, ReparentProxyMovesItsOwnerUnderThePathsObject) {
    Reader3 r;
    readertest::Messages messages;
    const Krel::ClassObject package = r.make("Velmora.metamodel.arplatform.common.Package", "/P");
    const Krel::ClassObject moved = r.make("Velmora.metamodel.arplatform.common.Package", "/Q/M");
    const auto proxy = [&](const char16_t* kind, const char16_t* role, const char16_t* path) {
        Krel::Serializer::Reference ref;
        ref.object = moved;
        ref.roleName = role;
        ref.value = path;
        ref.typeName = kind;
        ref.location = Tamsk::Location("f.arxml", 7);
        return r.impl.handleProxyReferences(Krel::String(), ref);
    };
    const Krel::Serializer::LinkedElement linked = proxy(u"ReparentProxy", u"packagedElement", u"/P");
    EXPECT_EQ(linked.object, package);
    EXPECT_EQ(linked.target, moved);
    EXPECT_EQ(linked.property.getName(), u"packagedElement");
    EXPECT_TRUE(messages.keys().empty());
    // A path that names nothing links nothing, and nothing stands in for it.
    EXPECT_FALSE(proxy(u"ReparentProxy", u"packagedElement", u"/Nowhere").target.isValid());
    // A kind is told by its exact text.
    const Krel::Serializer::LinkedElement other = proxy(u"reparentProxy", u"packagedElement", u"/P");
    EXPECT_EQ(other.object, moved);
    EXPECT_FALSE(other.target.isValid());
    // A role the new owner lacks is reported at the proxy's position.
    const Krel::Serializer::LinkedElement wrongRole = proxy(u"ReparentProxy", u"Behavior", u"/P");
    EXPECT_FALSE(wrongRole.property.isValid());
    EXPECT_EQ(messages.keys(), std::vector<std::string>{"xmlReaderNoSuchProperty"});
    EXPECT_EQ(messages.stream.messages.front().getLine(), 7u);
}

TEST(Reader3Frame, AssertionsNameTheReadersSourceAndDestructionNeverThrows) {
    Reader3 r;
    const std::pair<std::function<void()>, std::string> guards[] = {
        {[&] { r.impl.popScope(); }, "Invalid popScope() on an empty stack at arxml/ArxmlReadTransformer:707"},
        {[&] { r.impl.popContextInfo(); }, "Invalid popContext() on an empty stack at arxml/ArxmlReadTransformer:726"},
    };
    for (const auto& [pop, message] : guards) {
        SCOPED_TRACE(message);
        try {
            pop();
            FAIL() << "no assertion";
        } catch (const Krel::Exception& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
    Krel::testing::LogCapture log;
    EXPECT_NO_THROW({
        Reader3 unbalanced;
        unbalanced.impl.pushScope();
    });
    bool reported = false;
    for (const auto& line : log.lines())
        reported = reported || line.text.find("Missing popScope().") != std::string::npos;
    EXPECT_TRUE(reported);
}

} // namespace
