// APPLICATION-VALUE-SPECIFICATION: until application values are read, one is passed over whole
// (nothing is registered for its children, so its content creates nothing).
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer4p0::ArxmlReadTransformerImpl;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;

ContextSequence Impl::processApplicationSpecification(const Context&) { return ContextSequence(); }

} // namespace Transforms
} // namespace mmArplatform
