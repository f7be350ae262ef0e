// The data-type reader: the handlers of the package-level data types (implementation and
// application data types, data-type mapping sets), the type builders the primitive-type proxy
// resolvers call, and the passes after all files. Until that reader is built, its elements are
// consumed without effect (nothing is registered for their children, so their content creates
// nothing either), the builders make nothing and the passes do nothing. The type-side definitions
// they use are read in ReaderTypeDefinitions.cpp (base types, constraints, units, dimensions,
// address methods), ReaderCompuMethods.cpp and ReaderRecordLayouts.cpp.
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer4p0::ArxmlReadTransformerImpl;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;
using Krel::Serializer::Reference;

ContextSequence Impl::processApplicationPrimitiveType(const Context&) { return ContextSequence(); }
ContextSequence Impl::postProcessApplicationPrimitiveType(const Context&) { return ContextSequence(); }
ContextSequence Impl::processApplicationArrayType(const Context&) { return ContextSequence(); }
// The leave handler of APPLICATION-ARRAY-DATA-TYPE: postProcessIdentifiableElement once the enter
// handler registers the identifiable content.
ContextSequence Impl::postProcessApplicationArrayType(const Context&) { return ContextSequence(); }
ContextSequence Impl::processApplicationRecordType(const Context&) { return ContextSequence(); }
ContextSequence Impl::postProcessApplicationComplexType(const Context&) { return ContextSequence(); }

// Finishes the lookup-table, axis, array and record types, then stores "IDENTIFIABLE_INFO" from
// identifiableInfos and the "SwBaseTypeInfo" and "CompuMethodInfo" texts.
void Impl::SetIdentifiableToolInfo() {}
// Reports "xmlReaderTooManyUuids" for qualified names read with different UUIDs.
void Impl::tooManyUuidsCheck() {}
// Applies invalidationPolicies to the data elements.
void Impl::setDataElementFlowDataInvalidationPolicies() {}

Krel::ClassObject Impl::createApplicationType(const Reference&) { return Krel::ClassObject(); }
Krel::ClassObject Impl::createPrimitiveApplicationType(const Reference&, const std::u16string&) {
    return Krel::ClassObject();
}

} // namespace Transforms
} // namespace mmArplatform
