// The application array's ELEMENT: until it is built, its element type and size are consumed
// without effect (nothing is registered for its children, so its content creates nothing either).
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer4p0::ArxmlReadTransformerImpl;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;

ContextSequence Impl::processApplicationArrayElement(const Context&) { return ContextSequence(); }

} // namespace Transforms
} // namespace mmArplatform
