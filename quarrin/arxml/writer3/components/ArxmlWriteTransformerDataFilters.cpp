// The release-3.1.4 data filter of an unqueued receiver com spec: FILTER holding one element named
// after the filter kind, which holds the kind's parameters that are set (the rows both schemas
// share). Every one of the fifteen kinds has its element here.
#include "Velmora/metamodel/arplatform/port/DataFilter.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/writer/ArxmlWriteTransformerElements.hpp"

namespace mmArplatform {
namespace Transforms {

namespace port = Velmora::metamodel::arplatform::port;
using Krel::Serializer::Context;

void ArxmlWriteTransformer::writeAutosar(const port::DataFilter& filter, const Context& parent, const Krel::String&) {
    AutosarElement element = addElement(parent, tags::kFilter, Krel::String(), Krel::String());
    // An unset or unknown kind leaves FILTER empty.
    if (!filter.hasDataFilterKind()) return;
    const std::int32_t kind = filter.DataFilterKind().value();
    for (const FilterRow& row : kFilterRows) {
        if (row.kind != kind) continue;
        AutosarElement kindElement = addElement(element.getTop(), Krel::String(row.type), Krel::String(), Krel::String());
        writeFilterParameters(row, filter, kindElement);
        return;
    }
}

} // namespace Transforms
} // namespace mmArplatform
