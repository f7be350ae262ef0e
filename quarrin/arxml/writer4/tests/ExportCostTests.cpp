// What an export costs beside its output, counted rather than timed: the export of a model that was
// read without fault throws no exception (the writers' dispatch asks each family's table instead of
// trying it), makes no XML reader (the stored long names and descriptions are read without one), and
// checks each element and attribute name it writes once (the builders pass the writers' own tag
// texts, which the output writer finds again; a copy per element would be a name to check each time).
// A program of its own: it counts every exception the process throws.
#include <dlfcn.h>
#include <unistd.h>

#include <cxxabi.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "HostExport.hpp"
#include "HostImport.hpp"
#include "Krel/Object.hpp"
#include "Krel/Serializer/XmiWriter.hpp"
#include "Tamsk/XmlReader.hpp"
#include "quarrin/testing/TestSupport.hpp"

namespace {
std::atomic<long long> gThrown{0};
} // namespace

// Every exception thrown in this program passes here on its way to the runtime's own.
namespace __cxxabiv1 {
extern "C" void __cxa_throw(void* exception, std::type_info* type, void (*destructor)(void*)) {
    gThrown.fetch_add(1, std::memory_order_relaxed);
    using Throw = void (*)(void*, std::type_info*, void (*)(void*));
    static const Throw next = reinterpret_cast<Throw>(::dlsym(RTLD_NEXT, "__cxa_throw"));
    next(exception, type, destructor);
    __builtin_unreachable();
}
} // namespace __cxxabiv1

namespace {

// The AUTOSAR 4.0 samples, as the manifest lists them.
std::vector<std::string> autosar4Samples() {
    std::ifstream manifest(quarrin::testing::samplesDir() + "MANIFEST.tsv");
    std::vector<std::string> files;
    std::string line;
    while (std::getline(manifest, line)) {
        std::istringstream fields(line);
        std::string file, size, ns;
        if (std::getline(fields, file, '\t') && std::getline(fields, size, '\t') && std::getline(fields, ns, '\t') &&
            ns == "http://autosar.org/schema/r4.0")
            files.push_back(quarrin::testing::samplesDir() + file);
    }
    return files;
}

struct ExportCost {
    long long thrown = 0;
    unsigned long long readers = 0;
    unsigned long long namesChecked = 0;
    std::size_t distinctNames = 0;  // the element and attribute names of the file written
};

// The element and attribute names of the tags of an XML text (comments, declarations and
// processing instructions left out; the writer puts no markup in texts or attribute values).
std::set<std::string> namesIn(const std::string& text) {
    std::set<std::string> names;
    const auto nameAt = [&](std::size_t at) {
        std::size_t end = at;
        while (end < text.size() && !std::strchr(" \t\n\r=/>", text[end])) ++end;
        return text.substr(at, end - at);
    };
    for (std::size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
        if (at + 1 >= text.size() || std::strchr("!?/", text[at + 1])) continue;
        std::string name = nameAt(at + 1);
        std::size_t i = at + 1 + name.size();
        names.insert(std::move(name));
        // Attributes: name="value" until the end of the tag.
        for (;;) {
            while (i < text.size() && std::strchr(" \t\n\r", text[i])) ++i;
            if (i >= text.size() || text[i] == '>' || text[i] == '/') break;
            std::string attribute = nameAt(i);
            const std::size_t quote = text.find('"', text.find('"', i) + 1);
            names.insert(std::move(attribute));
            if (quote == std::string::npos) break;
            i = quote + 1;
        }
    }
    return names;
}

ExportCost exportCost(const Krel::ClassObject& domain, bool autosar4) {
    arxmlhost::ExportRequest request;
    request.output = std::string(QUARRIN_BINARY_DIR) + "/export_guard_" + std::to_string(::getpid()) + ".arxml";
    request.autosar4 = autosar4;
    const long long thrown = gThrown.load();
    const std::uint64_t readers = Tamsk::XmlReader::readersMade();
    const std::uint64_t names = Krel::Serializer::TransformingXmiWriter::namesChecked();
    const arxmlhost::ExportResult result = arxmlhost::exportModel(domain, request);
    ExportCost cost;
    cost.thrown = gThrown.load() - thrown;
    cost.readers = Tamsk::XmlReader::readersMade() - readers;
    cost.namesChecked = Krel::Serializer::TransformingXmiWriter::namesChecked() - names;
    for (const std::string& file : result.files) {
        std::ifstream in(file);
        cost.distinctNames += namesIn(std::string(std::istreambuf_iterator<char>(in), {})).size();
        std::remove(file.c_str());
    }
    return cost;
}

const std::string kNvBlockSample = "/ar4_nvblock_swc.arxml";

// Each AUTOSAR 4.0 sample is imported and exported in both schemas; the counts are those of the
// exports alone. The samples hold components and compositions (whose families come last in the
// fallback's order), data types, constants, behaviours and variants, and identifiables whose long
// names and descriptions are kept as stored texts.
TEST(ExportCost, ExportsOfTheSamplesThrowNothingReadNoXmlAndCheckEachNameOnce) {
    QUARRIN_REQUIRE_SAMPLES();
    const std::vector<std::string> samples = autosar4Samples();
    ASSERT_GT(samples.size(), 100u);
    // The counter sees the exceptions of this program.
    const long long before = gThrown.load();
    try {
        throw std::runtime_error("counted");
    } catch (const std::runtime_error&) {
    }
    ASSERT_EQ(gThrown.load(), before + 1);
    for (const std::string& sample : samples) {
        SCOPED_TRACE(sample);
        const Krel::ClassObject domain = arxmlhost::createDomain();
        try {
            arxmlhost::importFiles({sample}, domain, true);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "import failed: " << e.what();
            continue;
        }
        for (const bool autosar4 : {true, false}) {
            SCOPED_TRACE(autosar4 ? "AUTOSAR 4.0" : "release 3.1.4");
            // Release 3.1.4 has no NV block component: that export ends with its assertion.
            if (!autosar4 && sample.size() >= kNvBlockSample.size() &&
                sample.compare(sample.size() - kNvBlockSample.size(), kNvBlockSample.size(), kNvBlockSample) == 0)
                continue;
            const ExportCost cost = exportCost(domain, autosar4);
            EXPECT_EQ(cost.thrown, 0);
            EXPECT_EQ(cost.readers, 0u);
            // A name is checked again when it comes under a text of its own (a tag of a chain and
            // the same tag alone), or when the output writer's table of written names is full: files
            // of up to 64 names fit in it.
            if (cost.distinctNames <= 64) EXPECT_LE(cost.namesChecked, 2 * cost.distinctNames);
        }
    }
}

} // namespace
