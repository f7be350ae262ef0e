// The AUTOSAR 2.x/3.x read transformer: construction of the shell and its implementation, and the
// checks when an import's state is destroyed.
#include "arxml/reader3/ArxmlReadTransformerImpl.hpp"

#include <exception>

#include "Krel/Exception.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/reader/components/InstanceRefKeyMap.hpp"
#include "arxml/reader/types/ReaderTypeDefinitionRows.hpp"
#include "arxml/reader/values/ReaderValueRows.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer::ArxmlReadTransformerImpl;

const Krel::String Impl::kInternalBehaviorDummyComponent = u"_InternalBehaviorDummyComponent_For_ARXML";

ArxmlReadTransformer::ArxmlReadTransformer(Velmora::metamodel::foundation::Domain domain,
                                           Krel::Serializer::Resolver* resolver, Krel::Merger* merger,
                                           const ArxmlImporterOptions& options) {
    impl.reset(new ArxmlReadTransformerImpl(domain, resolver, merger, *this, options));
    Impl::bindHooks(*this, impl.get());
    // A root in any of the accepted namespaces; its content is read with rules in its own. A root
    // of a release it does not read is reported.
    impl->registerRootRules(tags::kAutosar3Namespaces, tags::kAutosar3UnreadNamespaces);
}

ArxmlReadTransformer::~ArxmlReadTransformer() {
    locationHandler.reset();
    impl.reset();
}

Impl::ArxmlReadTransformerImpl(Velmora::metamodel::foundation::Domain domain_, Krel::Serializer::Resolver* resolver_,
                               Krel::Merger* merger_, ArxmlReadTransformer& owner_,
                               const ArxmlImporterOptions& options_)
    : ReaderCore(domain_, resolver_, merger_, owner_, options_, tags::kAutosar314Namespace,
                 AssertionSource{kSourceName, 707, 726}, kCompuScaleRules),
      owner(owner_) {
    instanceRefKeys.reset(new InstanceRefKeyMap());
    componentRows = &kComponentRows;
    eventRows = &kEventRows;
    portRows = &kPortRows;
    comSpecRows = &kComSpecRows;
    valueRows = &kAutosar3ValueRows;
    typeDefinitionRows = &kAutosar3TypeDefinitionRows;
    behaviourElementRows = &kBehaviourElementRows;
    compositionRows = &kCompositionRows;
}

Impl::~ArxmlReadTransformerImpl() {
    // The factory destroys the transformer where no exception may pass: a broken invariant is
    // written to the log, and nothing is checked while an exception ends the import.
    if (std::uncaught_exceptions() > 0) return;
    if (!scopeStack.empty())
        Krel::reportAssertion(kSourceName, 501, __PRETTY_FUNCTION__, "%s", "Missing popScope().");
    else if (!contextInfoStack.empty())
        Krel::reportAssertion(kSourceName, 502, __PRETTY_FUNCTION__, "%s", "Missing popContextInfo().");
}

} // namespace Transforms
} // namespace mmArplatform
