#pragma once
// The state of one AUTOSAR 2.x/3.x import and the element handlers of the reader. The frame, the
// identifiable content, admin data and documentation, the generic leaves and reference resolution
// are the reader core's, which the AUTOSAR 4.0 reader shares (reader/ReaderCore.hpp); this class
// adds the 2.x/3.x root rules, the packages and the hooks.
//
// The handlers are spread over files (README.md):
//   ArxmlReadTransformer.cpp     construction of the shell and its implementation, destruction checks
//   Reader3RootRules.cpp         the top-level rule table and AR-PACKAGE
//   Reader3Interfaces.cpp        the rules of interface content, data elements, calibration
//                                parameters
//   Reader3Hooks.cpp             composite, reference and proxy hooks, the model post-processor
//   Reader3Types.cpp             types built from their compu method and base type after reading
//   Reader3DataTypes.cpp         REAL-, INTEGER-, BOOLEAN-, ARRAY-, RECORD- and OPAQUE-TYPE
//   Reader3Ports.cpp             ports made from their records, and their invalidation policies
//   Reader3Components.cpp        the rows of the component types, ports and com specs
//   Reader3Behaviour.cpp         INTERNAL-BEHAVIOR, read into a placeholder component
//   Reader3Events.cpp            the rows of the RTE events and their disabled modes
//   Reader3Passes.cpp            the passes after reading
//   Reader3Values.cpp            the rows of constants and values, whose handlers are the core's
//   Reader3Units.cpp             the rows of units and address methods, whose handlers are the core's
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "Krel/Object.hpp"
#include "Krel/Serializer/Reference.hpp"
#include "Tamsk/Location.hpp"
#include "arxml/core/MessageBuilders.hpp"
#include "Velmora/metamodel/arplatform/port/Port.hpp"
#include "arxml/reader/ReaderCore.hpp"
#include "quarrin/arxml/ArxmlReadTransformer.hpp"

namespace Velmora {
namespace metamodel {
namespace types {
class FixedPoint;
}
} // namespace metamodel
} // namespace Velmora

namespace mmArplatform {
namespace Transforms {

class ArxmlReadTransformer::ArxmlReadTransformerImpl : public ReaderCore {
public:
    // The source name of the reader's assertions.
    static constexpr const char* kSourceName = "arxml/ArxmlReadTransformer";
    // The compu scales as the 2.x/3.x schemas write them.
    static constexpr CompuScaleRules kCompuScaleRules{u"RATFUNC", true};
    // The name of the component that holds an internal behaviour read at package level until the
    // behaviour moves to its real component; its id carries the name (the creator hook finds it so).
    static const Krel::String kInternalBehaviorDummyComponent;

    ArxmlReadTransformerImpl(Velmora::metamodel::foundation::Domain domain, Krel::Serializer::Resolver* resolver,
                             Krel::Merger* merger, ArxmlReadTransformer& owner, const ArxmlImporterOptions& options);
    ~ArxmlReadTransformerImpl() override;

    // --- Top-level rules and packages (Reader3RootRules.cpp) --------------------------------------

    void registerPackageLevelRules() override;
    ContextSequence processArPackage(const Context& context);

    // --- Port interfaces (Reader3Interfaces.cpp) ----------------------------------------------------

    const InterfaceRules& interfaceRules() const override;
    ContextSequence processDataElementPrototype(const Context& context);
    ContextSequence processCalPrmElementPrototype(const Context& context);
    ContextSequence postProcessIsQueued(const Context& context);

    // --- Component types, ports and com specs (Reader3Components.cpp) ----------------------------

    // The rows the core's bodies read (reader/components/).
    static const ComponentRows kComponentRows;
    static const PortRows kPortRows;
    static const ComSpecRows kComSpecRows;
    static const CompositionRows kCompositionRows;
    // PROVIDED- and REQUIRED-INTERFACE-TREF: the reference to the port's interface, typed by its
    // DEST, in the port's record.
    ContextSequence postProcessInterfaceTref(const Context& context);
    // CAN-INVALIDATE of an unqueued sender com spec, HANDLE-INVALID of an unqueued receiver one.
    ContextSequence postProcessCanInvalidate(const Context& context);
    ContextSequence postProcessHandleInvalid(const Context& context);

    // --- Internal behaviours (Reader3Behaviour.cpp) -------------------------------------------

    // An INTERNAL-BEHAVIOR is a package element that names its component (COMPONENT-REF): it is
    // read into a placeholder component of its name in its package, which holds the behaviour and
    // its instance mapping until the proxies they carry move them into the component.
    ContextSequence processInternalBehavior(const Context& context);
    ContextSequence postProcessInternalBehavior(const Context& context);
    ContextSequence processInternalBehaviorShortName(const Context& context);
    ContextSequence postProcessInternalBehaviorShortName(const Context& context);
    ContextSequence postProcessComponentRef(const Context& context);

    // --- RTE events (Reader3Events.cpp) ---------------------------------------------------------

    // The rows the core's event bodies read (reader/behaviour/).
    static const EventRows kEventRows;
    // MODE-IREF: its references, read into the event's reference slots.
    ContextSequence processModeIref(const Context& context);

    // --- Behaviour elements (Reader3BehaviourElements.cpp) ----------------------------------------

    // The rows the core's bodies read exclusive areas, per-instance memories, NV block needs and
    // port API options with (reader/behaviour/ReaderBehaviourElements.cpp).
    static const BehaviourElementRows kBehaviourElementRows;
    ContextSequence processInterRunnableVariable(const Context& context);
    // CALPRM-ELEMENT-PROTOTYPE of PER-INSTANCE-CALPRMS or SHARED-CALPRMS.
    ContextSequence processParameterDataPrototype(const Context& context);
    ContextSequence postProcessCommunicationApproach(const Context& context);
    // LOCAL-PARAMETER-INIT-VALUE-ASSIGNMENT: its PARAMETER-REF and INIT-VALUE-REF paths go into
    // initValueAssignments with the assignment's location.
    ContextSequence processInitValueAssignment(const Context& context);
    ContextSequence postProcessAssignmentParameterRef(const Context& context);
    ContextSequence postProcessAssignmentInitValueRef(const Context& context);
    ContextSequence postProcessInitValueAssignment(const Context& context);
    ContextSequence keepAssignmentPath(std::u16string& path, const Context& context);
    std::u16string assignmentParameterPath;
    std::u16string assignmentInitValuePath;
    Tamsk::Location assignmentLocation;

    // --- Hooks (Reader3Hooks.cpp) -------------------------------------------------------------------

    // The creator hook: marks a placeholder component (or one that stands where an internal
    // behaviour's component is) for deletion after reading, and sizes an Integer.
    void handleComposites(const Context& context, const Krel::ClassObject& object);
    // The proxy hook: the four proxy kinds, told apart by their exact text.
    Krel::Serializer::LinkedElement handleProxyReferences(const Krel::String& text,
                                                         const Krel::Serializer::Reference& ref);
    // A whole-path alias once, then the shortest alias prefix that ends at a "/" or the path's end.
    std::u16string updateReference(const std::u16string& path) const override;
    // From now on, references whose path begins with `prefix` (followed by "/" or nothing) name the
    // path that begins with `replacement` instead.
    void addPackageAlias(const std::u16string& prefix, const std::u16string& replacement);
    void postProcessModel(Krel::Model model);

    // --- Types from compu methods and base types (Reader3Types.cpp) ------------------------------
    //
    // A type that names a compu method is recorded by its path (typeContents, typeCompuMethodRefs,
    // typeBaseTypeRefs) and built when its "CompuMethodProxy" resolves, as the scales of the compu
    // method (compuMethodSemantics) say. Messages point at the proxy reference's location.

    // The type of the proxy's path: an Enumeration, a FixedPoint or its recorded primitive type;
    // null, reported, when its contents, its compu method reference or the compu method's scales
    // were not read.
    Krel::ClassObject createTypeWithSemantics(const Krel::Serializer::Reference& ref);
    // The limits of the type's base type: its openness appended to the type's contents, its
    // minimum and maximum to the scales of the compu method that have none. The text is unused.
    void createSemanticInfoFromBaseType(const Krel::String& text, const Krel::Serializer::Reference& ref);
    Krel::ClassObject createEnumeration(const ContextSequence& contents, const std::u16string& typePath,
                                        const std::u16string& compuMethodPath,
                                        const std::vector<SemanticInfo>& scales,
                                        const Krel::Serializer::Reference& ref);
    Krel::ClassObject createFixedPoint(const ContextSequence& contents, const std::u16string& typePath,
                                       const std::u16string& compuMethodPath, const std::vector<SemanticInfo>& scales,
                                       const Krel::Serializer::Reference& ref);
    Krel::ClassObject createPrimitiveType(const ContextSequence& contents, const std::u16string& typePath,
                                          const Krel::Serializer::Reference& ref);
    // The object of an Enumeration or FixedPoint built for the type element, registered under its
    // id; a type element that is no Integer is reported first (`nonInteger`), an object that could
    // not be made is reported (xmlReaderCreateFailed) and null.
    using NonIntegerMessage = qdk::autosar::BaseMsgID (*)(const std::string& file, long long line);
    Krel::ClassObject createSemanticType(const Context& element, const Krel::String& className,
                                         const Krel::String& uri, NonIntegerMessage nonInteger,
                                         const std::u16string& typePath, const std::u16string& compuMethodPath,
                                         const Krel::Serializer::Reference& ref);
    // The scaling of a FixedPoint: its slope split into factor and exponent, its range, sign and
    // word length from the scale's limits, and its bias.
    void setFixedPoint(const Velmora::metamodel::types::FixedPoint& fixedPoint, const SemanticInfo& info);
    // The value of the first Context of the role; empty without one.
    static Krel::String getRoleValue(const Krel::String& role, const ContextSequence& contents);
    // --- Data types (Reader3DataTypes.cpp) -------------------------------------------------------
    //
    // Their records for the types built after reading are in types/ReaderTypesState.hpp; compu
    // methods are read by the core's bodies (types/ReaderCompuMethods.cpp).

    ContextSequence processRealType(const Context& context);
    ContextSequence postProcessRealType(const Context& context);
    ContextSequence processIntegerType(const Context& context);
    ContextSequence postProcessIntegerType(const Context& context);
    ContextSequence processBooleanType(const Context& context);
    ContextSequence postProcessBooleanType(const Context& context);
    ContextSequence processArrayType(const Context& context);
    ContextSequence postProcessArrayType(const Context& context);
    ContextSequence processRecordType(const Context& context);
    ContextSequence processOpaqueType(const Context& context);
    ContextSequence postProcessOpaqueType(const Context& context);
    ContextSequence postProcessTypeLowerLimit(const Context& context);
    ContextSequence postProcessTypeUpperLimit(const Context& context);
    ContextSequence postProcessTypeLimit(const Context& context, bool lower);
    ContextSequence postProcessEncoding(const Context& context);
    ContextSequence processSwDataDefPropsForDataType(const Context& context);
    ContextSequence postProcessCompuMethodRef(const Context& context);
    ContextSequence postProcessBaseTypeRef(const Context& context);
    ContextSequence postProcessNumberOfBits(const Context& context);
    ContextSequence processArrayElement(const Context& context);
    ContextSequence postProcessArrayElement(const Context& context);
    ContextSequence postProcessMaxNumberOfElements(const Context& context);
    ContextSequence processRecordElement(const Context& context);
    // Opens a type element: its LONG-NAME and DESC are kept as texts of its path, its SHORT-NAME
    // gives its id; a recorded type holds back what its children give until its end.
    void openTypeElement(const Context& context, const Krel::String& className, const Krel::String& role,
                         ScopeTable table, bool recorded);
    // Ends a recorded type that is emitted whole (a standard type of its name is taken instead).
    ContextSequence closeRecordedType(const Context& context);
    // The width of the integer type being read: its NUMBER-OF-BITS is kept for its id; without one,
    // both limits or a base type must give it (xmlReaderIntegerUnknownWidth).
    void processTypeLength(const Context& context, bool hasBaseType);
    // A text-table SYMBOL that is no C identifier cannot pass this schema's validation.
    bool endsAtBadTextTableSymbol() const override { return true; }
    // --- Ports (Reader3Ports.cpp) ------------------------------------------------------------------

    // The port of a port proxy's record (the reference's value is the port's path): sender-receiver,
    // NV data and calibration interfaces give the core's flow ports, client-server interfaces its
    // client and server ports; any other interface gives no port and no message.
    Krel::ClassObject createPort(const Krel::String& text, const Krel::Serializer::Reference& ref);
    // The invalidation policies of the data elements that the port infos of a data sender (receiver)
    // port name, from the CAN-INVALIDATE (HANDLE-INVALID) texts the com specs recorded for them; a
    // port of another class is left alone.
    void addDataElementCanInvalidateAttributes(const Velmora::metamodel::arplatform::port::Port& port);
    void addDataElementHandleInvalidAttributes(const Velmora::metamodel::arplatform::port::Port& port);
    // --- Passes after reading (Reader3Passes.cpp) --------------------------------------------------

    // Destroys each component marked for deletion that holds nothing now; one that still holds
    // objects stays, reported with their count (xmlReaderDestroyIntBhvFailed).
    void destroyEmptyHolders();
    // Stores on each internal behaviour the path it was read under ("IB_INFO").
    void createOrUpdateInternalBehaviorName();
    // Makes the value the assignment names the parameter's init value; a path that names nothing
    // of its kind is reported at the assignment (xmlReaderCannotResolve) and the assignment left out.
    void assignParameterInitValue(const std::u16string& parameterPath, const InitValueAssignment& assignment);
    // The core's tool-information pass for this reader.
    void SetIdentifiableToolInfo();

    // --- State of the 2.x/3.x reader -------------------------------------------------------------

    ArxmlReadTransformer& owner;
    // Prefix aliases of reference paths (an old behaviour path to its path in the model), in the
    // order of their keys (addPackageAlias).
    std::map<std::u16string, std::u16string> packageAliases;
    // The qualified path of an internal behaviour's placeholder component to the path of its
    // COMPONENT-REF.
    std::map<std::u16string, std::u16string> internalBehaviorComponents;
    // The components the creator hook marked, in the order marked, each once; the post-processor
    // deletes those left empty.
    std::vector<Krel::ClassObject> objectsToDelete;
    std::unordered_set<std::uint64_t> objectsToDeleteIds;
    // The internal behaviour being read: its path, its UUID, its COMPONENT-REF, and whether its behaviour
    // object is open (its SHORT-NAME was read).
    std::u16string internalBehaviorPath;
    Krel::String internalBehaviorUuid;
    Context componentRefContext;
    bool behaviorOpen = false;
    // The entry of its path in internalBehaviorComponents is this behaviour's (the first of the path).
    bool ownsComponentEntry = false;
};

} // namespace Transforms
} // namespace mmArplatform
