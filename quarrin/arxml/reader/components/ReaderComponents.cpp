// The component reader's shared pieces: the order of instance references (component types:
// ReaderComponentTypes.cpp, port interfaces and mode declaration groups: ReaderInterfaces.cpp); the
// behaviour of a component is read by behaviour/, system constants and variants by variants/.
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"
#include "arxml/reader/components/InstanceRefKeyMap.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer4p0::ArxmlReadTransformerImpl;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;

// Instance references are ordered by the key text the component reader makes of them; until then
// by the values of their Contexts.
bool InstanceRefCtxSeqCompare::operator()(const ContextSequence& a, const ContextSequence& b) const {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int c = a[i].value().compare(b[i].value());
        if (c != 0) return c < 0;
    }
    return a.size() < b.size();
}

} // namespace Transforms
} // namespace mmArplatform
