// The handlers of the application primitive and array data types. Until they are built, their
// elements are consumed without effect (nothing is registered for their children, so their content
// creates nothing either).
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer4p0::ArxmlReadTransformerImpl;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;

ContextSequence Impl::processApplicationPrimitiveType(const Context&) { return ContextSequence(); }
ContextSequence Impl::postProcessApplicationPrimitiveType(const Context&) { return ContextSequence(); }
ContextSequence Impl::processApplicationArrayType(const Context&) { return ContextSequence(); }
// The leave handler of APPLICATION-ARRAY-DATA-TYPE: postProcessIdentifiableElement once the enter
// handler registers the identifiable content.
ContextSequence Impl::postProcessApplicationArrayType(const Context&) { return ContextSequence(); }

} // namespace Transforms
} // namespace mmArplatform
