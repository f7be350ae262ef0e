// Reading speed of the Krel XMI reader: a file read through a transformer that creates one object
// per element with two attributes (its tag at the start, its text at the end), against the raw
// Tamsk::XmlReader pass and the plain expat baseline of the same file in the same run.
//
//   bench_serializer [--repeat N] [--reader-only] <file.arxml>...
// --reader-only skips the two reference passes (for profiling the reader alone).
#include "bench_util.hpp"
#include "reader_passes.hpp"

#include "Krel/Krel.hpp"
#include "Krel/Merger.hpp"
#include "Krel/Serializer/Resolver.hpp"
#include "Krel/Serializer/Transformer.hpp"
#include "Krel/Serializer/XmiReaderFactory.hpp"
#include "Tamsk/Uri.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

using Krel::String;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;

// Root (top object) and Node: Name, text, kids Node*.
const char* const kRoot = "Bench.model.core.Root";
const char* const kNode = "Bench.model.core.Node";

void defineModel() {
    using Krel::meta::PropertyKind;
    static const Krel::meta::PropertySpec root[] = {
        {"Name", PropertyKind::Attribute, "Krel.String", 0, 1, true, nullptr, nullptr, false, nullptr},
        {"text", PropertyKind::Attribute, "Krel.String", 0, 1, true, nullptr, nullptr, false, nullptr},
        {"kids", PropertyKind::Containment, "Bench.model.core.Node", 0, -1, true, nullptr, nullptr, false, nullptr},
    };
    static const Krel::meta::PropertySpec node[] = {
        {"Name", PropertyKind::Attribute, "Krel.String", 0, 1, true, nullptr, nullptr, false, nullptr},
        {"text", PropertyKind::Attribute, "Krel.String", 0, 1, true, nullptr, nullptr, false, nullptr},
        {"kids", PropertyKind::Containment, "Bench.model.core.Node", 0, -1, true, nullptr, nullptr, false, nullptr},
    };
    static const Krel::meta::ClassSpec classes[] = {{kRoot, nullptr, false, root, 3}, {kNode, nullptr, false, node, 3}};
    static const Krel::meta::DomainSpec domains[] = {{"core", "urn:bench:core"}};
    const Krel::meta::ModelSpec spec = {"Bench.model.", domains, 1, nullptr, 0, nullptr, 0, classes, 2};
    Krel::meta::define(spec);
}

// Maps the document element onto the model's top object, as the AUTOSAR merger maps the domain.
class BenchMerger : public Krel::Merger {
public:
    explicit BenchMerger(const Krel::Model& m) : Krel::Merger(m, m.getTopObject(), "BENCH") {}
    Krel::ClassObject createObjectImpl(Krel::Model model, const String& uri, const String& typeName,
                                       const String& externalId) override {
        if (externalId.size() == 4 && externalId == "ROOT") return getRoot();
        return Krel::Merger::createObjectImpl(model, uri, typeName, externalId);
    }
};

// One object per element, identified by its UUID attribute when it has one (as the readers do), with
// two attributes: the tag as "Name" at the start, and "text" at the end: the element's text for an
// element without children (a value element), empty for the others, whose text is only indentation.
class BenchTransformer : public Krel::Serializer::Transformer {
public:
    BenchTransformer() {
        fElement.setTypeName(kNode);
        fElement.setRoleName("kids");
        fElement.setIsElement(true);
        fName.setRoleName("Name");
        fName.setIsAttribute(true);
        fText.setRoleName("text");
        fText.setIsAttribute(true);
        fEnd.setIsElement(true);
        fEnd.setIsEndElement(true);
        addPreTransform(Context(), [this](const Context& c) { return enter(c); });
        addPostTransform(Context(), [this](const Context& c) { return leave(c); });
    }
    long long objects = 0;

private:
    ContextSequence enter(const Context& c) {
        if (!fHasChildren.empty()) fHasChildren.back() = true;
        fHasChildren.push_back(false);
        ContextSequence s;
        s.reserve(2);
        Context e = fElement;
        if (c.parentRoleName().empty()) {
            e.setTypeName(kRoot);
            e.setValue("ROOT");
        } else {
            for (const auto& a : c.attributes())
                if (a.name == "UUID") e.setValue(a.value);
        }
        s.addContext(std::move(e));
        Context name = fName;
        name.setValue(c.roleName());
        s.addContext(std::move(name));
        ++objects;
        return s;
    }
    ContextSequence leave(const Context& c) {
        ContextSequence s;
        s.reserve(2);
        Context text = fText;
        if (!fHasChildren.back()) text.setValue(c.value());
        fHasChildren.pop_back();
        s.addContext(std::move(text));
        s.addContext(fEnd);
        return s;
    }
    Context fElement, fName, fText, fEnd;
    std::vector<bool> fHasChildren;
};

struct ReadResult {
    double seconds = 0;
    long long objects = 0;
    std::size_t modelObjects = 0;
};

ReadResult serializerPass(const std::string& path) {
    ReadResult r;
    Krel::Model model = Krel::Model::create(Krel::DomainRegistry::instance().findClass(kRoot));
    {
        Krel::Serializer::XmiReaderFactory factory;
        const std::u16string uri = String(Tamsk::Uri::fromLocalFileOrUri(path).toString()).str();
        factory.addResolver(uri, boost::shared_ptr<Krel::Serializer::Resolver>(new Krel::Serializer::Resolver));
        factory.addMerger(uri, boost::shared_ptr<Krel::Merger>(new BenchMerger(model)));
        auto* transformer = new BenchTransformer;
        factory.appendTransformer(transformer);
        std::unique_ptr<Krel::Serializer::XmiReader> reader(
            factory.createXmiReader(Krel::Serializer::XmiReaderSettings()));
        static_cast<Krel::Serializer::TransformingXmiReader*>(reader.get())->setInitialModel(model);
        Krel::Sequence<String> files = Krel::MakeSequence<String>(Krel::Model());
        files.append(String(path));
        bench::Timer t;
        try {
            reader->read(files);
        } catch (const std::exception& e) {
            std::cerr << e.what() << "\n";
            std::exit(1);
        }
        r.seconds = t.seconds();
        r.objects = transformer->objects;
    }
    r.modelObjects = model.objectCount();
    return r;  // the model is freed here, outside the timed part
}

} // namespace

int main(int argc, char** argv) {
    int repeats = 3;
    bool readerOnly = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc)
            repeats = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--reader-only") == 0)
            readerOnly = true;
        else
            files.emplace_back(argv[i]);
    }
    if (files.empty()) {
        std::cerr << "usage: bench_serializer [--repeat N] [--reader-only] <file.arxml>...\n";
        return 2;
    }
    Krel::meta::registerLoader("Bench.model.", &defineModel);
    for (const std::string& f : files) {
        const long long size = bench::fileSize(f);
        if (size < 0) {
            std::perror(f.c_str());
            return 1;
        }
        bench::header(f, size);
        // Rounds of the three passes, the best time of each kept: interleaving keeps a machine whose
        // load changes from favouring one pass.
        double tExpat = 1e300, tRaw = 1e300;
        ReadResult best;
        best.seconds = 1e300;
        for (int i = 0; i < repeats; ++i) {
            if (!readerOnly) {
                tExpat = std::min(tExpat, bench::bestOf(1, [&] { bench::expatPass(f); }));
                tRaw = std::min(tRaw, bench::bestOf(1, [&] {
                    try {
                        bench::tamskPass(f);
                    } catch (const std::exception& e) {
                        std::cerr << e.what() << "\n";
                        std::exit(1);
                    }
                }));
            }
            const ReadResult r = serializerPass(f);
            if (r.seconds < best.seconds) best = r;
        }
        if (!readerOnly) {
            bench::report("expat, empty callbacks", size, tExpat);
            bench::report("Tamsk::XmlReader raw pass", size, tRaw);
        }
        bench::report("XMI reader, 1 object/element", size, best.seconds);
        if (readerOnly) continue;
        std::printf("  time ratio reader/expat       %9.2f   (goal <= 2.5)\n", best.seconds / tExpat);
        std::printf("  time ratio reader/raw pass    %9.2f   (%lld objects, %zu in the model)\n", best.seconds / tRaw,
                    best.objects, best.modelObjects);
        std::fflush(stdout);
    }
    return 0;
}
