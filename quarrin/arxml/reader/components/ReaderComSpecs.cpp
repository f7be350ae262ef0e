// Com specs of port prototypes, and the initial values that com specs and data prototypes hold.
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer4p0::ArxmlReadTransformerImpl;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;

namespace {
const std::u16string kRoleInitValue = u"InitValue";
} // namespace

// INIT-VALUE (and RAM-BLOCK-INIT-VALUE): a value read as a top-level value in the role InitValue.
ContextSequence Impl::processInitValue(const Context& context) {
    inArray = false;
    inRecord = false;
    constantSpecModeStack.clear();
    valueSpecRole = kRoleInitValue;
    return processValueSpecification(context);
}

} // namespace Transforms
} // namespace mmArplatform
