// Round trip of the real AUTOSAR 4.0 samples: import, export, and check that the output is
// well-formed, validates against the 4.0.3 schema whenever the input did, and imports again to the
// same content; and the round trip of arxml-host.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "HostExport.hpp"
#include "HostImport.hpp"
#include "Krel/Log.hpp"
#include "Velmora/metamodel/arplatform/common/AdminData.hpp"
#include "Velmora/metamodel/arplatform/common/Identifiable.hpp"
#include "Velmora/metamodel/arplatform/common/Package.hpp"
#include "Velmora/metamodel/arplatform/common/Sdg.hpp"
#include "Velmora/metamodel/arplatform/documentation/LLongName.hpp"
#include "Velmora/metamodel/arplatform/documentation/LOverviewParagraph.hpp"
#include "Velmora/metamodel/arplatform/documentation/LanguageSpecific.hpp"
#include "Velmora/metamodel/arplatform/documentation/MultiLanguageLongName.hpp"
#include "Velmora/metamodel/arplatform/documentation/MultiLanguageOverviewParagraph.hpp"
#include "Velmora/metamodel/foundation/NamedElement.hpp"
#include "Velmora/metamodel/types/PrimitiveType.hpp"
#include "Velmora/metamodel/types/SwBaseType.hpp"
#include "Writer4TestSupport.hpp"
#include "quarrin/testing/TestSupport.hpp"
#include "quarrin/arxml/ArxmlExporter.hpp"

namespace writer4test {
namespace {

namespace common = mm::arplatform::common;
namespace doc = mm::arplatform::documentation;


// --- What a round trip keeps ----------------------------------------------------------------------
// Of the first import: every package and, in Scope::Elements, every other identifiable below the
// root, each described by its path, class, long names, descriptions and category; the UUIDs of all
// named elements; the root's admin data. The import of the output must hold each of them again, the
// same; and the output file must hold every text and attribute value of the input (the fidelity
// tool's leaves). What a sample loses today is named in RoundTripKnownLosses.tsv, each loss by its
// kind and the path of its identifiable, so that a loss nobody knows of fails, also one of a kind the
// sample already loses elsewhere, and so does a listed loss that no longer happens (the list shrinks
// as the readers and writers land).

// "tag[language]=text" per entry; a text without language is written with "EN".
void describeTexts(std::string& out, const char* tag, const Krel::Sequence<doc::LanguageSpecific>& texts) {
    for (const doc::LanguageSpecific& text : texts)
        out += std::string(" ") + tag + "[" + (text.hasLanguage() ? text.language().to_string() : "EN") +
               "]=" + text.body().to_string();
}

std::string describeIdentifiable(const Krel::ClassObject& object) {
    std::string line = object.getMetaClass().getName().to_string();
    const common::Identifiable identifiable(object);
    if (!identifiable.isValid()) return line;
    if (identifiable.hasLongName()) describeTexts(line, "L-4", identifiable.longName().L4());
    if (identifiable.hasDesc()) describeTexts(line, "L-2", identifiable.desc().L2());
    if (identifiable.hasCategory()) line += " CATEGORY=" + identifiable.category().to_string();
    return line;
}

// The object and everything below it, values and children in property order; the languages of
// multilanguage texts as written.
void describeTree(std::string& out, const Krel::ClassObject& object, int depth) {
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += object.getMetaClass().getName().to_string();
    const Krel::ImmutableClass cls = object.getMetaClass();
    if (doc::LanguageSpecific(object).isValid() && !doc::LanguageSpecific(object).hasLanguage()) out += " language=EN";
    for (std::size_t i = 0, n = cls.propertyCount(); i < n; ++i) {
        const Krel::ImmutableProperty property = cls.propertyAt(i);
        if (property.isDerived() || property.isComposite() || !object.isSet(property)) continue;
        if (!Krel::isDataType(property.getType())) continue;
        for (const Krel::Object& value : object.getValues(property))
            out += " " + property.name() + "=" + Krel::ValueObject(value).toString().to_string();
    }
    out += "\n";
    for (const Krel::ClassObject& child : object.getContent()) describeTree(out, child, depth + 1);
}

// What a round trip can lose, as named in RoundTripKnownLosses.tsv.
enum Kind { Packages, Identifiables, Uuids, AdminData, Leaves, kKinds };
const char* const kKindNames[kKinds] = {"packages", "identifiables", "uuids", "admin-data", "leaves"};

struct Tally {
    std::size_t kept = 0, total = 0;
};

// What a sample holds of one kind and what of it the round trip lost, by the path of the identifiable
// it belongs to ("/" for the root); what a loss is there ("" for the identifiable itself).
struct KindLosses {
    std::map<std::string, std::size_t> totals;
    std::map<std::string, std::map<std::string, std::size_t>> lost;

    void hold(const std::string& path, std::size_t count = 1) { totals[path] += count; }
    void lose(const std::string& path, const std::string& what = "", std::size_t count = 1) {
        lost[path][what] += count;
    }
    Tally tally() const {
        Tally tally;
        for (const auto& path : totals) tally.total += path.second;
        std::size_t lostCount = 0;
        for (const auto& path : lost)
            for (const auto& what : path.second) lostCount += what.second;
        tally.kept = tally.total - std::min(lostCount, tally.total);
        return tally;
    }
};
using Losses = std::array<KindLosses, kKinds>;

// "/", then each path the given one lies below, the given one last.
std::vector<std::string> pathsDownTo(const std::string& path) {
    std::vector<std::string> out{"/"};
    for (std::size_t at = path.find('/', 1); path.size() > 1; at = path.find('/', at + 1)) {
        out.push_back(path.substr(0, at));
        if (at == std::string::npos) break;
    }
    return out;
}

// The known-loss lines of one kind, without test and sample: "kind TAB path" for an identifiable
// lost, "kind TAB path TAB what [TAB count]" for what else it lost, and "kind TAB path TAB *" for a
// path where the kind is lost entirely, there and below, which stands for all its lines.
std::set<std::string> lossLines(Kind kind, const KindLosses& losses) {
    std::map<std::string, std::size_t> below, lostBelow;
    for (const auto& path : losses.totals)
        for (const std::string& at : pathsDownTo(path.first)) below[at] += path.second;
    for (const auto& path : losses.lost)
        for (const auto& what : path.second)
            for (const std::string& at : pathsDownTo(path.first)) lostBelow[at] += what.second;
    const std::string head = std::string(kKindNames[kind]) + "\t";
    std::set<std::string> lines;
    for (const auto& path : losses.lost) {
        bool whole = false;
        for (const std::string& at : pathsDownTo(path.first))
            if (below[at] > 0 && lostBelow[at] >= below[at]) {
                lines.insert(head + at + "\t*");
                whole = true;
                break;
            }
        if (whole) continue;
        for (const auto& what : path.second) {
            std::string line = head + path.first;
            if (!what.first.empty() || what.second > 1) line += "\t" + what.first;
            if (what.second > 1) line += "\t" + std::to_string(what.second);
            lines.insert(line);
        }
    }
    return lines;
}

struct Content {
    std::map<std::string, std::vector<std::string>> objects;  // path -> descriptions, sorted
    std::set<std::string> packages;                           // the paths of packages
    std::map<std::string, std::string> uuids;                 // path -> UUID, for the objects that have one
    std::vector<std::string> adminData;                       // per root
    // The implementation primitive types with neither a base type nor a referenced type: the writer
    // synthesizes an SW base type for each (one per name, in a package of its own).
    std::size_t baseTypeless = 0;
    std::set<std::string> swBaseTypes;  // the paths of SW base types, in either scope
};

// Packages only, or every identifiable.
enum class Scope { Packages, Elements };

// A named element: described among the objects when `described`; its UUID in any case (the
// elements that are no arplatform identifiables, data types, units, compu methods and the like,
// have UUIDs too).
void add(Content& content, const Krel::ClassObject& object, bool described) {
    const std::string path = arxmlhost::autosarPath(object);
    if (described) content.objects[path].push_back(describeIdentifiable(object));
    if (mm::foundation::Package(object).isValid()) content.packages.insert(path);
    const std::string uuid = object.getExternalToolInfo(u"ARXML").getExternalId().to_string();
    if (!uuid.empty()) content.uuids[path] = uuid;
}

void collect(Content& content, const Krel::ClassObject& object, Scope scope) {
    for (const Krel::ClassObject& child : object.getContent()) {
        const bool package = mm::foundation::Package(child).isValid();
        if (mm::types::SwBaseType(child).isValid()) content.swBaseTypes.insert(arxmlhost::autosarPath(child));
        const mm::types::PrimitiveType primitive(child);
        if (primitive.isValid() && !primitive.IsApplication() && !primitive.hasSwBaseType() &&
            !primitive.hasReferencedType())
            ++content.baseTypeless;
        if (mm::foundation::NamedElement(child).isValid())
            add(content, child, package || (scope == Scope::Elements && common::Identifiable(child).isValid()));
        collect(content, child, scope);
    }
}

Content contentOf(const Krel::ClassObject& domain, Scope scope) {
    Content content;
    for (const mm::foundation::DomainRoot& root : mm::foundation::Domain(domain).RootPackage()) {
        const common::AUTOSAR autosar(root);
        if (autosar.hasAdminData()) {
            std::string tree;
            describeTree(tree, autosar.adminData(), 0);
            content.adminData.push_back(tree);
        }
        collect(content, root, scope);
    }
    for (auto& object : content.objects) std::sort(object.second.begin(), object.second.end());
    return content;
}

// A data prototype is written with the category of its type, so one read without CATEGORY comes
// back with it: that one addition is no change.
bool categoryAdded(const std::vector<std::string>& in, const std::vector<std::string>& back) {
    static const char* const kDataPrototypes[] = {"FlowData ", "ParameterData ", "ArgumentData ", "VariableData ",
                                                  "IrvData "};
    if (in.size() != 1 || back.size() != 1 || in[0].find(" CATEGORY=") != std::string::npos) return false;
    const std::string prefix = in[0] + " CATEGORY=";
    if (back[0].compare(0, prefix.size(), prefix) != 0 || back[0].find(' ', prefix.size()) != std::string::npos)
        return false;
    const std::string withBlank = in[0] + " ";
    for (const char* dataPrototype : kDataPrototypes)
        if (withBlank.compare(0, std::strlen(dataPrototype), dataPrototype) == 0) return true;
    return false;
}

// What of the first import `in` the import of the output `back` holds again, and what it lost. An
// object that comes back changed, or one that was not there before, is a fault of its own, never a
// loss.
Losses compare(const Content& in, const Content& back) {
    Losses losses;
    for (const auto& object : in.objects) {
        KindLosses& kind = losses[in.packages.count(object.first) ? Packages : Identifiables];
        kind.hold(object.first, object.second.size());
        const auto found = back.objects.find(object.first);
        if (found == back.objects.end()) {
            kind.lose(object.first, "", object.second.size());
            continue;
        }
        if (!categoryAdded(object.second, found->second)) {
            EXPECT_EQ(found->second, object.second) << object.first << " comes back changed";
        }
    }
    // The one kind of object the output may add: the SW base types the writer synthesizes for the
    // input's primitive types without one, and the packages that hold nothing else. Every other
    // object that was not in the input is a fault.
    std::set<std::string> synthesized, added;
    for (const std::string& path : back.swBaseTypes)
        if (!in.swBaseTypes.count(path) && !in.objects.count(path)) synthesized.insert(path);
    for (const auto& object : back.objects)
        if (!in.objects.count(object.first) && !synthesized.count(object.first)) added.insert(object.first);
    EXPECT_LE(synthesized.size(), in.baseTypeless) << "SW base types that were not in the input, more than the "
                                                       "input's primitive types without one";
    const auto parentOf = [](const std::string& path) { return path.substr(0, path.rfind('/')); };
    std::set<std::string> synthesizedPackages;
    for (const std::string& path : synthesized) synthesizedPackages.insert(parentOf(path));
    for (const std::string& path : added) {
        const bool holdsOnlySynthesized =
            back.packages.count(path) && synthesizedPackages.count(path) &&
            std::none_of(added.begin(), added.end(), [&](const std::string& other) { return parentOf(other) == path; });
        EXPECT_TRUE(holdsOnlySynthesized) << path << " was not in the input";
    }
    for (const auto& uuid : in.uuids) {
        losses[Uuids].hold(uuid.first);
        const auto found = back.uuids.find(uuid.first);
        if (found == back.uuids.end())
            losses[Uuids].lose(uuid.first);
        else
            EXPECT_EQ(found->second, uuid.second) << uuid.first;
    }
    if (!in.adminData.empty()) losses[AdminData].hold("/", in.adminData.size());
    for (std::size_t i = 0; i < in.adminData.size(); ++i) {
        if (i < back.adminData.size())
            EXPECT_EQ(back.adminData[i], in.adminData[i]);
        else
            losses[AdminData].lose("/");
    }
    return losses;
}

// The known losses of one test: sample (below the samples folder) -> the rest of its lines.
std::map<std::string, std::set<std::string>> knownLosses(const std::string& test) {
    std::map<std::string, std::set<std::string>> losses;
    std::ifstream in(KNOWN_LOSSES_FILE);
    EXPECT_TRUE(in.good()) << "missing " << KNOWN_LOSSES_FILE;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const std::size_t first = line.find('\t'), second = line.find('\t', first + 1);
        if (second == std::string::npos || line.compare(0, first, test) != 0 || first != test.size()) continue;
        losses[line.substr(first + 1, second - first - 1)].insert(line.substr(second + 1));
    }
    return losses;
}

// The leaves (texts and attribute values) of each input and those its output lost, by the fidelity
// tool, in one process for all pairs: input -> losses. Empty when python3 is not there.
std::map<std::string, KindLosses> leavesLost(const std::vector<std::pair<std::string, std::string>>& pairs,
                                             const TempDir& dir) {
    std::map<std::string, KindLosses> result;
    if (std::system("python3 --version >/dev/null 2>&1") != 0) return result;
    KindLosses* current = nullptr;
    for (const std::vector<std::string>& fields : leafLossLines(pairs, LEAF_LOSSES_SCRIPT, dir)) {
        if (fields.size() == 4 && fields[0] == "S")
            current = &result[fields[3]];
        else if (current && fields.size() == 3 && fields[0] == "T")
            current->hold(fields[1], std::stoul(fields[2]));
        else if (current && fields.size() == 4 && fields[0] == "L")
            current->lose(fields[1], fields[2], std::stoul(fields[3]));
        else {
            std::string line;
            for (const std::string& field : fields) line += (line.empty() ? "" : "\t") + field;
            ADD_FAILURE() << "unexpected line from " << LEAF_LOSSES_SCRIPT << ": " << line;
        }
    }
    EXPECT_EQ(result.size(), pairs.size());
    return result;
}

// The lines of a set, one each, at most `most` of them.
std::string someOf(const std::vector<std::string>& lines, std::size_t most = 20) {
    std::string out;
    for (std::size_t i = 0; i < lines.size() && i < most; ++i) out += "\n  " + lines[i];
    if (lines.size() > most) out += "\n  … " + std::to_string(lines.size() - most) + " more";
    return out;
}

// Gives every package without an element of its own a system constant, so that it is written.
void markPackages(const Krel::ClassObject& domain) {
    const Krel::FactoryObject factory =
        Krel::createFactory(Krel::getPackageUri(mm::foundation::Domain::MetaClass()), domain.getModel());
    std::vector<mm::foundation::Package> packages;
    for (const mm::foundation::DomainRoot& root : mm::foundation::Domain(domain).RootPackage())
        for (const mm::foundation::Package& package : root.nestedPackage()) packages.push_back(package);
    while (!packages.empty()) {
        const mm::foundation::Package package = packages.back();
        packages.pop_back();
        bool hasElement = false;
        for (const mm::foundation::PackageableElement& member : package.packagedElement()) {
            const mm::foundation::Package sub(member);
            if (sub.isValid())
                packages.push_back(sub);
            else
                hasElement = true;
        }
        if (hasElement) continue;
        const Krel::ClassObject marker = factory.create("Velmora.metamodel.arplatform.variant.SystemConst");
        package.set("packagedElement", marker);
        marker.setFromText("Name", "RoundTripMarker");
    }
}

bool exportTo(const Krel::ClassObject& domain, const std::string& path) {
    mmArplatform::ArxmlExporter exporter;
    // The SHORT-NAMEs of AUTOSAR 4.0 may be 128 characters long (the writer cuts at 32 by default).
    exporter.setMaxShortNameLength(128);
    Krel::Serializer::XmiWriterFactory factory;
    return exporter.write(domain.getModel(), bx::i18n::to_ustring(path), factory);
}

// Imports every AUTOSAR 4.0 sample (through `prepare`), exports it twice, checks both exports are
// the same file, checks the outputs with xmllint (well-formed; valid against the 4.0.3 schema
// whenever the input is), imports them again and counts what of the first import (`scope`) comes
// back, and with `leaves` what of the input's texts the output holds. Each sample must lose exactly
// what the known losses of `test` name for it. Prints the kept/total figures.
void roundTripSamples(const std::string& test, const std::function<void(const Krel::ClassObject&)>& prepare,
                      Scope scope, bool leaves) {
    FixedHost host;  // the same file comment in every export
    Krel::testing::LogCapture log;
    TempDir dir;
    const std::vector<Sample> samples = autosar4Samples();
    ASSERT_GT(samples.size(), 100u);

    struct Run {
        const Sample* sample;
        std::string output;
        Content input;
    };
    std::vector<Run> runs;
    for (const Sample& sample : samples) {
        SCOPED_TRACE(sample.path);
        // The files in the AUTOSAR 4.0 namespace whose root is not an AUTOSAR root are not imported.
        if (arxmlhost::chooseSchema(sample.path) != arxmlhost::Schema::Autosar4) continue;
        const Krel::ClassObject domain = arxmlhost::createDomain();
        arxmlhost::MessageCollector messages;
        arxmlhost::importFiles({sample.path}, domain, true);
        if (prepare) prepare(domain);
        Run run{&sample, dir.path("out" + std::to_string(runs.size()) + ".arxml"), contentOf(domain, scope)};
        ASSERT_TRUE(exportTo(domain, run.output));
        // A second export of the same model gives the same file: the UUIDs the writer adds are
        // stored on the model and used again.
        const std::string again = dir.path("again.arxml");
        ASSERT_TRUE(exportTo(domain, again));
        EXPECT_EQ(readFile(again), readFile(run.output));
        std::remove(again.c_str());
        runs.push_back(std::move(run));
    }

    std::vector<std::string> inputs, outputs;
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const Run& run : runs) {
        inputs.push_back(run.sample->path);
        outputs.push_back(run.output);
        pairs.emplace_back(run.sample->path, run.output);
    }
    std::size_t inputsValid = 0, outputsValid = 0;
    // Without xmllint (or python3 for the leaves) the rest is still checked; the test then ends as
    // skipped, not passed.
    std::string skipped;
    const bool lint = haveXmllint();
    if (!lint) skipped = kNoXmllint;
    if (lint) {
        const std::map<std::string, bool> wellFormed = xmllint(outputs, std::string(), dir);
        const std::map<std::string, bool> inputValid = xmllint(inputs, kSchema403, dir);
        const std::map<std::string, bool> outputValid = xmllint(outputs, kSchema403, dir);
        for (const Run& run : runs) {
            SCOPED_TRACE(run.sample->path);
            EXPECT_TRUE(wellFormed.at(run.output));
            const bool inputOk = inputValid.at(run.sample->path);
            // The validity recorded in the manifest, checked again here.
            EXPECT_EQ(inputOk, run.sample->manifestXmllint.compare(0, 2, "OK") == 0);
            if (inputOk) {
                ++inputsValid;
                EXPECT_TRUE(outputValid.at(run.output)) << readFile(run.output);
            }
            outputsValid += outputValid.at(run.output) ? 1 : 0;
        }
    }
    std::map<std::string, KindLosses> leafLosses;
    if (leaves) {
        leafLosses = leavesLost(pairs, dir);
        if (leafLosses.empty()) skipped += std::string(skipped.empty() ? "" : "; ") + "python3 not found: leaves not compared";
    }

    const std::map<std::string, std::set<std::string>> known = knownLosses(test);
    std::array<Tally, kKinds> sum;
    std::size_t complete = 0;
    std::string actual;  // the known-loss lines this run would need
    for (const Run& run : runs) {
        const std::string name = run.sample->path.substr(kSamples.size());
        SCOPED_TRACE(name);
        const Krel::ClassObject domain = arxmlhost::createDomain();
        arxmlhost::MessageCollector messages;
        ASSERT_NO_THROW(arxmlhost::importFiles({run.output}, domain, true));
        Losses losses = compare(run.input, contentOf(domain, scope));
        const auto leafLoss = leafLosses.find(run.sample->path);
        if (leafLoss != leafLosses.end()) losses[Leaves] = leafLoss->second;
        std::set<std::string> lines;
        for (int kind = 0; kind < kKinds; ++kind) {
            const Tally tally = losses[kind].tally();
            sum[kind].kept += tally.kept;
            sum[kind].total += tally.total;
            const std::set<std::string> ofKind = lossLines(Kind(kind), losses[kind]);
            lines.insert(ofKind.begin(), ofKind.end());
        }
        const auto listed = known.find(name);
        std::set<std::string> expected = listed == known.end() ? std::set<std::string>() : listed->second;
        // Without the leaf figures a listed loss of leaves cannot be confirmed.
        if (leafLosses.empty())
            for (auto line = expected.begin(); line != expected.end();)
                line = line->compare(0, 7, "leaves\t") == 0 ? expected.erase(line) : std::next(line);
        std::vector<std::string> unknown, gone;
        std::set_difference(lines.begin(), lines.end(), expected.begin(), expected.end(), std::back_inserter(unknown));
        std::set_difference(expected.begin(), expected.end(), lines.begin(), lines.end(), std::back_inserter(gone));
        EXPECT_TRUE(unknown.empty()) << unknown.size() << " losses not listed for '" << test << "' in "
                                     << KNOWN_LOSSES_FILE << ":" << someOf(unknown);
        EXPECT_TRUE(gone.empty()) << gone.size() << " losses listed for '" << test << "' in " << KNOWN_LOSSES_FILE
                                  << " no longer happen (take them off):" << someOf(gone);
        if (lines.empty()) ++complete;
        for (const std::string& line : lines) actual += test + "\t" + name + "\t" + line + "\n";
        std::remove(run.output.c_str());
    }
    for (const auto& listed : known) {
        bool ran = false;
        for (const Run& run : runs) ran = ran || run.sample->path == kSamples + listed.first;
        EXPECT_TRUE(ran) << listed.first << " is listed in " << KNOWN_LOSSES_FILE << " but was not run";
    }
    if (::testing::Test::HasFailure()) {
        writeFile("roundtrip-known-losses." + test + ".tsv", actual);
        std::cout << "the known-loss lines of this run are in roundtrip-known-losses." << test << ".tsv\n";
    }

    std::cout << "round trip (" << test << "): " << runs.size() << " samples; inputs valid " << inputsValid
              << ", outputs valid " << outputsValid << "; kept:";
    for (int kind = 0; kind < kKinds; ++kind)
        if ((kind != Leaves || leaves) && (kind != Identifiables || scope == Scope::Elements))
            std::cout << " " << sum[kind].kept << "/" << sum[kind].total << " " << kKindNames[kind];
    std::cout << "; " << complete << " samples keep everything, " << runs.size() - complete
              << " lose something\n";
    // Nothing compared is no round trip: the inputs hold packages, identifiables and UUIDs.
    EXPECT_GT(sum[Packages].total, 0u);
    EXPECT_GT(sum[Uuids].total, 0u);
    if (!skipped.empty()) GTEST_SKIP() << skipped;
}

TEST(RoundTrip, EveryAutosar4SampleIsWrittenValidAndLosesNothingButItsKnownLosses) {
    QUARRIN_REQUIRE_SAMPLES();
    // Everything the first import made and every text of the input.
    roundTripSamples("elements", nullptr, Scope::Elements, true);
}

TEST(RoundTrip, PackagesOfEverySampleSurviveWhenTheyHoldAnElement) {
    QUARRIN_REQUIRE_SAMPLES();
    // With an element the writer writes in every package, every package of the input is written:
    // packages, long names, descriptions, categories and UUIDs come back.
    roundTripSamples("packages", &markPackages, Scope::Packages, false);
}

// --- A round trip of its own output -----------------------------------------------------------------
// export(import(X)) is a fixed point: its import exported again gives the same file. The UUIDs the
// first export made for elements X gave none are left out of the comparison (the model UUID they
// come from is made anew for a file without one); a UUID of X must come back where it was.

// The samples whose second round trip still changes the file, with what changes; the test fails
// when one of them becomes a fixed point, so that the list shrinks as the causes are mended.
const std::map<std::string, std::string> kNotFixedPoints = {};

std::set<std::string> uuidsOf(const std::string& text) {
    std::set<std::string> uuids;
    const std::string attribute = " UUID=\"";
    for (std::size_t at = text.find(attribute); at != std::string::npos; at = text.find(attribute, at + 1)) {
        const std::size_t begin = at + attribute.size();
        uuids.insert(text.substr(begin, text.find('"', begin) - begin));
    }
    return uuids;
}

// The file without the UUID attributes whose values `kept` does not hold.
std::string withoutMadeUuids(const std::string& text, const std::set<std::string>& kept) {
    std::string out;
    out.reserve(text.size());
    const std::string attribute = " UUID=\"";
    std::size_t from = 0;
    for (std::size_t at = text.find(attribute); at != std::string::npos; at = text.find(attribute, from)) {
        const std::size_t begin = at + attribute.size();
        const std::size_t end = text.find('"', begin);
        out.append(text, from, at - from);
        if (kept.count(text.substr(begin, end - begin))) out.append(text, at, end + 1 - at);
        from = end + 1;
    }
    return out.append(text, from, std::string::npos);
}

// The first line where the two texts differ, with its number.
std::string firstDifference(const std::string& a, const std::string& b) {
    std::istringstream left(a), right(b);
    std::string x, y;
    for (int line = 1;; ++line) {
        const bool moreLeft = static_cast<bool>(std::getline(left, x));
        const bool moreRight = static_cast<bool>(std::getline(right, y));
        if (!moreLeft && !moreRight) return std::string();
        if (!moreLeft || !moreRight || x != y)
            return "line " + std::to_string(line) + ":\n  first:  " + (moreLeft ? x : "(end)") +
                   "\n  second: " + (moreRight ? y : "(end)");
    }
}

TEST(RoundTrip, TheExportOfEveryAutosar4SampleIsAFixedPoint) {
    QUARRIN_REQUIRE_SAMPLES();
    FixedHost host;  // the same file comment in every export
    Krel::testing::LogCapture log;
    TempDir dir;
    const auto roundTrip = [](const std::string& input, const std::string& output) {
        const Krel::ClassObject domain = arxmlhost::createDomain();
        arxmlhost::MessageCollector messages;
        arxmlhost::importFiles({input}, domain, true);
        return exportTo(domain, output);
    };
    std::size_t run = 0, fixed = 0;
    std::set<std::string> notFixed;
    for (const Sample& sample : autosar4Samples()) {
        // The files in the AUTOSAR 4.0 namespace whose root is not an AUTOSAR root are not imported.
        if (arxmlhost::chooseSchema(sample.path) != arxmlhost::Schema::Autosar4) continue;
        const std::string name = sample.path.substr(kSamples.size());
        SCOPED_TRACE(name);
        const std::string first = dir.path("first.arxml"), second = dir.path("second.arxml");
        ASSERT_TRUE(roundTrip(sample.path, first));
        ASSERT_TRUE(roundTrip(first, second));
        ++run;
        const std::set<std::string> given = uuidsOf(readFile(sample.path));
        const std::string difference =
            firstDifference(withoutMadeUuids(readFile(first), given), withoutMadeUuids(readFile(second), given));
        const bool known = kNotFixedPoints.count(name) != 0;
        if (difference.empty()) {
            ++fixed;
            EXPECT_FALSE(known) << "now a fixed point: take it off kNotFixedPoints";
        } else {
            notFixed.insert(name);
            EXPECT_TRUE(known) << "the second round trip changes the file at " << difference;
        }
    }
    for (const auto& known : kNotFixedPoints)
        EXPECT_TRUE(notFixed.count(known.first)) << known.first << " is listed but was not found changing";
    std::cout << "fixed points: " << fixed << " of " << run << " AUTOSAR 4.0 samples\n";
    EXPECT_GT(run, 100u);
}

// --- arxml-host ------------------------------------------------------------------------------------

using quarrin::testing::runHost;

const std::string kWithAdminData = kSamples +
    "py-armodel/tests/integration_tests/test_files/AUTOSAR_MOD_AISpecification_PortPrototypeBlueprint_Blueprint.arxml";

TEST(HostRoundTrip, WritesTheFilesAndSaysWhereTheyWent) {
    QUARRIN_REQUIRE_SAMPLES();
    TempDir dir;
    std::string output;
    const std::string out = dir.path("out.arxml");
    const std::string parts = dir.path("parts.arxml");
    ASSERT_EQ(runHost("roundtrip " + kWithAdminData + " -o " + out + " --split /AUTOSAR/AISpecification=" + parts, output), 0)
        << output;
    EXPECT_NE(output.find("wrote " + out + "\nwrote " + parts + "\n"), std::string::npos) << output;
    const std::string text = readFile(out);
    EXPECT_NE(text.find(kRootStart + ">\n  <ADMIN-DATA>\n    <LANGUAGE>EN</LANGUAGE>\n"), std::string::npos) << text;
    EXPECT_NE(readFile(parts).find(kRootStart), std::string::npos);

    ASSERT_EQ(runHost("roundtrip " + kWithAdminData + " --schema 3.1.4 -o " + out, output), 0) << output;
    EXPECT_NE(readFile(out).find("<AUTOSAR xmlns=\"http://autosar.org/3.1.4\""), std::string::npos);
}

TEST(HostRoundTrip, PrintsTheMessagesOfImportAndExport) {
    // A file gives every reference a path; a caption without a name, set by a program, has none:
    // the export reports that reference, and the command line prints what the export reports as it
    // prints the import's messages.
    TempDir dir;
    const std::string input = dir.path("in.arxml");
    writeFile(input, kXmlDeclaration + kRootStart +
                         ">\n"
                         "  <ADMIN-DATA>\n"
                         "    <SDGS>\n"
                         "      <SDG GID=\"A\"><SDG-CAPTION><SHORT-NAME>Cap</SHORT-NAME></SDG-CAPTION></SDG>\n"
                         "      <SDG GID=\"B\"><SDG-CAPTION-REF DEST=\"SDG-CAPTION\">/Cap</SDG-CAPTION-REF></SDG>\n"
                         "      <SDG GID=\"C\"><SDG-CAPTION-REF DEST=\"SDG-CAPTION\">/Gone</SDG-CAPTION-REF></SDG>\n"
                         "    </SDGS>\n"
                         "  </ADMIN-DATA>\n"
                         "</AUTOSAR>\n");
    std::string output;
    const std::string out = dir.path("out.arxml");
    ASSERT_EQ(runHost("roundtrip " + input + " -o " + out, output), 0) << output;
    EXPECT_EQ(output, input + ":7: warning: Krel:serializer:unresolvedReference: Unresolved reference '/Gone' "
                              "(sdgCaptionRef)\nwrote " + out + "\n");
    const std::string written = readFile(out);
    EXPECT_NE(written.find("<SDG-CAPTION-REF DEST=\"SDG-CAPTION\">/Cap</SDG-CAPTION-REF>"), std::string::npos) << written;
    EXPECT_NE(written.find("<SDG-CAPTION-REF DEST=\"SDG-CAPTION\">/Gone</SDG-CAPTION-REF>"), std::string::npos) << written;

    const Krel::ClassObject domain = arxmlhost::createDomain();
    {
        arxmlhost::MessageCollector messages;
        arxmlhost::importFiles({input}, domain, true);
    }
    const common::AdminData admin = common::AUTOSAR(mm::foundation::Domain(domain).RootPackage().front()).adminData();
    const Krel::FactoryObject factory =
        Krel::createFactory(Krel::getPackageUri(mm::foundation::Domain::MetaClass()), domain.getModel());
    admin.sdg().at(1).set("sdgCaptionRef", factory.create("Velmora.metamodel.arplatform.common.SdgCaption"));
    arxmlhost::ExportRequest request;
    request.output = out;
    const arxmlhost::ExportResult result = arxmlhost::exportModel(domain, request);
    ASSERT_TRUE(result.written);
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_EQ(arxmlhost::formatMessage(result.messages[0]),
              "error: QDK:autosar:xmlWriterCannotReference: Cannot write the reference of '/' to '[unnamed]': the "
              "target has no AUTOSAR path");
}

TEST(HostRoundTrip, ASpecialDataGroupCaptionIsWrittenAsTheSchemaAllows) {
    // A caption has SHORT-NAME, LONG-NAME and DESC and no UUID attribute: a file whose groups have
    // captions validates after the round trip when it did before, with every text kept. A UUID on the
    // caption (allowed on it in AUTOSAR 3.x files) has no place in the output: that is the one loss.
    struct Case {
        const char* what;
        const char* caption;  // the SDG-CAPTION start tag's attributes and its content
        bool inputValid;
        std::size_t lost;  // leaves of the input the output does not hold
        const char* written;
    };
    const Case cases[] = {
        {"short name only", "><SHORT-NAME>Cap</SHORT-NAME>", true, 0,
         "        <SDG-CAPTION>\n          <SHORT-NAME>Cap</SHORT-NAME>\n        </SDG-CAPTION>\n"},
        {"long name and description",
         "><SHORT-NAME>Cap</SHORT-NAME><LONG-NAME><L-4 L=\"EN\">Caption</L-4></LONG-NAME>"
         "<DESC><L-2 L=\"EN\">About</L-2></DESC>",
         true, 0,
         "        <SDG-CAPTION>\n          <SHORT-NAME>Cap</SHORT-NAME>\n          <LONG-NAME>\n"
         "            <L-4 L=\"EN\">Caption</L-4>\n          </LONG-NAME>\n          <DESC>\n"
         "            <L-2 L=\"EN\">About</L-2>\n          </DESC>\n        </SDG-CAPTION>\n"},
        {"UUID on the caption", " UUID=\"cap-uuid\"><SHORT-NAME>Cap</SHORT-NAME>", false, 1,
         "        <SDG-CAPTION>\n          <SHORT-NAME>Cap</SHORT-NAME>\n        </SDG-CAPTION>\n"},
    };
    TempDir dir;
    std::vector<std::string> inputs, outputs;
    std::vector<std::pair<std::string, std::string>> pairs;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const std::string input = dir.path("in" + std::to_string(i) + ".arxml");
        const std::string out = dir.path("out" + std::to_string(i) + ".arxml");
        writeFile(input, kXmlDeclaration + kRootStart +
                             ">\n  <ADMIN-DATA>\n    <SDGS>\n"
                             "      <SDG GID=\"G\"><SDG-CAPTION" + c.caption +
                             "</SDG-CAPTION><SD GID=\"A\">1</SD></SDG>\n"
                             "      <SDG GID=\"R\"><SDG-CAPTION-REF DEST=\"SDG-CAPTION\">/Cap</SDG-CAPTION-REF></SDG>\n"
                             "    </SDGS>\n  </ADMIN-DATA>\n</AUTOSAR>\n");
        std::string output;
        ASSERT_EQ(runHost("roundtrip " + input + " -o " + out, output), 0) << output;
        EXPECT_NE(readFile(out).find(std::string("      <SDG GID=\"G\">\n") + c.written +
                                     "        <SD GID=\"A\">1</SD>\n"),
                  std::string::npos)
            << readFile(out);
        inputs.push_back(input);
        outputs.push_back(out);
        pairs.emplace_back(input, out);
    }
    if (!haveXmllint()) GTEST_SKIP() << kNoXmllint;
    const std::map<std::string, bool> inputValid = xmllint(inputs, kSchema403, dir);
    const std::map<std::string, bool> outputValid = xmllint(outputs, kSchema403, dir);
    const std::map<std::string, KindLosses> leaves = leavesLost(pairs, dir);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(inputValid.at(inputs[i]), cases[i].inputValid);
        EXPECT_TRUE(outputValid.at(outputs[i])) << readFile(outputs[i]);
        if (leaves.empty()) continue;
        const Tally tally = leaves.at(inputs[i]).tally();
        EXPECT_EQ(tally.total - tally.kept, cases[i].lost) << tally.kept << "/" << tally.total;
    }
}

TEST(HostRoundTrip, TwoOutputsInOneFileAreAUsageErrorAndNothingIsWritten) {
    // Run in the folder, so that relative names resolve there; out.arxml is there already (and an
    // alias of it), and stays as it was.
    QUARRIN_REQUIRE_SAMPLES();
    TempDir dir;
    writeFile(dir.path("out.arxml"), "old");
    ASSERT_EQ(::symlink("out.arxml", dir.path("alias.arxml").c_str()), 0);
    const std::string split = " --split /AUTOSAR/AISpecification=";
    struct Case {
        const char* what;
        std::string arguments;
        std::string clash;  // the two options named
    };
    const Case cases[] = {
        {"the main file as a split file", "-o out.arxml" + split + "out.arxml",
         "-o out.arxml and --split /AUTOSAR/AISpecification=out.arxml"},
        {"the same file through its folder", "-o out.arxml" + split + "./out.arxml",
         "-o out.arxml and --split /AUTOSAR/AISpecification=./out.arxml"},
        {"absolute and relative", "-o " + dir.path("out.arxml") + split + "sub/../out.arxml",
         "-o " + dir.path("out.arxml") + " and --split /AUTOSAR/AISpecification=sub/../out.arxml"},
        {"through a link", "-o alias.arxml" + split + "out.arxml",
         "-o alias.arxml and --split /AUTOSAR/AISpecification=out.arxml"},
        {"two split files", "-o new.arxml --split /AUTOSAR=parts.arxml" + split + "./parts.arxml",
         "--split /AUTOSAR=parts.arxml and --split /AUTOSAR/AISpecification=./parts.arxml"},
    };
    ::mkdir(dir.path("sub").c_str(), 0700);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string output;
        EXPECT_EQ(quarrin::testing::runCommand("cd '" + dir.path("") + "' && " ARXML_HOST_BIN " roundtrip " +
                                                   kWithAdminData + " " + c.arguments + " 2>&1",
                                               output),
                  2);
        EXPECT_EQ(output, "error: one file for two outputs: " + c.clash + "\n");
        EXPECT_EQ(dir.files(), (std::vector<std::string>{"alias.arxml", "out.arxml", "sub"}));
        EXPECT_EQ(readFile(dir.path("out.arxml")), "old");
    }
    ::rmdir(dir.path("sub").c_str());
}

TEST(HostRoundTrip, AFileThatCannotBeWrittenIsAMessageOfTheExport) {
    // The main file or a split file in a folder that does not exist: the export's message names the
    // file as given, in the form of every message, and nothing is written.
    QUARRIN_REQUIRE_SAMPLES();
    TempDir dir;
    const std::string missing = dir.path("no-such-folder/out.arxml");
    const std::string reason = ": error: QDK:autosar:xmlWriterCannotWrite: The file cannot be written: No such file or "
                               "directory\n";
    for (const std::string& arguments :
         {"-o " + missing, "-o " + dir.path("out.arxml") + " --split /AUTOSAR/AISpecification=" + missing}) {
        SCOPED_TRACE(arguments);
        std::string output;
        EXPECT_EQ(runHost("roundtrip " + kWithAdminData + " " + arguments, output), 1);
        EXPECT_NE(output.find("\n" + missing + reason), std::string::npos) << output;
        EXPECT_EQ(output.find("Cannot write"), std::string::npos) << output;
        EXPECT_TRUE(dir.files().empty());
    }
}

TEST(HostRoundTrip, UsageErrorsAndAModelWithoutRoot) {
    QUARRIN_REQUIRE_SAMPLES();
    std::string output;
    for (const char* arguments : {"", " -o", " -o x.arxml --schema 4.2", " -o x.arxml --split /A", " --split =f -o x"}) {
        SCOPED_TRACE(arguments);
        EXPECT_EQ(runHost("roundtrip " + (std::string(arguments).empty() ? kWithAdminData
                                                                          : kWithAdminData + arguments),
                          output),
                  2)
            << output;
    }
    // Without an AUTOSAR root nothing is written and the command line says why.
    TempDir dir;
    arxmlhost::ExportRequest request;
    request.output = dir.path("none.arxml");
    const arxmlhost::ExportResult result = arxmlhost::exportModel(arxmlhost::createDomain(), request);
    EXPECT_FALSE(result.written);
    EXPECT_TRUE(result.noRoot);
    EXPECT_TRUE(dir.files().empty());
}

// An implementation type whose range a DATA-CONSTR gives, and a composition.
const char* const kConstrainedType = R"(<?xml version="1.0" encoding="UTF-8"?>
<AUTOSAR xmlns="http://autosar.org/schema/r4.0">
<AR-PACKAGES><AR-PACKAGE><SHORT-NAME>P</SHORT-NAME><ELEMENTS>
<SW-BASE-TYPE><SHORT-NAME>u8</SHORT-NAME><CATEGORY>FIXED_LENGTH</CATEGORY><BASE-TYPE-SIZE>8</BASE-TYPE-SIZE>
  <BASE-TYPE-ENCODING>NONE</BASE-TYPE-ENCODING><NATIVE-DECLARATION>uint8</NATIVE-DECLARATION></SW-BASE-TYPE>
<DATA-CONSTR><SHORT-NAME>Range</SHORT-NAME><DATA-CONSTR-RULES><DATA-CONSTR-RULE><INTERNAL-CONSTRS>
  <LOWER-LIMIT INTERVAL-TYPE="CLOSED">3</LOWER-LIMIT><UPPER-LIMIT INTERVAL-TYPE="CLOSED">200</UPPER-LIMIT>
</INTERNAL-CONSTRS></DATA-CONSTR-RULE></DATA-CONSTR-RULES></DATA-CONSTR>
<IMPLEMENTATION-DATA-TYPE><SHORT-NAME>uint8</SHORT-NAME><CATEGORY>VALUE</CATEGORY>
  <SW-DATA-DEF-PROPS><SW-DATA-DEF-PROPS-VARIANTS><SW-DATA-DEF-PROPS-CONDITIONAL>
  <BASE-TYPE-REF DEST="SW-BASE-TYPE">/P/u8</BASE-TYPE-REF><DATA-CONSTR-REF DEST="DATA-CONSTR">/P/Range</DATA-CONSTR-REF>
  </SW-DATA-DEF-PROPS-CONDITIONAL></SW-DATA-DEF-PROPS-VARIANTS></SW-DATA-DEF-PROPS></IMPLEMENTATION-DATA-TYPE>
<COMPOSITION-SW-COMPONENT-TYPE UUID="c-1"><SHORT-NAME>Comp</SHORT-NAME></COMPOSITION-SW-COMPONENT-TYPE>
</ELEMENTS></AR-PACKAGE></AR-PACKAGES></AUTOSAR>
)";

// The export settings by name: with InternalDataConstraintExport the implementation type's range comes
// back from its own output; without, the constraint is not written and the range is lost.
TEST(HostRoundTrip, ExportSettingsByName) {
    TempDir dir;
    const std::string input = dir.path("in.arxml");
    std::ofstream(input) << kConstrainedType;
    std::string output;
    for (const bool set : {false, true}) {
        SCOPED_TRACE(set);
        const std::string out = dir.path(set ? "set.arxml" : "unset.arxml");
        ASSERT_EQ(runHost("roundtrip " + input + " -o " + out +
                              (set ? " --set InternalDataConstraintExport=true --set SwCalibrationAccessDefault=ReadOnly"
                                   : ""),
                          output),
                  0)
            << output;
        const Krel::ClassObject domain = arxmlhost::createDomain();
        arxmlhost::importFiles({out}, domain, true);
        const std::string dump = arxmlhost::dump(domain);
        EXPECT_EQ(dump.find("\"uint8\" IsApplication=false DataConstr->/P/Range SwBaseType->/P/u8 minValue=3 "
                            "maxValue=200 isMinOpen=false isMaxOpen=false") != std::string::npos,
                  set)
            << dump;
        EXPECT_EQ(readFile(out).find("<UPPER-LIMIT INTERVAL-TYPE=\"CLOSED\">200</UPPER-LIMIT>") != std::string::npos, set);
    }
    // An unknown name, a value the option text cannot hold, a setting without value, and settings
    // for a command that exports nothing are usage errors.
    for (const std::string arguments :
         {"roundtrip " + input + " -o " + dir.path("x.arxml") + " --set NoSuchSetting=1",
          "roundtrip " + input + " -o " + dir.path("x.arxml") + " --set SwBaseTypePackage=a#b",
          "roundtrip " + input + " -o " + dir.path("x.arxml") + " --set InternalDataConstraintExport",
          "roundtrip " + input + " -o " + dir.path("x.arxml") + " --set", "import --set SwBaseTypePackage=/B " + input,
          "compare --set SwBaseTypePackage=/B " + input + " " + input}) {
        SCOPED_TRACE(arguments);
        EXPECT_EQ(runHost(arguments, output), 2) << output;
        EXPECT_NE(output.find("usage:"), std::string::npos) << output;
    }
}

// The switches of the import on every command that imports.
TEST(HostRoundTrip, ImportSwitchesOnEveryCommand) {
    TempDir dir;
    const std::string input = dir.path("in.arxml");
    std::ofstream(input) << kConstrainedType;
    std::string output;
    ASSERT_EQ(runHost("import " + input, output, "2>/dev/null"), 0);
    EXPECT_NE(output.find("arplatform.composition.CompositionComponent 1"), std::string::npos) << output;
    ASSERT_EQ(runHost("import --no-compositions " + input, output, "2>/dev/null"), 0);
    EXPECT_EQ(output.find("CompositionComponent"), std::string::npos) << output;
    ASSERT_EQ(runHost("dump --no-compositions --no-uuid " + input, output, "2>/dev/null"), 0);
    EXPECT_EQ(output.find("Comp\""), std::string::npos) << output;
    ASSERT_EQ(runHost("roundtrip --no-compositions " + input + " -o " + dir.path("out.arxml"), output), 0) << output;
    EXPECT_EQ(readFile(dir.path("out.arxml")).find("COMPOSITION-SW-COMPONENT-TYPE"), std::string::npos);
    // The UUID read is written back, unless the import does not keep UUIDs.
    ASSERT_EQ(runHost("roundtrip " + input + " -o " + dir.path("kept.arxml"), output), 0) << output;
    EXPECT_NE(readFile(dir.path("kept.arxml")).find("UUID=\"c-1\""), std::string::npos);
    ASSERT_EQ(runHost("roundtrip --no-uuid " + input + " -o " + dir.path("plain.arxml"), output), 0) << output;
    EXPECT_EQ(readFile(dir.path("plain.arxml")).find("UUID=\"c-1\""), std::string::npos);
    EXPECT_EQ(runHost("compare --port-api-option-contents --no-compositions " + input + " " + input, output), 0) << output;
    EXPECT_EQ(runHost("import --port-api-option-contents " + input, output, "2>/dev/null"), 0) << output;
}

} // namespace
} // namespace writer4test
