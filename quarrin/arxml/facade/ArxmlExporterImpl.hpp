#pragma once
// The state of an ArxmlExporter: the writer it owns until write hands it to the writer factory, and
// the names of the split files.
#include <memory>
#include <set>
#include <string>

#include "quarrin/arxml/ArxmlExporter.hpp"

namespace mmArplatform {
namespace Transforms {
class ArxmlWriteTransformer;
}

class ArxmlExporter::ArxmlExporterImpl {
public:
    explicit ArxmlExporterImpl(Transforms::ArxmlWriteTransformer* writer) : transformer(writer) {}

    // The writer while the exporter owns it; asserts after write gave it away.
    Transforms::ArxmlWriteTransformer& writer() const;

    std::unique_ptr<Transforms::ArxmlWriteTransformer> transformer;
    std::set<std::u16string> splitFiles;
};

} // namespace mmArplatform
