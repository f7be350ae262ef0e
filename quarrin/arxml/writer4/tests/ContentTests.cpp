// Multilanguage texts, document revisions, admin data, special data groups and address methods.
#include <gtest/gtest.h>

#include "Krel/Log.hpp"
#include "Krel/UserMessage.hpp"
#include "Writer4TestSupport.hpp"

namespace writer4test {
namespace {

// What one object dispatched with the role writes below TEST.
std::string written(const ArModel& m, const Krel::ClassObject& object, const char16_t* role = u"") {
    // With the empty default role the element takes its name from the class, as DOC-REVISION,
    // ADMIN-DATA and SDG do in the tests below. Multilanguage texts have no such fallback and need
    // a role.
    return writeOne(m.model, [&](ScriptedWriter4& w, const Context& parent) {
        w.writeAutosarVisit(object, parent, Krel::String(role));
    });
}

// --- Multilanguage texts ------------------------------------------------------------------------

TEST(Texts, MultilanguageContainersAreNamedByTheRole) {
    // One text container and what it should become. Case must stay an aggregate: aggregate
    // initialization keeps the arrays behind the initializer_list members alive as long as the
    // table, while a constructor taking the list would leave texts dangling.
    struct Case {
        const char* what;
        const char* cls;
        const char* entryRole;
        const char* entryClass;
        std::initializer_list<Text> texts;
        const char16_t* role;
        std::string expected;
    };
    // The expected text starts at two blanks because the element stands below TEST. An entry with
    // language "" comes out as L="EN", so {"", "One"} gives <L-4 L="EN">One</L-4>. Without entries
    // the long name and the paragraph vanish, while the plain text leaves its empty wrapper.
    const Case cases[] = {
        {"long name: entries in order, a language twice, EN when none", "MultiLanguageLongName", "L4", "LLongName",
         {{"DE", "Eins"}, {"", "One"}, {"DE", "Zwei"}}, u"LONG-NAME",
         "  <LONG-NAME>\n"
         "    <L-4 L=\"DE\">Eins</L-4>\n"
         "    <L-4 L=\"EN\">One</L-4>\n"
         "    <L-4 L=\"DE\">Zwei</L-4>\n"
         "  </LONG-NAME>\n"},
        {"long name without entries: nothing", "MultiLanguageLongName", "L4", "LLongName", {}, u"LONG-NAME", ""},
        {"paragraph without body: empty content", "MultiLanguageOverviewParagraph", "L2", "LOverviewParagraph",
         {{"FR", ""}}, u"DESC", "  <DESC>\n    <L-2 L=\"FR\"/>\n  </DESC>\n"},
        {"paragraph without entries: nothing", "MultiLanguageOverviewParagraph", "L2", "LOverviewParagraph", {},
         u"DESC", ""},
        {"plain text: xml:space after L", "MultiLanguagePlainText", "L10", "LPlainText", {{"", " two  blanks "}},
         u"USED-LANGUAGES",
         "  <USED-LANGUAGES>\n    <L-10 L=\"EN\" xml:space=\"preserve\"> two  blanks </L-10>\n  </USED-LANGUAGES>\n"},
        {"plain text without entries: an empty wrapper", "MultiLanguagePlainText", "L10", "LPlainText", {},
         u"USED-LANGUAGES", "  <USED-LANGUAGES/>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArModel m;
        // The container gets no owner and no owner role, so the wrapper's name can come from
        // nothing but the role handed to the writer.
        const Krel::ClassObject text = addTexts(m, Krel::ClassObject(), nullptr, c.cls, c.entryRole, c.entryClass, c.texts);
        EXPECT_EQ(written(m, text, c.role), c.expected);
    }
}

// The containers here hold no entries, and two of the three classes would write nothing for that
// under a proper role. The assertion still comes, so the role is checked even where there is no
// output to name.
TEST(Texts, AnEmptyRoleIsAnAssertion) {
    for (const char* cls : {"MultiLanguageLongName", "MultiLanguageOverviewParagraph", "MultiLanguagePlainText"}) {
        SCOPED_TRACE(cls);
        ArModel m;
        const Krel::ClassObject text = m.make((std::string("arplatform.documentation.") + cls).c_str());
        // written() is called without its third argument, which passes the empty role on to the
        // writer.
        EXPECT_EQ(assertionMessage([&] { written(m, text); }), "aContext should not be empty");
    }
}

TEST(Texts, DocumentRevisionsAndModifications) {
    // A case holds a function instead of a ready object because its objects must be made in the
    // model of its own round, which does not exist yet when the table is filled.
    struct Case {
        const char* what;
        std::function<Krel::ClassObject(ArModel&)> build;
        std::string expected;
    };
    const auto revision = [](ArModel& m) { return m.make("arplatform.documentation.DocRevision"); };
    // Makes a modification below the owner, with a change text in the given languages and, if
    // asked, the fixed English reason "why". Repeated calls on one owner append, and the output
    // keeps the order of the calls.
    const auto modification = [](ArModel& m, const Krel::ClassObject& owner, bool reason,
                                 std::initializer_list<Text> change) {
        const Krel::ClassObject mod = m.make("arplatform.documentation.Modification", owner, "modification");
        // The change text is made even for an empty list. That is what gives <MODIFICATION/> in
        // the last case below: a modification with no change object at all ends in an assertion
        // instead.
        addTexts(m, mod, "change", "MultiLanguageOverviewParagraph", "L2", "LOverviewParagraph", change);
        if (reason) addTexts(m, mod, "reason", "MultiLanguageOverviewParagraph", "L2", "LOverviewParagraph",
                             {{"EN", "why"}});
        return mod;
    };
    // The builders capture the two helpers above by reference. That holds because they run in the
    // loop of this same test; a table that outlived the test body would call into dead lambdas.
    const Case cases[] = {
        {"nothing set", revision, "  <DOC-REVISION/>\n"},
        {"every field in schema order, an empty label kept",
         [&](ArModel& m) {
             // The fields are set in the reverse of the expected order, from date back to
             // revisionLabel. A writer that followed the order of setting would put DATE first and
             // fail.
             const Krel::ClassObject r = revision(m);
             r.setFromText("date", "2024-01-31");
             r.setFromText("issuedBy", "me");
             r.setFromText("state", "draft");
             r.setFromText("revisionLabelP2", "c");
             r.setFromText("revisionLabelP1", "b");
             // Setting an empty text is not the same as leaving the field unset: this one gives
             // <REVISION-LABEL/>, while the case "nothing set" has no label element.
             r.setFromText("revisionLabel", "");
             return r;
         },
         "  <DOC-REVISION>\n"
         "    <REVISION-LABEL/>\n"
         "    <REVISION-LABEL-P-1>b</REVISION-LABEL-P-1>\n"
         "    <REVISION-LABEL-P-2>c</REVISION-LABEL-P-2>\n"
         "    <STATE>draft</STATE>\n"
         "    <ISSUED-BY>me</ISSUED-BY>\n"
         "    <DATE>2024-01-31</DATE>\n"
         "  </DOC-REVISION>\n"},
        {"modifications: change and reason; one without reason; one whose change is empty",
         [&](ArModel& m) {
             const Krel::ClassObject r = revision(m);
             // The three calls cover the three shapes in turn: CHANGE with REASON, CHANGE alone,
             // and a change without entries, which leaves the MODIFICATION element empty.
             modification(m, r, true, {{"EN", "what"}});
             modification(m, r, false, {{"DE", "was"}});
             modification(m, r, false, {});
             return r;
         },
         "  <DOC-REVISION>\n"
         "    <MODIFICATIONS>\n"
         "      <MODIFICATION>\n"
         "        <CHANGE>\n"
         "          <L-2 L=\"EN\">what</L-2>\n"
         "        </CHANGE>\n"
         "        <REASON>\n"
         "          <L-2 L=\"EN\">why</L-2>\n"
         "        </REASON>\n"
         "      </MODIFICATION>\n"
         "      <MODIFICATION>\n"
         "        <CHANGE>\n"
         "          <L-2 L=\"DE\">was</L-2>\n"
         "        </CHANGE>\n"
         "      </MODIFICATION>\n"
         "      <MODIFICATION/>\n"
         "    </MODIFICATIONS>\n"
         "  </DOC-REVISION>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArModel m;
        const Krel::ClassObject admin = m.make("arplatform.common.AdminData", m.root, "adminData");
        const Krel::ClassObject r = c.build(m);
        // The builder makes the revision without an owner, so it is put below the admin data here.
        // Only the revision is dispatched, which is why no ADMIN-DATA or DOC-REVISIONS surrounds
        // the expected text.
        admin.set("docRevision", r);
        EXPECT_EQ(written(m, r), c.expected);
    }
}

TEST(Texts, AModificationWithoutChangeEndsTheExport) {
    ArModel m;
    // No change object is set, unlike the modification with an empty change above. The writer goes
    // on to visit the missing object, and the message is the one for a null object.
    const Krel::ClassObject mod = m.make("arplatform.documentation.Modification");
    EXPECT_EQ(assertionMessage([&] { written(m, mod); }), "Visitation on null object");
}

// --- Admin data and special data -----------------------------------------------------------------

TEST(AdminData, ListsOnlyWithEntriesAndUsedLanguagesAlways) {
    // The builder fills an admin data that the loop has already placed below the root, so it
    // returns nothing and an empty body stands for "nothing set".
    struct Case {
        const char* what;
        std::function<void(ArModel&, const Krel::ClassObject& admin)> build;
        std::string expected;
    };
    const Case cases[] = {
        {"nothing set", [](ArModel&, const Krel::ClassObject&) {}, "  <ADMIN-DATA/>\n"},
        {"language, empty used languages, a revision and a group",
         [](ArModel& m, const Krel::ClassObject& admin) {
             admin.setFromText("language", "EN");
             // The used languages object exists but has no entries, and it still gives
             // <USED-LANGUAGES/>. In the first case the object itself is missing and no element
             // appears.
             m.make("arplatform.documentation.MultiLanguagePlainText", admin, "usedLanguage");
             // One revision and one group are enough to bring out the list wrappers DOC-REVISIONS
             // and SDGS, which the first case must not show.
             m.make("arplatform.documentation.DocRevision", admin, "docRevision").setFromText("state", "s");
             m.make("arplatform.common.Sdg", admin, "sdg").setFromText("gid", "G");
         },
         "  <ADMIN-DATA>\n"
         "    <LANGUAGE>EN</LANGUAGE>\n"
         "    <USED-LANGUAGES/>\n"
         "    <DOC-REVISIONS>\n"
         "      <DOC-REVISION>\n"
         "        <STATE>s</STATE>\n"
         "      </DOC-REVISION>\n"
         "    </DOC-REVISIONS>\n"
         "    <SDGS>\n"
         "      <SDG GID=\"G\"/>\n"
         "    </SDGS>\n"
         "  </ADMIN-DATA>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArModel m;
        const Krel::ClassObject admin = m.make("arplatform.common.AdminData", m.root, "adminData");
        c.build(m, admin);
        EXPECT_EQ(written(m, admin), c.expected);
    }
}

TEST(AdminData, GroupContentsKeepModelOrderWithoutWrappers) {
    ArModel m;
    const Krel::ClassObject pkg = m.package(m.root, "Pkg");
    const Krel::ClassObject component = m.element(pkg, "arplatform.component.AtomicComponent", "Swc");
    // The port gives the later SDX its target: the path /Pkg/Swc/Out is built from the names of
    // package, component and port.
    const Krel::ClassObject port = m.make("arplatform.port.DataSenderPort", component, "SenderPorts", "Out");
    const Krel::ClassObject admin = m.make("arplatform.common.AdminData", m.root, "adminData");
    const Krel::ClassObject group = m.make("arplatform.common.Sdg", admin, "sdg");  // GID left empty: none written
    const Krel::ClassObject caption = m.make("arplatform.common.SdgCaption", group, "sdgCaption", "Cap");
    addLongName(m, caption, {{"EN", "Caption"}});
    // Adds one SD to the owner's contents. An empty gid is not set at all, so that SD is expected
    // without a GID attribute, as in <SD>inner</SD>.
    const auto sd = [&](const Krel::ClassObject& owner, const char* gid, const char* value) {
        const Krel::ClassObject d = m.make("arplatform.common.Sd", owner, "sdgContents");
        if (*gid) d.setFromText("gid", gid);
        d.setFromText("Value", value);
    };
    // The order of the calls from here on is the order expected in the output. Data, a nested
    // group and references are mixed on purpose: a writer that sorted the contents by kind would
    // put "2" next to "1" and fail.
    sd(group, "A", "1");
    const Krel::ClassObject nested = m.make("arplatform.common.Sdg", group, "sdgContents");
    nested.setFromText("gid", "N");
    // This SD belongs to the nested group, so it must come out inside <SDG GID="N"> and not among
    // the contents of the outer group.
    sd(nested, "", "inner");
    m.make("arplatform.common.Sdx", group, "sdgContents").set("sdx", port);
    m.make("arplatform.common.Sdx", group, "sdgContents").set("sdx", pkg);  // not a port: left out
    sd(group, "", "2");
    fixUuids(m);
    EXPECT_EQ(written(m, group),
              "  <SDG>\n"
              "    <SDG-CAPTION>\n"
              "      <SHORT-NAME>Cap</SHORT-NAME>\n"
              "      <LONG-NAME>\n"
              "        <L-4 L=\"EN\">Caption</L-4>\n"
              "      </LONG-NAME>\n"
              "    </SDG-CAPTION>\n"
              "    <SD GID=\"A\">1</SD>\n"
              "    <SDG GID=\"N\">\n"
              "      <SD>inner</SD>\n"
              "    </SDG>\n"
              "    <SDX ID-CLASS=\"P-PORT-PROTOTYPE\">/Pkg/Swc/Out</SDX>\n"
              "    <SD>2</SD>\n"
              "  </SDG>\n");
}

TEST(AdminData, ACaptionReferenceGivesTheCaptionsPathOrReportsACaptionWithoutName) {
    // No caption is named while writing: the reference gives the caption's path below the root;
    // only a caption without a name (set by a program) has none.
    struct Case {
        // A null caption makes the caption without a name. The text is what stands inside the
        // reference element, and messages is how many messages the export may report.
        const char* caption;
        const char* text;
        std::size_t messages;
    };
    // The named caption gives "/Cap" although it lies below admin data and a group: neither has a
    // name, so neither adds a part to the path. The unnamed one gives the replacement text and one
    // message, and the export goes on.
    for (const Case& c : {Case{"Cap", "/Cap", 0}, Case{nullptr, "NO REF FOUND", 1}}) {
        SCOPED_TRACE(c.text);
        ArModel m;
        const Krel::ClassObject admin = m.make("arplatform.common.AdminData", m.root, "adminData");
        const Krel::ClassObject first = m.make("arplatform.common.Sdg", admin, "sdg");
        first.setFromText("gid", "A");
        const Krel::ClassObject caption = m.make("arplatform.common.SdgCaption", first, "sdgCaption", c.caption);
        const Krel::ClassObject second = m.make("arplatform.common.Sdg", admin, "sdg");
        second.setFromText("gid", "B");
        // The caption belongs to the first group and the second merely refers to it. As only the
        // second is written, the expected text has SDG-CAPTION-REF and no SDG-CAPTION.
        second.set("sdgCaptionRef", caption);
        Krel::testing::CollectingMessageStream messages;
        // The scope holds a pointer to the collector, so it must be declared after it: locals are
        // destroyed in reverse order, and the scope has to end while the collector still exists.
        Krel::testing::ScopedMessageStream scope(&messages);
        EXPECT_EQ(written(m, second), std::string("  <SDG GID=\"B\">\n"
                                                  "    <SDG-CAPTION-REF DEST=\"SDG-CAPTION\">") +
                                          c.text + "</SDG-CAPTION-REF>\n  </SDG>\n");
        // This is an ASSERT because the check below reads the first message, which must not happen
        // when the list is empty.
        ASSERT_EQ(messages.messages.size(), c.messages);
        if (c.messages != 0) {
            EXPECT_EQ(messages.messages[0].getClassifier(), "QDK autosar xmlWriterCannotReference");
        }
    }
}

TEST(AddressMethods, PolicyAndSectionTypeWhenSetAndPlacementFirst) {
    struct Case {
        // An empty string means that the property is left unset, so the first case expects nothing
        // between the short name and the closing tag.
        const char* policy;
        const char* section;
        std::string children;
    };
    const Case cases[] = {
        {"", "", ""},
        {"ADDR-METHOD-SHORT-NAME", "CALIBRATION-VARIABLES",
         "          <MEMORY-ALLOCATION-KEYWORD-POLICY>ADDR-METHOD-SHORT-NAME</MEMORY-ALLOCATION-KEYWORD-POLICY>\n"
         "          <SECTION-TYPE>CALIBRATION-VARIABLES</SECTION-TYPE>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.policy);
        FixedHost host;
        ArModel m;
        const Krel::ClassObject pkg = m.package(m.root, "Pkg");
        const Krel::ClassObject method = m.element(pkg, "arplatform.common.SwAddrMethod", "M");
        if (*c.policy) method.setFromText("MemoryAllocationKeywordPolicy", c.policy);
        if (*c.section) method.setFromText("SectionType", c.section);
        // The search text below contains UUID="u-M", so this has to run after the method is made
        // and before the export.
        fixUuids(m);
        // The whole element is searched for as one piece, from its opening to its closing tag. An
        // extra child, a missing one or a changed order breaks the match, even though the rest of
        // the file is not compared.
        EXPECT_NE(exportText(m.model).find("        <SW-ADDR-METHOD UUID=\"u-M\">\n"
                                           "          <SHORT-NAME>M</SHORT-NAME>\n" +
                                           c.children + "        </SW-ADDR-METHOD>\n"),
                  std::string::npos);
    }
    // Placed elsewhere: written there once, not here.
    FixedHost host;
    ArModel m;
    const Krel::ClassObject pkg = m.package(m.root, "Pkg");
    const Krel::ClassObject method = m.element(pkg, "arplatform.common.SwAddrMethod", "M");
    // This second method gets no placement, so Pkg still has an element of its own when M goes
    // elsewhere.
    m.element(pkg, "arplatform.common.SwAddrMethod", "Stays");
    // The placement is made in the callback, which receives the transformer. The path "/Other/M"
    // ends with the element's own name; "Other" is a package that the model itself does not have.
    const std::string text = exportText(m.model, [&](ArxmlWriteTransformer4p0& w) {
        w.mapNamedElementToAutosarPath(mm::foundation::NamedElement(method), u"/Other/M", Krel::String());
    });
    // The count has to stand beside the order check below: if M were missing, find would return
    // npos, the largest value, and the comparison would pass. If Other were missing, the
    // comparison would fail by itself.
    EXPECT_EQ(count(text, "<SHORT-NAME>M</SHORT-NAME>"), 1u) << text;
    EXPECT_LT(text.find("<SHORT-NAME>Other</SHORT-NAME>"), text.find("<SHORT-NAME>M</SHORT-NAME>")) << text;
}

} // namespace
} // namespace writer4test
