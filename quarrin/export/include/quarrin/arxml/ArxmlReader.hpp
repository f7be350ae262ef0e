#pragma once
// ArxmlReader: the framework reader that the factory creates for an import. It knows the domain the
// import fills and gives the read transformers the current input position.
#include "Krel/Serializer/XmiReader.hpp"
#include "Velmora/metamodel/foundation/Domain.hpp"
#include "quarrin/arxml/LocationHandler.hpp"

namespace mmArplatform {

class ArxmlReader : public Krel::Serializer::TransformingXmiReader, public LocationHandler {
public:
    explicit ArxmlReader(const Krel::Serializer::XmiReaderSettings& settings);
    ~ArxmlReader() override;

    void setModel(const Velmora::metamodel::foundation::Domain& domain);
    // The model view of the domain; a null model when no domain is set.
    Krel::Model createInitialModel() override;
    // The position of the XML pull reader; empty outside a parse.
    Tamsk::Location getLocation() override;
    using LocationHandler::getLocation;

private:
    Velmora::metamodel::foundation::Domain domain;
};

// The reader creator that ArxmlImporter installs in the factory: a new ArxmlReader, owned by the caller.
Krel::Serializer::XmiReader* createReader(const Krel::Serializer::XmiReaderSettings& settings);

} // namespace mmArplatform
