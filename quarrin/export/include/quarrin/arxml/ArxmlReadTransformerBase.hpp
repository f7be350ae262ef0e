#pragma once
// ArxmlReadTransformerBase: the common base of the two ARXML read transformers (AUTOSAR 4.0 and
// AUTOSAR 2.x/3.x), so that the importer can hand the location handler to either.
#include <boost/weak_ptr.hpp>

#include "Krel/Serializer/Transformer.hpp"

namespace Krel {
class Merger;
namespace Serializer {
class Resolver;
}
} // namespace Krel
namespace Velmora {
namespace metamodel {
namespace foundation {
class Domain;
}
} // namespace metamodel
} // namespace Velmora

namespace mmArplatform {
class LocationHandler;
// What the readers' constructors take besides the domain, resolver and merger.
struct ArxmlImporterOptions;

namespace Transforms {

class ArxmlReadTransformerBase : public Krel::Serializer::Transformer {
public:
    ArxmlReadTransformerBase() = default;
    ~ArxmlReadTransformerBase() override = default;
    // The source of the file and line of the reader's user messages.
    void setLocationHandler(boost::weak_ptr<mmArplatform::LocationHandler> handler) { locationHandler = handler; }
    const boost::weak_ptr<mmArplatform::LocationHandler>& getLocationHandler() const { return locationHandler; }

protected:
    boost::weak_ptr<mmArplatform::LocationHandler> locationHandler;
};

} // namespace Transforms
} // namespace mmArplatform
