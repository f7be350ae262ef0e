// The dispatch tables of the release-3.1.4 writer.
//
// The Autosar table lists the classes of the release-3.1.4 Autosar family; a listed class without a
// writeAutosar overload of its own reaches the fallback like an unlisted one, so writers of the
// family are added by declaring the overload. The other families list the classes of their element
// writers; each table also maps every unlisted class to the family's catch-all.
#include "arxml/writer/ArxmlWriteTransformer.hpp"

#include "Velmora/metamodel/foundation/Domain.hpp"
#include "Velmora/metamodel/arplatform/behavior/IrvData.hpp"
#include "Velmora/metamodel/arplatform/common/AUTOSAR.hpp"
#include "Velmora/metamodel/arplatform/common/AdminData.hpp"
#include "Velmora/metamodel/arplatform/common/ApplicationError.hpp"
#include "Velmora/metamodel/arplatform/common/ModeDeclaration.hpp"
#include "Velmora/metamodel/arplatform/common/ModeDeclarationGroup.hpp"
#include "Velmora/metamodel/arplatform/common/Package.hpp"
#include "Velmora/metamodel/arplatform/common/Sd.hpp"
#include "Velmora/metamodel/arplatform/common/Sdg.hpp"
#include "Velmora/metamodel/arplatform/common/SdgCaption.hpp"
#include "Velmora/metamodel/arplatform/common/Sdx.hpp"
#include "Velmora/metamodel/arplatform/common/SwAddrMethod.hpp"
#include "Velmora/metamodel/arplatform/component/AtomicComponent.hpp"
#include "Velmora/metamodel/arplatform/component/ParameterComponent.hpp"
#include "Velmora/metamodel/arplatform/documentation/DocRevision.hpp"
#include "Velmora/metamodel/arplatform/documentation/Modification.hpp"
#include "Velmora/metamodel/arplatform/documentation/MultiLanguageLongName.hpp"
#include "Velmora/metamodel/arplatform/documentation/MultiLanguageOverviewParagraph.hpp"
#include "Velmora/metamodel/arplatform/documentation/MultiLanguagePlainText.hpp"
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
#include "Velmora/metamodel/arplatform/port/ModeReceiverPort.hpp"
#include "Velmora/metamodel/arplatform/port/ModeReceiverPortAnnotation.hpp"
#include "Velmora/metamodel/arplatform/port/ModeSenderPort.hpp"
#include "Velmora/metamodel/arplatform/port/ParameterReceiverPort.hpp"
#include "Velmora/metamodel/arplatform/port/ParameterReceiverPortAnnotation.hpp"
#include "Velmora/metamodel/arplatform/port/ParameterReceiverPortComSpec.hpp"
#include "Velmora/metamodel/arplatform/port/ParameterSenderPort.hpp"
#include "Velmora/metamodel/arplatform/port/ParameterSenderPortAnnotation.hpp"
#include "Velmora/metamodel/arplatform/port/ParameterSenderPortComSpec.hpp"
#include "Velmora/metamodel/arplatform/port/ServerPort.hpp"
#include "Velmora/metamodel/arplatform/port/ServerPortComSpec.hpp"

namespace mmArplatform {
namespace Transforms {

namespace mm = Velmora::metamodel;

void ArxmlWriteTransformer::setSchema3Tables() {
    using W = ArxmlWriteTransformer;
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
        mm::arplatform::port::ModeReceiverPort,
        mm::arplatform::port::ModeSenderPort,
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
        mm::arplatform::common::SwAddrMethod>::table();
    fPortTable = TableOf<W, WriteAutosarPortInvoker, Krel::ClassObject>::table();
    fInterfaceTable = nullptr;  // release 3.1.4 has no Interface family
    fCompositionTable = TableOf<W, WriteAutosarCompositionInvoker, Krel::ClassObject>::table();
    fTypeTable = TableOf<W, WriteAutosarTypeInvoker, Krel::ClassObject>::table();
    fBhvTable = TableOf<W, WriteAutosarBhvInvoker, Krel::ClassObject>::table();
    fIRefTable = TableOf<W, WriteAutosarIRefInvoker, Krel::ClassObject>::table();
    fConstTable = TableOf<W, WriteAutosarConstInvoker, Krel::ClassObject>::table();
}

} // namespace Transforms
} // namespace mmArplatform
