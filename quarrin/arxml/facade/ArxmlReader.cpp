// The framework reader of an import: the domain it fills and the current input position.
#include "quarrin/arxml/ArxmlReader.hpp"

#include "Tamsk/XmlReader.hpp"

namespace mmArplatform {

ArxmlReader::ArxmlReader(const Krel::Serializer::XmiReaderSettings& settings)
    : Krel::Serializer::TransformingXmiReader(settings) {}

ArxmlReader::~ArxmlReader() = default;

void ArxmlReader::setModel(const Velmora::metamodel::foundation::Domain& domain_) { domain = domain_; }

Krel::Model ArxmlReader::createInitialModel() {
    if (!domain.isValid()) return Krel::Model();
    return domain.getModel();
}

Tamsk::Location ArxmlReader::getLocation() {
    const Tamsk::XmlReader* reader = getReader();
    return reader ? reader->getLocation() : Tamsk::Location();
}

Krel::Serializer::XmiReader* createReader(const Krel::Serializer::XmiReaderSettings& settings) {
    return new ArxmlReader(settings);
}

} // namespace mmArplatform
