// The work of the AUTOSAR 2.x/3.x reader after its files are read, on records filled as its element
// readers leave them: for N records, N port proxies (a sender-receiver interface of four data
// elements per 16 ports, two of the four with a recorded com spec), N types with a text-table or a
// linear compu method (half each, the method's object and its proxy reference), and N identity
// records (a path with a UUID, one in a thousand with a second one; the compu methods', each with a
// long name), with an internal behaviour, its empty holder and a parameter init value per 16
// records. Times the proxy resolution (the proxy hook on each reference) and postProcessModel, each
// in a child process of its own, the fastest of R runs; with an input file also the plain expat
// parse of it and each pass's share of that. With two or more counts the last line compares the
// time per record of the last count with the first one's (1.0 is linear).
//
//   bench_reader3_passes [--repeat R] [--expat file.arxml] N...
#include "bench_util.hpp"
#include "reader_passes.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "ReaderStateSupport.hpp"
#include "Velmora/metamodel/Metamodel.hpp"
#include "arxml/reader/ProxyKinds.hpp"

namespace {

using Impl = mmArplatform::Transforms::ArxmlReadTransformer::ArxmlReadTransformerImpl;
namespace proxykinds = mmArplatform::Transforms::proxykinds;

struct Figures {
    double proxySeconds = 0;
    double postSeconds = 0;
    double postCpu = 0;  // CPU seconds of postProcessModel, all threads
    double peakMiB = 0;
};

std::u16string text(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// The reader with its records, and the proxy references the framework hands to the proxy hook.
struct Filled {
    readertest::Reader3 reader;
    std::vector<Krel::Serializer::Reference> proxies;
};

// Registers the object under the UUID and records the UUID under its path, as a SHORT-NAME with a
// UUID does.
Krel::ClassObject identified(Filled& f, const char* className, const std::string& path, const std::string& uuid) {
    Krel::ClassObject object = f.reader.make(className, uuid.c_str());
    f.reader.impl.pathToUuid.emplace(text(path), Krel::String(text(uuid)));
    return object;
}

void fillPorts(Filled& f, long long n) {
    Impl& impl = f.reader.impl;
    Krel::ClassObject component;
    for (long long i = 0; i < n; ++i) {
        const std::string group = std::to_string(i / 16);
        if (i % 16 == 0) {
            const std::string interface = "/Interfaces/If" + group;
            identified(f, "Velmora.metamodel.arplatform.interface.SenderReceiverInterface", interface, "if-" + group);
            for (int e = 0; e < 4; ++e)
                identified(f, "Velmora.metamodel.arplatform.interface.FlowData", interface + "/E" + std::to_string(e),
                           "de-" + group + "-" + std::to_string(e));
            component = identified(f, "Velmora.metamodel.arplatform.component.AtomicComponent",
                                   "/Components/C" + group, "c-" + group);
        }
        const std::string port = "/Components/C" + group + "/P" + std::to_string(i % 16);
        impl.paths.add(text(port));
        Krel::Serializer::Reference ref;
        ref.object = component;
        ref.roleName = Krel::String(u"SenderPorts");
        ref.value = Krel::String(text("/Interfaces/If" + group));
        ref.typeName = proxykinds::kPortPrototypeProxy;
        f.proxies.push_back(std::move(ref));
    }
    // The port builder's records (the ports' recorded contents and their two com specs) are the
    // port family's: filled here once the reader has them.
}

void fillTypes(Filled& f, long long n) {
    Impl& impl = f.reader.impl;
    for (long long i = 0; i < n; ++i) {
        const std::string name = std::to_string(i);
        const std::string method = "/Types/CM" + name;
        identified(f, "Velmora.metamodel.types.CompuMethod", method, "cm-" + name);
        impl.identifiableInfos[text(method)][u"L-4"].push_back({u"EN", text("Method " + name)});
        std::vector<Impl::SemanticInfo>& scales = impl.compuMethodSemantics[text(method)];
        if (i % 2 == 0) {
            for (int v = 0; v < 2; ++v) {
                Impl::SemanticInfo s;
                s.lowerLimit = s.upperLimit = v;
                s.text = text(v ? "On" : "Off");
                s.category = Krel::String(u"TEXTTABLE");
                scales.push_back(std::move(s));
            }
        } else {
            // Slope and bias as the reader leaves them: filled by the fixed-point test after reading.
            Impl::SemanticInfo s;
            s.numerator = {-20, 0.5};
            s.denominator = {1};
            s.direction = Krel::String(u"COMPU-INTERNAL-TO-PHYS");
            s.category = Krel::String(u"LINEAR");
            scales.push_back(std::move(s));
        }
        Krel::Serializer::Reference ref;
        ref.value = Krel::String(text("/Types/T" + name));
        ref.typeName = proxykinds::kCompuMethodProxy;
        f.proxies.push_back(std::move(ref));
    }
}

void fillIdentities(Filled& f, long long n) {
    for (long long i = 0; i < n; i += 1000)
        f.reader.impl.pathToUuid.emplace(text("/Types/CM" + std::to_string(i)), Krel::String(text("again-" + std::to_string(i))));
}

void fillBehaviours(Filled& f, long long n) {
    Impl& impl = f.reader.impl;
    for (long long i = 0; i < n; i += 16) {
        const std::string name = std::to_string(i / 16);
        const std::string holder = "/Behaviours/B" + name + Impl::kInternalBehaviorDummyComponent.to_string();
        impl.objectsToDelete.push_back(
            identified(f, "Velmora.metamodel.arplatform.component.AtomicComponent", holder, "h-" + name));
        identified(f, "Velmora.metamodel.arplatform.behavior.ApplicationComponentBehavior", holder + "/B" + name,
                   "b-" + name);
        impl.addPackageAlias(text("/Behaviours/B" + name), text(holder + "/B" + name));
        identified(f, "Velmora.metamodel.arplatform.interface.ParameterData", "/Params/P" + name, "p-" + name);
        identified(f, "Velmora.metamodel.types.LiteralReal", "/Constants/K" + name, "k-" + name);
        impl.initValueAssignments[text("/Params/P" + name)] = {text("/Constants/K" + name), Tamsk::Location()};
    }
}

Figures runOnce(long long n) {
    Figures run;
    Filled f;
    fillPorts(f, n);
    fillTypes(f, n);
    fillIdentities(f, n);
    fillBehaviours(f, n);
    bench::Timer proxies;
    for (const Krel::Serializer::Reference& ref : f.proxies) f.reader.impl.handleProxyReferences(ref.typeName, ref);
    run.proxySeconds = proxies.seconds();
    bench::Timer post;
    bench::CpuTimer postCpu;
    f.reader.impl.postProcessModel(f.reader.model);
    run.postSeconds = post.seconds();
    run.postCpu = postCpu.seconds();
    run.peakMiB = bench::peakRssMiB();
    return run;
}

} // namespace

int main(int argc, char** argv) {
    int repeats = 3;
    std::string expatFile;
    std::vector<long long> counts;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc)
            repeats = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--expat") == 0 && i + 1 < argc)
            expatFile = argv[++i];
        else
            counts.push_back(std::atoll(argv[i]));
    }
    if (counts.empty() || repeats < 1) {
        std::fprintf(stderr, "usage: %s [--repeat R] [--expat file.arxml] N...\n", argv[0]);
        return 2;
    }
    double expatSeconds = 0;
    if (!expatFile.empty()) {
        const long long bytes = bench::inputHeader(expatFile);
        expatSeconds = bench::bestOf(repeats, [&] { bench::expatPass(expatFile); });
        bench::report("expat parse", bytes, expatSeconds);
    }
    double firstPerRecord = 0, lastPerRecord = 0;
    for (const long long n : counts) {
        Figures best;
        best.proxySeconds = best.postSeconds = std::numeric_limits<double>::infinity();
        for (int r = 0; r < repeats; ++r) {
            Figures run;
            if (!bench::runInChild([n] { return runOnce(n); }, run)) return 1;
            if (run.proxySeconds + run.postSeconds < best.proxySeconds + best.postSeconds) best = run;
        }
        const double perRecord = (best.proxySeconds + best.postSeconds) / static_cast<double>(n) * 1e6;
        std::printf("N = %lld: proxies %.3f s, postProcessModel %.3f s (CPU %.3f s), %.3f us per record, "
                    "peak RSS %.0f MiB\n",
                    n, best.proxySeconds, best.postSeconds, best.postCpu, perRecord, best.peakMiB);
        if (expatSeconds > 0)
            std::printf("  beside the expat parse: proxies %.1f %%, postProcessModel %.1f %%, both %.1f %%\n",
                        100 * best.proxySeconds / expatSeconds, 100 * best.postSeconds / expatSeconds,
                        100 * (best.proxySeconds + best.postSeconds) / expatSeconds);
        if (firstPerRecord == 0) firstPerRecord = perRecord;
        lastPerRecord = perRecord;
    }
    if (counts.size() > 1)
        std::printf("time per record, last count / first: %.2f\n", lastPerRecord / firstPerRecord);
    return 0;
}
