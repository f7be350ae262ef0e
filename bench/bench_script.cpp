// The script prompt's cost: the AUTOSAR 4.0 import of each file through ArxmlImporter.read at the
// prompt (the library loaded by veskal) against the direct import, each in a child process of its
// own, beside the plain expat parse; then 1 000 000 ModificationSequence.at + Modification.getParent
// pairs through the invokers.
//
//   bench_script [--repeat N] <file.arxml>...
#include "bench_util.hpp"
#include "generated_model.hpp"
#include "reader_passes.hpp"

#include <sstream>

#include "ScriptHost.hpp"
#include "dalv/host.hpp"

namespace {

// Times two routes to the same import and then a tight loop of invoker calls. For each file, main
// takes the expat baseline in its own process, then bestInChildren forks one child per import and
// keeps the fastest Run of each route. A Run comes back through a pipe as raw bytes, so it must
// stay trivially copyable. The invoker loop gets a child too, but prints its own line instead of
// returning figures.
struct Run {
    double seconds = 0;
    double peakRssMiB = 0;
};

std::string quotedPath(const std::string& path) { return "\"" + path + "\""; }

// A prompt with the library loaded and an importer, a reader factory and a domain made.
void prepare(scripthost::ScriptHost& host, std::ostream& out) {
    // The veskal line must come first, since the later lines name classes of the library it loads.
    // The variables set here are the ones promptImport's read line uses.
    for (const std::string line : {"veskal(\"" SUPPORT_ROOT "\")", "importer = Velmora.metamodel.arplatform.ArxmlImporter()",
                                   "factory = Krel.XmiReaderFactory()", "domain = Krel.newDomain()"})
        if (!host.runLine(line, out)) std::exit(1);
}

scripthost::Options options() {
    scripthost::Options o;
    o.commandFolders.push_back(SUPPORT_ROOT "/bin/tulvi64");
    return o;
}

Run promptImport(const std::string& path) {
    scripthost::ScriptHost host(options());
    std::ostringstream out;
    prepare(host, out);
    Run run;
    // Started after prepare, so loading the library is not in the seconds. The peak memory does
    // include it, being the high-water mark of the whole process.
    bench::Timer timer;
    const bool ok = host.runLine("root = importer.read(" + quotedPath(path) + ", domain, factory, true, true)", out);
    run.seconds = timer.seconds();
    run.peakRssMiB = bench::peakRssMiB();
    if (!ok) {
        std::fprintf(stderr, "%s", out.str().c_str());
        std::exit(1);
    }
    return run;
}

Run directImport(const std::string& path) {
    Run run;
    bench::Timer timer;
    // The model lives until the return, so freeing it is not timed.
    const Krel::Model model = bench::importFile(path);
    run.seconds = timer.seconds();
    run.peakRssMiB = bench::peakRssMiB();
    return run;
}

// The fastest of `repeats` runs of each, the two taking turns so that both see the same load.
template <class A, class B>
std::pair<Run, Run> bestInChildren(int repeats, A a, B b) {
    std::pair<Run, Run> best;
    // Larger than any real time, so the first run of each always replaces it.
    best.first.seconds = best.second.seconds = 1e300;
    for (int i = 0; i < repeats; ++i) {
        Run run;
        if (!bench::runInChild(a, run)) std::exit(1);
        // The whole record is kept, so the peak shown belongs to the fastest run and is not the
        // highest of all runs.
        if (run.seconds < best.first.seconds) best.first = run;
        if (!bench::runInChild(b, run)) std::exit(1);
        if (run.seconds < best.second.seconds) best.second = run;
    }
    return best;
}

// MB here are decimal and MiB binary: 50 000 000 bytes in 2 s print as 25.0 MB/s.
void report(const char* label, long long bytes, const Run& run) {
    std::printf("  %-28s %9.1f MB/s  %8.3f s  peak RSS %7.1f MiB\n", label, bench::mbPerSecond(bytes, run.seconds),
                run.seconds, run.peakRssMiB);
}

// ModificationSequence.at and Modification.getParent through their invokers, as the prompt calls them.
void invokerPairs() {
    scripthost::ScriptHost host(options());
    std::ostringstream out;
    const std::string lines[] = {
        "veskal(\"" SUPPORT_ROOT "\")",
        "a = Krel.newDomain()",
        "b = Krel.newDomain()",
        "Velmora.metamodel.arplatform.ArxmlImporter().read(\"" FIXTURES "/first.arxml\", a, Krel.XmiReaderFactory(), true, true)",
        "Velmora.metamodel.arplatform.ArxmlImporter().read(\"" FIXTURES "/second.arxml\", b, Krel.XmiReaderFactory(), true, true)",
        "m = Velmora.metamodel.arplatform.ElementMatcher(Krel.modelOf(a), Krel.modelOf(b))",
        "m.match()",
        "c = Velmora.metamodel.arplatform.Comparator(a, b, m)",
        "c.compare()",
        "changes = c.getModifications()",
    };
    for (const std::string& line : lines)
        if (!host.runLine(line, out)) {
            std::fprintf(stderr, "%s", out.str().c_str());
            std::exit(1);
        }
    const scripthost::Value changes = host.variable("changes");
    using Member = dalv::host::Member;
    // Gives the first member with that name and ends the process when there is none. Both lookups
    // are done before the timer starts.
    auto method = [](const char* cls, const char* name) {
        for (Member* m : *dalv::host::membersOf(cls))
            if (m->getName() == name) return m;
        std::exit(1);
    };
    Member* at = method("Velmora.metamodel.arplatform.ModificationSequence", "at");
    Member* getParent = method("Velmora.metamodel.arplatform.Modification", "getParent");
    // Made once, outside the timed loop. The loop alternates between them: i = 0 asks for 1, i = 1
    // for 2, i = 2 for 1 again.
    zq::ArrayPtr indexes[] = {zq::ArrayPtr(zq::makeDouble(1)), zq::ArrayPtr(zq::makeDouble(2))};
    constexpr int kPairs = 1000000;
    bench::Timer timer;
    for (int i = 0; i < kPairs; ++i) {
        // The receiver goes first, then the index. These are plain pointers, so their owners must
        // outlive the call.
        const zqArray_tag* atIn[] = {changes.get(), indexes[i & 1].get()};
        zq::ArrayPtr modification(dalv::host::call(*at, 2, atIn));
        const zqArray_tag* parentIn[] = {modification.get()};
        zq::ArrayPtr parent(dalv::host::call(*getParent, 1, parentIn));
    }
    const double seconds = timer.seconds();
    std::printf("invokers: %d at + getParent pairs  %8.3f s  %6.3f us a pair  peak RSS %7.1f MiB\n", kPairs, seconds,
                seconds * 1e6 / kPairs, bench::peakRssMiB());
    // runInChild ends the child with _exit, which does not flush stdio, so without this the line
    // could be lost when stdout is not a terminal.
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    int repeats = 3;
    const std::vector<std::string> files = bench::repeatAndFiles(argc, argv, repeats);
    for (const std::string& path : files) {
        const long long bytes = bench::inputHeader(path);
        // Runs in this process, so the peak on its report line covers everything the parent has
        // done so far, earlier files included.
        const double baseline = bench::bestOf(repeats, [&] { bench::expatPass(path); });
        bench::report("expat baseline", bytes, baseline);
        // The names follow the order of the two lambdas; swapping one without the other would swap
        // the labels and invert the ratio.
        const auto [direct, prompt] =
            bestInChildren(repeats, [&] { return directImport(path); }, [&] { return promptImport(path); });
        report("direct import", bytes, direct);
        report("import at the prompt", bytes, prompt);
        std::printf("  %-28s %9.3fx the direct import's time\n", "ratio", prompt.seconds / direct.seconds);
        // Must come before the next fork: a child inherits unflushed text and would print it a
        // second time when it flushes.
        std::fflush(stdout);
    }
    Run ignored;
    bench::runInChild([] { invokerPairs(); return Run(); }, ignored);
    return 0;
}
