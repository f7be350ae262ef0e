// The aliases of the AUTOSAR 4.0 reader's references: an element made under another path than the
// one by which others refer to it has an alias, which may lead to a path with an alias of its own.
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer4p0::ArxmlReadTransformerImpl;

std::u16string Impl::updateReference(const std::u16string& path) const {
    return referenceAliases.follow(path);
}

} // namespace Transforms
} // namespace mmArplatform
