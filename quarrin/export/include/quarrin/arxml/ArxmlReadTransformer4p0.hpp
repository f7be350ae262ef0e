#pragma once
// ArxmlReadTransformer4p0: the AUTOSAR 4.0 reader, plugged into the framework's transforming XMI
// reader as one transformer. It answers only to an AUTOSAR root element in the AUTOSAR 4.0 schema
// namespace; the rules for the root's content are registered while the root is read. All state lives
// in the private implementation (one per import).
#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "quarrin/arxml/ArxmlReadTransformerBase.hpp"

namespace mmArplatform {
namespace Transforms {

class ArxmlReadTransformer4p0 : public ArxmlReadTransformerBase, private boost::noncopyable {
public:
    class ArxmlReadTransformerImpl;

    // The resolver and merger are the import's; they must outlive the read.
    ArxmlReadTransformer4p0(Velmora::metamodel::foundation::Domain domain, Krel::Serializer::Resolver* resolver,
                            Krel::Merger* merger, const ArxmlImporterOptions& options);
    ~ArxmlReadTransformer4p0() override;

    // The reader's state, for the element handlers of the reader and for tests.
    ArxmlReadTransformerImpl& implementation() const { return *impl; }

private:
    boost::shared_ptr<ArxmlReadTransformerImpl> impl;
};

} // namespace Transforms
} // namespace mmArplatform
