#pragma once
// Krel::Serializer::XmiReaderFactory: makes the XMI reader of an import and wires it.
//
// The factory owns the transformers appended to it (deleted with the factory, in append order kept)
// and keeps the resolvers and mergers alive while it lives (transformers hold plain pointers to them).
// createXmiReader calls the reader creator (default: a plain TransformingXmiReader) and, when the
// result is a TransformingXmiReader, hands it the transformers, resolvers and mergers; the caller owns
// the reader. Use a fresh factory per import: a reader drives only the newest transformer.
#include <string>
#include <utility>
#include <vector>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include "Krel/Serializer/XmiReader.hpp"

namespace Krel {
namespace Serializer {

class XmiReaderFactory {
public:
    using ReaderCreator = boost::function<XmiReader*(const XmiReaderSettings&)>;

    XmiReaderFactory();
    ~XmiReaderFactory();
    XmiReaderFactory(const XmiReaderFactory&) = delete;
    XmiReaderFactory& operator=(const XmiReaderFactory&) = delete;

    void setReaderCreator(const ReaderCreator& creator);
    // Per file URI (Tamsk::Uri::fromLocalFileOrUri(file).toString()); the same URI again: the later wins.
    void addResolver(const std::u16string& uri, const boost::shared_ptr<Resolver>& resolver);
    void addMerger(const std::u16string& uri, const boost::shared_ptr<Merger>& merger);
    // Takes ownership.
    void appendTransformer(Transformer* transformer);
    // A new reader, owned by the caller.
    XmiReader* createXmiReader(const XmiReaderSettings& settings);

    const std::vector<Transformer*>& getTransformers() const noexcept { return fTransformers; }

private:
    ReaderCreator fCreator;
    std::vector<std::pair<std::u16string, boost::shared_ptr<Resolver>>> fResolvers;
    std::vector<std::pair<std::u16string, boost::shared_ptr<Merger>>> fMergers;
    std::vector<Transformer*> fTransformers;
};

} // namespace Serializer
} // namespace Krel
