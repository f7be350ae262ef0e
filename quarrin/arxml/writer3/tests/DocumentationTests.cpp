// The documentation bodies both schemas share (multilanguage texts, revisions, admin data, special
// data groups) with each schema's row, and the release-3.1.4 address method.
#include <gtest/gtest.h>

#include "Krel/Log.hpp"
#include "Writer3TestSupport.hpp"

namespace writer3test {
namespace {

// An address method holding every kind of documentation content:
//   LONG-NAME  a text in German and one without language; DESC with no texts
//   ADMIN-DATA LANGUAGE, USED-LANGUAGES (a text without language), a revision (label, a state set
//              to the empty text, issuer, date; a modification without reason), and a group without
//              GID: its caption, an SD without GID, an empty SD with GID, an SDX to a port, and a
//              nested group with GID
struct DocumentedModel : ArModel {
    Krel::ClassObject pkg = package(root, "Pkg");
    Krel::ClassObject method = element(pkg, "arplatform.common.SwAddrMethod", "Fast");

    DocumentedModel() {
        addLongName(*this, method, {{"DE", "Schnell"}, {"", "Fast"}});
        addDesc(*this, method, {});
        const Krel::ClassObject admin = make("arplatform.common.AdminData", method, "adminData");
        admin.setFromText("language", "EN");
        addTexts(*this, admin, "usedLanguage", "MultiLanguagePlainText", "L10", "LPlainText", {{"", "en"}});
        const Krel::ClassObject revision = make("arplatform.documentation.DocRevision", admin, "docRevision");
        revision.setFromText("revisionLabel", "1.0");
        revision.setFromText("state", "");
        revision.setFromText("issuedBy", "me");
        revision.setFromText("date", "2024-01-01T12:00:00");
        const Krel::ClassObject change = make("arplatform.documentation.Modification", revision, "modification");
        addTexts(*this, change, "change", "MultiLanguageOverviewParagraph", "L2", "LOverviewParagraph",
                 {{"EN", "new"}});
        const Krel::ClassObject group = make("arplatform.common.Sdg", admin, "sdg");
        const Krel::ClassObject caption = make("arplatform.common.SdgCaption", group, "sdgCaption", "Cap");
        addLongName(*this, caption, {{"EN", "Caption"}});
        const auto sd = [&](const Krel::ClassObject& owner, const char* gid, const char* value) {
            const Krel::ClassObject d = make("arplatform.common.Sd", owner, "sdgContents");
            if (*gid) d.setFromText("gid", gid);
            if (*value) d.setFromText("Value", value);
        };
        sd(group, "", "1");
        sd(group, "A", "");
        const Krel::ClassObject component = element(pkg, "arplatform.component.AtomicComponent", "Swc");
        const Krel::ClassObject port = make("arplatform.port.DataSenderPort", component, "SenderPorts", "Out");
        make("arplatform.common.Sdx", group, "sdgContents").set("sdx", port);
        const Krel::ClassObject nested = make("arplatform.common.Sdg", group, "sdgContents");
        nested.setFromText("gid", "N");
        sd(nested, "", "x");
    }
};

// The lines the two schemas write alike: the revision and the groups.
const std::string kRevisionsAndGroups =
    "          <DOC-REVISIONS>\n"
    "            <DOC-REVISION>\n"
    "              <REVISION-LABEL>1.0</REVISION-LABEL>\n"
    "              <STATE/>\n"
    "              <ISSUED-BY>me</ISSUED-BY>\n"
    "              <DATE>2024-01-01T12:00:00</DATE>\n"
    "              <MODIFICATIONS>\n"
    "                <MODIFICATION>\n"
    "                  <CHANGE>\n"
    "                    <L-2 L=\"EN\">new</L-2>\n"
    "                  </CHANGE>\n"
    "                </MODIFICATION>\n"
    "              </MODIFICATIONS>\n"
    "            </DOC-REVISION>\n"
    "          </DOC-REVISIONS>\n"
    "          <SDGS>\n"
    "            <SDG>\n";
const std::string kGroupContents =
    "              <SD>1</SD>\n"
    "              <SD GID=\"A\"/>\n"
    "              <SDX ID-CLASS=\"P-PORT-PROTOTYPE\">/Pkg/Swc/Out</SDX>\n"
    "              <SDG GID=\"N\">\n"
    "                <SD>x</SD>\n"
    "              </SDG>\n"
    "            </SDG>\n"
    "          </SDGS>\n"
    "        </ADMIN-DATA>\n";

// The caption's content after its start tag, and the rest of the address method.
const std::string kCaptionEnd = "                  <SHORT-NAME>Cap</SHORT-NAME>\n"
                                "                  <LONG-NAME>\n"
                                "                    <L-4 L=\"EN\">Caption</L-4>\n"
                                "                  </LONG-NAME>\n"
                                "                </SDG-CAPTION>\n" +
                                indent(kGroupContents, 2) + "        </SW-ADDR-METHOD>\n";

TEST(Documentation, BothSchemasWriteTheSharedBodiesWithTheirOwnRow) {
    Krel::testing::LogCapture log;  // what the export logs stays out of the test output
    struct Case {
        const char* schema;
        std::function<std::string(const ArModel&)> write;
        std::string expected;
    };
    const Case cases[] = {
        {"release 3.1.4: no default language, empty DESC written, the caption an identifiable",
         [](const ArModel& m) { return export314(m); },
         "        <SW-ADDR-METHOD UUID=\"u-Fast\">\n"
         "          <SHORT-NAME>Fast</SHORT-NAME>\n"
         "          <LONG-NAME>\n"
         "            <L-4 L=\"DE\">Schnell</L-4>\n"
         "            <L-4>Fast</L-4>\n"
         "          </LONG-NAME>\n"
         "          <DESC/>\n"
         "          <ADMIN-DATA>\n"
         "            <LANGUAGE>EN</LANGUAGE>\n"
         "            <USED-LANGUAGES>\n"
         "              <L-10>en</L-10>\n"
         "            </USED-LANGUAGES>\n" +
             indent(kRevisionsAndGroups, 2) +
             "                <SDG-CAPTION UUID=\"u-Cap\">\n" + kCaptionEnd},
        {"AUTOSAR 4.0: EN by default, no empty DESC, plain texts keep their space, the caption a referrable",
         [](const ArModel& m) { return exportFixed(m); },
         "        <SW-ADDR-METHOD UUID=\"u-Fast\">\n"
         "          <SHORT-NAME>Fast</SHORT-NAME>\n"
         "          <LONG-NAME>\n"
         "            <L-4 L=\"DE\">Schnell</L-4>\n"
         "            <L-4 L=\"EN\">Fast</L-4>\n"
         "          </LONG-NAME>\n"
         "          <ADMIN-DATA>\n"
         "            <LANGUAGE>EN</LANGUAGE>\n"
         "            <USED-LANGUAGES>\n"
         "              <L-10 L=\"EN\" xml:space=\"preserve\">en</L-10>\n"
         "            </USED-LANGUAGES>\n" +
             indent(kRevisionsAndGroups, 2) +
             "                <SDG-CAPTION>\n" + kCaptionEnd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.schema);
        DocumentedModel m;
        EXPECT_EQ(element(c.write(m), "<SW-ADDR-METHOD"), c.expected);
    }
}

TEST(Documentation, Release314OutputValidatesAndAnEmptyRoleIsAnAssertion) {
    Krel::testing::LogCapture log;
    DocumentedModel m;
    TempDir dir;
    writeFile(dir.path("out.arxml"), export314(m));
    if (haveXmllint()) {
        writeFile(dir.path("v.arxml"), asRelease321(readFile(dir.path("out.arxml"))));
        EXPECT_TRUE(xmllint({dir.path("v.arxml")}, kSchema321, dir)
                        .at(dir.path("v.arxml")));
    }
    // The wrapper of a multilanguage text is named by its role.
    for (const char* cls : {"MultiLanguageLongName", "MultiLanguageOverviewParagraph", "MultiLanguagePlainText"}) {
        SCOPED_TRACE(cls);
        ArxmlWriteTransformer writer;
        const Krel::ClassObject text = m.make((std::string("arplatform.documentation.") + cls).c_str());
        EXPECT_EQ(assertionMessage([&] { writer.writeAutosarVisit(text, Context(), Krel::String()); }),
                  "aContext should not be empty");
    }
}

} // namespace
} // namespace writer3test
