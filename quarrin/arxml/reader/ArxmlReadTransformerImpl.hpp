#pragma once
// The state of one AUTOSAR 4.0 import and every element handler of the reader that is its own; the
// frame, the identifiable content, admin data, the generic leaves and reference resolution are the
// reader core's, which it derives from (ReaderCore.hpp).
//
// The reader registers its rules scope by scope: the root rules name the package-level elements;
// every handler of an element with children registers the rules for those children when the element
// starts and removes them when it ends. Handlers are member functions named after their element:
// process<Element> on its start, postProcess<Element> on its end, dontProcess/dontPostProcess to
// consume an element without output. Each takes the event Context and gives the Contexts from which
// the framework creates objects, attributes and references.
//
// The handlers are spread over files along the element families (README.md: how to add a scope or a
// package element):
//   ArxmlReadTransformer4p0.cpp  construction, destruction checks, static data
//   ReaderRootRules.cpp          the package-level rule table
//   ReaderPackages.cpp           AR-PACKAGE and reference bases
//   ReaderAliases.cpp            the alias chains of reference paths
//   ReaderProxies.cpp            ports and primitive types made from proxy references
//   ReaderModelHooks.cpp         creator hook, replay of recorded Contexts, post-processing
//   types/                       data types, computation methods, constraints, units, record layouts
//   values/                      constant and value specifications
//   components/                  software components, interfaces, mode groups
//   variants/                    variation points, system constants, value sets, predefined variants
//   behaviour/                   internal behaviours: runnables, events, accesses, exclusive areas
// and the core's files are listed in ReaderCore.hpp.
//
// The class below is laid out in the same order: what is the 4.0 reader's own around the core, then
// one banner per family with its handlers. A family's records and state are a struct in the family's
// own header (types/ReaderTypesState.hpp, ...), which the core derives from; its helpers that are
// no handler, its constants and its private records go in the family's own files, so that changing
// them rebuilds that family only.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>


#include "arxml/reader/ReaderCore.hpp"
#include "quarrin/arxml/ArxmlReadTransformer4p0.hpp"

namespace Velmora {
namespace metamodel {
namespace arplatform {
namespace interface {
class PortInterface;
}
} // namespace arplatform
} // namespace metamodel
} // namespace Velmora

namespace mmArplatform {
namespace Transforms {

// Each family's state is a struct of the family's own header, which the core derives from.
class ArxmlReadTransformer4p0::ArxmlReadTransformerImpl : public ReaderCore {
public:
    // The source name of the reader's assertions.
    static constexpr const char* kSourceName = "arxml/ArxmlReadTransformer4p0";
    // The compu scales as AUTOSAR 4.0 writes them.
    static constexpr CompuScaleRules kCompuScaleRules{u"RAT_FUNC", false};
    // A handler of this reader; the core's rules take it as their Handler (asHandler).
    using ReaderHandler = ContextSequence (ArxmlReadTransformerImpl::*)(const Context&);

    // ===== The AUTOSAR 4.0 reader: shell, package-level rules, reference bases, aliases, proxies ====

    // --- Records ---------------------------------------------------------------------------------

    // The reference bases one open package declares.
    struct ReferenceBaseInfo {
        std::u16string shortLabel;
        bool isDefault = false;
        std::u16string packageRef;
    };
    struct PackageReferenceBases {
        std::u16string packagePath;
        std::vector<ReferenceBaseInfo> bases;
    };

    // --- Construction -------------------------------------------------------------------------

    ArxmlReadTransformerImpl(Velmora::metamodel::foundation::Domain domain, Krel::Serializer::Resolver* resolver,
                             Krel::Merger* merger, ArxmlReadTransformer4p0& owner,
                             const ArxmlImporterOptions& options);
    ~ArxmlReadTransformerImpl() override;
    // Frees the tables the import filled, handing those that hold no object over to be freed on a
    // thread of their own; the transformer is then only destroyed.
    void releaseTables() noexcept;

    // --- Package-level rules ---------------------------------------------------------------------

    // The start of a package-level element: its handler where the element stands in its place,
    // else the element is skipped as misplaced (ReaderRootRules.cpp).
    ContextSequence processPackageLevelElement(const Context& context);
    void registerPackageLevelRules() override;

    // --- Packages and reference bases -----------------------------------------------------------

    ContextSequence processArPackage(const Context& context);
    ContextSequence postProcessArPackage(const Context& context);
    ContextSequence processReferenceBases(const Context& context);
    ContextSequence postProcessReferenceBases(const Context& context);
    ContextSequence processReferenceBase(const Context& context);
    ContextSequence postProcessReferenceBase(const Context& context);
    // True for an event the rules must not see: inside a REFERENCE-BASE, an element that is none of
    // its own but that a rule of an enclosing scope takes (an AR-PACKAGE, which would become a
    // sibling package) is reported at its start and passed over with its content and its end.
    // Elements no rule takes stay as harmless as elsewhere. The REFERENCE-BASE is the region the core
    // has this reader judge (passesOver).
    bool passesOverInRegion(const Context& event, bool byRule) override {
        return passesOverInReferenceBase(event, byRule);
    }
    bool passesOverInReferenceBase(const Context& event, bool byRule);
    void resolveReferenceUsingReferenceBase(std::uint64_t count, std::u16string_view label, Krel::String& path) const;
    void resolveRelativeReference(const Context& context, Krel::String& path) override;

    // --- Decimal values and shared helpers ------------------------------------------------------

    static bool stringIsNumerical(const std::u16string& text);

    // --- Aliases ---------------------------------------------------------------------------------

    // The path a reference path leads to through the chain of its aliases.
    std::u16string updateReference(const std::u16string& path) const override;

    // --- Proxy objects --------------------------------------------------------------------------

    // The proxy hook. Ports come from their records through the port bodies of the core; this
    // reader's ports also take the mode switch and trigger interfaces, and PR ports.
    Krel::Serializer::LinkedElement handleProxyReferences(const Krel::String& text,
                                                         const Krel::Serializer::Reference& ref);
    Krel::ClassObject createPort(const Krel::String& text, const Krel::Serializer::Reference& ref);
    Krel::ClassObject createModePort(const Krel::Serializer::Reference& ref, Krel::ClassObject iface,
                                     const PortProxy& proxy, const Krel::String& portPath);
    Krel::ClassObject createTriggerPort(const Krel::Serializer::Reference& ref, Krel::ClassObject iface,
                                        const PortProxy& proxy, const Krel::String& portPath);
    Krel::ClassObject createPrimitiveImplementationType(const Krel::Serializer::Reference& ref);
    Krel::ClassObject createPrimitiveApplicationType(const Krel::Serializer::Reference& ref);
    // The end of the chain of TYPE-REFERENCE names from a type path (the path itself without an
    // entry); a cycle ends before the first repeated path.
    std::u16string getTypeReferenceChainEnd(const std::u16string& path) const;

    // --- Model hooks and post-processing --------------------------------------------------------

    void handleComposites(const Context& context, const Krel::ClassObject& object);
    void postProcessModel(Krel::Model model);

    // --- State of the 4.0 reader -------------------------------------------------------------------

    std::vector<PackageReferenceBases> referenceBaseStack;
    // A REFERENCE-BASE is being read (passOverRegionOpen): how deep inside it the input stands.
    int referenceBaseDepth = 0;

    // ===== Data types (reader/types/) ============================================================
    //
    // The family's records and state: types/ReaderTypesState.hpp.

    // --- Handlers, type building and passes ------------------------------------------------------

    ContextSequence processImplementationType(const Context& context);
    ContextSequence postProcessImplementationType(const Context& context);
    ContextSequence processApplicationPrimitiveType(const Context& context);
    ContextSequence postProcessApplicationPrimitiveType(const Context& context);
    ContextSequence processApplicationArrayType(const Context& context);
    ContextSequence processApplicationArrayElement(const Context& context);
    ContextSequence postProcessApplicationArrayElement(const Context& context);
    ContextSequence processApplicationRecordType(const Context& context);
    ContextSequence postProcessApplicationComplexType(const Context& context);
    // Application record and array elements (types/ReaderApplicationTypes.cpp).
    ContextSequence processApplicationRecordElement(const Context& context);
    ContextSequence processDataTypeMappingSet(const Context& context);
    ContextSequence postProcessDataTypeMappingSet(const Context& context);
    // Implementation data types and their elements (types/ReaderDataTypes.cpp,
    // types/ReaderImplementationElements.cpp).
    ContextSequence postProcessImplementationCategory(const Context& context);
    ContextSequence postProcessApplicationCategory(const Context& context);
    ContextSequence processImplementationElement(const Context& context);
    ContextSequence postProcessImplementationElement(const Context& context);
    ContextSequence processArrayElement(const Context& context);
    ContextSequence processRecordElement(const Context& context);
    void validateStructureElement(const Context& context);
    void validateArrayElement(const Context& context);
    ContextSequence postProcessSwSystemconstDependentFormula(const Context& context);
    ContextSequence postProcessMaxNumberOfElements(const Context& context);
    // SW-DATA-DEF-PROPS of data types (types/ReaderSwDataDefProps.cpp).
    ContextSequence processSwDataDefPropsForDataType(const Context& context);
    ContextSequence postProcessSwDataDefProps(const Context& context);
    ContextSequence postProcessCompuMethodRef(const Context& context);
    ContextSequence postProcessSwBaseTypeRef(const Context& context);
    ContextSequence postProcessDataConstrRef(const Context& context);
    ContextSequence postProcessSwRecordLayoutRef(const Context& context);
    ContextSequence postProcessSwImplPolicy(const Context& context);
    ContextSequence postProcessSwMaxAxisPoints(const Context& context);
    ContextSequence processSwPointerTargetProps(const Context& context);
    ContextSequence postProcessSwPointerTargetProps(const Context& context);
    ContextSequence postProcessTargetCategory(const Context& context);
    ContextSequence processCalPrmAxisSet(const Context& context);
    ContextSequence processCalPrmAxis(const Context& context);
    ContextSequence postProcessCalPrmAxisSet(const Context& context);
    // The axes of an axis set (types/ReaderAxes.cpp).
    ContextSequence postProcessCalPrmAxis(const Context& context);
    ContextSequence postProcessSwAxisIndex(const Context& context);
    ContextSequence postProcessSwAxisCategory(const Context& context);
    ContextSequence processSwAxisGrouped(const Context& context);
    ContextSequence postProcessSharedAxisTypeRef(const Context& context);
    ContextSequence postProcessSwAxisGrouped(const Context& context);
    ContextSequence processSwAxisIndividual(const Context& context);
    ContextSequence postProcessSwAxisIndividual(const Context& context);
    // The key under which the maps keep the type or element being read.
    std::u16string currentTypeKey() const;
    // Mapping sets (types/ReaderMappingSets.cpp).
    ContextSequence processDataTypeMap(const Context& context);
    ContextSequence postProcessDataTypeMap(const Context& context);
    ContextSequence processModeRequestTypeMap(const Context& context);
    ContextSequence postProcessModeRequestTypeMap(const Context& context);
    ContextSequence processSwBaseType(const Context& context);
    ContextSequence postProcessSwBaseType(const Context& context);
    ContextSequence processDataConstr(const Context& context);
    ContextSequence postProcessDataConstr(const Context& context);
    ContextSequence processSwRecordLayout(const Context& context);
    ContextSequence postProcessSwRecordLayout(const Context& context);
    ContextSequence postProcessSwBaseTypeCategory(const Context& context);
    ContextSequence postProcessSwBaseTypeSize(const Context& context);
    ContextSequence postProcessSwBaseTypeEncoding(const Context& context);
    ContextSequence postProcessSwBaseTypeNativeDeclaration(const Context& context);
    ContextSequence postProcessSwBaseTypeLayout(const Context& context);
    ContextSequence preProcessInternalConstr(const Context& context);
    ContextSequence preProcessPhysConstr(const Context& context);
    ContextSequence postProcessDataConstrLowerLimit(const Context& context);
    ContextSequence postProcessDataConstrUpperLimit(const Context& context);
    ContextSequence postProcessPhysOrInternalConstr(const Context& context);
    // UNIT-REF of a type or a constraint.
    ContextSequence postProcessUnitRef(const Context& context);
    // Record layouts (types/ReaderRecordLayouts.cpp).
    ContextSequence processSwRecordLayoutGroup(const Context& context);
    ContextSequence postProcessSwRecordLayoutGroup(const Context& context);
    ContextSequence processSwRecordLayoutV(const Context& context);
    ContextSequence postProcessSwRecordLayoutV(const Context& context);
    ContextSequence postProcessVAxisForRecLayout(const Context& context);
    // Post-model passes, in the order postProcessModel calls them.
    // The shared tool-information pass with the lookup tables, type references and SW base types.
    void SetIdentifiableToolInfo();
    void setDataElementFlowDataInvalidationPolicies();
    // Lookup tables and type references after reading (types/ReaderLookupTables.cpp). The ids and
    // objects of the types made, in the order they were made: registered in the resolver only by
    // registerMadeTypes, so that look-ups in its index may run on other threads meanwhile.
    using MadeTypes = std::vector<std::pair<Krel::String, Krel::ClassObject>>;
    MadeTypes createLookupTableDataTypes();
    void registerMadeTypes(const MadeTypes& made);
    // Links the types of typeNameIds, its entries given in the order of their paths, and the
    // objects registeredObjectsOf gives for typeReferenceTexts of them.
    using TypeNameEntries = std::vector<std::pair<const std::u16string, std::u16string>*>;
    static std::vector<const std::u16string*> typeReferenceTexts(const TypeNameEntries& entries);
    void setTypeAttribute(const TypeNameEntries& entries, std::vector<Krel::ClassObject> registered);
    // What an axis's base data type is made from, found by path before it is made: the scales of
    // its compu method and the rules of its data constraint (null where the path names none, or
    // there is no path), and the registrations (registrationOf) of its compu method, data
    // constraint, unit and SW base type; and the short name and id of the type (nameAxisType).
    struct AxisLookups {
        const std::vector<SemanticInfo>* scales = nullptr;
        const std::vector<DataConstrInfo>* rules = nullptr;
        std::size_t compuMethod = Krel::Serializer::Resolver::kNoRegistration;
        std::size_t dataConstr = Krel::Serializer::Resolver::kNoRegistration;
        std::size_t unit = Krel::Serializer::Resolver::kNoRegistration;
        // Of its SW base type, whose path a table's map may set after the others are looked up.
        std::size_t baseType = Krel::Serializer::Resolver::kNoRegistration;
        Krel::String typeName;
        Krel::String typeId;
    };
    // The scales and rules of the axis's paths, and with `withRegistrations` their registrations
    // (thread-safe as registrationOf).
    AxisLookups lookUpAxis(const AxisData& axis, bool withRegistrations) const;
    // Names the base data type of an axis of the table `table`: the table's name, "_" and the
    // axis's suffix, made a valid short name, and as id the path below the table. Thread-safe.
    static void nameAxisType(const std::u16string& table, const AxisData& axis, AxisLookups& lookups);
    Krel::ClassObject createAxisBaseDataType(const std::u16string& table, AxisData& axis);
    // With `made`, the type is registered in the resolver by the caller: its id and object are
    // added there instead.
    Krel::ClassObject createAxisBaseDataType(const std::u16string& table, AxisData& axis, const AxisLookups& lookups,
                                             MadeTypes* made = nullptr);
    // Type building, called by the primitive-type proxy resolvers.
    Krel::ClassObject createTypeWithSemantics(const Krel::Serializer::Reference& ref, bool isApplication,
                                              bool flag);
    Krel::ClassObject createTypeFromSwBaseType(const Krel::Serializer::Reference& ref);
    Krel::ClassObject createApplicationType(const Krel::Serializer::Reference& ref);
    Krel::ClassObject createPrimitiveApplicationType(const Krel::Serializer::Reference& ref,
                                                     const std::u16string& implementationTypePath);
    std::u16string getImpTypeId(const std::u16string& applicationTypePath);
    // The scales of the type's compu method as recorded (an empty list, reported, without one).
    const std::vector<SemanticInfo>& getSemantics(const std::u16string& typePath, const Krel::Serializer::Reference& ref);
    Krel::String getPlatformType(const std::u16string& typePath, const Krel::Serializer::Reference& ref);
    bool isImpTypeIsEnum(const std::u16string& typePath, const Krel::Serializer::Reference& ref, bool& hasBaseType);
    bool isImpTypeIsFixedPoint(const std::u16string& typePath, const Krel::Serializer::Reference& ref);
    bool hasMaskSemantics(const std::u16string& typePath, const Krel::Serializer::Reference& ref);
    static bool isPlatformType(const Krel::String& name);
    const std::u16string& getSwBaseTypeId(const std::u16string& typePath, const Krel::Serializer::Reference& ref);
    const SwBaseTypeInfo& getSwBaseTypeInfo(const std::u16string& typePath, const Krel::Serializer::Reference& ref);
    Krel::String checkSwBaseTypeInfo(const SwBaseTypeInfo& info, const std::u16string& baseType);
    Krel::ClassObject createPrimitiveType(const ContextSequence& definition, const std::u16string& name,
                                          const Krel::String& platform, const Krel::Serializer::Reference& ref,
                                          bool isApplication);
    Krel::ClassObject createEnumeration(const ContextSequence& definition, const std::u16string& name,
                                        const std::u16string& semanticId, const std::vector<SemanticInfo>& scales,
                                        DataConstrInfo& dc, const SwBaseTypeInfo* baseInfo,
                                        const Krel::Serializer::Reference& ref, bool isApplication);
    Krel::ClassObject createFixedPoint(const ContextSequence& definition, const std::u16string& semanticId,
                                       const std::vector<SemanticInfo>& scales, const DataConstrInfo& dc,
                                       const Krel::Serializer::Reference& ref, bool isApplication,
                                       const SwBaseTypeInfo* baseInfo);
    Krel::ClassObject withReferredBaseType(const Krel::ClassObject& object, const std::u16string& resolved);
    const std::u16string& getSemanticObjectId(const std::u16string& typePath, const Krel::Serializer::Reference& ref);
    DataConstrInfo getDataConstrInfo(const std::u16string& typePath, const Krel::Serializer::Reference& ref);

    // ===== Values (reader/values/) ===============================================================
    //
    // values/ReaderValueSpecs.cpp: constants, the value-specification frame and the literal,
    // constant-reference, array and record values, which both schemas share (ReaderCore.hpp), with
    // this reader's rows; values/ReaderApplicationValues.cpp: application values.
    // The family's records and state: values/ReaderValuesState.hpp.

    // --- Handlers --------------------------------------------------------------------------------

    ContextSequence processApplicationSpecification(const Context& context);
    ContextSequence postProcessApplicationSpecification(const Context& context);
    ContextSequence postProcessApplicationValueSpecificationCategory(const Context& context);
    ContextSequence processSwAxisCont(const Context& context);
    ContextSequence postProcessSwAxisContValue(const Context& context);
    ContextSequence postProcessSwAxisCont(const Context& context);
    ContextSequence processSwValueCont(const Context& context);
    ContextSequence postProcessSwValueContV(const Context& context);
    ContextSequence postProcessSwValueContVT(const Context& context);
    ContextSequence postProcessSwValueCont(const Context& context);
    void postProcessSwValueContValue(const Context& context, bool isText);
    void processNdArrayApplicationValueSpec(const Context& element, std::uint64_t dimensionIndex,
                                            std::uint64_t& valueIndex);

    // ===== Components (reader/components/) =======================================================
    //
    // The family's state: components/ReaderComponentsState.hpp.

    // The reader's rows of the component types and the ports the core's bodies read
    // (components/ReaderComponentTypes.cpp, ReaderPorts.cpp, ReaderComSpecs.cpp).
    static const ComponentRows kComponentRows;
    static const PortRows kPortRows;
    static const ComSpecRows kComSpecRows;
    static const CompositionRows kCompositionRows;

    // --- Handlers --------------------------------------------------------------------------------

    ContextSequence postProcessSoftwareComponent(const Context& context);
    ContextSequence processModeSwitchInterface(const Context& context);
    ContextSequence postProcessModeSwitchInterface(const Context& context);
    ContextSequence postProcessCalPrmInterface(const Context& context);
    ContextSequence processTriggerInterface(const Context& context);
    ContextSequence postProcessTriggerInterface(const Context& context);

    // Port interface content of AUTOSAR 4.0 (components/ReaderInterfaces.cpp), beside what both
    // schemas share (ReaderCore.hpp): the rules of the interfaces' content, invalidation policies
    // and triggers.
    const InterfaceRules& interfaceRules() const override;
    ContextSequence processInvalidationPolicy(const Context& context);
    ContextSequence postProcessDataElementRefForInvalidationPolicy(const Context& context);
    ContextSequence postProcessHandleInvalid(const Context& context);
    ContextSequence postProcessInvalidationPolicy(const Context& context);
    ContextSequence processTrigger(const Context& context);
    ContextSequence postProcessCseCode(const Context& context);

    // Data prototypes (components/ReaderDataPrototypes.cpp).
    ContextSequence processVariableDataPrototype(const Context& context);
    ContextSequence processParameterDataPrototype(const Context& context);

    // Component types (components/ReaderComponentTypes.cpp).
    ContextSequence processInternalBehavior(const Context& context);
    ContextSequence postProcessDataTypeMappingReference(const Context& context);
    // An RTE event of a kind the model has no class for: passed over with its content, and logged
    // ("readAutosar skipping element without meta-class: %s (%s:%u)", tag, file and line) as the
    // writer logs an object it has no writer for.
    ContextSequence passOverUnmodelledEvent(const Context& context);

    // Port prototypes (components/ReaderPorts.cpp).
    ContextSequence processPRPortPrototype(const Context& context);
    ContextSequence postProcessPRPortPrototype(const Context& context);

    // Com specs, port annotations and data filters (components/ReaderComSpecs.cpp).
    ContextSequence processInitValue(const Context& context);
    ContextSequence postProcessDataFilterType(const Context& context);

    // Pass-through connectors (components/ReaderCompositions.cpp).
    ContextSequence processPassThroughConnector(const Context& context);
    ContextSequence postProcessPassThroughConnector(const Context& context);
    ContextSequence postProcessProvidedOuterPortInConnectorRef(const Context& context);
    ContextSequence postProcessRequiredOuterPortInConnectorRef(const Context& context);

    // ===== Variants (reader/variants/) ===========================================================
    //
    // variants/ReaderVariationPoints.cpp: the variation points of ports and runnables, their
    // conditions and binding times, and the variation point proxies of a behaviour with their
    // condition and value accesses; variants/ReaderSystemConstants.cpp: system constants, their value
    // sets and predefined variants. A condition or value is a formula: text with SYSC-REFs to system
    // constants, kept as one text in which each SYSC-REF stands as its markup (sysCondText).
    // The family's state: variants/ReaderVariantsState.hpp.

    // --- Handlers --------------------------------------------------------------------------------

    // VARIATION-POINT of a port prototype or runnable entity, which register its start; its end
    // rule is its own. Anywhere else it is passed over with its content.
    ContextSequence processVariationPoint(const Context& context);
    ContextSequence processVariationPointContent(const Context& context);
    ContextSequence postProcessVariationPoint(const Context& context);
    ContextSequence processSWSysCond(const Context& context);
    ContextSequence postProcessSWSysCond(const Context& context);
    // A text piece or SYSC-REF of a condition or value access, with its SysConst reference.
    ContextSequence postProcessSysConstRefOrText(const Context& context);
    ContextSequence processVariationPointProxy(const Context& context);
    ContextSequence postProcessVariationPointProxy(const Context& context);
    ContextSequence processConditionAccessSysCondition(const Context& context);
    // The value accesses of a proxy, each kind by its tag (LIMIT in VALUE-ACCESS included).
    ContextSequence processValueAccessSysCondition(const Context& context);
    ContextSequence postProcessSysCondition(const Context& context);
    ContextSequence processSystemConst(const Context& context);
    ContextSequence postProcessSystemConst(const Context& context);
    ContextSequence processSystemConstValueSet(const Context& context);
    ContextSequence postProcessSystemConstValueSet(const Context& context);
    ContextSequence processSysConstValue(const Context& context);
    ContextSequence postProcessSysConstValue(const Context& context);
    ContextSequence processConstValue(const Context& context);
    ContextSequence postProcessConstValue(const Context& context);
    ContextSequence processPredefinedVariant(const Context& context);
    ContextSequence postProcessPredefinedVariant(const Context& context);

    // The formula frame: opens the element's scope with its own rows, in which its direct children
    // are its text pieces and SYSC-REFs (served at their end by pieceHandler) and anything deeper is
    // passed over.
    void openFormula(const Context& context, ReaderHandler pieceHandler, const ScopeTable* ownRows);
    void closeFormula(const Context& context);
    ContextSequence processFormulaContent(const Context& context);
    // The BindingTimeKind literal of a BINDING-TIME text; any other text ends the import.
    static Krel::String bindingTimeFromString(const Krel::String& text);
    // The "BindingTime" attribute of a formula element; without BINDING-TIME (the schema allows
    // that) a warning at the element and an empty Context.
    Context bindingTimeAttribute(const Context& context);

    // ===== Behaviour (reader/behaviour/) =========================================================
    //
    // The family's records and state: behaviour/ReaderBehaviourState.hpp.

    // --- Handlers --------------------------------------------------------------------------------

    // Behaviour elements of AUTOSAR 4.0 (behaviour/ReaderBehaviourElements.cpp), beside those both
    // schemas share (ReaderCore.hpp): included data type sets and the wrapper of the instantiation
    // data def props.
    ContextSequence processIncludedDataTypeSet(const Context& context);
    ContextSequence postProcessDataTypeRef(const Context& context);
    ContextSequence postProcessIncludedDataTypeSet(const Context& context);
    ContextSequence processInstantiationDataDefPropses(const Context& context);
    ContextSequence postProcessInstantiationDataDefPropses(const Context& context);
    static const BehaviourElementRows kBehaviourElementRows;

    // Runnables (behaviour/ReaderRunnables.cpp).
    ContextSequence processRunnableEntity(const Context& context);
    ContextSequence postProcessRunnableEntity(const Context& context);
    ContextSequence processGenericAccess(const Context& context);
    ContextSequence postProcessSymbol(const Context& context);

    // Access points (behaviour/ReaderAccessPoints.cpp): the record of one access, its mode
    // references, the axes and variables of parameter accesses.
    ContextSequence processAccess(const Context& context);
    ContextSequence postProcessAccess(const Context& context);
    ContextSequence postProcessTargetModeGroupRef(const Context& context);
    ContextSequence postProcessContextPortRef(const Context& context);
    ContextSequence processCalPrmAxisForParameterAccess(const Context& context);
    ContextSequence postProcessCalPrmAxisForParameterAccess(const Context& context);
    ContextSequence processAutosarVariable(const Context& context);
    ContextSequence postProcessAutosarVariable(const Context& context);
    ContextSequence postProcessElementPrototypeRefForInputVariable(const Context& context);
    ContextSequence postProcessPortPrototypeRefForInputVariable(const Context& context);
    ContextSequence postProcessElementPrototypeRefForSwComparisonVariable(const Context& context);
    ContextSequence postProcessPortPrototypeRefForSwComparisonVariable(const Context& context);

    // Access creation (behaviour/ReaderAccessCreation.cpp): the objects of the recorded accesses
    // and their pooled instance references, appended to `out`; the Contexts they take at most, so
    // that `out` can be sized once.
    void createPortAccesses(ContextSequence& out);
    std::size_t portAccessContextsAtMost() const;
    void createInstanceRef(const PortAccess& access, const std::string& itemName, const PortAccessData& data,
                           const Krel::String& compInstanceRefClass, const Krel::String& portInstanceRefClass,
                           const Krel::String& role, const std::u16string& basePath, const Context& parent,
                           ContextSequence& out);
    // The nested instance references of the axes and comparison variables of a parameter access.
    void createAxisInstanceRefs(const PortAccess& access, const std::u16string& basePath, const Context& parent,
                                ContextSequence& out);
    ContextSequence createInstantiationDataDefPropses(const Context& context);

    // The rows of this reader's RTE events (behaviour/ReaderEvents.cpp).
    static const EventRows kEventRows;
    // Its disabled modes' references and texts (behaviour/ReaderEventInstanceRefs.cpp).
    static const ScopeTable kDisabledModeRows;
    static const ModeInstanceRefTexts kDisabledModeTexts;
    // Mode and trigger instance references of events (behaviour/ReaderEventInstanceRefs.cpp): the
    // mode instance reference of a mode switch event and the trigger instance reference of an
    // external trigger event, each recorded for the event as its disabled modes are.
    ContextSequence processModeIref(const Context& context);
    ContextSequence postProcessModeIref(const Context& context);
    ContextSequence processTriggerIref(const Context& context);
    ContextSequence postProcessTriggerIref(const Context& context);
    ContextSequence postProcessTriggerRef(const Context& context);

};

} // namespace Transforms
} // namespace mmArplatform
