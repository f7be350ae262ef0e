// What an export costs beside its output, counted rather than timed: the export of a model that was
// read without fault throws no exception (the writers' dispatch asks each family's table instead of
// trying it) and makes no XML reader (the stored long names and descriptions are read without one).
// A program of its own: it counts every exception the process throws.
#include <dlfcn.h>
#include <unistd.h>

#include <cxxabi.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "HostExport.hpp"
#include "HostImport.hpp"
#include "Krel/Object.hpp"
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
};

ExportCost exportCost(const Krel::ClassObject& domain, bool autosar4) {
    arxmlhost::ExportRequest request;
    request.output = std::string(QUARRIN_BINARY_DIR) + "/export_guard_" + std::to_string(::getpid()) + ".arxml";
    request.autosar4 = autosar4;
    const long long thrown = gThrown.load();
    const std::uint64_t readers = Tamsk::XmlReader::readersMade();
    const arxmlhost::ExportResult result = arxmlhost::exportModel(domain, request);
    ExportCost cost;
    cost.thrown = gThrown.load() - thrown;
    cost.readers = Tamsk::XmlReader::readersMade() - readers;
    for (const std::string& file : result.files) std::remove(file.c_str());
    return cost;
}

// Each AUTOSAR 4.0 sample is imported and exported in both schemas; the counts are those of the
// exports alone. The samples hold components and compositions (whose families come last in the
// fallback's order), data types, constants, behaviours and variants, and identifiables whose long
// names and descriptions are kept as stored texts.
TEST(ExportCost, ExportsOfTheSamplesThrowNothingAndReadNoXml) {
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
            const ExportCost cost = exportCost(domain, autosar4);
            EXPECT_EQ(cost.thrown, 0);
            EXPECT_EQ(cost.readers, 0u);
        }
    }
}

} // namespace
