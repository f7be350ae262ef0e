// Real files: every sample in an accepted 2.x/3.x namespace imports on its own, its packages with
// their categories and admin data arrive, and nothing of the elements not yet read lands in them.
#include "ReaderTestSupport.hpp"

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "arxml/core/ArxmlTags.hpp"

namespace {

// Ends in a slash because the tests append a sample's relative path to it directly.
const std::string kSamples = std::string(QUARRIN_SHARED_DIR) + "/samples/";

// The samples MANIFEST.tsv lists in an accepted 2.x/3.x namespace.
std::vector<readertest::SampleEntry> autosar3Samples() {
    // The accepted namespaces come from the reader's own table, so a namespace added there also
    // selects its samples here, and the fixed count of samples in the test below has to follow.
    std::set<std::string> accepted;
    for (const Krel::String& ns : mmArplatform::tags::kAutosar3Namespaces) accepted.insert(ns.to_string());
    std::vector<readertest::SampleEntry> samples;
    // The namespace is looked up before the entry is moved from; the moved-from entries stay
    // behind in the manifest list, which is not used again.
    for (readertest::SampleEntry& entry : readertest::sampleManifest(kSamples))
        if (accepted.count(entry.ns)) samples.push_back(std::move(entry));
    return samples;
}

// The objects of the model by class script name ("arplatform.common.Package"), and how many
// packages have a category.
struct Counts {
    // Reading with operator[] gives 0 for a class that never occurred, so a missing class shows up
    // in a check as a wrong number, not as an exception.
    std::map<std::string, int> byClass;
    int categories = 0;
};

// Walks the containment tree depth first with an explicit stack, so deep nesting does not use up
// the call stack. The domain itself is counted too, which is why foundation.Domain stands among
// the allowed classes. Results are added to what the counts already hold, and no visited objects
// are remembered: an object reached through two content lists would count twice.
void count(const Krel::ClassObject& domain, Counts& counts) {
    std::vector<Krel::ClassObject> stack{domain};
    while (!stack.empty()) {
        // A copy, not a reference: pop_back destroys the stack's element, and the object is still
        // needed afterwards.
        const Krel::ClassObject object = stack.back();
        stack.pop_back();
        const std::string cls = arxmlhost::scriptClassName(object);
        ++counts.byClass[cls];
        // The class is compared first, so the property is looked up on packages only.
        if (cls == "arplatform.common.Package" && object.isSet(object.getMetaClass().getProperty("category")))
            ++counts.categories;
        for (const Krel::ClassObject& child : object.getContent()) stack.push_back(child);
    }
}

// Each sample is checked alone for its messages and classes, while the numbers of packages,
// categories and admin data are compared only as sums over all samples. A change in the sums
// therefore does not tell which sample caused it.
TEST(Reader3Samples, EverySampleImportsWithItsPackagesAndAdminData) {
    QUARRIN_REQUIRE_SAMPLES();
    const std::vector<readertest::SampleEntry> samples = autosar3Samples();
    // Stops the test here on a wrong number, since with an empty list the loop below would check
    // nothing.
    ASSERT_EQ(samples.size(), 73u);
    // What the packages, their admin data and documentation, the data types and compu methods, the
    // port interfaces, the component types and internal behaviours may make; the rest is not read yet.
    const std::set<std::string> kRead = {"foundation.Domain",
                                         "arplatform.component.AtomicComponent",
                                         "arplatform.component.ParameterComponent",
                                         "arplatform.composition.CompositionComponent",
                                         "arplatform.behavior.ApplicationComponentBehavior",
                                         "arplatform.instance.ComponentInstanceRef",
                                         "arplatform.common.AUTOSAR",
                                         "arplatform.common.Package",
                                         "arplatform.common.AdminData",
                                         "arplatform.common.Sdg",
                                         "arplatform.common.Sd",
                                         "arplatform.documentation.DocRevision",
                                         "arplatform.documentation.MultiLanguageLongName",
                                         "arplatform.documentation.LLongName",
                                         "arplatform.documentation.MultiLanguageOverviewParagraph",
                                         "arplatform.documentation.LOverviewParagraph",
                                         "types.Integer",
                                         "types.FloatingPoint",
                                         "types.Boolean",
                                         "types.Matrix",
                                         "types.Structure",
                                         "types.StructElement",
                                         "types.FixedPoint",
                                         "types.Enumeration",
                                         "types.EnumerationLiteral",
                                         "types.CompuMethod",
                                         "arplatform.interface.ClientServerInterface",
                                         "arplatform.interface.SenderReceiverInterface",
                                         "arplatform.interface.NvDataInterface",
                                         "arplatform.interface.ParameterInterface",
                                         "arplatform.interface.Operation",
                                         "arplatform.interface.ArgumentData",
                                         "arplatform.common.ApplicationError",
                                         "arplatform.interface.FlowData",
                                         "arplatform.interface.ParameterData",
                                         "arplatform.interface.ModeDeclarationGroupElement",
                                         "arplatform.common.ModeDeclarationGroup",
                                         "arplatform.common.ModeDeclaration",
                                         "types.ConstantSpecification",
                                         "types.ConstantReference",
                                         "types.LiteralReal",
                                         "types.MatrixValueSpecification",
                                         "types.StructureValueSpecification",
                                         "types.Cell",
                                         "types.Slot",
                                         "types.Unit",
                                         "types.Dimension",
                                         "arplatform.common.SwAddrMethod"};
    // The messages the samples give: the count of what is not read, references to elements not
    // read (or in another file), interfaces that do not say whether they are a service, and ports
    // whose interface is in no file read.
    const std::set<std::string> kMessages = {"xmlReaderElementsNotRead", "unresolvedReference",
                                             "undefinedIsServiceAttribute", "xmlReaderCreatePortFailedIntf"};
    Counts total;
    int valid = 0;
    for (const readertest::SampleEntry& sample : samples) {
        SCOPED_TRACE(sample.file);
        // A new domain for each sample keeps objects of one file from being counted in the next.
        readertest::Import import;
        import.domain = arxmlhost::createDomain();
        {
            // The collector lives only in this block, around the import; its messages are copied
            // out before it is destroyed.
            arxmlhost::MessageCollector messages;
            ASSERT_NO_THROW(arxmlhost::importFiles({kSamples + sample.file}, import.domain,
                                                   mmArplatform::ArxmlImporterOptions(false, true)));
            import.messages = messages.messages();
        }
        // Checks the kinds of message only, not how many there are; a sample without messages
        // passes.
        for (const std::string& key : import.keys()) EXPECT_TRUE(kMessages.count(key)) << key;
        // Counts from the manifest's columns, not from the import result. The blank belongs to the
        // prefix: a check text of just "OK" does not count.
        if (sample.ns == "http://autosar.org/3.2.1" && sample.schemaCheck.compare(0, 3, "OK ") == 0) ++valid;
        Counts counts;
        count(import.domain, counts);
        // A class outside the allowed set fails under its own name, and the loop goes on, so one
        // run shows every unexpected class of every sample.
        for (const auto& [cls, n] : counts.byClass) {
            EXPECT_TRUE(kRead.count(cls)) << cls;
            total.byClass[cls] += n;
        }
        total.categories += counts.categories;
    }
    EXPECT_EQ(valid, 5);
    EXPECT_EQ(total.byClass["arplatform.common.Package"], 107);
    EXPECT_EQ(total.categories, 21);
    EXPECT_EQ(total.byClass["arplatform.common.AdminData"], 21);
    EXPECT_EQ(total.byClass["arplatform.documentation.DocRevision"], 21);
    EXPECT_EQ(total.byClass["arplatform.common.Sdg"], 2);
    EXPECT_EQ(total.byClass["arplatform.common.Sd"], 12);
}

TEST(Reader3Samples, TinyIsOnePackageWithItsCategoryAndRevision) {
    QUARRIN_REQUIRE_SAMPLES();
    std::string output;
    // A failed exit code does not end the test, so the output is still compared and printed.
    EXPECT_EQ(readertest::runHost("dump " + kSamples + "openAUTOSAR-classic-platform/examples/tiny/tiny.arxml", output),
              0);
    // The three lines must follow each other directly. The leading line break and the indentation
    // fix the package's depth in the dump, and the closing line break after the empty issuedBy
    // means that nothing more is printed on the revision's line.
    EXPECT_NE(output.find("\n    packagedElement: arplatform.common.Package \"tiny\" category=\"EcuConfiguration\"\n"
                          "      adminData: arplatform.common.AdminData\n"
                          "        docRevision: arplatform.documentation.DocRevision issuedBy=\"\"\n"),
              std::string::npos)
        << output;
}

} // namespace
