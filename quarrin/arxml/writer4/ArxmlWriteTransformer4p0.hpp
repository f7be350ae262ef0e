#pragma once
// ArxmlWriteTransformer4p0: the ARXML writer of the AUTOSAR 4.0 schema ("AUTOSAR_4-0-2.xsd").
//
// It reuses the release-3.1.4 writer's construction, state, settings, names and shared writers, and
// has its own eight dispatch tables (ArxmlWriteTransformer4p0Tables.cpp), its own fallback and its
// own typed writers. A class listed in a table reaches the overload of this class for it; until
// that overload exists the entry ends in the family's catch-all, like an unlisted class.
//
// The typed writers live in one file per area:
//   ArxmlWriteTransformer4p0Root.cpp          the Domain, the AUTOSAR root, split-file roots, queued packages
//   ArxmlWriteTransformer4p0Packages.cpp      AR-PACKAGE, exportability, identifiable content
//   ArxmlWriteTransformer4p0Categories.cpp    data-prototype categories
//   ArxmlWriteTransformer4p0Texts.cpp         multilanguage texts, document revisions
//   ArxmlWriteTransformer4p0AdminData.cpp     admin data, special data groups, address methods
//   ArxmlWriteTransformer4p0Compositions.cpp  compositions, prototypes, connectors
//   ArxmlWriteTransformer4p0Variants.cpp      variation points, system constants, predefined variants
//   types/ArxmlWriteTransformer4p0PrimitiveTypes.cpp  primitive and enumeration types, synthesized SW base types
//   types/ArxmlWriteTransformer4p0BaseTypes.cpp   SW base types of the model, base-type values of a type
//   types/ArxmlWriteTransformer4p0CompuMethods.cpp  compu methods: text tables, linear and rational forms
//   types/ArxmlWriteTransformer4p0Constraints.cpp  data constraints from the limits of their types
//   types/ArxmlWriteTransformer4p0Units.cpp       units and physical dimensions
//   types/ArxmlWriteTransformer4p0CompositeTypes.cpp  array, pointer and record types, record elements
//   types/ArxmlWriteTransformer4p0MappingSets.cpp  data type mapping sets, included data type sets
//   constants/ArxmlWriteTransformer4p0Constants.cpp  constants, literal values, constant references,
//                                                    array and record values with cells and slots
//   components/ArxmlWriteTransformer4p0Interfaces.cpp  port interfaces, operations, arguments,
//                                                    application errors, modes and triggers
//   components/ArxmlWriteTransformer4p0DataPrototypes.cpp  data elements, invalidation policies,
//                                                    parameters, their properties and initial values
//   components/ArxmlWriteTransformer4p0Ports.cpp     port prototypes of every kind, variation points
//   components/ArxmlWriteTransformer4p0ComSpecs.cpp  com specs, data filters, port annotations
//   components/ArxmlWriteTransformer4p0ComponentTypes.cpp  atomic and parameter component types, the
//                                                    element tags of component types
//   components/ArxmlWriteTransformer4p0Implementations.cpp  SWC-IMPLEMENTATION of mapped atomic components
//   behaviour/ArxmlWriteTransformer4p0InternalBehavior.cpp  SWC-INTERNAL-BEHAVIOR and its child groups
//   behaviour/ArxmlWriteTransformer4p0Variables.cpp   exclusive areas, variable data prototypes of
//                                                    behaviours, inter-runnable variable accesses
//   behaviour/ArxmlWriteTransformer4p0Events.cpp      RTE events and the tags they are written as
//   behaviour/ArxmlWriteTransformer4p0Runnables.cpp   runnable entities
//   behaviour/ArxmlWriteTransformer4p0AccessPoints.cpp  variable accesses, mode and server call points
//   behaviour/ArxmlWriteTransformer4p0ParameterAccesses.cpp  parameter accesses with their axis sets
//   behaviour/ArxmlWriteTransformer4p0Memories.cpp    per-instance memories, port API options,
//                                                    service dependencies
//   irefs/ArxmlWriteTransformer4p0InstanceRefs.cpp    instance references of every class
//   layouts/ArxmlWriteTransformer4p0LookupTables.cpp  shared axis types and lookup-table types
//   layouts/ArxmlWriteTransformer4p0RecordLayouts.cpp  record layouts: explicit group trees, layouts
//                                                    derived from their lookup-table or shared-axis user
//
// The catch-alls are declared here so that they stay visible next to the typed overloads of this
// class (a typed overload would otherwise hide the inherited catch-all).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "arxml/writer/ArxmlWriteTransformer.hpp"

namespace Velmora {
namespace metamodel {
namespace foundation {
class Type;
class ValueSpecification;
class ValueType;
} // namespace foundation
namespace types {
class ApplicationValueSpecification;
class Axis;
class Boolean;
class Cell;
class CompuMethod;
class ConstantReference;
class ConstantSpecification;
class DataConstr;
class Dimension;
class Enumeration;
class EnumerationLiteral;
class EnumerationLiteralReference;
class FixedPoint;
class FloatingPoint;
class Integer;
class LiteralReal;
class LookupTableSpecification;
class LookupTableType;
class Matrix;
class MatrixValueSpecification;
class PrimitiveType;
class Slot;
class StructElement;
class Structure;
class StructureValueSpecification;
class SwBaseType;
class SwRecordLayout;
class SwRecordLayoutGroup;
class SwRecordLayoutV;
class Unit;
class VoidPointer;
} // namespace types
namespace arplatform {
namespace behavior {
class ComponentParameterAccess;
class ExternalTriggerOccurredEvent;
class IncludedDataTypeSet;
class InitEvent;
class IrvAccess;
class ModeAccess;
} // namespace behavior
namespace common {
class AdminData;
class ApplicationError;
class Data;
class DataTypeMap;
class DataTypeMappingSet;
class ModeDeclaration;
class ModeDeclarationGroup;
class ModeRequestTypeMap;
class Sd;
class Sdg;
class SdgCaption;
class Sdx;
class SwAddrMethod;
class SwCalibrationAccessKind;
} // namespace common
namespace interface {
class ArgumentData;
class VariableData;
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
class Trigger;
class TriggerInterface;
} // namespace interface
namespace documentation {
class DocRevision;
class Modification;
class MultiLanguageLongName;
class MultiLanguageOverviewParagraph;
class MultiLanguagePlainText;
} // namespace documentation
namespace component {
class AtomicComponent;
class Component;
class ParameterComponent;
} // namespace component
namespace composition {
class AssemblyConnector;
class ComponentPrototype;
class CompositionComponent;
class DelegationConnector;
} // namespace composition
namespace instance {
class DataInstanceRef;
class FlowDataCompInstanceRef;
class ParameterDataCompInstanceRef;
class TriggerInstanceRef;
class VariableDataCompInstanceRef;
} // namespace instance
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
class DataSenderReceiverPort;
class ModeReceiverPort;
class ModeReceiverPortAnnotation;
class ModeSenderPort;
class NvDataReceiverPort;
class NvDataReceiverPortComSpec;
class NvDataSenderPort;
class NvDataSenderPortComSpec;
class NvDataSenderReceiverPort;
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
class TriggerReceiverPort;
class TriggerReceiverPortAnnotation;
} // namespace port
namespace variant {
class AttributeValueVariationPoint;
class BindingTimeKind;
class BooleanValueVariationPoint;
class ConditionByFormula;
class FloatValueVariationPoint;
class IntegerValueVariationPoint;
class LimitValueVariationPoint;
class NumericalValueVariationPoint;
class PositiveIntegerValueVariationPoint;
class PredefinedVariant;
class SystemConst;
class SystemConstValue;
class SystemConstValueSet;
class UnlimitedIntegerValueVariationPoint;
class VariationPoint;
class VariationPointProxy;
} // namespace variant
} // namespace arplatform
} // namespace metamodel
} // namespace Velmora

namespace mmArplatform {
namespace Transforms {

// The two labels of axis `n` (1-based) of a lookup table of `c` axes in its record layout: the
// label of its point count ("Nx", "Ny", "Nz") and of its points ("X", "Y", "Z"); past the third
// axis (or axis 3 of a table that has not three) "Nz"/"Z" followed by n - 4. Both texts are replaced.
void getShortLabelsForSwRecordLayouts(int n, unsigned long c, Krel::String& countLabel, Krel::String& axisLabel);

class ArxmlWriteTransformer4p0 : public ArxmlWriteTransformer {
public:
    using NamedElement = Velmora::metamodel::foundation::NamedElement;

    ArxmlWriteTransformer4p0();
    ~ArxmlWriteTransformer4p0() override;

    // The root element's texts: the AUTOSAR 4.0 namespace, the XML Schema instance namespace, and
    // the schema location (the namespace, a blank, "AUTOSAR_4-0-2.xsd").
    static const std::u16string autosarNamespace;
    static const std::u16string xsiNamespace;
    static const std::u16string schemaLocation;

    // --- Dispatch ----------------------------------------------------------------------------------

    // The fallback for an object the Autosar table does not list: the families Type, Interface,
    // Bhv, IRef, Const, Port, Composition in this order; when none has a writer, the object is
    // logged ("writeAutosar skipping element of meta-class: %s") and skipped.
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

    // --- Root frame (ArxmlWriteTransformer4p0Root.cpp) ---------------------------------------------

    // The Domain's one AUTOSAR root; nothing for a Domain without root.
    void writeAutosar(const Velmora::metamodel::foundation::Domain& domain, const Context& parent,
                      const Krel::String& role);
    // The main file (or, in split mode, the split file being written): comment, AUTOSAR with its
    // namespaces, admin data, packages; then the split files or the leftover queued elements.
    void writeAutosar(const Velmora::metamodel::arplatform::common::AUTOSAR& root, const Context& parent,
                      const Krel::String& role);
    void splitAutosar(const Velmora::metamodel::arplatform::common::AUTOSAR& root, const Context& parent,
                      const Krel::String& role);
    // The packages queued for the file under the current package path (second pass only).
    void writeAutosarAdditionalPackages(const Context& parent, const std::u16string& file);

    // --- Packages and identifiables (ArxmlWriteTransformer4p0Packages.cpp) -------------------------

    void writeAutosar(const Velmora::metamodel::arplatform::common::Package& package, const Context& parent,
                      const Krel::String& role);
    // False for a package without members, or one whose members are all data constraints that no
    // application primitive type uses (unless data constraints are exported anyway).
    bool isExportablePackage(const Velmora::metamodel::arplatform::common::Package& package) const override;
    // LONG-NAME, DESC, CATEGORY and ADMIN-DATA of an identifiable, or the stored long names and
    // descriptions of another named element, as children of the open element. The element's host
    // comments join its one DESC when it has documentation of its own.
    void writeIdentifiable(const NamedElement& element, AutosarElement& open);

    // --- Categories (ArxmlWriteTransformer4p0Categories.cpp) ---------------------------------------

    // The CATEGORY of a data prototype without one of its own, from its type. Asserts "Did not
    // recognize DataPrototype Type." for a type of another kind.
    Krel::String getTypeCategory(const Velmora::metamodel::foundation::Type& type);

    // --- Texts and revisions (ArxmlWriteTransformer4p0Texts.cpp) -----------------------------------
    // The shared documentation bodies with this schema's row. The multilanguage containers take the
    // wrapper's tag as role ("LONG-NAME", "DESC", ...).
    static const DocumentationRendering kAutosar4Documentation;
    static const PortRendering kAutosar4Ports;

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

    // --- Admin data, special data, address methods (ArxmlWriteTransformer4p0AdminData.cpp) ---------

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

    // --- Compositions (ArxmlWriteTransformer4p0Compositions.cpp) ---------------------------------

    void writeAutosarComposition(const Velmora::metamodel::arplatform::composition::CompositionComponent& composition,
                                 const Context& parent, const Krel::String& role);
    void writeAutosarComposition(const Velmora::metamodel::arplatform::composition::ComponentPrototype& prototype,
                                 const Context& parent, const Krel::String& role);
    void writeAutosarComposition(const Velmora::metamodel::arplatform::composition::AssemblyConnector& connector,
                                 const Context& parent, const Krel::String& role);
    void writeAutosarComposition(const Velmora::metamodel::arplatform::composition::DelegationConnector& connector,
                                 const Context& parent, const Krel::String& role);
    // INNER-PORT-IREF with the provided or required port instance reference inside.
    void writeCompositionPortIRef(const Velmora::metamodel::arplatform::instance::CompositionPortInstanceRef& port,
                                  const Context& parent);

    // --- Component types (components/ArxmlWriteTransformer4p0ComponentTypes.cpp) -----------------

    // The element tag of a component type: "COMPOSITION-SW-COMPONENT-TYPE",
    // "PARAMETER-SW-COMPONENT-TYPE", the tag of an atomic component's kind, or "UNDEFINED".
    static std::u16string getComponentString(const Krel::ClassObject& component);
    // The tag of the component's kind; asserts "Invalid component type" for a kind outside 0 to 6.
    static std::u16string getAtomicComponentString(const Velmora::metamodel::arplatform::component::AtomicComponent& component);
    // The empty role writes the component type (PORTS, INTERNAL-BEHAVIORS) and queues its
    // implementation; "IMPL" writes the SWC-IMPLEMENTATION; any other role nothing.
    void writeAutosar(const Velmora::metamodel::arplatform::component::AtomicComponent& component,
                      const Context& parent, const Krel::String& role);
    // PARAMETER-SW-COMPONENT-TYPE with PORTS and DATA-TYPE-MAPPING-REFS; any non-empty role nothing.
    void writeAutosar(const Velmora::metamodel::arplatform::component::ParameterComponent& component,
                      const Context& parent, const Krel::String& role);

    // --- SWC implementations (components/ArxmlWriteTransformer4p0Implementations.cpp) -------------

    // The "IMPL" rendering of an atomic component: names it always; writes SWC-IMPLEMENTATION only
    // in the second pass and only for a component mapped with mapNamedElementToAutosarPath.
    void writeImplementation(const Velmora::metamodel::arplatform::component::AtomicComponent& component,
                             const Context& parent);

    // --- Internal behaviour (behaviour/ArxmlWriteTransformer4p0InternalBehavior.cpp) ---------------

    // SWC-INTERNAL-BEHAVIOR with its child groups in the schema's order, whatever the model order;
    // every role writes the same.
    void writeAutosarBhv(const Velmora::metamodel::arplatform::behavior::ApplicationComponentBehavior& behaviour,
                         const Context& parent, const Krel::String& role);

    // --- Variables and exclusive areas (behaviour/ArxmlWriteTransformer4p0Variables.cpp) -----------
    // None of these reads the role.

    void writeAutosarBhv(const Velmora::metamodel::arplatform::behavior::ExclusiveArea& area, const Context& parent,
                         const Krel::String& role);
    // An inter-runnable variable and a static or typed per-instance memory are one
    // VARIABLE-DATA-PROTOTYPE; the wrapper tells which.
    void writeAutosar(const Velmora::metamodel::arplatform::behavior::IrvData& variable, const Context& parent,
                      const Krel::String& role);
    void writeAutosarBhv(const Velmora::metamodel::arplatform::interface::VariableData& variable,
                         const Context& parent, const Krel::String& role);
    void writeVariableDataPrototype(const Velmora::metamodel::arplatform::common::Data& variable,
                                    const Context& parent);
    // VARIABLE-ACCESS with ACCESSED-VARIABLE / LOCAL-VARIABLE-REF when its variable is there.
    void writeAutosarBhv(const Velmora::metamodel::arplatform::behavior::IrvAccess& access, const Context& parent,
                         const Krel::String& role);

    // --- RTE events (behaviour/ArxmlWriteTransformer4p0Events.cpp) --------------------------------

    // The events' shared bodies are the writer core's (writeRteEvent, writeEvent, ...), with this
    // schema's row: DISABLED-MODE-IREFS, SWC-MODE-SWITCH-EVENT with ON-ENTRY ... and MODE-IREFS.
    static const BehaviourRendering kAutosar4Behaviour;
    // The events write the same for every role; DataWriteCompletedEvent writes nothing.
    void writeAutosarBhv(const Velmora::metamodel::arplatform::behavior::DataReceiveErrorEvent& event, const Context& parent, const Krel::String& role);
    void writeAutosarBhv(const Velmora::metamodel::arplatform::behavior::DataReceivedEvent& event, const Context& parent, const Krel::String& role);
    void writeAutosarBhv(const Velmora::metamodel::arplatform::behavior::DataSendCompletedEvent& event, const Context& parent, const Krel::String& role);
    void writeAutosarBhv(const Velmora::metamodel::arplatform::behavior::DataWriteCompletedEvent& event, const Context& parent, const Krel::String& role);
    // ACTIVATION ("INVALID" for a value outside the table), then MODE-IREFS.
    void writeAutosarBhv(const Velmora::metamodel::arplatform::behavior::ModeSwitchEvent& event, const Context& parent, const Krel::String& role);
    void writeAutosarBhv(const Velmora::metamodel::arplatform::behavior::OperationInvokedEvent& event, const Context& parent, const Krel::String& role);
    void writeAutosarBhv(const Velmora::metamodel::arplatform::behavior::TimingEvent& event, const Context& parent, const Krel::String& role);
    void writeAutosarBhv(const Velmora::metamodel::arplatform::behavior::ExternalTriggerOccurredEvent& event, const Context& parent,
                         const Krel::String& role);
    void writeAutosarBhv(const Velmora::metamodel::arplatform::behavior::InitEvent& event, const Context& parent, const Krel::String& role);

    // --- Runnables (behaviour/ArxmlWriteTransformer4p0Runnables.cpp) -------------------------------

    // RUNNABLE-ENTITY with MINIMUM-START-INTERVAL "0", its exclusive areas and address method, its
    // access lists (data accesses by kind, port before component parameter accesses, blocking before
    // non-blocking server calls) and its variation point last; every role writes the same.
    void writeAutosarBhv(const Velmora::metamodel::arplatform::behavior::Runnable& runnable, const Context& parent, const Krel::String& role);

    // --- Access points (behaviour/ArxmlWriteTransformer4p0AccessPoints.cpp) ------------------------

    void writeAutosarBhv(const Velmora::metamodel::arplatform::behavior::FlowDataAccess& access, const Context& parent, const Krel::String& role);
    // MODE-ACCESS-POINT / MODE-GROUP-IREF with the mode group in its provided or required form.
    void writeAutosarBhv(const Velmora::metamodel::arplatform::behavior::ModeAccess& access, const Context& parent, const Krel::String& role);
    // MODE-SWITCH-POINT with its mode group; one without a name as the MODE-ACCESS-POINT it was read
    // from.
    void writeAutosarBhv(const Velmora::metamodel::arplatform::behavior::ModeSwitch& point, const Context& parent, const Krel::String& role);
    // MODE-ACCESS-POINT with the mode group in `form` (the provided or the required one).
    void writeModeAccessPoint(const Velmora::metamodel::arplatform::instance::ModeDeclarationInstanceRef& reference,
                              const Context& parent, const Krel::String& form);
    void writeAutosarBhv(const Velmora::metamodel::arplatform::behavior::OperationBlockingAccess& access, const Context& parent, const Krel::String& role);
    void writeAutosarBhv(const Velmora::metamodel::arplatform::behavior::OperationNonBlockingAccess& access, const Context& parent,
                         const Krel::String& role);

    // --- Parameter accesses (behaviour/ArxmlWriteTransformer4p0ParameterAccesses.cpp) ---------------

    void writeAutosarBhv(const Velmora::metamodel::arplatform::behavior::PortParameterAccess& access, const Context& parent, const Krel::String& role);
    void writeAutosarBhv(const Velmora::metamodel::arplatform::behavior::ComponentParameterAccess& access, const Context& parent,
                         const Krel::String& role);
    template <class Access>
    void writeParameterAccess(const Access& access, const Context& parent, bool throughPort);
    // SW-DATA-DEF-PROPS with one SW-CALPRM-AXIS per axis entry (grouped when one axis of the table
    // is shared, else individual) and the comparison variables; nothing without axis entries.
    template <class Access>
    void writeLookupTableAxisSet(const Access& access, const Velmora::metamodel::types::LookupTableType& type,
                                 AutosarElement& element);
    // SW-DATA-DEF-PROPS with one SW-CALPRM-AXIS holding every variable entry; nothing without entries.
    template <class Access>
    void writeSharedAxisVariableRefs(const Access& access, AutosarElement& element);
    // AUTOSAR-VARIABLE of a component variable or of a port's data element; nothing for another entry.
    void writeAxisVariable(const Velmora::metamodel::arplatform::instance::DataInstanceRef& entry,
                           const Context& parent);

    // --- Memories, options, dependencies (behaviour/ArxmlWriteTransformer4p0Memories.cpp) ----------

    // PER-INSTANCE-MEMORY with its empty INIT-VALUE and data properties, TYPE and TYPE-DEFINITION.
    void writeAutosarBhv(const Velmora::metamodel::arplatform::behavior::PerInstanceMemory& memory, const Context& parent, const Krel::String& role);
    // An empty PORT-API-OPTION.
    void writeAutosarBhv(const Velmora::metamodel::arplatform::behavior::PortAPIOption& option, const Context& parent, const Krel::String& role);
    // SWC-SERVICE-DEPENDENCY with its "ramBlock" and "defaultData" assignments and NV-BLOCK-NEEDS.
    void writeAutosarBhv(const Velmora::metamodel::arplatform::behavior::ServiceDependency& dependency, const Context& parent,
                         const Krel::String& role);

    // --- Instance references (irefs/ArxmlWriteTransformer4p0InstanceRefs.cpp) ---------------------
    // Each opens one plain element whose tag is the role and writes its references into it.

    // The side of a context port or target operation follows the port's kind (getPortKind).

    // Under "DATA-IREF" the context port by kind and TARGET-DATA-ELEMENT-REF; under any other role
    // PORT-PROTOTYPE-REF and TARGET-DATA-PROTOTYPE-REF.
    void writeAutosarIRef(const Velmora::metamodel::arplatform::instance::FlowDataPortInstanceRef& reference,
                          const Context& parent, const Krel::String& role);
    // LOCAL-VARIABLE-REF.
    void writeAutosarIRef(const Velmora::metamodel::arplatform::instance::FlowDataCompInstanceRef& reference,
                          const Context& parent, const Krel::String& role);
    void writeAutosarIRef(const Velmora::metamodel::arplatform::instance::VariableDataCompInstanceRef& reference,
                          const Context& parent, const Krel::String& role);
    // PORT-PROTOTYPE-REF and TARGET-DATA-PROTOTYPE-REF to a parameter.
    void writeAutosarIRef(const Velmora::metamodel::arplatform::instance::ParameterDataPortInstanceRef& reference,
                          const Context& parent, const Krel::String& role);
    // LOCAL-PARAMETER-REF.
    void writeAutosarIRef(const Velmora::metamodel::arplatform::instance::ParameterDataCompInstanceRef& reference,
                          const Context& parent, const Krel::String& role);
    // Under a mode group role ("P-"/"R-MODE-GROUP-IN-ATOMIC-SWC-INSTANCE-REF", "MODE-GROUP-IREF") the
    // context port by kind, TARGET-MODE-GROUP-REF and TARGET-MODE-DECLARATION-REF; under any other
    // CONTEXT-PORT-REF, CONTEXT-MODE-DECLARATION-GROUP-PROTOTYPE-REF and TARGET-MODE-DECLARATION-REF.
    void writeAutosarIRef(const Velmora::metamodel::arplatform::instance::ModeDeclarationInstanceRef& reference,
                          const Context& parent, const Krel::String& role);
    // The context port by kind (required without a port) and the provided or required operation.
    void writeAutosarIRef(const Velmora::metamodel::arplatform::instance::OperationPortInstanceRef& reference,
                          const Context& parent, const Krel::String& role);
    // The context port by kind (required without a port) and TARGET-TRIGGER-REF.
    void writeAutosarIRef(const Velmora::metamodel::arplatform::instance::TriggerInstanceRef& reference,
                          const Context& parent, const Krel::String& role);
    // CONTEXT-COMPONENT-REF and TARGET-P-PORT-REF or TARGET-R-PORT-REF, each when its target is there.
    void writeAutosarIRef(const Velmora::metamodel::arplatform::instance::CompositionPPortInstanceRef& reference,
                          const Context& parent, const Krel::String& role);
    void writeAutosarIRef(const Velmora::metamodel::arplatform::instance::CompositionRPortInstanceRef& reference,
                          const Context& parent, const Krel::String& role);
    // RTE-EVENT-REF with the element of its event as DEST.
    void writeAutosarIRef(const Velmora::metamodel::arplatform::instance::InstanceEventInCompositionInstanceRef& reference,
                          const Context& parent, const Krel::String& role);
    void writePortDataIRef(const Velmora::metamodel::arplatform::port::Port& target,
                           const Velmora::metamodel::arplatform::common::Data& data, const Context& parent,
                           const Krel::String& role, const Krel::String& dataDest);
    void writeLocalDataIRef(const Velmora::metamodel::arplatform::instance::DataInstanceRef& reference,
                            const Context& parent, const Krel::String& role, const Krel::String& tag,
                            const Krel::String& dest);
    template <class Reference>
    void writeComponentPortIRef(const Reference& reference, const Velmora::metamodel::arplatform::port::Port& target,
                                const Context& parent, const Krel::String& role, const Krel::String& targetTag);

    // --- Variant handling (ArxmlWriteTransformer4p0Variants.cpp) ---------------------------------

    void writeAutosarBhv(const Velmora::metamodel::arplatform::variant::VariationPointProxy& proxy,
                         const Context& parent, const Krel::String& role);
    // SW-SYSCOND for the role "variationPoint", CONDITION-ACCESS for any other role.
    void writeAutosarBhv(const Velmora::metamodel::arplatform::variant::ConditionByFormula& condition,
                         const Context& parent, const Krel::String& role);
    void writeAutosarBhv(const Velmora::metamodel::arplatform::variant::IntegerValueVariationPoint& value,
                         const Context& parent, const Krel::String& role);
    void writeAutosarBhv(const Velmora::metamodel::arplatform::variant::PositiveIntegerValueVariationPoint& value,
                         const Context& parent, const Krel::String& role);
    void writeAutosarBhv(const Velmora::metamodel::arplatform::variant::UnlimitedIntegerValueVariationPoint& value,
                         const Context& parent, const Krel::String& role);
    void writeAutosarBhv(const Velmora::metamodel::arplatform::variant::FloatValueVariationPoint& value,
                         const Context& parent, const Krel::String& role);
    void writeAutosarBhv(const Velmora::metamodel::arplatform::variant::BooleanValueVariationPoint& value,
                         const Context& parent, const Krel::String& role);
    void writeAutosarBhv(const Velmora::metamodel::arplatform::variant::NumericalValueVariationPoint& value,
                         const Context& parent, const Krel::String& role);
    void writeAutosarBhv(const Velmora::metamodel::arplatform::variant::LimitValueVariationPoint& value,
                         const Context& parent, const Krel::String& role);
    void writeAutosarBhv(const Velmora::metamodel::arplatform::variant::PredefinedVariant& variant,
                         const Context& parent, const Krel::String& role);
    void writeAutosar(const Velmora::metamodel::arplatform::variant::SystemConst& constant, const Context& parent,
                      const Krel::String& role);
    void writeAutosar(const Velmora::metamodel::arplatform::variant::SystemConstValueSet& values,
                      const Context& parent, const Krel::String& role);
    void writeAutosar(const Velmora::metamodel::arplatform::variant::SystemConstValue& value, const Context& parent,
                      const Krel::String& role);
    // VALUE-ACCESS holding the kind's element with its BINDING-TIME (none when unset) and its formula
    // text with every SYSC-REF; without a formula text, the SYSC-REF of its first system constant
    // (none without system constants).
    void writeAttributeValueVariationPoint(const Velmora::metamodel::arplatform::variant::AttributeValueVariationPoint& value,
                                           const Context& parent, const Krel::String& role, const Krel::String& tag);
    // "SYSTEM-DESIGN-TIME", "CODE-GENERATION-TIME", "PRE-COMPILE-TIME", "LINK-TIME"; asserts
    // "Unrecognized binding time value" for any other value.
    static const char16_t* bindingTimeEnumToString(const Velmora::metamodel::arplatform::variant::BindingTimeKind& kind);

    // --- Primitive and enumeration types (types/ArxmlWriteTransformer4p0PrimitiveTypes.cpp) -------------
    // The empty role writes the type; "SW-BASE-TYPE" its synthesized SW base type (second pass, once
    // per output path); any other role nothing.

    void writeAutosarType(const Velmora::metamodel::types::Boolean& type, const Context& parent, const Krel::String& role);
    void writeAutosarType(const Velmora::metamodel::types::Integer& type, const Context& parent, const Krel::String& role);
    void writeAutosarType(const Velmora::metamodel::types::FloatingPoint& type, const Context& parent,
                          const Krel::String& role);
    void writeAutosarType(const Velmora::metamodel::types::FixedPoint& type, const Context& parent,
                          const Krel::String& role);
    void writeAutosarType(const Velmora::metamodel::types::Enumeration& type, const Context& parent,
                          const Krel::String& role);
    // One COMPU-SCALE of the literal's value and name.
    void writeAutosarType(const Velmora::metamodel::types::EnumerationLiteral& literal, const Context& parent,
                          const Krel::String& role);
    // The package path of the type's synthesized SW base type: the "SwBaseTypePackage" option, else the
    // data-types package name + "SwBaseTypes", beside the type's package (absolute when it begins
    // with "/"); a user path mapped for the role "SW-BASE-TYPE" replaces it.
    std::u16string getSwBaseTypePath(const Velmora::metamodel::foundation::Type& type);
    // BASE-TYPE-REF to the type's synthesized SW base type (where one of its name was written already,
    // else in its package path), which is queued there.
    void addSwBaseType(const Velmora::metamodel::foundation::Type& type, AutosarElement& parent);

    // --- SW base types (types/ArxmlWriteTransformer4p0BaseTypes.cpp) ---------------------------------

    // SW-BASE-TYPE of a model base type (second pass only, once per output path): as import read it
    // (its stored "SwBaseTypeInfo"), else with the values of its widest referring type or of the void
    // pointer that names it; nothing when it has none of these.
    void writeAutosarType(const Velmora::metamodel::types::SwBaseType& base, const Context& parent,
                          const Krel::String& role);
    // CATEGORY, BASE-TYPE-SIZE, BASE-TYPE-ENCODING and NATIVE-DECLARATION of an SW-BASE-TYPE.
    struct SwBaseTypeValues {
        Krel::String category;
        Krel::String size;
        Krel::String encoding;
        Krel::String nativeDeclaration;
    };
    // The values a type gives its SW base type: FIXED_LENGTH, its size, its encoding and its base-type
    // name; false (values not set) for a type of no base-type kind.
    static bool getSwBaseTypeValues(const Velmora::metamodel::foundation::Type& type, SwBaseTypeValues& values);
    void writeSwBaseTypeValues(AutosarElement& element, const SwBaseTypeValues& values);
    // What import read of the base type; none for a base type import did not read.
    static std::optional<Pairs> storedSwBaseTypeInfo(const Velmora::metamodel::types::SwBaseType& base);

    // --- Compu methods (types/ArxmlWriteTransformer4p0CompuMethods.cpp) -----------------------------

    // COMPU-METHOD in the form its first user type chooses (boolean or enumeration text table, scaled
    // fixed point), its coefficients (rational function) or its category; rebuilt from the stored
    // "CompuMethodInfo" when no type uses it, and written with its head alone when that holds
    // nothing. Asserts "Unrecognized Category for CompuMethod." for an unknown category.
    void writeAutosarType(const Velmora::metamodel::types::CompuMethod& method, const Context& parent,
                          const Krel::String& role);

    // --- Data constraints (types/ArxmlWriteTransformer4p0Constraints.cpp) ---------------------------

    // DATA-CONSTR with the physical constraint of its first application user and, when internal
    // constraints are exported, the internal one of its first implementation user (of two
    // enumerations the implementation one only); nothing when only implementation types use it
    // and internal constraints are not exported.
    void writeAutosarType(const Velmora::metamodel::types::DataConstr& constraint, const Context& parent,
                          const Krel::String& role);
    // PHYS-CONSTRS or INTERNAL-CONSTRS of the type's value range under the DATA-CONSTR-RULE; nothing
    // for a type of another kind.
    void writeDataConstr(const Velmora::metamodel::types::DataConstr& constraint,
                         Velmora::metamodel::types::PrimitiveType& type, const Context& rule);

    // --- Units and dimensions (types/ArxmlWriteTransformer4p0Units.cpp) -------------------------------

    void writeAutosarType(const Velmora::metamodel::types::Unit& unit, const Context& parent, const Krel::String& role);
    void writeAutosarType(const Velmora::metamodel::types::Dimension& dimension, const Context& parent,
                          const Krel::String& role);

    // --- Arrays, pointers, records (types/ArxmlWriteTransformer4p0CompositeTypes.cpp) -----------------

    // APPLICATION-ARRAY-DATA-TYPE with one ELEMENT named like the type, or IMPLEMENTATION-DATA-TYPE of
    // CATEGORY TYPE_REFERENCE (a referenced type) or ARRAY; the role only reaches moveElement.
    void writeAutosarType(const Velmora::metamodel::types::Matrix& matrix, const Context& parent,
                          const Krel::String& role);
    // SUB-ELEMENTS with the array's one IMPLEMENTATION-DATA-TYPE-ELEMENT named `elementName`, as the
    // next child of the open owner (whose CATEGORY the caller writes).
    void writeMatrixBaseType(const Velmora::metamodel::types::Matrix& matrix, AutosarElement& owner,
                             const Krel::String& elementName);
    // IMPLEMENTATION-DATA-TYPE of CATEGORY DATA_REFERENCE; nothing for an application pointer, a
    // non-empty role or an empty short name.
    void writeAutosarType(const Velmora::metamodel::types::VoidPointer& pointer, const Context& parent,
                          const Krel::String& role);
    // APPLICATION-RECORD-DATA-TYPE with its ELEMENTS (role "APPLICATION"), or IMPLEMENTATION-DATA-TYPE
    // of CATEGORY TYPE_REFERENCE (a referenced type) or STRUCTURE with its SUB-ELEMENTS.
    void writeAutosarType(const Velmora::metamodel::types::Structure& structure, const Context& parent,
                          const Krel::String& role);
    // APPLICATION-RECORD-ELEMENT for the role "APPLICATION", IMPLEMENTATION-DATA-TYPE-ELEMENT for the
    // empty role (its inline structure or array in place). Asserts "Did not recognize context: %s"
    // for another role; an implementation element with neither type nor inline type is written with
    // its identifiable content only, and said.
    void writeAutosarType(const Velmora::metamodel::types::StructElement& member, const Context& parent,
                          const Krel::String& role);

    // --- Mapping sets (types/ArxmlWriteTransformer4p0MappingSets.cpp) ----------------------------------
    // The role plays no part; only the mapping set is a named element.

    // DATA-TYPE-MAPPING-SET with DATA-TYPE-MAPS and MODE-REQUEST-TYPE-MAPS (each only when not empty).
    void writeAutosarBhv(const Velmora::metamodel::arplatform::common::DataTypeMappingSet& set,
                         const Context& parent, const Krel::String& role);
    // DATA-TYPE-MAP: APPLICATION-DATA-TYPE-REF, IMPLEMENTATION-DATA-TYPE-REF (each when set).
    void writeAutosarBhv(const Velmora::metamodel::arplatform::common::DataTypeMap& map, const Context& parent,
                         const Krel::String& role);
    // MODE-REQUEST-TYPE-MAP: IMPLEMENTATION-DATA-TYPE-REF, MODE-GROUP-REF (each when set).
    void writeAutosarBhv(const Velmora::metamodel::arplatform::common::ModeRequestTypeMap& map,
                         const Context& parent, const Krel::String& role);
    // INCLUDED-DATA-TYPE-SET: DATA-TYPE-REFS (the DEST by each type's rendering), LITERAL-PREFIX
    // (when not empty).
    void writeAutosarBhv(const Velmora::metamodel::arplatform::behavior::IncludedDataTypeSet& set,
                         const Context& parent, const Krel::String& role);

    // --- Constants and values (constants/ArxmlWriteTransformer4p0Constants.cpp) -----------------------
    // Values write their stored name as SHORT-LABEL and no UUID or SHORT-NAME; every value is
    // dispatched with the empty role, which only moveElement reads.

    // CONSTANT-SPECIFICATION: UUID, SHORT-NAME, DESC of its comments, VALUE-SPEC (when it has a value).
    void writeAutosarConst(const Velmora::metamodel::types::ConstantSpecification& constant, const Context& parent,
                           const Krel::String& role);
    // APPLICATION-VALUE-SPECIFICATION for an application type, else TEXT-VALUE-SPECIFICATION with the
    // name of the type's first literal of the truncated value, else NUMERICAL-VALUE-SPECIFICATION.
    void writeAutosarConst(const Velmora::metamodel::types::LiteralReal& literal, const Context& parent,
                           const Krel::String& role);
    // The name of the type's first literal of the referenced literal's value, else the stored text;
    // as APPLICATION-VALUE-SPECIFICATION (VT) or TEXT-VALUE-SPECIFICATION.
    void writeAutosarConst(const Velmora::metamodel::types::EnumerationLiteralReference& reference,
                           const Context& parent, const Krel::String& role);
    // CONSTANT-REFERENCE; nothing for a reference without its constant.
    void writeAutosarConst(const Velmora::metamodel::types::ConstantReference& reference, const Context& parent,
                           const Krel::String& role);
    void writeAutosarConst(const Velmora::metamodel::types::MatrixValueSpecification& value, const Context& parent,
                           const Krel::String& role);
    void writeAutosarConst(const Velmora::metamodel::types::StructureValueSpecification& value,
                           const Context& parent, const Krel::String& role);
    // The member's value in the member's place; the role is dropped.
    void writeAutosarConst(const Velmora::metamodel::types::Cell& cell, const Context& parent, const Krel::String& role);
    void writeAutosarConst(const Velmora::metamodel::types::Slot& slot, const Context& parent, const Krel::String& role);
    // APPLICATION-VALUE-SPECIFICATION of a value block or common axis: SHORT-LABEL, the category of
    // its type and, for a shared axis type, SW-VALUE-CONT with the axis' size and unit. A value
    // without type (as read from a file) is written as the value block it holds.
    void writeAutosarConst(const Velmora::metamodel::types::ApplicationValueSpecification& value,
                           const Context& parent, const Krel::String& role);
    // APPLICATION-VALUE-SPECIFICATION of a lookup table: one SW-AXIS-CONT per axis entry (asserts
    // "LookupTable Axes count must match its value specification axes count." when the entries are
    // not the table's axes), then SW-VALUE-CONT; of a shared axis type as a value block's. A value
    // without type is written from its own axes, sizes and values, its category by its axis count.
    void writeAutosarConst(const Velmora::metamodel::types::LookupTableSpecification& value,
                           const Context& parent, const Krel::String& role);

    // --- Port interfaces (components/ArxmlWriteTransformer4p0Interfaces.cpp) -------------------------
    // Each interface: placement, UUID, SHORT-NAME, identifiable content, IS-SERVICE, then its lists
    // (no wrapper for an empty list). Everything inside is named below the interface's path.

    // SENDER-RECEIVER-INTERFACE; with mode groups one MODE-SWITCH-INTERFACE per group instead (the
    // interface's SHORT-NAME, a fresh random UUID each), and nothing but the error
    // Invalid4p0SRInterfaceError when it also has data elements.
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
    void writeAutosarInterface(const Velmora::metamodel::arplatform::interface::TriggerInterface& triggerInterface,
                               const Context& parent, const Krel::String& role);
    // TRIGGER: SW-IMPL-POLICY by the queuedness cache, TRIGGER-PERIOD unless its CSE code is None.
    void writeAutosarInterface(const Velmora::metamodel::arplatform::interface::Trigger& trigger,
                               const Context& parent, const Krel::String& role);
    // CLIENT-SERVER-OPERATION with ARGUMENTS and POSSIBLE-ERROR-REFS.
    void writeAutosar(const Velmora::metamodel::arplatform::interface::Operation& operation, const Context& parent,
                      const Krel::String& role);
    // ARGUMENT-DATA-PROTOTYPE; nothing for the error argument the reader adds per possible error.
    void writeAutosar(const Velmora::metamodel::arplatform::interface::ArgumentData& argument, const Context& parent,
                      const Krel::String& role);
    void writeAutosar(const Velmora::metamodel::arplatform::common::ApplicationError& error, const Context& parent,
                      const Krel::String& role);
    void writeAutosar(const Velmora::metamodel::arplatform::common::ModeDeclarationGroup& group, const Context& parent,
                      const Krel::String& role);
    void writeAutosar(const Velmora::metamodel::arplatform::common::ModeDeclaration& mode, const Context& parent,
                      const Krel::String& role);
    // MODE-GROUP with SW-CALIBRATION-ACCESS and the TYPE-TREF of its group.
    void writeAutosar(const Velmora::metamodel::arplatform::interface::ModeDeclarationGroupElement& modeGroup,
                      const Context& parent, const Krel::String& role);
    // The CSE-CODE of a CseCodeType value (-1 for None); asserts "Unrecognized CseCodeType" for a
    // value outside the enumeration.
    static int cseCodeOf(std::int32_t cseCodeType);
    // The DIRECTION text of an argument: its direction upper-cased ("IN", "OUT", "INOUT", "ERROR"),
    // "IN" for every direction inside an operation named "ReadBlock" or "RestoreBlockDefaults".
    static std::u16string argumentDirection(const Velmora::metamodel::arplatform::interface::ArgumentData& argument);

    // --- Data prototypes (components/ArxmlWriteTransformer4p0DataPrototypes.cpp) -------------------

    // The role "VARIABLE-DATA-PROTOTYPE" writes the data element, "INVALIDATION-POLICY" its
    // INVALIDATION-POLICY entry; any other role asserts "Unrecognized aContext value for FlowData".
    void writeAutosar(const Velmora::metamodel::arplatform::interface::FlowData& data, const Context& parent,
                      const Krel::String& role);
    // PARAMETER-DATA-PROTOTYPE for the empty role; any other role writes nothing.
    void writeAutosar(const Velmora::metamodel::arplatform::interface::ParameterData& data, const Context& parent,
                      const Krel::String& role);
    // The initial value `tag` (INIT-VALUE, ...) of a prototype or com spec: a set reference to a
    // constant's value as CONSTANT-REFERENCE (nothing at all when it is no longer valid), else the
    // owned value when `writeOwned` and it is valid.
    void writeInitialValue(AutosarElement& owner, const Krel::String& tag, bool hasReference,
                           const Velmora::metamodel::foundation::ValueSpecification& reference,
                           const Velmora::metamodel::foundation::ValueSpecification& owned, bool writeOwned);
    // --- Shared axis types and lookup tables (layouts/ArxmlWriteTransformer4p0LookupTables.cpp) ------
    // The empty role writes the type; any other role nothing.

    // APPLICATION-PRIMITIVE-DATA-TYPE of the category its users give it: VAL_BLK with the block size,
    // else one individual SW-CALPRM-AXIS (with SW-AXIS-INDEX for exactly one user); UNIT-REF only
    // when no axis uses it.
    void writeAutosarType(const Velmora::metamodel::types::SharedAxisType& type, const Context& parent,
                          const Krel::String& role);
    // APPLICATION-PRIMITIVE-DATA-TYPE of an application table: one SW-CALPRM-AXIS per axis (grouped
    // for a shared axis, individual otherwise), then the references of its value type. A table that
    // is no application type is only named.
    void writeAutosarType(const Velmora::metamodel::types::LookupTableType& table, const Context& parent,
                          const Krel::String& role);
    // INPUT-VARIABLE-TYPE-REF, COMPU-METHOD-REF, SW-MAX-AXIS-POINTS, SW-MIN-AXIS-POINTS and
    // DATA-CONSTR-REF of an axis that describes its points itself.
    void writeIndividualAxis(const Velmora::metamodel::types::Axis& axis, AutosarElement& individual);
    // A size element: with one symbolic size its formula (BINDING-TIME="PRE-COMPILE-TIME"), else
    // the decimal text of the axis' Dimensions.
    void writeAxisSize(AutosarElement& parent, const Krel::String& tag, const Velmora::metamodel::types::Axis& axis);

    // --- Record layouts (layouts/ArxmlWriteTransformer4p0RecordLayouts.cpp) --------------------------
    // Groups and values are plain elements (no SHORT-NAME, no UUID); in a group every value comes
    // before any subgroup.

    // SW-RECORD-LAYOUT: its explicit group tree, else the layout derived from its first lookup-table
    // user, else from its first shared-axis user, else nothing but its identifiable content.
    void writeAutosarType(const Velmora::metamodel::types::SwRecordLayout& layout, const Context& parent,
                          const Krel::String& role);
    // An explicit group with its set fields (FROM "1" and TO "-1" with its axis), its values, then
    // its subgroups, to any depth (walked without recursion).
    void writeAutosarType(const Velmora::metamodel::types::SwRecordLayoutGroup& group, const Context& parent,
                          const Krel::String& role);
    void writeAutosarType(const Velmora::metamodel::types::SwRecordLayoutV& value, const Context& parent,
                          const Krel::String& role);
    // The values V of a table ("Val", its value type's base type, axis "0", "VALUE", the index).
    void writeSwRecordLayoutV(const Velmora::metamodel::types::LookupTableType& table, AutosarElement& parent,
                              const Krel::String& index);
    // The value data of a table of 1 axis (the fields of the open group, then the values), of 2 and
    // of 3 axes (nested groups under the parent).
    void writeSwRecordLayoutTableData1D(const Velmora::metamodel::types::LookupTableType& table, AutosarElement& group,
                                        const Krel::String& index);
    void writeSwRecordLayoutTableData2D(const Velmora::metamodel::types::LookupTableType& table, AutosarElement& parent,
                                        const Krel::String& index);
    void writeSwRecordLayoutTableData3D(const Velmora::metamodel::types::LookupTableType& table, AutosarElement& parent,
                                        const Krel::String& index);
    // One COUNT value per own axis of the table; returns its axis count.
    int writeRecordLayoutTunableSizes(const Velmora::metamodel::types::SwRecordLayout& layout,
                                      const Velmora::metamodel::types::LookupTableType& table, AutosarElement& parent,
                                      const Velmora::metamodel::types::Integer& countType);
    // One axis group per axis, then the value data; returns the axis count + 1. Asserts "Lookup
    // Table with more than 3 axes not supported." after the axis groups for 0 or more than 3 axes.
    int writeRecordLayoutAxes(const Velmora::metamodel::types::SwRecordLayout& layout,
                              const Velmora::metamodel::types::LookupTableType& table, AutosarElement& parent);

    // --- Ports (components/ArxmlWriteTransformer4p0Ports.cpp) ---------------------------------------
    // Each kind gathers the annotations and com specs of its infos (recording their port infos)
    // before its element opens, then writes through writePort.

    void writeAutosar(const Velmora::metamodel::arplatform::port::ClientPort& port, const Context& parent,
                      const Krel::String& role);
    void writeAutosar(const Velmora::metamodel::arplatform::port::ServerPort& port, const Context& parent,
                      const Krel::String& role);
    void writeAutosar(const Velmora::metamodel::arplatform::port::DataReceiverPort& port, const Context& parent,
                      const Krel::String& role);
    void writeAutosar(const Velmora::metamodel::arplatform::port::DataSenderPort& port, const Context& parent,
                      const Krel::String& role);
    void writeAutosar(const Velmora::metamodel::arplatform::port::DataSenderReceiverPort& port, const Context& parent,
                      const Krel::String& role);
    void writeAutosar(const Velmora::metamodel::arplatform::port::ParameterReceiverPort& port, const Context& parent,
                      const Krel::String& role);
    void writeAutosar(const Velmora::metamodel::arplatform::port::ParameterSenderPort& port, const Context& parent,
                      const Krel::String& role);
    void writeAutosarPort(const Velmora::metamodel::arplatform::port::NvDataReceiverPort& port, const Context& parent,
                          const Krel::String& role);
    void writeAutosarPort(const Velmora::metamodel::arplatform::port::NvDataSenderPort& port, const Context& parent,
                          const Krel::String& role);
    void writeAutosarPort(const Velmora::metamodel::arplatform::port::NvDataSenderReceiverPort& port,
                          const Context& parent, const Krel::String& role);
    void writeAutosarPort(const Velmora::metamodel::arplatform::port::ModeReceiverPort& port, const Context& parent,
                          const Krel::String& role);
    void writeAutosarPort(const Velmora::metamodel::arplatform::port::ModeSenderPort& port, const Context& parent,
                          const Krel::String& role);
    void writeAutosarPort(const Velmora::metamodel::arplatform::port::TriggerReceiverPort& port, const Context& parent,
                          const Krel::String& role);
    // P-, R- or PR-PORT-PROTOTYPE (a data or NV data sender-receiver port is PR whatever `provided`
    // says): identifiable content, annotation wrappers, VARIATION-POINT, com-spec wrappers, the
    // interface reference (none for a port without interface).
    void writePort(const Velmora::metamodel::arplatform::port::Port& port, const Context& parent, bool provided,
                   DelayedSequence<PortAnnotation>& annotations, DelayedSequence<PortComSpec>& comSpecs,
                   const Velmora::metamodel::arplatform::interface::PortInterface& portInterface);
    // The DEST of a reference to the interface: the element it is written as ("MODE-SWITCH-INTERFACE"
    // for a sender-receiver interface with mode groups and no data elements); empty for no interface
    // or one of another class.
    static Krel::String getInterfaceDest(const Velmora::metamodel::arplatform::interface::PortInterface& portInterface);
    // VARIATION-POINT with SHORT-LABEL (also empty) and the condition as SW-SYSCOND; nothing for a
    // null or invalid variation point.
    void writeVariationPoint(const Velmora::metamodel::arplatform::variant::VariationPoint& point,
                             AutosarElement& owner);

    // --- Com specs, filters, annotations (components/ArxmlWriteTransformer4p0ComSpecs.cpp) ------------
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
    void writeAutosar(const Velmora::metamodel::arplatform::port::ClientPortComSpec& spec, const Context& parent,
                      const Krel::String& role);
    void writeAutosar(const Velmora::metamodel::arplatform::port::ServerPortComSpec& spec, const Context& parent,
                      const Krel::String& role);
    // FILTER with DATA-FILTER-TYPE and the kind's parameters that are set; nothing for an unset kind
    // or a kind this schema's writer has no row for.
    void writeAutosar(const Velmora::metamodel::arplatform::port::DataFilter& filter, const Context& parent,
                      const Krel::String& role);
    void writeAutosar(const Velmora::metamodel::arplatform::port::DataReceiverPortAnnotation& annotation,
                      const Context& parent, const Krel::String& role);
    void writeAutosar(const Velmora::metamodel::arplatform::port::DataSenderPortAnnotation& annotation,
                      const Context& parent, const Krel::String& role);
    // The annotations of parameter, mode receiver and trigger receiver ports write nothing.
    void writeAutosar(const Velmora::metamodel::arplatform::port::ParameterReceiverPortAnnotation& annotation,
                      const Context& parent, const Krel::String& role);
    void writeAutosar(const Velmora::metamodel::arplatform::port::ParameterSenderPortAnnotation& annotation,
                      const Context& parent, const Krel::String& role);
    void writeAutosar(const Velmora::metamodel::arplatform::port::ModeReceiverPortAnnotation& annotation,
                      const Context& parent, const Krel::String& role);
    void writeAutosarPort(const Velmora::metamodel::arplatform::port::TriggerReceiverPortAnnotation& annotation,
                          const Context& parent, const Krel::String& role);

private:
    // BASE-TYPE-REF of a record layout value: the type's own SW base type, else its synthesized one.
    void addRecordLayoutBaseType(const Velmora::metamodel::types::PrimitiveType& type, AutosarElement& value);
    // The count type's own SW base type, else the base type of the axis' value type.
    void addRecordLayoutCountBaseType(const Velmora::metamodel::types::Integer& countType,
                                      const Velmora::metamodel::types::PrimitiveType& fallback, AutosarElement& value);
    // The value data of a table of 1, 2 or 3 axes under the parent (a 1-axis table's in the parent
    // itself, or with `ownGroup` in a group "Val" of its own); asserts for any other axis count.
    void writeTableValueData(const Velmora::metamodel::types::LookupTableType& table, AutosarElement& parent,
                             unsigned long axisCount, bool ownGroup);
    void writeTableRecordLayout(const Velmora::metamodel::types::SwRecordLayout& layout,
                                const Velmora::metamodel::types::LookupTableType& table, const Krel::String& name,
                                AutosarElement& element);
    void writeSharedAxisRecordLayout(const Velmora::metamodel::types::SharedAxisType& axisType,
                                     const Krel::String& name, AutosarElement& element);

    // What a literal value writes: for an application type its unit (when valid) and VT (text) or V
    // (number); otherwise TEXT-VALUE-SPECIFICATION (text) or NUMERICAL-VALUE-SPECIFICATION.
    struct LiteralContent {
        bool application = false;
        bool isText = false;
        // A numerical literal without a value: written without VALUE.
        bool unset = false;
        Krel::String text;
        Krel::ClassObject unit;
    };
    void writeLiteralValue(const Velmora::metamodel::foundation::ValueSpecification& value, const Context& parent,
                           const LiteralContent& content);
    // SW-VALUE-CONT, or with a category SW-AXIS-CONT (CATEGORY, UNIT-REF, SW-AXIS-INDEX), with its
    // SW-ARRAYSIZE (none without sizes) and SW-VALUES-PHYS; a null unit writes no UNIT-REF.
    void writeValueCont(AutosarElement& parent, const Velmora::metamodel::types::Unit& unit,
                        const std::vector<Krel::Integer>& sizes, const Krel::Sequence<Krel::String>& values,
                        const Krel::String& category, const Krel::String& axisIndex);
    void writeSharedAxisValue(const Velmora::metamodel::types::SharedAxisType& type,
                              const Velmora::metamodel::types::ApplicationValueSpecification& value,
                              AutosarElement& element);
    void writeUntypedApplicationValue(const Velmora::metamodel::types::ApplicationValueSpecification& value,
                                      const std::vector<Velmora::metamodel::types::LookupTableSpecification>& axes,
                                      const Krel::String& category, AutosarElement& element);
    // SW-DATA-DEF-PROPS / -VARIANTS / -CONDITIONAL below the parent, the body writing into the
    // conditional; all three close when it returns.
    template <class Body>
    void writeDataDefProps(const Context& parent, Body body);
    // The data properties of an application array or record: the export's SW-CALIBRATION-ACCESS.
    void writeCalibrationAccess(AutosarElement& element);
    // CATEGORY TYPE_REFERENCE and the IMPLEMENTATION-DATA-TYPE-REF to the target.
    void writeTypeReference(AutosarElement& element, const Velmora::metamodel::foundation::Type& target);
    // SW-POINTER-TARGET-PROPS: TARGET-CATEGORY VALUE and BASE-TYPE-REF; the pointer type itself
    // (ownType) names only a base type it has, and adds SW-IMPL-POLICY CONST.
    void writePointerTarget(AutosarElement& conditional, const Velmora::metamodel::types::VoidPointer& pointer,
                            bool ownType);
    // The data properties of an element of the type: the pointer target of a pointer, else the
    // IMPLEMENTATION-DATA-TYPE-REF to the type.
    void writeElementTypeProps(AutosarElement& element, const Velmora::metamodel::foundation::Type& type);
    // The array's size element `tag`: its one symbolic size (BINDING-TIME PRE-COMPILE-TIME, markup
    // kept), else its one dimension; nothing (or, with `always`, an empty element) otherwise.
    void writeArraySize(const Velmora::metamodel::types::Matrix& matrix, AutosarElement& element,
                        const Krel::String& tag, bool always);
    // CATEGORY and type of an implementation record element.
    void writeImplementationElementType(const Velmora::metamodel::types::StructElement& member,
                                        AutosarElement& element);
    struct PrimitiveRendering;
    static const PrimitiveRendering kBooleanRendering;
    static const PrimitiveRendering kNumberRendering;
    static const PrimitiveRendering kEnumerationRendering;
    void writePrimitiveType(const Velmora::metamodel::types::PrimitiveType& type, const Context& parent,
                            const Krel::String& role, const PrimitiveRendering& rendering);
    // The SW-BASE-TYPE the writer makes up for a type without one: named, sized and encoded by the
    // type, its NATIVE-DECLARATION its name, so that it reads back to the same type.
    void writeSynthesizedSwBaseType(const Velmora::metamodel::foundation::Type& type, const Context& parent);
    // "QUEUED" for an element the queuedness cache holds as queued, else "STANDARD".
    const Krel::String& swImplPolicyOf(const Krel::ClassObject& element) const;
    // An interface written as itself: placement, the named element, identifiable content,
    // IS-SERVICE, then the body's lists.
    template <class Body>
    void writePortInterface(const Velmora::metamodel::arplatform::interface::PortInterface& portInterface,
                            const Krel::String& tag, const Context& parent, const Krel::String& role, Body body);
    // A sender-receiver port: the Sender com specs under PROVIDED-COM-SPECS, then the Receiver ones
    // under REQUIRED-COM-SPECS.
    template <class Info, class Sender, class Receiver, class PortT>
    void writeSenderReceiverPort(const PortT& port, const Context& parent, const Krel::String& annotationsTag);
    void setSchema4Tables();
    // Reads the export options stored on the root into the writer state.
    void readSchema4Options(const Velmora::metamodel::arplatform::common::AUTOSAR& root);
    // The shared heads (ArxmlWriteTransformer::writePackageElement, writeOwnedElement) with this
    // schema's identifiable content.
    template <class Body>
    bool writePackageElement(const NamedElement& element, const Krel::String& tag, const Context& parent,
                             const Krel::String& role, Body body);
    template <class Body>
    void writeOwnedElement(const NamedElement& element, const Krel::String& tag, const Context& parent, Body body);
};

} // namespace Transforms
} // namespace mmArplatform
