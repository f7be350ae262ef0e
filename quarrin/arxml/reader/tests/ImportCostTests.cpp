// The cost of an import per element, counted rather than timed, so that it cannot flake: a change
// that brings back an allocation per event, per rule or per object fails here. The input is
// package-dense (every element becomes or fills an object); the figures are the growth from a
// file of N packages to one of 2N, so that set-up (metamodel, rule tables) does not count.
#include "ReaderTestSupport.hpp"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <malloc.h>
#include <new>
#include <string>
#include <vector>

#include "HostExport.hpp"
#include "Krel/Object.hpp"
#include "Krel/internal/Blocks.hpp"
#include "Tamsk/XmlReader.hpp"
#include "bx/sanitizers.hpp"
#include "utils/BackgroundRelease.hpp"

namespace {
std::atomic<long long> gAllocations{0};
std::atomic<long long> gAllocatedBytes{0};
// Bytes asked for in blocks below 4 KiB: the texts, list entries and index nodes an object brings.
// Larger blocks (the model's record pool, index tables) grow by doubling, so their growth from one
// input to the next says little about one object; the record's own size is held by its header's
// static_assert.
constexpr std::size_t kSmallBlock = 4096;
std::atomic<long long> gSmallBytes{0};
// The bytes of the heap blocks live now, and the most live at once since gPeakLiveBytes was last set.
std::atomic<long long> gLiveBytes{0};
std::atomic<long long> gPeakLiveBytes{0};

void addLive(void* p) noexcept {
    const long long live = gLiveBytes.fetch_add(static_cast<long long>(malloc_usable_size(p))) +
                           static_cast<long long>(malloc_usable_size(p));
    long long peak = gPeakLiveBytes.load(std::memory_order_relaxed);
    while (live > peak && !gPeakLiveBytes.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
    }
}
void freeLive(void* p) noexcept {
    if (p) gLiveBytes.fetch_sub(static_cast<long long>(malloc_usable_size(p)));
    std::free(p);
}
} // namespace

// Every allocation of this test program is counted, with its size, and so is every small block the
// library carves from its chunks instead (texts, Contexts, short lists): allocations() and
// smallBytes() below add them up.
void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    gAllocatedBytes.fetch_add(static_cast<long long>(size), std::memory_order_relaxed);
    if (size < kSmallBlock) gSmallBytes.fetch_add(static_cast<long long>(size), std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) {
        addLive(p);
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { freeLive(p); }
void operator delete[](void* p) noexcept { freeLive(p); }
void operator delete(void* p, std::size_t) noexcept { freeLive(p); }
void operator delete[](void* p, std::size_t) noexcept { freeLive(p); }

namespace {

long long allocations() {
    return gAllocations.load() + static_cast<long long>(Krel::internal::blockCounts().blocks);
}
long long allocatedBytes() {
    return gAllocatedBytes.load() + static_cast<long long>(Krel::internal::blockCounts().bytes);
}
long long smallBytes() {
    return gSmallBytes.load() + static_cast<long long>(Krel::internal::blockCounts().bytes);
}

constexpr int kElementsPerPackage = 11;
constexpr int kObjectsPerPackage = 8;

// N packages, each with UUID, long name, description, category and one special data value.
std::string packages(int count) {
    std::string body;
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        char uuid[40];
        std::snprintf(uuid, sizeof uuid, "6f1c2a3b-0000-4000-8000-%012d", i);
        body += "<AR-PACKAGE UUID=\"" + std::string(uuid) + "\"><SHORT-NAME>P" + n +
                "</SHORT-NAME><LONG-NAME><L-4 L=\"EN\">Package " + n +
                "</L-4></LONG-NAME><DESC><L-2 L=\"EN\">About package " + n +
                "</L-2></DESC><CATEGORY>STANDARD</CATEGORY><ADMIN-DATA><SDGS><SDG GID=\"G\"><SD GID=\"S\">" + n +
                "</SD></SDG></SDGS></ADMIN-DATA></AR-PACKAGE>\n";
    }
    return readertest::arxml(body);
}

struct Cost {
    long long allocations = 0;
    long long smallBytes = 0;
    std::size_t objects = 0;
};

Cost importCost(int count) {
    const std::string text = packages(count);
    Cost cost;
    const long long before = allocations();
    const long long bytesBefore = smallBytes();
    {
        const readertest::Import import = readertest::importText(text);
        cost.allocations = allocations() - before;
        cost.smallBytes = smallBytes() - bytesBefore;
        cost.objects = Krel::Model(import.domain).objectCount();
        EXPECT_TRUE(import.messages.empty());
    }
    return cost;
}

constexpr int kPackages = 200;

// The cost of kPackages more packages: the growth from a file of kPackages to one of twice as many.
Cost packageGrowth() {
    importCost(10);  // loads the metamodel and the message catalog
    const Cost small = importCost(kPackages);
    const Cost large = importCost(2 * kPackages);
    Cost more;
    more.allocations = large.allocations - small.allocations;
    more.smallBytes = large.smallBytes - small.smallBytes;
    more.objects = large.objects - small.objects;
    EXPECT_EQ(more.objects, static_cast<std::size_t>(kPackages * kObjectsPerPackage));
    return more;
}

// Records a figure of the growth as the test's property, prints it and holds it to its bound.
void expectAtMost(const char* property, const char* label, double figure, double bound) {
    ::testing::Test::RecordProperty(property, std::to_string(figure));
    std::printf("%s: %.2f\n", label, figure);
    EXPECT_LE(figure, bound) << label;
}

TEST(ImportCost, AllocationsPerElementOnPackageDenseInput) {
    const Cost more = packageGrowth();
    expectAtMost("allocations_per_element", "allocations per element",
                 static_cast<double>(more.allocations) / static_cast<double>(kPackages * kElementsPerPackage), 2.5);
}

// The bytes of the small blocks an import asks for, per object (texts, ids, list entries, index
// nodes, temporaries alike): a change that gives every object another text or copy fails here.
TEST(ImportCost, SmallBlockBytesPerObjectOnPackageDenseInput) {
    const Cost more = packageGrowth();
    expectAtMost("small_block_bytes_per_object", "small-block bytes per object",
                 static_cast<double>(more.smallBytes) / static_cast<double>(kPackages * kObjectsPerPackage), 135.0);
}

// Whether the nested packages below carry UUIDs: a package without one is known by its full path.
bool gPackageUuids = true;

// Packages nested N deep, each with a UUID: the import keeps each package's name as its container
// plus its SHORT-NAME, so the bytes it allocates grow with N, not with the N*N characters of the
// packages' full paths. From N to 2N to 4N levels the growth doubles when the cost is linear and
// quadruples when a full path is made or kept per level.
// With `innermost` elements, the innermost package holds them in its ELEMENTS instead of an empty
// AR-PACKAGES. `indented` puts every tag on a line of its own, indented by a tab per level, as tools
// write their files: the file then has N*N characters of indentation, which the import must not
// hold either.
std::string nestedPackages(int depth, const std::string& innermost, bool indented) {
    const auto line = [indented](int level, const std::string& tag) {
        return indented ? "\n" + std::string(static_cast<std::size_t>(level), '\t') + tag : tag;
    };
    std::string open;
    std::vector<std::string> closes;  // innermost last
    for (int i = 0; i < depth; ++i) {
        const int level = 2 + 2 * i;  // below AUTOSAR and its AR-PACKAGES
        char uuid[40];
        std::snprintf(uuid, sizeof uuid, "6f1c2a3b-0000-4000-8000-%012d", i);
        open += line(level, gPackageUuids ? "<AR-PACKAGE UUID=\"" + std::string(uuid) + "\">" : "<AR-PACKAGE>") +
                line(level + 1, "<SHORT-NAME>Package" + std::to_string(i) + "</SHORT-NAME>");
        if (i + 1 == depth && !innermost.empty()) {
            open += line(level + 1, "<ELEMENTS>") + line(level + 2, innermost) + line(level + 1, "</ELEMENTS>");
            closes.push_back(line(level, "</AR-PACKAGE>"));
        } else {
            open += line(level + 1, "<AR-PACKAGES>");
            closes.push_back(line(level + 1, "</AR-PACKAGES>") + line(level, "</AR-PACKAGE>"));
        }
    }
    for (auto close = closes.rbegin(); close != closes.rend(); ++close) open += *close;
    return readertest::arxml(open + "\n");
}

// What the innermost package holds in the nesting cases: nothing, or one element of its own, whose
// path is the packages' path plus its SHORT-NAME. Every level is then written by the export.
struct Innermost {
    const char* name;
    const char* elements;
    std::size_t objects;  // the objects the element makes
};
const char kUnit[] = "<UNIT UUID=\"7f1c2a3b-0000-4000-8000-000000000002\"><SHORT-NAME>Innermost</SHORT-NAME>"
                     "<FACTOR-SI-TO-UNIT>1</FACTOR-SI-TO-UNIT></UNIT>";
const Innermost kInnermost[] = {
    {"bare", "", 0},
    {"unit", kUnit, 1},
    {"constant",
     "<CONSTANT-SPECIFICATION UUID=\"7f1c2a3b-0000-4000-8000-000000000001\"><SHORT-NAME>Innermost</SHORT-NAME>"
     "<VALUE-SPEC><NUMERICAL-VALUE-SPECIFICATION><SHORT-LABEL>V</SHORT-LABEL><VALUE>1</VALUE>"
     "</NUMERICAL-VALUE-SPECIFICATION></VALUE-SPEC></CONSTANT-SPECIFICATION>",
     2},
};
const Innermost* gInnermost = &kInnermost[0];

std::string nestedInput(int depth) { return nestedPackages(depth, gInnermost->elements, false); }

long long importBytes(int depth) {
    const std::string text = nestedInput(depth);
    const long long before = allocatedBytes();
    {
        const readertest::Import import = readertest::importText(text);
        EXPECT_TRUE(import.messages.empty());
        EXPECT_EQ(Krel::Model(import.domain).objectCount(), static_cast<std::size_t>(depth + 2) + gInnermost->objects);
    }
    return allocatedBytes() - before;
}

// The growth of the bytes from N to 2N levels against that from 2N to 4N (after a first run of 10
// levels, which loads the metamodel, the message catalog and the writer's tables), recorded as the
// test's property and held below 2.6, for each content of the innermost package.
void expectLinearNesting(long long (*bytes)(int), int n, const std::string& property, const char* label,
                         const Innermost& innermost) {
    SCOPED_TRACE(innermost.name);
    gInnermost = &innermost;
    bytes(10);
    const long long single = bytes(n);
    const long long twice = bytes(2 * n);
    const long long fourfold = bytes(4 * n);
    const double growth = static_cast<double>(fourfold - twice) / static_cast<double>(twice - single);
    ::testing::Test::RecordProperty(property + "_" + innermost.name, std::to_string(growth));
    std::printf("%s, %s innermost: %lld / %lld / %lld for %d / %d / %d levels: growth %.2f\n", label, innermost.name,
                single, twice, fourfold, n, 2 * n, 4 * n, growth);
    EXPECT_LT(growth, 2.6);
    gInnermost = &kInnermost[0];
}

// The same for every content of the innermost package; `withElementOnly`: for those with an element.
void expectLinearNesting(long long (*bytes)(int), int n, const std::string& property, const char* label,
                         bool withElementOnly = false) {
    for (const Innermost& innermost : kInnermost)
        if (!withElementOnly || innermost.objects) expectLinearNesting(bytes, n, property, label, innermost);
}

TEST(ImportCost, AllocatedBytesGrowLinearlyWithPackageNesting) {
    expectLinearNesting(importBytes, 250, "nesting_growth", "allocated bytes");
}

// The most heap bytes live at once during the import of `text`, beyond those live before it.
long long importPeakBytes(const std::string& text) {
    const long long before = gLiveBytes.load();
    gPeakLiveBytes.store(before);
    {
        const readertest::Import import = readertest::importText(text);
        EXPECT_TRUE(import.messages.empty());
    }
    return gPeakLiveBytes.load() - before;
}

// Packages nested N deep around a UNIT, indented: the file has N*N characters of indentation, and
// each open element keeps its direct text (its indentation, here) until its end, so all of it would
// be held at once at the innermost (2,000 levels: 43 MB, 21,600 bytes a level). What the import
// holds at once beyond the same packages unindented (padded with spaces after the root to the same
// size, so that the tables sized by the file's bytes are the same) stays within the parser's
// buffers, which differ by up to a megabyte either way.
TEST(ImportCost, IndentationOfDeepNestingIsNotHeldWhole) {
    constexpr int kDepth = 2000;
    const std::string indented = nestedPackages(kDepth, kUnit, true);
    std::string flat = nestedPackages(kDepth, kUnit, false);
    ASSERT_LT(flat.size(), indented.size());
    flat.append(indented.size() - flat.size(), ' ');
    importPeakBytes(nestedPackages(10, kUnit, true));  // loads the metamodel and the message catalog
    const long long held = importPeakBytes(indented) - importPeakBytes(flat);
    const double perLevel = static_cast<double>(held) / kDepth;
    expectAtMost("indentation_bytes_held_per_level", "indentation bytes held per level", perLevel, 2000.0);
}

// The AUTOSAR 4.0 export of packages nested N deep: the writer keeps a qualified name as the level
// of its package plus its SHORT-NAME and the open path as one text, so the bytes it allocates grow
// with N, not with the N*N characters of the full paths. Counted during the export only, and for
// the round trip (the import and the export of the same file) as a whole.
long long exportBytes(int depth, bool withImport) {
    const std::string input = nestedInput(depth);
    const long long importBefore = allocatedBytes();
    const readertest::Import import = readertest::importText(input);
    EXPECT_TRUE(import.messages.empty());
    arxmlhost::ExportRequest request;
    request.output = std::string(QUARRIN_BINARY_DIR) + "/export_cost_" + std::to_string(::getpid()) + ".arxml";
    const long long before = withImport ? importBefore : allocatedBytes();
    const arxmlhost::ExportResult result = arxmlhost::exportModel(import.domain, request);
    const long long bytes = allocatedBytes() - before;
    EXPECT_TRUE(result.written);
    std::ifstream written(request.output, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("<SHORT-NAME>Package" + std::to_string(depth - 1) + "</SHORT-NAME>"), std::string::npos);
    EXPECT_NE(text.find("<SHORT-NAME>Innermost</SHORT-NAME>"), std::string::npos);
    std::remove(request.output.c_str());
    return bytes;
}

TEST(ExportCost, AllocatedBytesGrowLinearlyWithPackageNesting) {
    expectLinearNesting([](int depth) { return exportBytes(depth, false); }, 150, "export_nesting_growth",
                        "export allocated bytes", true);
}

TEST(ExportCost, RoundTripAllocatedBytesGrowLinearlyWithPackageNesting) {
    expectLinearNesting([](int depth) { return exportBytes(depth, true); }, 150, "roundtrip_nesting_growth",
                        "round-trip allocated bytes", true);
}

// Packages without UUIDs nested 1,000 and 4,000 deep around a UNIT: each one's id stands for its
// path instead of holding it, so the bytes allocated and the most held at once, per level, stay
// about the same from 1,000 to 4,000 levels, for the import and for the round trip (import and
// export) alike. With the full path as each package's id, every holder of the ids (the open
// elements, the merger's index, the resolver's registry) shares N*N/2 path units, and the bytes
// per level at 4,000 levels are about four times those at 1,000.
struct DepthCost {
    long long allocated = 0;
    long long peak = 0;
};

// The bytes `run` allocates and the most it holds at once.
DepthCost depthCostOf(const std::function<void()>& run) {
    DepthCost cost;
    // What the run before handed to be freed on the thread of its own is freed first, so that its
    // freeing does not hide what this run holds.
    mmArplatform::utils::waitForBackgroundRelease();
    const long long before = allocatedBytes();
    const long long live = gLiveBytes.load();
    gPeakLiveBytes.store(live);
    run();
    cost.allocated = allocatedBytes() - before;
    cost.peak = gPeakLiveBytes.load() - live;
    return cost;
}

DepthCost nestingCost(int depth, bool roundTrip) {
    const std::string input = nestedPackages(depth, kUnit, false);
    return depthCostOf([&] {
        const readertest::Import import = readertest::importText(input);
        EXPECT_TRUE(import.messages.empty());
        EXPECT_EQ(Krel::Model(import.domain).objectCount(), static_cast<std::size_t>(depth + 3));
        if (roundTrip) {
            arxmlhost::ExportRequest request;
            request.output = std::string(QUARRIN_BINARY_DIR) + "/depth_cost_" + std::to_string(::getpid()) + ".arxml";
            EXPECT_TRUE(arxmlhost::exportModel(import.domain, request).written);
            // Read line by line: indented a level a line, the file has N*N characters.
            std::ifstream written(request.output, std::ios::binary);
            bool innermost = false;
            for (std::string line; !innermost && std::getline(written, line);)
                innermost = line.find("<SHORT-NAME>Innermost</SHORT-NAME>") != std::string::npos;
            EXPECT_TRUE(innermost);
            std::remove(request.output.c_str());
        }
    });
}

TEST(ImportCost, BytesPerLevelOfPackagesWithoutUuidsDoNotGrowWithDepth) {
    gPackageUuids = false;
    nestingCost(10, true);  // loads the metamodel, the message catalog and the writer's tables
    // AddressSanitizer's frames are larger: the export's stack holds fewer levels there.
    const int levels = bx::kAddressSanitizer ? 500 : 1000;
    const double few = levels, many = 4.0 * levels;
    for (const bool roundTrip : {false, true}) {
        const std::string kind = roundTrip ? "round trip" : "import";
        const DepthCost shallow = nestingCost(levels, roundTrip);
        const DepthCost deep = nestingCost(4 * levels, roundTrip);
        const double allocated = (deep.allocated / many) / (shallow.allocated / few);
        const double peak = (deep.peak / many) / (shallow.peak / few);
        std::printf("%s without UUIDs, bytes per level at %d / %d levels: allocated %.0f / %.0f, "
                    "held at most %.0f / %.0f\n",
                    kind.c_str(), levels, 4 * levels, shallow.allocated / few, deep.allocated / many,
                    shallow.peak / few, deep.peak / many);
        const std::string property = roundTrip ? "roundtrip_depth_" : "import_depth_";
        expectAtMost((property + "allocated_per_level_growth").c_str(),
                     (kind + ": growth of allocated bytes per level").c_str(), allocated, 1.5);
        expectAtMost((property + "peak_per_level_growth").c_str(), (kind + ": growth of bytes held per level").c_str(),
                     peak, 1.5);
    }
    gPackageUuids = true;
}

// A constant whose value is arrays nested N deep (AUTOSAR 4.0): each value and its cell are known by
// the short id of their path's node, and the aliases by which references find the values are nodes
// too, so the bytes held per level stay about the same from N to 4N levels. With full paths as ids
// and aliases, each level kept half a dozen texts as long as its path. (The bytes allocated per level
// still grow with the depth: a text as long as the path is still made, and freed, per level.)
DepthCost arrayNestingCost(int depth) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += "<ARRAY-VALUE-SPECIFICATION><ELEMENTS>";
        close += "</ELEMENTS></ARRAY-VALUE-SPECIFICATION>";
    }
    const std::string input = readertest::arxml(
        "<AR-PACKAGE><SHORT-NAME>P</SHORT-NAME><ELEMENTS><CONSTANT-SPECIFICATION><SHORT-NAME>K</SHORT-NAME>"
        "<VALUE-SPEC>" + open + "<NUMERICAL-VALUE-SPECIFICATION><VALUE>1</VALUE></NUMERICAL-VALUE-SPECIFICATION>" +
        close + "</VALUE-SPEC></CONSTANT-SPECIFICATION></ELEMENTS></AR-PACKAGE>\n");
    return depthCostOf([&] { EXPECT_TRUE(readertest::importText(input).messages.empty()); });
}

TEST(ImportCost, BytesPerLevelOfNestedArraysDoNotGrowWithDepth) {
    arrayNestingCost(10);  // loads the metamodel and the message catalog
    const int levels = bx::kAddressSanitizer ? 250 : 1000;
    const DepthCost shallow = arrayNestingCost(levels);
    const DepthCost deep = arrayNestingCost(4 * levels);
    const double few = levels, many = 4.0 * levels;
    std::printf("nested arrays, bytes per level at %d / %d levels: allocated %.0f / %.0f, held at most %.0f / %.0f\n",
                levels, 4 * levels, shallow.allocated / few, deep.allocated / many, shallow.peak / few,
                deep.peak / many);
    expectAtMost("array_depth_peak_per_level_growth", "nested arrays: growth of bytes held per level",
                 (deep.peak / many) / (shallow.peak / few), 1.5);
}

// The export of packages without UUIDs: the writer derives each one's UUID from its containment
// path, which must not cost a text as long as the path per package.
TEST(ExportCost, AllocatedBytesGrowLinearlyWithNestingOfPackagesWithoutUuids) {
    gPackageUuids = false;
    expectLinearNesting([](int depth) { return exportBytes(depth, false); }, 150, "export_nesting_growth_without_uuids",
                        "export allocated bytes without UUIDs", true);
    gPackageUuids = true;
}

// ---------------------------------------------------------------------------------------------------
// Hostile sizes: a great many sibling packages, and one huge attribute value. What an import costs is
// counted for an input and for one of the same form four times as large, each beyond what a minimal
// input of that form costs (the domain, the reader's tables, the parser's buffers); every count may
// grow at most 4.5 times. A cost per package or per byte that grows with the input (the siblings or a
// path copied again per package, a value made again per chunk, a token parsed again from its start
// at every chunk, rules that pile up) makes it grow about sixteen times.

struct ScaleCost {
    long long allocations = 0;
    long long allocatedBytes = 0;
    long long peakLiveBytes = 0;
    // The patterns the reader's rule look-ups test: about one per event.
    long long patternsTested = 0;
    long long bytesScanned = 0;
};

ScaleCost scaleCost(const std::string& text, std::size_t objects) {
    ScaleCost cost;
    arxmlhost::MessageCollector messages;
    const long long allocationsBefore = allocations();
    const long long bytesBefore = allocatedBytes();
    const long long scannedBefore = static_cast<long long>(Tamsk::XmlReader::bytesScanned());
    const long long liveBefore = gLiveBytes.load();
    gPeakLiveBytes.store(liveBefore);
    {
        const readertest::InspectedImport import(text);
        cost.allocations = allocations() - allocationsBefore;
        cost.allocatedBytes = allocatedBytes() - bytesBefore;
        cost.peakLiveBytes = gPeakLiveBytes.load() - liveBefore;
        cost.bytesScanned = static_cast<long long>(Tamsk::XmlReader::bytesScanned()) - scannedBefore;
        cost.patternsTested =
            static_cast<long long>(import.factory.getTransformers().back()->lookupCounts().patternsTested);
        EXPECT_EQ(import.model.objectCount(), objects);
    }
    // Every byte of the file is scanned at least once.
    EXPECT_GE(cost.bytesScanned, static_cast<long long>(text.size()));
    EXPECT_TRUE(messages.messages().empty());
    return cost;
}

// The growth of each count from `size` to 4 * `size` (beyond `minimal`), recorded as the test's
// properties and held to 4.5.
void expectLinearScale(const char* property, const std::function<std::string(std::size_t)>& input,
                       const std::function<std::size_t(std::size_t)>& objects, std::size_t minimal, std::size_t size) {
    scaleCost(input(minimal), objects(minimal));  // loads the metamodel and the message catalog
    const ScaleCost base = scaleCost(input(minimal), objects(minimal));
    const ScaleCost single = scaleCost(input(size), objects(size));
    const ScaleCost fourfold = scaleCost(input(4 * size), objects(4 * size));
    // A count that the larger input leaves as it is (no rule look-ups in an attribute) grows by 0.
    const auto growth = [&](const char* count, long long ScaleCost::*field) {
        const double figure = static_cast<double>(fourfold.*field - base.*field) /
                              static_cast<double>(std::max(single.*field - base.*field, 1LL));
        ::testing::Test::RecordProperty(std::string(property) + "_" + count, std::to_string(figure));
        std::printf("%s: %lld / %lld / %lld for %zu / %zu / %zu: growth %.2f\n", count, base.*field,
                    single.*field, fourfold.*field, minimal, size, 4 * size, figure);
        EXPECT_LE(figure, 4.5) << count;
    };
    growth("allocations", &ScaleCost::allocations);
    growth("allocated_bytes", &ScaleCost::allocatedBytes);
    growth("peak_live_bytes", &ScaleCost::peakLiveBytes);
    growth("patterns_tested", &ScaleCost::patternsTested);
    growth("bytes_scanned", &ScaleCost::bytesScanned);
}

// N empty sibling packages, each an object of its own beside the domain and the AUTOSAR root.
std::string siblingPackages(std::size_t count) {
    std::string body;
    body.reserve(count * 48);
    for (std::size_t i = 0; i < count; ++i)
        body += "<AR-PACKAGE><SHORT-NAME>P" + std::to_string(i) + "</SHORT-NAME></AR-PACKAGE>";
    return readertest::arxml(body + "\n");
}

// 62,500 and 250,000 packages (3 and 12 MB): both files are parsed ahead on a thread of their own and
// fill many of the parser's batches and the model's chunks, so that each size costs the same per
// package unless something grows with the count.
TEST(ImportCost, SiblingPackagesCostInStepWithTheirCount) {
    expectLinearScale("siblings", siblingPackages, [](std::size_t count) { return count + 2; }, 1, 62500);
}

// One package whose start tag holds an attribute value of N bytes: the reader knows no such
// attribute, and the parser has the value whole only once its closing quote is read.
std::string hugeAttribute(std::size_t bytes) {
    return readertest::arxml("<AR-PACKAGE T=\"" + std::string(bytes, '7') + "\"><SHORT-NAME>P</SHORT-NAME></AR-PACKAGE>\n");
}

// 4 and 16 MiB: 64 and 256 of the parser's chunks, each of which would scan the value again from its
// start were the chunks not to grow while the value is not whole.
TEST(ImportCost, HugeAttributeCostsInStepWithItsSize) {
    expectLinearScale("attribute", hugeAttribute, [](std::size_t) { return std::size_t(3); }, 1, 4u << 20);
}

} // namespace
