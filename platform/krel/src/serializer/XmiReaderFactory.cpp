/*
 * Collects transformers, resolvers and mergers and hands them, in the order they were added, to
 * each TransformingXmiReader it creates. Whatever is added later is not passed to readers created
 * before. Resolvers and mergers are held by shared pointer, transformers by raw pointer.
 */
#include "Krel/Serializer/XmiReaderFactory.hpp"

#include "Krel/Merger.hpp"
#include "Krel/Serializer/Resolver.hpp"
#include "Krel/Serializer/Transformer.hpp"

namespace Krel {
namespace Serializer {

XmiReaderFactory::XmiReaderFactory() = default;

XmiReaderFactory::~XmiReaderFactory() {
    // Readers were given these same pointers, which dangle from here on.
    for (Transformer* t : fTransformers) delete t;
}

void XmiReaderFactory::setReaderCreator(const ReaderCreator& creator) { fCreator = creator; }

void XmiReaderFactory::addResolver(const std::u16string& uri, const boost::shared_ptr<Resolver>& resolver) {
    fResolvers.emplace_back(uri, resolver);
}

void XmiReaderFactory::addMerger(const std::u16string& uri, const boost::shared_ptr<Merger>& merger) {
    fMergers.emplace_back(uri, merger);
}

// Takes ownership: the pointer must come from new and be appended only once, as the destructor
// deletes each entry. Null is ignored.
void XmiReaderFactory::appendTransformer(Transformer* transformer) {
    if (transformer) fTransformers.push_back(transformer);
}

XmiReader* XmiReaderFactory::createXmiReader(const XmiReaderSettings& settings) {
    XmiReader* reader = fCreator ? fCreator(settings) : new TransformingXmiReader(settings);
    // A creator may return another reader type or null; the cast then yields null and the result
    // is returned without the registrations.
    if (auto* transforming = dynamic_cast<TransformingXmiReader*>(reader)) {
        for (Transformer* t : fTransformers) transforming->addTransformer(t);
        for (const auto& r : fResolvers) transforming->addResolver(r.first, r.second);
        for (const auto& m : fMergers) transforming->addMerger(m.first, m.second);
    }
    return reader;
}

} // namespace Serializer
} // namespace Krel
