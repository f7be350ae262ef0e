#pragma once
// ArxmlReadTransformer: the AUTOSAR 2.x/3.x reader, plugged into the framework's transforming XMI
// reader as one transformer. It answers to an AUTOSAR root element in any of the seventeen 2.x/3.x
// schema namespaces (the unversioned one and releases 2.1.0 to 3.2.2); the rules for the root's
// content are registered in the root's namespace while the root is read. All state lives in the
// private implementation (one per import).
#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

#include "quarrin/arxml/ArxmlReadTransformerBase.hpp"

namespace mmArplatform {
namespace Transforms {

class ArxmlReadTransformer : public ArxmlReadTransformerBase, private boost::noncopyable {
public:
    class ArxmlReadTransformerImpl;

    // The resolver and merger are the import's; they must outlive the read.
    ArxmlReadTransformer(Velmora::metamodel::foundation::Domain domain, Krel::Serializer::Resolver* resolver,
                         Krel::Merger* merger, const ArxmlImporterOptions& options);
    ~ArxmlReadTransformer() override;

    // The reader's state, for the element handlers of the reader and for tests.
    ArxmlReadTransformerImpl& implementation() const { return *impl; }

private:
    boost::shared_ptr<ArxmlReadTransformerImpl> impl;
};

} // namespace Transforms
} // namespace mmArplatform
