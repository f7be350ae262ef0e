// The dispatch tables of the AUTOSAR 4.0 writer, one per family, in registration order.
//
// A listed class reaches the writer's overload for it (writeAutosar, writeAutosarPort, ...); while a
// class has no overload of its own, its entry reaches the family's catch-all, like an unlisted class.
#include "arxml/writer4/ArxmlWriteTransformer4p0.hpp"

#include "Velmora/metamodel/arplatform/behavior/ApplicationComponentBehavior.hpp"
#include "Velmora/metamodel/arplatform/behavior/ComponentParameterAccess.hpp"
#include "Velmora/metamodel/arplatform/behavior/DataReceiveErrorEvent.hpp"
#include "Velmora/metamodel/arplatform/behavior/DataReceivedEvent.hpp"
#include "Velmora/metamodel/arplatform/behavior/DataSendCompletedEvent.hpp"
#include "Velmora/metamodel/arplatform/behavior/DataWriteCompletedEvent.hpp"
#include "Velmora/metamodel/arplatform/behavior/ExclusiveArea.hpp"
#include "Velmora/metamodel/arplatform/behavior/ExternalTriggerOccurredEvent.hpp"
#include "Velmora/metamodel/arplatform/behavior/FlowDataAccess.hpp"
#include "Velmora/metamodel/arplatform/behavior/IncludedDataTypeSet.hpp"
#include "Velmora/metamodel/arplatform/behavior/InitEvent.hpp"
#include "Velmora/metamodel/arplatform/behavior/IrvAccess.hpp"
#include "Velmora/metamodel/arplatform/behavior/IrvData.hpp"
#include "Velmora/metamodel/arplatform/behavior/ModeAccess.hpp"
#include "Velmora/metamodel/arplatform/behavior/ModeSwitch.hpp"
#include "Velmora/metamodel/arplatform/behavior/ModeSwitchEvent.hpp"
#include "Velmora/metamodel/arplatform/behavior/OperationBlockingAccess.hpp"
#include "Velmora/metamodel/arplatform/behavior/OperationInvokedEvent.hpp"
#include "Velmora/metamodel/arplatform/behavior/OperationNonBlockingAccess.hpp"
#include "Velmora/metamodel/arplatform/behavior/PerInstanceMemory.hpp"
#include "Velmora/metamodel/arplatform/behavior/PortAPIOption.hpp"
#include "Velmora/metamodel/arplatform/behavior/PortParameterAccess.hpp"
#include "Velmora/metamodel/arplatform/behavior/Runnable.hpp"
#include "Velmora/metamodel/arplatform/behavior/ServiceDependency.hpp"
#include "Velmora/metamodel/arplatform/behavior/TimingEvent.hpp"
#include "Velmora/metamodel/arplatform/common/AUTOSAR.hpp"
#include "Velmora/metamodel/arplatform/common/AdminData.hpp"
#include "Velmora/metamodel/arplatform/common/ApplicationError.hpp"
#include "Velmora/metamodel/arplatform/common/DataTypeMap.hpp"
#include "Velmora/metamodel/arplatform/common/DataTypeMappingSet.hpp"
#include "Velmora/metamodel/arplatform/common/ModeDeclaration.hpp"
#include "Velmora/metamodel/arplatform/common/ModeDeclarationGroup.hpp"
#include "Velmora/metamodel/arplatform/common/ModeRequestTypeMap.hpp"
#include "Velmora/metamodel/arplatform/common/Package.hpp"
#include "Velmora/metamodel/arplatform/common/Sd.hpp"
#include "Velmora/metamodel/arplatform/common/Sdg.hpp"
#include "Velmora/metamodel/arplatform/common/SdgCaption.hpp"
#include "Velmora/metamodel/arplatform/common/Sdx.hpp"
#include "Velmora/metamodel/arplatform/common/SwAddrMethod.hpp"
#include "Velmora/metamodel/arplatform/component/AtomicComponent.hpp"
#include "Velmora/metamodel/arplatform/component/ParameterComponent.hpp"
#include "Velmora/metamodel/arplatform/composition/AssemblyConnector.hpp"
#include "Velmora/metamodel/arplatform/composition/ComponentPrototype.hpp"
#include "Velmora/metamodel/arplatform/composition/CompositionComponent.hpp"
#include "Velmora/metamodel/arplatform/composition/DelegationConnector.hpp"
#include "Velmora/metamodel/arplatform/documentation/DocRevision.hpp"
#include "Velmora/metamodel/arplatform/documentation/Modification.hpp"
#include "Velmora/metamodel/arplatform/documentation/MultiLanguageLongName.hpp"
#include "Velmora/metamodel/arplatform/documentation/MultiLanguageOverviewParagraph.hpp"
#include "Velmora/metamodel/arplatform/documentation/MultiLanguagePlainText.hpp"
#include "Velmora/metamodel/arplatform/instance/CompositionPPortInstanceRef.hpp"
#include "Velmora/metamodel/arplatform/instance/CompositionRPortInstanceRef.hpp"
#include "Velmora/metamodel/arplatform/instance/FlowDataCompInstanceRef.hpp"
#include "Velmora/metamodel/arplatform/instance/FlowDataPortInstanceRef.hpp"
#include "Velmora/metamodel/arplatform/instance/InstanceEventInCompositionInstanceRef.hpp"
#include "Velmora/metamodel/arplatform/instance/ModeDeclarationInstanceRef.hpp"
#include "Velmora/metamodel/arplatform/instance/OperationPortInstanceRef.hpp"
#include "Velmora/metamodel/arplatform/instance/ParameterDataCompInstanceRef.hpp"
#include "Velmora/metamodel/arplatform/instance/ParameterDataPortInstanceRef.hpp"
#include "Velmora/metamodel/arplatform/instance/TriggerInstanceRef.hpp"
#include "Velmora/metamodel/arplatform/instance/VariableDataCompInstanceRef.hpp"
#include "Velmora/metamodel/arplatform/interface/ArgumentData.hpp"
#include "Velmora/metamodel/arplatform/interface/ClientServerInterface.hpp"
#include "Velmora/metamodel/arplatform/interface/FlowData.hpp"
#include "Velmora/metamodel/arplatform/interface/ModeDeclarationGroupElement.hpp"
#include "Velmora/metamodel/arplatform/interface/ModeSwitchInterface.hpp"
#include "Velmora/metamodel/arplatform/interface/NvDataInterface.hpp"
#include "Velmora/metamodel/arplatform/interface/Operation.hpp"
#include "Velmora/metamodel/arplatform/interface/ParameterData.hpp"
#include "Velmora/metamodel/arplatform/interface/ParameterInterface.hpp"
#include "Velmora/metamodel/arplatform/interface/SenderReceiverInterface.hpp"
#include "Velmora/metamodel/arplatform/interface/Trigger.hpp"
#include "Velmora/metamodel/arplatform/interface/TriggerInterface.hpp"
#include "Velmora/metamodel/arplatform/interface/VariableData.hpp"
#include "Velmora/metamodel/arplatform/port/ClientPort.hpp"
#include "Velmora/metamodel/arplatform/port/ClientPortComSpec.hpp"
#include "Velmora/metamodel/arplatform/port/DataFilter.hpp"
#include "Velmora/metamodel/arplatform/port/DataReceiverNonqueuedPortComSpec.hpp"
#include "Velmora/metamodel/arplatform/port/DataReceiverPort.hpp"
#include "Velmora/metamodel/arplatform/port/DataReceiverPortAnnotation.hpp"
#include "Velmora/metamodel/arplatform/port/DataReceiverQueuedPortComSpec.hpp"
#include "Velmora/metamodel/arplatform/port/DataSenderNonqueuedPortComSpec.hpp"
#include "Velmora/metamodel/arplatform/port/DataSenderPort.hpp"
#include "Velmora/metamodel/arplatform/port/DataSenderPortAnnotation.hpp"
#include "Velmora/metamodel/arplatform/port/DataSenderQueuedPortComSpec.hpp"
#include "Velmora/metamodel/arplatform/port/DataSenderReceiverPort.hpp"
#include "Velmora/metamodel/arplatform/port/ModeReceiverPort.hpp"
#include "Velmora/metamodel/arplatform/port/ModeReceiverPortAnnotation.hpp"
#include "Velmora/metamodel/arplatform/port/ModeSenderPort.hpp"
#include "Velmora/metamodel/arplatform/port/NvDataReceiverPort.hpp"
#include "Velmora/metamodel/arplatform/port/NvDataReceiverPortAnnotation.hpp"
#include "Velmora/metamodel/arplatform/port/NvDataReceiverPortComSpec.hpp"
#include "Velmora/metamodel/arplatform/port/NvDataSenderPort.hpp"
#include "Velmora/metamodel/arplatform/port/NvDataSenderPortAnnotation.hpp"
#include "Velmora/metamodel/arplatform/port/NvDataSenderPortComSpec.hpp"
#include "Velmora/metamodel/arplatform/port/NvDataSenderReceiverPort.hpp"
#include "Velmora/metamodel/arplatform/port/ParameterReceiverPort.hpp"
#include "Velmora/metamodel/arplatform/port/ParameterReceiverPortAnnotation.hpp"
#include "Velmora/metamodel/arplatform/port/ParameterReceiverPortComSpec.hpp"
#include "Velmora/metamodel/arplatform/port/ParameterSenderPort.hpp"
#include "Velmora/metamodel/arplatform/port/ParameterSenderPortAnnotation.hpp"
#include "Velmora/metamodel/arplatform/port/ParameterSenderPortComSpec.hpp"
#include "Velmora/metamodel/arplatform/port/ServerPort.hpp"
#include "Velmora/metamodel/arplatform/port/ServerPortComSpec.hpp"
#include "Velmora/metamodel/arplatform/port/TriggerReceiverPort.hpp"
#include "Velmora/metamodel/arplatform/port/TriggerReceiverPortAnnotation.hpp"
#include "Velmora/metamodel/arplatform/variant/BooleanValueVariationPoint.hpp"
#include "Velmora/metamodel/arplatform/variant/ConditionByFormula.hpp"
#include "Velmora/metamodel/arplatform/variant/FloatValueVariationPoint.hpp"
#include "Velmora/metamodel/arplatform/variant/IntegerValueVariationPoint.hpp"
#include "Velmora/metamodel/arplatform/variant/LimitValueVariationPoint.hpp"
#include "Velmora/metamodel/arplatform/variant/NumericalValueVariationPoint.hpp"
#include "Velmora/metamodel/arplatform/variant/PositiveIntegerValueVariationPoint.hpp"
#include "Velmora/metamodel/arplatform/variant/PredefinedVariant.hpp"
#include "Velmora/metamodel/arplatform/variant/SystemConst.hpp"
#include "Velmora/metamodel/arplatform/variant/SystemConstValue.hpp"
#include "Velmora/metamodel/arplatform/variant/SystemConstValueSet.hpp"
#include "Velmora/metamodel/arplatform/variant/UnlimitedIntegerValueVariationPoint.hpp"
#include "Velmora/metamodel/arplatform/variant/VariationPointProxy.hpp"
#include "Velmora/metamodel/foundation/Domain.hpp"
#include "Velmora/metamodel/types/ApplicationValueSpecification.hpp"
#include "Velmora/metamodel/types/Boolean.hpp"
#include "Velmora/metamodel/types/Cell.hpp"
#include "Velmora/metamodel/types/CompuMethod.hpp"
#include "Velmora/metamodel/types/ConstantReference.hpp"
#include "Velmora/metamodel/types/ConstantSpecification.hpp"
#include "Velmora/metamodel/types/DataConstr.hpp"
#include "Velmora/metamodel/types/Dimension.hpp"
#include "Velmora/metamodel/types/Enumeration.hpp"
#include "Velmora/metamodel/types/EnumerationLiteral.hpp"
#include "Velmora/metamodel/types/EnumerationLiteralReference.hpp"
#include "Velmora/metamodel/types/FixedPoint.hpp"
#include "Velmora/metamodel/types/FloatingPoint.hpp"
#include "Velmora/metamodel/types/Integer.hpp"
#include "Velmora/metamodel/types/LiteralReal.hpp"
#include "Velmora/metamodel/types/LookupTableSpecification.hpp"
#include "Velmora/metamodel/types/LookupTableType.hpp"
#include "Velmora/metamodel/types/Matrix.hpp"
#include "Velmora/metamodel/types/MatrixValueSpecification.hpp"
#include "Velmora/metamodel/types/SharedAxisType.hpp"
#include "Velmora/metamodel/types/Slot.hpp"
#include "Velmora/metamodel/types/StructElement.hpp"
#include "Velmora/metamodel/types/Structure.hpp"
#include "Velmora/metamodel/types/StructureValueSpecification.hpp"
#include "Velmora/metamodel/types/SwBaseType.hpp"
#include "Velmora/metamodel/types/SwRecordLayout.hpp"
#include "Velmora/metamodel/types/SwRecordLayoutGroup.hpp"
#include "Velmora/metamodel/types/SwRecordLayoutV.hpp"
#include "Velmora/metamodel/types/Unit.hpp"
#include "Velmora/metamodel/types/VoidPointer.hpp"

namespace mmArplatform {
namespace Transforms {

namespace mm = Velmora::metamodel;

void ArxmlWriteTransformer4p0::setSchema4Tables() {
    using W = ArxmlWriteTransformer4p0;
    fAutosarTable = TableOf<W, WriteAutosarInvoker,
        mm::foundation::Domain,
        mm::arplatform::common::AUTOSAR,
        mm::arplatform::common::Package,
        mm::arplatform::documentation::MultiLanguageLongName,
        mm::arplatform::documentation::MultiLanguageOverviewParagraph,
        mm::arplatform::documentation::MultiLanguagePlainText,
        mm::arplatform::common::AdminData,
        mm::arplatform::documentation::DocRevision,
        mm::arplatform::documentation::Modification,
        mm::arplatform::common::Sdg,
        mm::arplatform::common::Sdx,
        mm::arplatform::common::Sd,
        mm::arplatform::common::SdgCaption,
        mm::arplatform::component::AtomicComponent,
        mm::arplatform::component::ParameterComponent,
        mm::arplatform::port::ClientPort,
        mm::arplatform::port::DataReceiverPort,
        mm::arplatform::port::DataSenderPort,
        mm::arplatform::port::DataSenderReceiverPort,
        mm::arplatform::port::ParameterReceiverPort,
        mm::arplatform::port::ParameterSenderPort,
        mm::arplatform::port::ServerPort,
        mm::arplatform::port::DataReceiverPortAnnotation,
        mm::arplatform::port::DataSenderPortAnnotation,
        mm::arplatform::port::ParameterReceiverPortAnnotation,
        mm::arplatform::port::ParameterSenderPortAnnotation,
        mm::arplatform::port::ModeReceiverPortAnnotation,
        mm::arplatform::port::DataReceiverNonqueuedPortComSpec,
        mm::arplatform::port::DataReceiverQueuedPortComSpec,
        mm::arplatform::port::DataSenderNonqueuedPortComSpec,
        mm::arplatform::port::DataSenderQueuedPortComSpec,
        mm::arplatform::port::ParameterReceiverPortComSpec,
        mm::arplatform::port::ParameterSenderPortComSpec,
        mm::arplatform::port::ClientPortComSpec,
        mm::arplatform::port::ServerPortComSpec,
        mm::arplatform::port::DataFilter,
        mm::arplatform::interface::SenderReceiverInterface,
        mm::arplatform::interface::NvDataInterface,
        mm::arplatform::interface::ModeSwitchInterface,
        mm::arplatform::interface::ClientServerInterface,
        mm::arplatform::interface::ParameterInterface,
        mm::arplatform::interface::FlowData,
        mm::arplatform::interface::ParameterData,
        mm::arplatform::interface::ModeDeclarationGroupElement,
        mm::arplatform::common::ModeDeclarationGroup,
        mm::arplatform::common::ModeDeclaration,
        mm::arplatform::interface::Operation,
        mm::arplatform::interface::ArgumentData,
        mm::arplatform::common::ApplicationError,
        mm::arplatform::behavior::IrvData,
        mm::arplatform::variant::SystemConst,
        mm::arplatform::variant::SystemConstValueSet,
        mm::arplatform::variant::SystemConstValue,
        mm::arplatform::common::SwAddrMethod>::table();
    fPortTable = TableOf<W, WriteAutosarPortInvoker,
        Krel::ClassObject,
        mm::arplatform::port::NvDataReceiverPort,
        mm::arplatform::port::NvDataSenderPort,
        mm::arplatform::port::NvDataSenderReceiverPort,
        mm::arplatform::port::ModeReceiverPort,
        mm::arplatform::port::ModeSenderPort,
        mm::arplatform::port::TriggerReceiverPort,
        mm::arplatform::port::NvDataReceiverPortAnnotation,
        mm::arplatform::port::NvDataSenderPortAnnotation,
        mm::arplatform::port::TriggerReceiverPortAnnotation,
        mm::arplatform::port::NvDataReceiverPortComSpec,
        mm::arplatform::port::NvDataSenderPortComSpec>::table();
    fInterfaceTable = TableOf<W, WriteAutosarInterfaceInvoker,
        Krel::ClassObject,
        mm::arplatform::interface::TriggerInterface,
        mm::arplatform::interface::Trigger>::table();
    fCompositionTable = TableOf<W, WriteAutosarCompositionInvoker,
        Krel::ClassObject,
        mm::arplatform::composition::CompositionComponent,
        mm::arplatform::composition::ComponentPrototype,
        mm::arplatform::composition::AssemblyConnector,
        mm::arplatform::composition::DelegationConnector>::table();
    fTypeTable = TableOf<W, WriteAutosarTypeInvoker,
        mm::types::Boolean,
        mm::types::Integer,
        mm::types::FloatingPoint,
        mm::types::FixedPoint,
        mm::types::Matrix,
        mm::types::Structure,
        mm::types::StructElement,
        mm::types::Enumeration,
        mm::types::EnumerationLiteral,
        mm::types::VoidPointer,
        mm::types::DataConstr,
        mm::types::SwBaseType,
        mm::types::CompuMethod,
        mm::types::Unit,
        mm::types::Dimension,
        mm::types::SharedAxisType,
        mm::types::LookupTableType,
        mm::types::SwRecordLayout,
        mm::types::SwRecordLayoutGroup,
        mm::types::SwRecordLayoutV>::table();
    fBhvTable = TableOf<W, WriteAutosarBhvInvoker,
        mm::arplatform::behavior::ApplicationComponentBehavior,
        mm::arplatform::behavior::DataReceiveErrorEvent,
        mm::arplatform::behavior::DataReceivedEvent,
        mm::arplatform::behavior::DataSendCompletedEvent,
        mm::arplatform::behavior::DataWriteCompletedEvent,
        mm::arplatform::behavior::ModeSwitchEvent,
        mm::arplatform::behavior::OperationInvokedEvent,
        mm::arplatform::behavior::TimingEvent,
        mm::arplatform::behavior::ExternalTriggerOccurredEvent,
        mm::arplatform::behavior::InitEvent,
        mm::arplatform::interface::VariableData,
        mm::arplatform::behavior::ExclusiveArea,
        mm::arplatform::behavior::PerInstanceMemory,
        mm::arplatform::behavior::PortAPIOption,
        mm::arplatform::behavior::ServiceDependency,
        mm::arplatform::behavior::Runnable,
        mm::arplatform::behavior::PortParameterAccess,
        mm::arplatform::behavior::ComponentParameterAccess,
        mm::arplatform::behavior::FlowDataAccess,
        mm::arplatform::behavior::ModeAccess,
        mm::arplatform::behavior::ModeSwitch,
        mm::arplatform::behavior::IrvAccess,
        mm::arplatform::behavior::OperationBlockingAccess,
        mm::arplatform::behavior::OperationNonBlockingAccess,
        mm::arplatform::common::DataTypeMappingSet,
        mm::arplatform::common::DataTypeMap,
        mm::arplatform::common::ModeRequestTypeMap,
        mm::arplatform::behavior::IncludedDataTypeSet,
        mm::arplatform::variant::VariationPointProxy,
        mm::arplatform::variant::ConditionByFormula,
        mm::arplatform::variant::IntegerValueVariationPoint,
        mm::arplatform::variant::PositiveIntegerValueVariationPoint,
        mm::arplatform::variant::UnlimitedIntegerValueVariationPoint,
        mm::arplatform::variant::FloatValueVariationPoint,
        mm::arplatform::variant::BooleanValueVariationPoint,
        mm::arplatform::variant::NumericalValueVariationPoint,
        mm::arplatform::variant::LimitValueVariationPoint,
        mm::arplatform::variant::PredefinedVariant>::table();
    fIRefTable = TableOf<W, WriteAutosarIRefInvoker,
        Krel::ClassObject,
        mm::arplatform::instance::FlowDataPortInstanceRef,
        mm::arplatform::instance::FlowDataCompInstanceRef,
        mm::arplatform::instance::VariableDataCompInstanceRef,
        mm::arplatform::instance::ParameterDataPortInstanceRef,
        mm::arplatform::instance::ParameterDataCompInstanceRef,
        mm::arplatform::instance::ModeDeclarationInstanceRef,
        mm::arplatform::instance::OperationPortInstanceRef,
        mm::arplatform::instance::TriggerInstanceRef,
        mm::arplatform::instance::CompositionPPortInstanceRef,
        mm::arplatform::instance::CompositionRPortInstanceRef,
        mm::arplatform::instance::InstanceEventInCompositionInstanceRef>::table();
    fConstTable = TableOf<W, WriteAutosarConstInvoker,
        Krel::ClassObject,
        mm::types::ConstantSpecification,
        mm::types::LiteralReal,
        mm::types::EnumerationLiteralReference,
        mm::types::ConstantReference,
        mm::types::MatrixValueSpecification,
        mm::types::StructureValueSpecification,
        mm::types::Cell,
        mm::types::Slot,
        mm::types::ApplicationValueSpecification,
        mm::types::LookupTableSpecification>::table();
}

} // namespace Transforms
} // namespace mmArplatform
