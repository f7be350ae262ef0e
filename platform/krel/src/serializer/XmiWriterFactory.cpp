/*
 * Owns the transformers given to it until the destructor deletes them, and hands the front one to
 * each writer it creates.
 */
#include "Krel/Serializer/XmiWriterFactory.hpp"

#include "Krel/Serializer/Transformer.hpp"

namespace Krel {
namespace Serializer {

XmiWriterFactory::XmiWriterFactory() = default;

XmiWriterFactory::~XmiWriterFactory() {
    for (Transformer* t : fTransformers) delete t;
}

// Null is ignored; the newest transformer becomes the front.
void XmiWriterFactory::prependTransformer(Transformer* transformer) {
    if (transformer) fTransformers.push_front(transformer);
}

XmiWriter* XmiWriterFactory::createXmiWriter(const XmiWriterSettings& settings) {
    return new TransformingXmiWriter(settings, fTransformers.empty() ? nullptr : fTransformers.front());
}

} // namespace Serializer
} // namespace Krel
