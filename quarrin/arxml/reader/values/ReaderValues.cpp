// The value reader: CONSTANT-SPECIFICATION and the value specifications it and the data elements
// hold. Until that reader is built, a constant specification is consumed without effect: nothing is
// registered for its children, so its content creates nothing either.
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer4p0::ArxmlReadTransformerImpl;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;

ContextSequence Impl::processConstantSpecification(const Context&) { return ContextSequence(); }
ContextSequence Impl::postProcessConstantSpecification(const Context&) { return ContextSequence(); }

} // namespace Transforms
} // namespace mmArplatform
