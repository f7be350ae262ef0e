// The AUTOSAR 4.0 read transformer: construction of the shell and its implementation, the checks when
// an import's state is destroyed, and the reader's static data.
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

#include <exception>

#include "Krel/Domain.hpp"
#include "Krel/Exception.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/reader/components/InstanceRefKeyMap.hpp"
#include "arxml/reader/types/ReaderTypeDefinitionRows.hpp"
#include "arxml/reader/values/ReaderValueRows.hpp"
#include "yv/YvFeature.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer4p0::ArxmlReadTransformerImpl;

// The short name given to value specifications that have none.
extern const std::u16string valueSpecDummyShortName;
// The name given to inline implementation types.
extern const std::u16string inlinedTypeName;
const std::u16string valueSpecDummyShortName = u"!VALUE-SPEC-DUMMY-SHORT-NAME!";
const std::u16string inlinedTypeName = u"!INLINED_TYPE!";

namespace {

// Read by nothing in the library; the host shows it in its feature list.
YvFeature fAutosarDictionary("AUTOSARDictionary", "Support for AUTOSAR Shared Dictionary",
                             "arxml/ArxmlReadTransformer4p0", "Ostrinex [AUTOSAR]", 1663052, 0, nullptr);

} // namespace

ArxmlReadTransformer4p0::ArxmlReadTransformer4p0(Velmora::metamodel::foundation::Domain domain,
                                                 Krel::Serializer::Resolver* resolver, Krel::Merger* merger,
                                                 const ArxmlImporterOptions& options) {
    impl.reset(new ArxmlReadTransformerImpl(domain, resolver, merger, *this, options));
    Impl::bindHooks(*this, impl.get());
    impl->registerRootRules(&tags::kAutosarNamespace, 1);
}

ArxmlReadTransformer4p0::~ArxmlReadTransformer4p0() {
    locationHandler.reset();
    impl.reset();
}

Impl::ArxmlReadTransformerImpl(Velmora::metamodel::foundation::Domain domain_, Krel::Serializer::Resolver* resolver_,
                               Krel::Merger* merger_, ArxmlReadTransformer4p0& owner_,
                               const ArxmlImporterOptions& options_)
    : ReaderCore(domain_, resolver_, merger_, owner_, options_, tags::kAutosarNamespace,
                 AssertionSource{kSourceName, 1332, 1351}, kCompuScaleRules) {
    instanceRefKeys.reset(new InstanceRefKeyMap());
    componentRows = &kComponentRows;
    eventRows = &kEventRows;
    portRows = &kPortRows;
    comSpecRows = &kComSpecRows;
    valueRows = &kAutosar4ValueRows;
    typeDefinitionRows = &kAutosar4TypeDefinitionRows;
    behaviourElementRows = &kBehaviourElementRows;
    compositionRows = &kCompositionRows;
}

Impl::~ArxmlReadTransformerImpl() {
    releaseTables();
    // The factory destroys the transformer where no exception may pass: a broken invariant is
    // written to the log, and nothing is checked while an exception ends the import.
    if (std::uncaught_exceptions() > 0) return;
    if (!scopeStack.empty())
        Krel::reportAssertion(Impl::kSourceName, 676, __PRETTY_FUNCTION__, "%s", "Missing popScope().");
    else if (!contextInfoStack.empty())
        Krel::reportAssertion(Impl::kSourceName, 677, __PRETTY_FUNCTION__, "%s", "Missing popContextInfo().");
    else if (!referenceBaseStack.empty())
        Krel::reportAssertion(Impl::kSourceName, 678, __PRETTY_FUNCTION__, "%s", "Reference Bases Not in sync.");
}

void Impl::releaseTables() noexcept {
    // The tables by path that hold texts, numbers and Contexts (no handle of an object or class)
    // go to be freed on a thread of their own: freed node by node here, they would cost the caller
    // a tenth of a large import. They are taken first, and handed over once the stand-ins, which
    // hold objects, are freed here: while the other thread frees, each free here would wait for the
    // heap's lock (and these frees leave the heap with many small free blocks, which it would first
    // gather up for the holders).
    std::unique_ptr<utils::Releasable> held[] = {
        identifiableInfos.takeForRelease(), paths.takeForRelease(), uuidToPath.takeForRelease(),
        referenceDests.takeForRelease(), referenceAliases.takeForRelease(),
        utils::takeForRelease(integerTypeNames, typeBaseTypeRefs, typeDataConstrRefs,
                              typeCompuMethodRefs, dataTypeMaps, dataTypeMapsByImplementation, modeRequestTypeMaps,
                              referencedTypeNames, typeCategories, implementationTypeRefs, arraySizes,
                              inlinedTypeNames, dataConstraints, swImplPolicyElements, recordLayoutAxes,
                              sharedAxisTypes, lookupTableTypeNames, typeNameIds, generatedArrayNames,
                              implementationWordLengths, recordLayoutRefs, invalidationPolicies, startOnEventRefs,
                              portProxies),
        utils::takeForRelease(lookupTables, compuMethodSemantics, swBaseTypes, implementationTypeSequences,
                              applicationTypes, applicationComplexTypes, baseTypeSequences)};
    standIns.clear();
    for (std::unique_ptr<utils::Releasable>& tables : held) utils::releaseInBackground(std::move(tables));
}

} // namespace Transforms
} // namespace mmArplatform
