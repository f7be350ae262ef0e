#pragma once
// ArxmlWriteTransformer: the ARXML writer of AUTOSAR release 3.1.4, and the base of the AUTOSAR 4.0
// writer ArxmlWriteTransformer4p0, which reuses its construction, settings, split-file registration,
// accessors, names and the shared writers below (root frame, packages, identifiable content, compu
// methods, type category, axis index, the port element, client and server com specs, annotations).
//
// The exporter creates it, configures it through the setters and split, gives it its output
// writers (setTransformingWriter, setAdditionalWriter), and the framework then drives it through
// contextSequenceCreator.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "arxml/writer/ArxmlWriteTransformerBase.hpp"

namespace Velmora {
namespace metamodel {
namespace arplatform {
namespace common {
class AdminData;
class ApplicationError;
class AUTOSAR;
class Data;
class ModeDeclaration;
class ModeDeclarationGroup;
class Package;
class Sd;
class Sdg;
class SdgCaption;
class Sdx;
class SwAddrMethod;
class SwCalibrationAccessKind;
} // namespace common
namespace component {
class AtomicComponent;
class ParameterComponent;
} // namespace component
namespace composition {
class AssemblyConnector;
class ComponentPrototype;
class CompositionComponent;
class DelegationConnector;
} // namespace composition
namespace behavior {
class ApplicationComponentBehavior;
class DataReceiveErrorEvent;
class DataReceivedEvent;
class DataSendCompletedEvent;
class DataWriteCompletedEvent;
class Event;
class ExclusiveArea;
class FlowDataAccess;
class IrvData;
class ModeSwitch;
class ModeSwitchEvent;
class OperationAccess;
class OperationBlockingAccess;
class OperationInvokedEvent;
class OperationNonBlockingAccess;
class PerInstanceMemory;
class PortAPIOption;
class PortParameterAccess;
class Runnable;
class ServiceDependency;
class TimingEvent;
} // namespace behavior
namespace instance {
class CompositionPortInstanceRef;
class CompositionPPortInstanceRef;
class CompositionRPortInstanceRef;
class FlowDataPortInstanceRef;
class InstanceEventInCompositionInstanceRef;
class ModeDeclarationInstanceRef;
class OperationPortInstanceRef;
class ParameterDataPortInstanceRef;
} // namespace instance
namespace interface {
class ArgumentData;
class ClientServerInterface;
class FlowData;
class ModeDeclarationGroupElement;
class ModeSwitchInterface;
class NvDataInterface;
class Operation;
class ParameterData;
class ParameterInterface;
class PortInterface;
class SenderReceiverInterface;
} // namespace interface
namespace documentation {
class DocRevision;
class LanguageSpecific;
class Modification;
class MultiLanguageLongName;
class MultiLanguageOverviewParagraph;
class MultiLanguagePlainText;
} // namespace documentation
namespace interface {
class PortInterface;
} // namespace interface
namespace port {
class ClientPort;
class ClientPortComSpec;
class DataFilter;
class DataReceiverNonqueuedPortComSpec;
class DataReceiverPort;
class DataReceiverPortAnnotation;
class DataReceiverQueuedPortComSpec;
class DataSenderNonqueuedPortComSpec;
class DataSenderPort;
class DataSenderPortAnnotation;
class DataSenderQueuedPortComSpec;
class ModeReceiverPort;
class ModeReceiverPortAnnotation;
class ModeSenderPort;
class NvDataReceiverPort;
class NvDataReceiverPortComSpec;
class NvDataSenderPort;
class NvDataSenderPortComSpec;
class ParameterReceiverPort;
class ParameterReceiverPortAnnotation;
class ParameterReceiverPortComSpec;
class ParameterSenderPort;
class ParameterSenderPortAnnotation;
class ParameterSenderPortComSpec;
class Port;
class SenderReceiverPortAnnotation;
class ServerPort;
class ServerPortComSpec;
} // namespace port
} // namespace arplatform
namespace types {
class Boolean;
class Cell;
class CompuMethod;
class ConstantReference;
class ConstantSpecification;
class Dimension;
class Enumeration;
class EnumerationLiteral;
class EnumerationLiteralReference;
class FixedPoint;
class FloatingPoint;
class Integer;
class LiteralReal;
class Matrix;
class MatrixValueSpecification;
class PrimitiveType;
class SharedAxisType;
class Slot;
class StructElement;
class Structure;
class StructureValueSpecification;
class Unit;
} // namespace types
namespace foundation {
class Type;
class ValueSpecification;
class ValueType;
} // namespace foundation
} // namespace metamodel
} // namespace Velmora

namespace mmArplatform {
namespace Transforms {

class ArxmlWriteTransformerImpl;

// What the schemas write differently in the documentation bodies they share.
struct DocumentationRendering {
    // The L of a text without language: "EN" in AUTOSAR 4.0; null in release 3.1.4, which writes none.
    const Krel::String* defaultLanguage;
    // L-10 texts carry xml:space="preserve" (AUTOSAR 4.0).
    bool preservePlainTextSpace;
    // A LONG-NAME or DESC without texts is written, empty (release 3.1.4); USED-LANGUAGES always is.
    bool emptyTextWrapper;
    // SDG-CAPTION is an identifiable, with UUID, comments and identifiable content (release 3.1.4);
    // otherwise a referrable: SHORT-NAME, LONG-NAME and DESC only (AUTOSAR 4.0).
    bool identifiableCaption;
};

// What the schemas write differently in the array and record value body they share.
struct CompositeValueRendering {
    // The value is a named element (UUID, SHORT-NAME) with a TYPE-TREF to its type (release 3.1.4);
    // otherwise a plain element with its name as SHORT-LABEL (AUTOSAR 4.0).
    bool namedWithType;
    // The family a cell or slot is dispatched through (AUTOSAR 4.0: the Const family); null for the
    // Autosar fallback (release 3.1.4), which logs a member whose value no family writes.
    void (ArxmlWriteTransformerBase::*visitMember)(const Krel::ClassObject&, const Krel::Serializer::Context&,
                                                    const Krel::String&);
};

// What the schemas write differently in the com specs and annotations they share.
struct PortRendering {
    // The DEST of a reference to the data element of a com spec or annotation, and to the
    // operation of a client or server com spec.
    const Krel::String* dataElementDest;
    const Krel::String* operationDest;
};

// The element tags of the component types of a schema: the composition, the parameter component
// and the atomic component of each AtomicComponentKind value (null for a kind the schema has no
// element of), with the source the kind assertion names.
struct ComponentTags {
    const Krel::String* composition;
    const Krel::String* parameter;
    const Krel::String* atomic[7];
    const char* source;
};

// What the schemas write differently in the SW-DATA-DEF-PROPS and TYPE-TREF of a data prototype.
struct DataPropsRendering {
    // The properties sit in SW-DATA-DEF-PROPS-VARIANTS/CONDITIONAL, with SW-ALIGNMENT (AUTOSAR 4.0).
    bool conditional;
    // The DEST of the TYPE-TREF; null for none.
    std::u16string (*typeDest)(const ArxmlWriteTransformerImpl& impl, const Velmora::metamodel::foundation::Type& type);
    // The source the calibration access assertion names.
    const char* source;
};

// The element an event class is written as in each schema (null: the schema has none for it).
struct EventTag {
    bool (*is)(const Krel::ClassObject& event);
    const Krel::String* release314;
    const Krel::String* autosar4;
};

// What the schemas write differently in the RTE events and server call points they share.
struct BehaviourRendering {
    // The schema's column of the event classes' elements (EventTag).
    const Krel::String* EventTag::*eventTag;
    // The element the disabled modes of an event sit in (release 3.1.4: MODE-DEPENDENCY; null for
    // none), the wrapper of their instance references and the tag of each.
    const Krel::String* modeDependency;
    const Krel::String* disabledModes;
    const Krel::String* disabledMode;
    // The ACTIVATION text of each ModeActivationKind value (OnEntry, OnExit, OnTransition); a null
    // text writes no event at all.
    const Krel::String* activation[3];
    // The wrapper of a mode switch event's mode instance references; null: only the first is
    // written, without wrapper.
    const Krel::String* modeIrefs;
    // The DEST of the EVENT-SOURCE-REF of a data send completed event.
    const Krel::String* eventSourceDest;
    // The wrapper of a server call point's operation instance references, each written; null: only
    // the first, without wrapper, and the call point is named (its qualified name recorded).
    const Krel::String* operationIrefs;
    // The text of a PERIOD or TIMEOUT.
    std::u16string (*timeText)(Krel::Double value);
    // The DEST kind kept from files of the other schema whose P- and R- port values also give the
    // side of a port no file defined (the port tags are spelled alike in both); null for none.
    const char16_t* portSideKind;
};

class ArxmlWriteTransformer : public ArxmlWriteTransformerBase {
public:
    using NamedElement = Velmora::metamodel::foundation::NamedElement;
    using ImmutableNamedElement = Velmora::metamodel::foundation::ImmutableNamedElement;
    using Pairs = std::vector<std::pair<std::u16string, std::u16string>>;
    using Texts = std::vector<std::u16string>;

    ArxmlWriteTransformer();
    ~ArxmlWriteTransformer() override;

    // --- Settings (before the write) ----------------------------------------------------------
    void setModelName(const std::u16string& name);
    void setBehaviorPkgName(const std::u16string& name);
    void setInterfacePkgName(const std::u16string& name);
    void setDataTypesPkgName(const std::u16string& name);
    void setSemanticsPkgName(const std::u16string& name);
    void setConstantSpecPkgName(const std::u16string& name);
    void setImplementationPkgName(const std::u16string& name);
    void setCodeDescriptorFiles(const Krel::Sequence<Krel::String>& files);
    void setMaxShortNameLength(unsigned int length);
    void mapQnameToAutosarPath(const std::u16string& qualifiedName, const std::u16string& path, const Krel::String& role);
    void mapNamedElementToAutosarPath(const NamedElement& element, const std::u16string& path, const Krel::String& role);
    void split(const Krel::Sequence<Krel::ClassObject>& objects, const std::u16string& file, const Krel::String& role);
    void split(const Krel::Sequence<Krel::String>& qualifiedNames, const std::u16string& file, const Krel::String& role);
    void setAdditionalWriter(const std::u16string& file, Krel::Serializer::TransformingXmiWriter* writer,
                             const std::u16string& path);

    // --- Accessors --------------------------------------------------------------------------------
    Krel::Serializer::TransformingXmiWriter* getWriter() const noexcept { return fWriter; }
    Velmora::metamodel::foundation::Domain getModel() const { return fDomain; }
    ArxmlWriteTransformerImpl& getImpl() const noexcept { return *impl; }

    // --- Virtual operations -------------------------------------------------------------------
    // The fallback for an object the Autosar table does not list: the families Type, Bhv, IRef,
    // Const, Port, Composition in this order; when none has a writer, the object is logged
    // ("writeAutosar skipping element of meta-class: %s") and skipped.
    void writeAutosar(const Krel::ClassObject& object, const Context& parent, const Krel::String& role) override;
    // The family catch-alls: throw NoSuchVisitable.
    void writeAutosarPort(const Krel::ClassObject& object, const Context& parent, const Krel::String& role) override;
    void writeAutosarComposition(const Krel::ClassObject& object, const Context& parent,
                                 const Krel::String& role) override;
    void writeAutosarInterface(const Krel::ClassObject& object, const Context& parent,
                               const Krel::String& role) override;
    void writeAutosarType(const Krel::ClassObject& object, const Context& parent, const Krel::String& role) override;
    void writeAutosarBhv(const Krel::ClassObject& object, const Context& parent, const Krel::String& role) override;
    void writeAutosarIRef(const Krel::ClassObject& object, const Context& parent, const Krel::String& role) override;
    void writeAutosarConst(const Krel::ClassObject& object, const Context& parent, const Krel::String& role) override;
    std::u16string getModelName() const override;
    // The user's name for (element, role), else the element's name (role + "_" + name for prefix
    // roles), made a valid SHORT-NAME of at most the configured length.
    std::u16string getAutosarShortName(const ImmutableNamedElement& element, const Krel::String& role) override;
    // The qualified name recorded for (element, role) while writing, or "NO REF FOUND".
    std::u16string getAutosarQualifiedName(const ImmutableNamedElement& element, const Krel::String& role) override;
    // xmlWriterIncompleteElement with the path of the element being written, in the second pass.
    void reportIncomplete(const Krel::String& part) override;

    // --- Root frame, packages and identifiables (release 3.1.4) ---------------------------------
    void writeAutosar(const Velmora::metamodel::foundation::Domain& domain, const Context& parent,
                      const Krel::String& role);
    void writeAutosar(const Velmora::metamodel::arplatform::common::AUTOSAR& root, const Context& parent,
                      const Krel::String& role);
    void splitAutosar(const Velmora::metamodel::arplatform::common::AUTOSAR& root, const Context& parent,
                      const Krel::String& role);
    void writeFileComment(const std::u16string& modelName);
    void writeAutosarAdditionalPackages(const Context& parent, const std::u16string& file);
    void writeAutosarAdditionalElements(const Context& parent, const std::u16string& file, bool packages);
    void writeAutosar(const Velmora::metamodel::arplatform::common::Package& package, const Context& parent,
                      const Krel::String& role);
    // False for a package whose members are all of kinds this schema does not write.
    virtual bool isExportablePackage(const Velmora::metamodel::arplatform::common::Package& package) const;
    void writeIdentifiable(const NamedElement& element, AutosarElement& open);
    // The element's qualified name cut before its last "/" (the whole name when it has none).
    std::u16string getAutosarQualifiedPkgName(const NamedElement& element);

    // --- Data types (release 3.1.4, writer3/types/) ------------------------------------------------
    // BOOLEAN-TYPE, INTEGER-TYPE (Integer, FixedPoint, Enumeration) and REAL-TYPE with CATEGORY VALUE,
    // SW-DATA-DEF-PROPS and the limits; a fixed-point type or an enumeration in a role writes nothing.
    void writeAutosarType(const Velmora::metamodel::types::Boolean& type, const Context& parent,
                          const Krel::String& role);
    void writeAutosarType(const Velmora::metamodel::types::Integer& type, const Context& parent,
                          const Krel::String& role);
    void writeAutosarType(const Velmora::metamodel::types::FloatingPoint& type, const Context& parent,
                          const Krel::String& role);
    void writeAutosarType(const Velmora::metamodel::types::FixedPoint& type, const Context& parent,
                          const Krel::String& role);
    void writeAutosarType(const Velmora::metamodel::types::Enumeration& type, const Context& parent,
                          const Krel::String& role);
    // One COMPU-SCALE of its enumeration's text table.
    void writeAutosarType(const Velmora::metamodel::types::EnumerationLiteral& literal, const Context& parent,
                          const Krel::String& role);
    // ARRAY-TYPE with its one ELEMENT (named like the array type).
    void writeAutosarType(const Velmora::metamodel::types::Matrix& matrix, const Context& parent,
                          const Krel::String& role);
    // RECORD-TYPE with its RECORD-ELEMENTs; an element with only an inline type is reported
    // (UnsupportedInlineType) and written without TYPE-TREF.
    void writeAutosarType(const Velmora::metamodel::types::Structure& structure, const Context& parent,
                          const Krel::String& role);
    void writeAutosarType(const Velmora::metamodel::types::StructElement& member, const Context& parent,
                          const Krel::String& role);
    void writeAutosarType(const Velmora::metamodel::types::CompuMethod& method, const Context& parent,
                          const Krel::String& role);
    void writeAutosarType(const Velmora::metamodel::types::Unit& unit, const Context& parent, const Krel::String& role);
    void writeAutosarType(const Velmora::metamodel::types::Dimension& dimension, const Context& parent,
                          const Krel::String& role);

    // --- Component types, compositions, interfaces (release 3.1.4, writer3/components/) ---------------
    // The element tag of an atomic component's kind; asserts "Invalid component type" for a kind
    // this schema has no element of (NvBlock, ServiceProxy) or outside the enumeration.
    static std::u16string getAtomicComponentString(const Velmora::metamodel::arplatform::component::AtomicComponent& component);
    // "COMPOSITION-TYPE", "CALPRM-COMPONENT-TYPE", the tag of an atomic component's kind, or "UNDEFINED".
    static std::u16string getComponentString(const Krel::ClassObject& component);
    // The empty role writes the component type with its PORTS and queues its internal behaviour and
    // its implementation; "IMPL" writes the SWC-IMPLEMENTATION; any other role nothing.
    void writeAutosar(const Velmora::metamodel::arplatform::component::AtomicComponent& component,
                      const Context& parent, const Krel::String& role);
    void writeAutosar(const Velmora::metamodel::arplatform::component::ParameterComponent& component,
                      const Context& parent, const Krel::String& role);
    // The "IMPL" rendering: names it always; writes SWC-IMPLEMENTATION only in the second pass and
    // only for a component mapped with mapNamedElementToAutosarPath.
    void writeImplementation(const Velmora::metamodel::arplatform::component::AtomicComponent& component,
                             const Context& parent);
    void writeAutosarComposition(const Velmora::metamodel::arplatform::composition::CompositionComponent& composition,
                                 const Context& parent, const Krel::String& role);
    void writeAutosarComposition(const Velmora::metamodel::arplatform::composition::ComponentPrototype& prototype,
                                 const Context& parent, const Krel::String& role);
    void writeAutosarComposition(const Velmora::metamodel::arplatform::composition::AssemblyConnector& connector,
                                 const Context& parent, const Krel::String& role);
    void writeAutosarComposition(const Velmora::metamodel::arplatform::composition::DelegationConnector& connector,
                                 const Context& parent, const Krel::String& role);
    // INNER-PORT-IREF of a delegation connector: the port instance reference through the Composition family.
    void writeCompositionPortIRef(const Velmora::metamodel::arplatform::instance::CompositionPortInstanceRef& port,
                                  const Context& parent);
    // The instance references of composition ports, as the element the role names: COMPONENT-PROTOTYPE-REF
    // and the port (P-/R-PORT-PROTOTYPE-REF in the IRef family, PORT-PROTOTYPE-REF in the Composition family).
    void writeAutosarComposition(const Velmora::metamodel::arplatform::instance::CompositionPortInstanceRef& reference,
                                 const Context& parent, const Krel::String& role);
    void writeAutosarIRef(const Velmora::metamodel::arplatform::instance::CompositionPPortInstanceRef& reference,
                          const Context& parent, const Krel::String& role);
    void writeAutosarIRef(const Velmora::metamodel::arplatform::instance::CompositionRPortInstanceRef& reference,
                          const Context& parent, const Krel::String& role);
    // The port interfaces: placement, identity, IS-SERVICE and the wrappers of their elements. A mode
    // switch interface is a SENDER-RECEIVER-INTERFACE holding its one mode group.
    void writeAutosar(const Velmora::metamodel::arplatform::interface::SenderReceiverInterface& srInterface,
                      const Context& parent, const Krel::String& role);
    void writeAutosar(const Velmora::metamodel::arplatform::interface::NvDataInterface& nvInterface,
                      const Context& parent, const Krel::String& role);
    void writeAutosar(const Velmora::metamodel::arplatform::interface::ModeSwitchInterface& msInterface,
                      const Context& parent, const Krel::String& role);
    void writeAutosar(const Velmora::metamodel::arplatform::interface::ClientServerInterface& csInterface,
                      const Context& parent, const Krel::String& role);
    void writeAutosar(const Velmora::metamodel::arplatform::interface::ParameterInterface& parameterInterface,
                      const Context& parent, const Krel::String& role);
    // DATA-ELEMENT-PROTOTYPE, whatever the role.
    void writeAutosar(const Velmora::metamodel::arplatform::interface::FlowData& data, const Context& parent,
                      const Krel::String& role);
    // CALPRM-ELEMENT-PROTOTYPE for the empty role, LOCAL-PARAMETER-INIT-VALUE-ASSIGNMENT for
    // "INIT-VALUE" (with a type and an initial value), nothing for any other role.
    void writeAutosar(const Velmora::metamodel::arplatform::interface::ParameterData& data, const Context& parent,
                      const Krel::String& role);
    void writeAutosar(const Velmora::metamodel::arplatform::interface::ModeDeclarationGroupElement& modeGroup,
                      const Context& parent, const Krel::String& role);
    void writeAutosar(const Velmora::metamodel::arplatform::common::ModeDeclarationGroup& group, const Context& parent,
                      const Krel::String& role);
    void writeAutosar(const Velmora::metamodel::arplatform::common::ModeDeclaration& mode, const Context& parent,
                      const Krel::String& role);
    void writeAutosar(const Velmora::metamodel::arplatform::interface::Operation& operation, const Context& parent,
                      const Krel::String& role);
    // ARGUMENT-PROTOTYPE; nothing for the direction Error.
    void writeAutosar(const Velmora::metamodel::arplatform::interface::ArgumentData& argument, const Context& parent,
                      const Krel::String& role);
    void writeAutosar(const Velmora::metamodel::arplatform::common::ApplicationError& error, const Context& parent,
                      const Krel::String& role);

    // --- Shared writers and queries of both schemas ------------------------------------------------
    void writeLinearCompuMethod(AutosarElement& parent, double bias, double slope);
    void writeLinearAndTextTableCompuMethod(AutosarElement& parent, double bias, double slope, const Texts& texts,
                                            const Texts& values);
    // The CATEGORY text of a compu method category (Identical ... LinearAndTextTable, 0 to 4).
    static const Krel::String& getCompuCategoryText(std::int32_t category);
    // One rational COMPU-SCALE under `scales`: COMPU-RATIONAL-COEFFS with one V per coefficient text.
    void writeRationalCoefficients(const Context& scales, const Texts& numerator, const Texts& denominator);
    // One text COMPU-SCALE under `scales`: both limits the value (closed), COMPU-CONST/VT the text.
    void writeTextScale(const Context& scales, const std::u16string& value, const std::u16string& text);
    void writeCompuMethodFromExternalToolInfo(const Velmora::metamodel::types::CompuMethod& method,
                                              AutosarElement& parent, const Pairs& pairs);
    Krel::String getTypeCategory(const Velmora::metamodel::foundation::Type& type);
    // The (key, value) pairs stored on the object as tool information of the kind ("CompuMethodInfo",
    // "SwBaseTypeInfo"), in stored order; empty when none is stored.
    static Pairs storedPairs(const Krel::ClassObject& object, const Krel::String& kind);
    // The children of UNIT after its identifiable content: DISPLAY-NAME (the symbol), FACTOR-SI-TO-UNIT,
    // OFFSET-SI-TO-UNIT and PHYSICAL-DIMENSION-REF. With `scriptsWithoutSymbol` (AUTOSAR 4.0) a unit
    // without symbol gets a DISPLAY-NAME of its SUP texts, then its SUB texts, when it has any.
    void writeUnitContent(const Velmora::metamodel::types::Unit& unit, AutosarElement& element,
                          bool scriptsWithoutSymbol);
    // The exponent elements of PHYSICAL-DIMENSION, one per letter of its Symbol that names a base
    // quantity, in the order of the letters.
    void writeDimensionContent(const Velmora::metamodel::types::Dimension& dimension, AutosarElement& element);
    // The 1-based position, among the axes of its lookup table, of the first axis that uses the
    // shared axis type, with the table's axis count; 1 and the count untouched when no axis uses it
    // or that axis is not in a lookup table.
    Krel::Integer getAxisIndex(const Velmora::metamodel::types::SharedAxisType& axisType,
                               unsigned long& axisCount) const;

    // --- Ports (release 3.1.4, writer3/components/ArxmlWriteTransformerPortPrototypes.cpp) ----------
    // P- or R-PORT-PROTOTYPE with its annotation and com-spec wrappers and its interface reference;
    // each kind gathers the annotations and com specs of its infos (recording their port infos)
    // before its element opens. The NV data ports are the Port family's.
    void writeAutosar(const Velmora::metamodel::arplatform::port::ClientPort& port, const Context& parent,
                      const Krel::String& role);
    void writeAutosar(const Velmora::metamodel::arplatform::port::ServerPort& port, const Context& parent,
                      const Krel::String& role);
    void writeAutosar(const Velmora::metamodel::arplatform::port::DataReceiverPort& port, const Context& parent,
                      const Krel::String& role);
    void writeAutosar(const Velmora::metamodel::arplatform::port::DataSenderPort& port, const Context& parent,
                      const Krel::String& role);
    void writeAutosar(const Velmora::metamodel::arplatform::port::ParameterReceiverPort& port, const Context& parent,
                      const Krel::String& role);
    void writeAutosar(const Velmora::metamodel::arplatform::port::ParameterSenderPort& port, const Context& parent,
                      const Krel::String& role);
    void writeAutosar(const Velmora::metamodel::arplatform::port::ModeReceiverPort& port, const Context& parent,
                      const Krel::String& role);
    void writeAutosar(const Velmora::metamodel::arplatform::port::ModeSenderPort& port, const Context& parent,
                      const Krel::String& role);
    void writeAutosarPort(const Velmora::metamodel::arplatform::port::NvDataReceiverPort& port, const Context& parent,
                          const Krel::String& role);
    void writeAutosarPort(const Velmora::metamodel::arplatform::port::NvDataSenderPort& port, const Context& parent,
                          const Krel::String& role);
    // P- or R-PORT-PROTOTYPE as `provided` says, through writePortElement.
    void writePort(const Velmora::metamodel::arplatform::port::Port& port, const Context& parent, bool provided,
                   DelayedSequence<PortAnnotation>& annotations, DelayedSequence<PortComSpec>& comSpecs,
                   const Velmora::metamodel::arplatform::interface::PortInterface& portInterface);
    // The DEST of a reference to the interface: "SENDER-RECEIVER-INTERFACE" for a sender-receiver or
    // mode switch interface, "CLIENT-SERVER-INTERFACE", "CALPRM-INTERFACE", "NV-DATA-INTERFACE";
    // empty for no interface or one of another class.
    static Krel::String getInterfaceDest(const Velmora::metamodel::arplatform::interface::PortInterface& portInterface);

    // --- Com specs, filters, annotations (release 3.1.4, writer3/components/) --------------------------
    // No UUID, no SHORT-NAME; what a com spec or annotation refers to comes from the port info it was
    // gathered from (nothing when it was never gathered).
    void writeAutosar(const Velmora::metamodel::arplatform::port::DataReceiverNonqueuedPortComSpec& spec,
                      const Context& parent, const Krel::String& role);
    void writeAutosar(const Velmora::metamodel::arplatform::port::DataReceiverQueuedPortComSpec& spec,
                      const Context& parent, const Krel::String& role);
    void writeAutosar(const Velmora::metamodel::arplatform::port::DataSenderNonqueuedPortComSpec& spec,
                      const Context& parent, const Krel::String& role);
    void writeAutosar(const Velmora::metamodel::arplatform::port::DataSenderQueuedPortComSpec& spec,
                      const Context& parent, const Krel::String& role);
    void writeAutosar(const Velmora::metamodel::arplatform::port::ParameterReceiverPortComSpec& spec,
                      const Context& parent, const Krel::String& role);
    void writeAutosar(const Velmora::metamodel::arplatform::port::ParameterSenderPortComSpec& spec,
                      const Context& parent, const Krel::String& role);
    void writeAutosarPort(const Velmora::metamodel::arplatform::port::NvDataReceiverPortComSpec& spec,
                          const Context& parent, const Krel::String& role);
    void writeAutosarPort(const Velmora::metamodel::arplatform::port::NvDataSenderPortComSpec& spec,
                          const Context& parent, const Krel::String& role);
    // CLIENT-COM-SPEC, SERVER-COM-SPEC (with QUEUE-LENGTH when set): the bodies of both schemas, the
    // operation's DEST from the schema's row.
    void writeAutosar(const Velmora::metamodel::arplatform::port::ClientPortComSpec& spec, const Context& parent,
                      const Krel::String& role);
    void writeAutosar(const Velmora::metamodel::arplatform::port::ServerPortComSpec& spec, const Context& parent,
                      const Krel::String& role);
    // FILTER with the kind's element holding the kind's parameters that are set; an empty FILTER for
    // an unset or unknown kind.
    void writeAutosar(const Velmora::metamodel::arplatform::port::DataFilter& filter, const Context& parent,
                      const Krel::String& role);
    // RECEIVER-ANNOTATION (with SIGNAL-AGE) and SENDER-ANNOTATION: the bodies of both schemas.
    void writeAutosar(const Velmora::metamodel::arplatform::port::DataReceiverPortAnnotation& annotation,
                      const Context& parent, const Krel::String& role);
    void writeAutosar(const Velmora::metamodel::arplatform::port::DataSenderPortAnnotation& annotation,
                      const Context& parent, const Krel::String& role);
    // The annotations of parameter and mode receiver ports write nothing.
    void writeAutosar(const Velmora::metamodel::arplatform::port::ParameterReceiverPortAnnotation& annotation,
                      const Context& parent, const Krel::String& role);
    void writeAutosar(const Velmora::metamodel::arplatform::port::ParameterSenderPortAnnotation& annotation,
                      const Context& parent, const Krel::String& role);
    void writeAutosar(const Velmora::metamodel::arplatform::port::ModeReceiverPortAnnotation& annotation,
                      const Context& parent, const Krel::String& role);

    // --- Shared port, com-spec and annotation bodies of both schemas (ArxmlWriteTransformerPorts.cpp) --
    // What sets a port kind apart: provided or required, the wrappers of its annotations and com specs.
    struct PortKind {
        bool provided;
        const Krel::String* annotationsTag;  // null: the kind writes no annotations
        const Krel::String* comSpecsTag;     // null: the kind writes no com specs
    };
    // The kinds both schemas write alike.
    static const PortKind kClientPortKind, kServerPortKind, kDataReceiverPortKind, kDataSenderPortKind,
        kParameterReceiverPortKind, kParameterSenderPortKind, kNvDataReceiverPortKind, kNvDataSenderPortKind,
        kModeReceiverPortKind, kModeSenderPortKind;
    // Gathers the port's infos of class Info with their annotations and com specs, then writes the
    // port through the schema's writePort (ArxmlWriteTransformerElements.hpp).
    template <class Schema, class Info, class PortT>
    void writePortOfKind(const PortT& port, const Context& parent, const PortKind& kind);
    // The port element `tag` of both schemas: identifiable content, annotation wrappers, what
    // `middle` writes (AUTOSAR 4.0: the variation point), com-spec wrappers, and the interface
    // reference `referenceTag` with the schema's DEST (none for a port without interface).
    template <class Schema, class Middle>
    void writePortElement(const Velmora::metamodel::arplatform::port::Port& port, const Context& parent,
                          const Krel::String& tag, const Krel::String& referenceTag,
                          DelayedSequence<PortAnnotation>& annotations, DelayedSequence<PortComSpec>& comSpecs,
                          const Velmora::metamodel::arplatform::interface::PortInterface& portInterface, Middle middle);
    // The reference `tag` to the data element of the port info the com spec was gathered from.
    void writeComSpecDataRef(const PortComSpec& spec, AutosarElement& element, const Krel::String& tag,
                             const Krel::String& dest);
    // TRANSMISSION-ACKNOWLEDGE with its TIMEOUT, when the sender com spec has one.
    template <class Sender>
    void writeTransmissionAcknowledge(const Sender& spec, AutosarElement& element);
    // A parameter or NV data com spec `tag`: `initialValue` writes its initial value, before the
    // data reference `refTag` or, with `referenceFirst`, after it.
    template <class Spec, class InitialValue>
    void writeDataComSpec(const Spec& spec, const Context& parent, const Krel::String& tag, const Krel::String& refTag,
                          const Krel::String& dest, bool referenceFirst, InitialValue initialValue);
    // COMPUTED, DATA-ELEMENT-REF, LIMIT-KIND and PROCESSING-KIND of a sender-receiver annotation.
    void writeSenderReceiverAnnotation(const Velmora::metamodel::arplatform::port::SenderReceiverPortAnnotation& annotation,
                                       AutosarElement& element);
    // The text with its ASCII letters upper-cased (enumerator names as schema texts, the same under
    // every locale).
    static std::u16string asciiUpperCase(const Krel::String& text);
    // The parameters of a data filter kind, and the kinds with their element (release 3.1.4) or
    // DATA-FILTER-TYPE (AUTOSAR 4.0) text, in the order of the enumeration.
    struct FilterParameter {
        const Krel::String* tag;
        bool (Velmora::metamodel::arplatform::port::DataFilter::*has)() const;
        Krel::Integer (Velmora::metamodel::arplatform::port::DataFilter::*value)() const;
        bool isUnsigned;
    };
    struct FilterRow {
        std::int32_t kind;
        const char16_t* type;
        const FilterParameter* parameters[2];
        bool autosar4;  // AUTOSAR 4.0 writes the kind (the others there write no FILTER)
    };
    static const FilterRow kFilterRows[15];
    // The kind's parameters that are set, as value elements of `element`, in the row's order.
    static void writeFilterParameters(const FilterRow& row, const Velmora::metamodel::arplatform::port::DataFilter& filter,
                                      AutosarElement& element);

    // The schema's row of the com-spec and annotation bodies (set by the constructor of the schema's writer).
    static const PortRendering kRelease314Ports;
    const PortRendering* fPorts = &kRelease314Ports;
    // The tag of the component's kind in the given table; asserts "Invalid component type" for a
    // kind without one.
    static std::u16string atomicComponentTag(const Velmora::metamodel::arplatform::component::AtomicComponent& component,
                                             const ComponentTags& tags);
    // The tag of any component type in the given table, "UNDEFINED" for none of its kinds.
    static std::u16string componentTag(const Krel::ClassObject& component, const ComponentTags& tags);
    static const ComponentTags kComponentTags3;
    static const ComponentTags kComponentTags4;
    // "READ-ONLY", "READ-WRITE", "NOT-ACCESSIBLE"; asserts "Unrecognized SwCalibrationAccessKind"
    // for any other value, naming `source`.
    static const Krel::String& swCalibrationAccessText(const Velmora::metamodel::arplatform::common::SwCalibrationAccessKind& access,
                                                       const char* source = "arxml/ArxmlWriteTransformer");
    // SW-DATA-DEF-PROPS of a data prototype (address method, calibration access, display format,
    // the implementation policy unless empty; alignment and nesting as the row says) and its TYPE-TREF.
    void writeDataPrototypeProps(const Velmora::metamodel::arplatform::common::Data& data, AutosarElement& prototype,
                                 const Krel::String& implPolicy, const DataPropsRendering& rendering);
    static const DataPropsRendering kDataProps3;
    static const DataPropsRendering kDataProps4;
    // Release 3.1.4 without TYPE-TREF (a calibration element of a lookup table or shared axis type).
    static const DataPropsRendering kDataPropsWithoutType3;
    // The IS-SERVICE text of an interface: the framework's text of its Boolean.
    static Krel::String isServiceText(const Velmora::metamodel::arplatform::interface::PortInterface& portInterface);

    // --- Internal behaviours (release 3.1.4, writer3/behaviour/) ------------------------------------
    // INTERNAL-BEHAVIOR, an element of the behaviour package: COMPONENT-REF to the nearest atomic
    // component among its containers (DEST by its kind), the ten wrappers of its members and
    // SUPPORTS-MULTIPLE-INSTANTIATION; every role writes the same once it is placed here.
    void writeAutosarBhv(const Velmora::metamodel::arplatform::behavior::ApplicationComponentBehavior& behaviour,
                         const Context& parent, const Krel::String& role);
    // The events, written the same for every role (writer3/behaviour/ArxmlWriteTransformerEvents.cpp): the
    // data and operation events with their instance reference, the mode switch event (nothing for
    // the activation OnTransition) and the timing event; a data write completed event writes nothing.
    void writeAutosarBhv(const Velmora::metamodel::arplatform::behavior::DataReceiveErrorEvent& event,
                         const Context& parent, const Krel::String& role);
    void writeAutosarBhv(const Velmora::metamodel::arplatform::behavior::DataReceivedEvent& event,
                         const Context& parent, const Krel::String& role);
    void writeAutosarBhv(const Velmora::metamodel::arplatform::behavior::DataSendCompletedEvent& event,
                         const Context& parent, const Krel::String& role);
    void writeAutosarBhv(const Velmora::metamodel::arplatform::behavior::DataWriteCompletedEvent& event,
                         const Context& parent, const Krel::String& role);
    void writeAutosarBhv(const Velmora::metamodel::arplatform::behavior::ModeSwitchEvent& event,
                         const Context& parent, const Krel::String& role);
    void writeAutosarBhv(const Velmora::metamodel::arplatform::behavior::OperationInvokedEvent& event,
                         const Context& parent, const Krel::String& role);
    void writeAutosarBhv(const Velmora::metamodel::arplatform::behavior::TimingEvent& event, const Context& parent,
                         const Krel::String& role);
    // EXCLUSIVE-AREA, INTER-RUNNABLE-VARIABLE (with SW-DATA-DEF-PROPS, TYPE-TREF, COMMUNICATION-APPROACH
    // and INIT-VALUE-REF to its default value), PER-INSTANCE-MEMORY, an empty PORT-API-OPTION and
    // SWC-NV-BLOCK-NEEDS (writer3/behaviour/ArxmlWriteTransformerBehaviourElements.cpp).
    void writeAutosarBhv(const Velmora::metamodel::arplatform::behavior::ExclusiveArea& area, const Context& parent,
                         const Krel::String& role);
    void writeAutosar(const Velmora::metamodel::arplatform::behavior::IrvData& variable, const Context& parent,
                      const Krel::String& role);
    void writeAutosarBhv(const Velmora::metamodel::arplatform::behavior::PerInstanceMemory& memory,
                         const Context& parent, const Krel::String& role);
    void writeAutosarBhv(const Velmora::metamodel::arplatform::behavior::PortAPIOption& option, const Context& parent,
                         const Krel::String& role);
    void writeAutosarBhv(const Velmora::metamodel::arplatform::behavior::ServiceDependency& dependency,
                         const Context& parent, const Krel::String& role);
    // RUNNABLE-ENTITY with its fifteen children in the schema's order (writer3/behaviour/ArxmlWriteTransformerRunnables.cpp).
    void writeAutosarBhv(const Velmora::metamodel::arplatform::behavior::Runnable& runnable, const Context& parent,
                         const Krel::String& role);
    // The access points of a runnable (writer3/behaviour/ArxmlWriteTransformerAccessPoints.cpp): CALPRM-ACCESS,
    // the data access or point of the access's kind (nothing for an explicit read by value), the
    // MODE-SWITCH-POINT (its mode group only on a provided port) and the server call points with
    // every operation reference; the calibration access and the call points are not named.
    void writeAutosarBhv(const Velmora::metamodel::arplatform::behavior::PortParameterAccess& access,
                         const Context& parent, const Krel::String& role);
    void writeAutosarBhv(const Velmora::metamodel::arplatform::behavior::FlowDataAccess& access, const Context& parent,
                         const Krel::String& role);
    void writeAutosarBhv(const Velmora::metamodel::arplatform::behavior::ModeSwitch& point, const Context& parent,
                         const Krel::String& role);
    void writeAutosarBhv(const Velmora::metamodel::arplatform::behavior::OperationBlockingAccess& access,
                         const Context& parent, const Krel::String& role);
    void writeAutosarBhv(const Velmora::metamodel::arplatform::behavior::OperationNonBlockingAccess& access,
                         const Context& parent, const Krel::String& role);
    // The instance references of behaviours (writer3/irefs/): the element the role names, with the
    // port (P- or R- by the side its kept DEST or class gives), the data element, calibration
    // element, mode group and mode, or operation; RTE-EVENT-REF with the element of its event.
    void writeAutosarIRef(const Velmora::metamodel::arplatform::instance::FlowDataPortInstanceRef& reference,
                          const Context& parent, const Krel::String& role);
    void writeAutosarIRef(const Velmora::metamodel::arplatform::instance::ParameterDataPortInstanceRef& reference,
                          const Context& parent, const Krel::String& role);
    void writeAutosarIRef(const Velmora::metamodel::arplatform::instance::ModeDeclarationInstanceRef& reference,
                          const Context& parent, const Krel::String& role);
    void writeAutosarIRef(const Velmora::metamodel::arplatform::instance::OperationPortInstanceRef& reference,
                          const Context& parent, const Krel::String& role);
    void writeAutosarIRef(const Velmora::metamodel::arplatform::instance::InstanceEventInCompositionInstanceRef& reference,
                          const Context& parent, const Krel::String& role);

    // --- Shared behaviour bodies of both schemas (ArxmlWriteTransformerBehaviour.cpp/.hpp) --------------
    // The kind of port a reference to the port names in its DEST ("P-PORT-PROTOTYPE",
    // "R-PORT-PROTOTYPE" or "PR-PORT-PROTOTYPE"): the DEST a stand-in kept from a file of this
    // writer's schema, else the port's class; empty for no port. The side of a port reference follows it.
    Krel::String getPortKind(const Velmora::metamodel::arplatform::port::Port& port) const;
    bool isProvidedKind(const Velmora::metamodel::arplatform::port::Port& port) const;
    // A mode switch point without a name was read from a mode access point in the provided form.
    static bool isNamedModeSwitch(const Velmora::metamodel::arplatform::behavior::ModeSwitch& point);
    // The element an event is written as in this schema; "TIMING-EVENT" for no event or one that is
    // not written.
    std::u16string getEventString(const Krel::ClassObject& event) const;
    // The disabled modes (in the schema's wrappers) and START-ON-EVENT-REF, the children every event shares.
    void writeRteEvent(const Velmora::metamodel::arplatform::behavior::Event& event, AutosarElement& element);
    // The named event element with the shared children, then `body`.
    template <class Schema, class EventT, class Body>
    void writeEvent(const EventT& event, const Krel::String& tag, const Context& parent, Body body);
    // The event with its instance reference, which is required: a missing one ends the export
    // ("Visitation on null object").
    template <class Schema, class EventT>
    void writeInstanceRefEvent(const EventT& event, const Krel::String& tag, const Context& parent,
                               const Krel::String& referenceRole);
    // DATA-SEND-COMPLETED-EVENT with EVENT-SOURCE-REF to its data send point when it has one.
    template <class Schema>
    void writeDataSendCompletedEvent(const Velmora::metamodel::arplatform::behavior::DataSendCompletedEvent& event,
                                     const Krel::String& tag, const Context& parent);
    // The mode switch event `tag` with ACTIVATION ("INVALID" outside the kinds) and its mode references.
    template <class Schema>
    void writeModeSwitchEvent(const Velmora::metamodel::arplatform::behavior::ModeSwitchEvent& event,
                              const Krel::String& tag, const Context& parent);
    // TIMING-EVENT with PERIOD.
    template <class Schema>
    void writeTimingEvent(const Velmora::metamodel::arplatform::behavior::TimingEvent& event, const Context& parent);
    // The server call point `tag` with its operation references and TIMEOUT when it has one.
    template <class Schema>
    void writeServerCallPoint(const Velmora::metamodel::arplatform::behavior::OperationAccess& access,
                              const Krel::String& tag, const Context& parent);
    // The schema's row of the behaviour bodies (set by the constructor of the schema's writer).
    static const BehaviourRendering kRelease314Behaviour;
    const BehaviourRendering* fBehaviour = &kRelease314Behaviour;

    // --- Documentation, admin and special data (writer3/ArxmlWriteTransformerDocumentation.cpp) ----
    // The multilanguage texts take the wrapper's tag as role ("LONG-NAME", "DESC", ...); the role of
    // an address method goes to its placement; the others do not read it.
    void writeAutosar(const Velmora::metamodel::arplatform::documentation::MultiLanguageLongName& text,
                      const Context& parent, const Krel::String& role);
    void writeAutosar(const Velmora::metamodel::arplatform::documentation::MultiLanguageOverviewParagraph& text,
                      const Context& parent, const Krel::String& role);
    void writeAutosar(const Velmora::metamodel::arplatform::documentation::MultiLanguagePlainText& text,
                      const Context& parent, const Krel::String& role);
    void writeAutosar(const Velmora::metamodel::arplatform::documentation::DocRevision& revision,
                      const Context& parent, const Krel::String& role);
    void writeAutosar(const Velmora::metamodel::arplatform::documentation::Modification& modification,
                      const Context& parent, const Krel::String& role);
    void writeAutosar(const Velmora::metamodel::arplatform::common::AdminData& adminData, const Context& parent,
                      const Krel::String& role);
    void writeAutosar(const Velmora::metamodel::arplatform::common::Sdg& group, const Context& parent,
                      const Krel::String& role);
    void writeAutosar(const Velmora::metamodel::arplatform::common::Sdx& reference, const Context& parent,
                      const Krel::String& role);
    void writeAutosar(const Velmora::metamodel::arplatform::common::Sd& data, const Context& parent,
                      const Krel::String& role);
    void writeAutosar(const Velmora::metamodel::arplatform::common::SdgCaption& caption, const Context& parent,
                      const Krel::String& role);
    void writeAutosar(const Velmora::metamodel::arplatform::common::SwAddrMethod& method, const Context& parent,
                      const Krel::String& role);

    // --- Constants and values (writer3/constants/ArxmlWriteTransformerConstants.cpp) --------------
    // Every value is a named element (UUID, SHORT-NAME) whose qualified name lies below its owner's.
    // The cells and slots are the bodies of both schemas (ArxmlWriteTransformerValues.cpp).
    void writeAutosarConst(const Velmora::metamodel::types::ConstantSpecification& constant, const Context& parent,
                           const Krel::String& role);
    void writeAutosarConst(const Velmora::metamodel::types::LiteralReal& literal, const Context& parent,
                           const Krel::String& role);
    void writeAutosarConst(const Velmora::metamodel::types::EnumerationLiteralReference& reference,
                           const Context& parent, const Krel::String& role);
    void writeAutosarConst(const Velmora::metamodel::types::ConstantReference& reference, const Context& parent,
                           const Krel::String& role);
    void writeAutosarConst(const Velmora::metamodel::types::MatrixValueSpecification& value, const Context& parent,
                           const Krel::String& role);
    void writeAutosarConst(const Velmora::metamodel::types::StructureValueSpecification& value,
                           const Context& parent, const Krel::String& role);
    void writeAutosarConst(const Velmora::metamodel::types::Cell& cell, const Context& parent, const Krel::String& role);
    void writeAutosarConst(const Velmora::metamodel::types::Slot& slot, const Context& parent, const Krel::String& role);

    // --- Shared bodies of both schemas (ArxmlWriteTransformerValues.cpp) ---------------------------
    // INVALID-VALUE with the value type's invalid value, when it has one.
    void writeInvalidValue(const Velmora::metamodel::foundation::ValueType& type, const Context& parent);

    // The texts of the release-3.1.4 root element.
    static const std::u16string& autosarNamespace();
    static const std::u16string& schemaLocation();

protected:
    // Writes the root element of a split file's root or the main file: comment, AUTOSAR and its
    // three namespace attributes.
    AutosarElement openRoot(const std::u16string& ns, const std::u16string& location);
    // The options stored on the root that both schemas read.
    void readRootOptions(const Velmora::metamodel::arplatform::common::AUTOSAR& root);
    // writeAutosarAdditionalPackages with the schema's tag of the sub-package wrapper
    // (SUB-PACKAGES in release 3.1.4, AR-PACKAGES in AUTOSAR 4.0).
    void writeQueuedPackages(const Context& parent, const std::u16string& file, const Krel::String& subPackagesTag);

    // The bodies both schemas write, defined in ArxmlWriteTransformerElements.hpp. Schema is the
    // writer whose isExportablePackage and writeIdentifiable serve.
    // AR-PACKAGE: placement, identifiable content, ELEMENTS, and the sub-packages in the schema's
    // wrapper `subPackagesTag` (SUB-PACKAGES in release 3.1.4, AR-PACKAGES in AUTOSAR 4.0).
    template <class Schema>
    void writePackage(const Velmora::metamodel::arplatform::common::Package& package, const Context& parent,
                      const Krel::String& role, const Krel::String& subPackagesTag);
    // The identifiable head of a package element: placement, qualified name, path scope, the named
    // element and its identifiable content; `body` writes its own children. False when the element
    // is written elsewhere.
    template <class Schema, class Body>
    bool writePackageElement(const NamedElement& element, const Krel::String& tag, const Context& parent,
                             const Krel::String& role, Body body);
    // The head of an element that lives inside its owner: qualified name, path scope, the named
    // element and its identifiable content; then `body`.
    template <class Schema, class Body>
    void writeOwnedElement(const NamedElement& element, const Krel::String& tag, const Context& parent, Body body);

    // The bodies of components and interfaces both schemas write, defined in
    // ArxmlWriteTransformerComponents.hpp; Schema is the writer whose tags, implementation and
    // identifiable content serve.
    // An atomic component for every role: placement, "IMPL" to Schema::writeImplementation, the
    // component type with PORTS, `behaviour` and the queued implementation for the empty role.
    template <class Schema, class Behaviour>
    void writeAtomicComponent(const Velmora::metamodel::arplatform::component::AtomicComponent& component,
                              const Context& parent, const Krel::String& role, Behaviour behaviour);
    // What the schemas write differently in a composition and its members.
    struct CompositionTags {
        const Krel::String* composition;
        const Krel::String* prototype;
        const Krel::String* assembly;
        const Krel::String* delegation;
        // DATA-TYPE-MAPPING-REFS of the composition (AUTOSAR 4.0).
        bool dataTypeMappings;
    };
    static const CompositionTags kCompositionTags3;
    static const CompositionTags kCompositionTags4;
    template <class Schema>
    void writeComposition(const Velmora::metamodel::arplatform::composition::CompositionComponent& composition,
                          const Context& parent, const Krel::String& role, const CompositionTags& tags);
    template <class Schema>
    void writeComponentPrototype(const Velmora::metamodel::arplatform::composition::ComponentPrototype& prototype,
                                 const Context& parent, const CompositionTags& tags);
    template <class Schema>
    void writeAssemblyConnector(const Velmora::metamodel::arplatform::composition::AssemblyConnector& connector,
                                const Context& parent, const CompositionTags& tags);
    template <class Schema>
    void writeDelegationConnector(const Velmora::metamodel::arplatform::composition::DelegationConnector& connector,
                                  const Context& parent, const CompositionTags& tags);
    // PROVIDER-IREF or REQUESTER-IREF (the tag given) of an assembly connector; nothing, and said,
    // without the end.
    void writeConnectorEnd(const Velmora::metamodel::arplatform::instance::CompositionPortInstanceRef& end,
                           AutosarElement& connector, const Krel::String& tag);
    // The SWC-IMPLEMENTATION frame: its name in both passes, then in the second pass and for a
    // mapped component only the element with CODE-DESCRIPTORS/CODE ("Code"); `code` writes the
    // code's content from the file list (each file with its label), `tail` what follows
    // CODE-DESCRIPTORS.
    struct ImplementationFile {
        Krel::String entry;
        std::u16string label;
        std::u16string extension;
    };
    template <class Code, class Tail>
    void writeImplementationFrame(const Velmora::metamodel::arplatform::component::AtomicComponent& component,
                                  const Context& parent, Code code, Tail tail);
    // An interface written as itself: placement, the named element, identifiable content,
    // IS-SERVICE, then the body's lists.
    template <class Schema, class Body>
    void writePortInterface(const Velmora::metamodel::arplatform::interface::PortInterface& portInterface,
                            const Krel::String& tag, const Context& parent, const Krel::String& role, Body body);

    // What the schemas write differently in a COMPU-METHOD.
    struct CompuRendering {
        // CATEGORY of a rational function (the other categories are spelled alike).
        const Krel::String* rationalFunction;
        // A compu method no type uses, with no stored scales: written with its head alone (an
        // identical one always, whatever is stored), or else left out, its name not recorded.
        bool unusedHead;
    };
    static const CompuRendering kCompuRendering3;
    static const CompuRendering kCompuRendering4;
    // COMPU-METHOD in the form its first user type chooses (boolean or enumeration text table, scaled
    // fixed point), its coefficients (rational function) or its category; rebuilt from the stored
    // "CompuMethodInfo" when no type uses it. Asserts "Unrecognized Category for CompuMethod." for
    // an unknown category. Defined in ArxmlWriteTransformerElements.hpp.
    template <class Schema>
    void writeCompuMethod(const Velmora::metamodel::types::CompuMethod& method, const Context& parent,
                          const Krel::String& role, const CompuRendering& rendering);
    // Whether the compu method is written; when no type uses it, `stored` receives its stored pairs.
    static bool isWrittenCompuMethod(const Velmora::metamodel::types::CompuMethod& method,
                                     const Krel::Sequence<Velmora::metamodel::types::PrimitiveType>& users,
                                     const CompuRendering& rendering, Pairs& stored);
    // The children of a COMPU-METHOD after its identifiable content; `users` are its types and
    // `stored` its stored pairs (read only when it has no user).
    void writeCompuMethodContent(const Velmora::metamodel::types::CompuMethod& method,
                                 const Krel::Sequence<Velmora::metamodel::types::PrimitiveType>& users,
                                 const Pairs& stored, AutosarElement& element, const CompuRendering& rendering);
    // CATEGORY, DISPLAY-FORMAT (when not empty) and UNIT-REF (when set) of a compu method.
    void writeCompuMethodHead(const Velmora::metamodel::types::CompuMethod& method, AutosarElement& element,
                              const Krel::String& category);
    // The linear scale of bias and slope and the stored text scales ("LiteralValue", "LiteralText").
    void writeStoredTextScales(const Velmora::metamodel::types::CompuMethod& method, AutosarElement& element,
                               double bias, double slope);
    // The rational function of the model's coefficients (physical to internal, higher power first)
    // under its CATEGORY: nothing without numerator coefficients; an empty denominator counts as [1].
    void writeRationalCompuMethod(const Velmora::metamodel::types::CompuMethod& method, AutosarElement& element,
                                  const Krel::String& category);
    // COMPU-INTERNAL-TO-PHYS with the forward coefficients and COMPU-PHYS-TO-INTERNAL with the
    // inverse ones, as the direction option asks.
    void writeRationalBlocks(AutosarElement& element, const Texts& forwardNumerator, const Texts& forwardDenominator,
                             const Texts& inverseNumerator, const Texts& inverseDenominator);
    void writeRationalBlock(AutosarElement& element, const Krel::String& tag, const Texts& numerator,
                            const Texts& denominator);
    // The documentation bodies both schemas write, with the schema's row (ArxmlWriteTransformerDocumentation.cpp).
    // One child `tag` per text, in order, with its body (empty when it has none) and its language as
    // L (the row's default, or none, when it has none).
    void writeLanguageTexts(AutosarElement& wrapper,
                            const Krel::Sequence<Velmora::metamodel::arplatform::documentation::LanguageSpecific>& texts,
                            const Krel::String& tag);
    // The wrapper named by the role (asserting "aContext should not be empty") with the texts;
    // nothing for a LONG-NAME or DESC without texts unless the row writes it empty.
    void writeMultiLanguageText(const Krel::Sequence<Velmora::metamodel::arplatform::documentation::LanguageSpecific>& texts,
                                const Context& parent, const Krel::String& role, const Krel::String& tag);
    void writeDocRevision(const Velmora::metamodel::arplatform::documentation::DocRevision& revision,
                          const Context& parent);
    void writeModification(const Velmora::metamodel::arplatform::documentation::Modification& modification,
                           const Context& parent);
    void writeAdminData(const Velmora::metamodel::arplatform::common::AdminData& adminData, const Context& parent);
    void writeSdg(const Velmora::metamodel::arplatform::common::Sdg& group, const Context& parent);
    void writeSdx(const Velmora::metamodel::arplatform::common::Sdx& reference, const Context& parent);
    void writeSd(const Velmora::metamodel::arplatform::common::Sd& data, const Context& parent);
    void writeSdgCaption(const Velmora::metamodel::arplatform::common::SdgCaption& caption, const Context& parent);
    // CONSTANT-SPECIFICATION (placement, name, UUID, SHORT-NAME, comments) with its value, when it
    // has one, in the schema's wrapper `valueTag` (ArxmlWriteTransformerValues.cpp).
    void writeConstantSpecification(const Velmora::metamodel::types::ConstantSpecification& constant,
                                    const Context& parent, const Krel::String& role, const Krel::String& valueTag);
    // ARRAY- or RECORD-SPECIFICATION (4.0: ARRAY- or RECORD-VALUE-SPECIFICATION), its members in
    // sequence order in the wrapper `membersTag`.
    template <class Members>
    void writeCompositeValue(const Velmora::metamodel::foundation::ValueSpecification& value, const Context& parent,
                             const Krel::String& role, const Krel::String& tag, const Krel::String& membersTag,
                             const Members& members, const CompositeValueRendering& rendering);

    // TYPE-TREF to the value's type, when it has one whose release-3.1.4 kind is known (see
    // ArxmlWriteTransformerImpl::getLiteralKind).
    void writeValueTypeRef(AutosarElement& element, const Velmora::metamodel::foundation::ValueSpecification& value);

    // The schema's row of the documentation bodies (set by the constructor of the schema's writer).
    static const DocumentationRendering kRelease314Documentation;
    const DocumentationRendering* fDocumentation = &kRelease314Documentation;

    boost::shared_ptr<ArxmlWriteTransformerImpl> impl;

private:
    void setSchema3Tables();
    // What the release-3.1.4 primitive types write differently (writer3/types/).
    struct PrimitiveRendering;
    static const PrimitiveRendering kBooleanType3;
    static const PrimitiveRendering kIntegerType3;
    static const PrimitiveRendering kRealType3;
    static const PrimitiveRendering kFixedPointType3;
    static const PrimitiveRendering kEnumerationType3;
    void writePrimitiveType(const Velmora::metamodel::types::PrimitiveType& type, const Context& parent,
                            const Krel::String& role, const PrimitiveRendering& rendering);
    // One rational COMPU-SCALE of (c0, c1, d0), after Utils::createIntegerValue.
    void writeRationalScale(AutosarElement& scales, double c0, double c1, double d0);
};

} // namespace Transforms
} // namespace mmArplatform
