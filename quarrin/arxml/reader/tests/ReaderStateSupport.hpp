#pragma once
// A reader on its own, with the domain, resolver and merger one import sets up, so that tests can
// fill its state and run a handler or a pass; and the messages pushed meanwhile.
#include <memory>
#include <string>
#include <vector>

#include "Krel/Serializer/Resolver.hpp"
#include "Krel/UserMessage.hpp"
#include "Velmora/metamodel/Metamodel.hpp"
#include "arxml/core/AutosarMerger.hpp"
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"
#include "arxml/reader3/ArxmlReadTransformerImpl.hpp"
#include "quarrin/arxml/ArxmlImporter.hpp"

namespace readertest {

using mmArplatform::Transforms::ArxmlReadTransformer;
using mmArplatform::Transforms::ArxmlReadTransformer4p0;
namespace mm = Velmora::metamodel;

// A reader (the transformer's implementation) with its domain, resolver and merger, as one import
// sets it up.
template <class Transformer>
struct ReaderOf {
    explicit ReaderOf(const mmArplatform::ArxmlImporterOptions& options)
        : model(Krel::Model::create(mm::foundation::Domain::MetaClass())),
          domain(model.getTopObject()),
          merger(model, model.getTopObject(), Krel::String(options.useUuid ? "ARXML" : "")),
          transformer(new Transformer(domain, &resolver, &merger, options)),
          impl(transformer->implementation()) {}

    // A made object registered under the id, as the framework does for element Contexts.
    Krel::ClassObject make(const char* className, const char* id) {
        Krel::ClassObject object = model.createObject(Krel::String(className));
        resolver.registerElement(Krel::String(id), object);
        return object;
    }

    Krel::Model model;
    mm::foundation::Domain domain;
    Krel::Serializer::Resolver resolver;
    mmArplatform::AutosarMerger merger;
    std::unique_ptr<Transformer> transformer;
    typename Transformer::ArxmlReadTransformerImpl& impl;
};

// The AUTOSAR 4.0 reader.
struct Reader : ReaderOf<ArxmlReadTransformer4p0> {
    explicit Reader(bool useUuid = true) : Reader(mmArplatform::ArxmlImporterOptions(true, useUuid)) {}
    explicit Reader(const mmArplatform::ArxmlImporterOptions& options) : ReaderOf(options) {}
};

// The AUTOSAR 2.x/3.x reader.
struct Reader3 : ReaderOf<ArxmlReadTransformer> {
    explicit Reader3(bool useUuid = true) : Reader3(mmArplatform::ArxmlImporterOptions(false, useUuid)) {}
    explicit Reader3(const mmArplatform::ArxmlImporterOptions& options) : ReaderOf(options) {}
};

struct Messages {
    Messages() : scope(&stream) {}
    std::vector<std::string> keys() const {
        std::vector<std::string> result;
        for (const Krel::UserMessage& m : stream.messages)
            result.push_back(m.getClassifier().substr(m.getClassifier().rfind(' ') + 1));
        return result;
    }
    Krel::testing::CollectingMessageStream stream;
    Krel::testing::ScopedMessageStream scope;
};

} // namespace readertest
