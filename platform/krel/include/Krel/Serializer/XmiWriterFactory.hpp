#pragma once
// Krel::Serializer::XmiWriterFactory: makes the XMI writers of an export.
//
// prependTransformer takes ownership (the transformers are deleted with the factory). Every writer
// createXmiWriter makes is a TransformingXmiWriter bound to the front transformer at that moment;
// several writers share it and so its multiFileMode flag. Without a transformer the writer's write
// fails with an error in the log. The caller owns the writer.
#include <deque>

#include "Krel/Serializer/XmiWriter.hpp"

namespace Krel {
namespace Serializer {

class XmiWriterFactory {
public:
    XmiWriterFactory();
    ~XmiWriterFactory();
    XmiWriterFactory(const XmiWriterFactory&) = delete;
    XmiWriterFactory& operator=(const XmiWriterFactory&) = delete;

    void prependTransformer(Transformer* transformer);
    XmiWriter* createXmiWriter(const XmiWriterSettings& settings);

    const std::deque<Transformer*>& getTransformers() const noexcept { return fTransformers; }

private:
    std::deque<Transformer*> fTransformers;
};

} // namespace Serializer
} // namespace Krel
