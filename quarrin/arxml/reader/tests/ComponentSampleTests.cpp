// Real files with component-side content: what the import makes of them, counted by class and by
// property text in the containment dump, and the component reader's messages they give.
#include "ReaderTestSupport.hpp"

#include <map>

#include "quarrin/testing/TestSupport.hpp"

namespace {

const std::string kSamples = std::string(QUARRIN_SHARED_DIR) + "/samples/";

using readertest::linesWith;

struct SampleCase {
    const char* name;
    std::vector<const char*> files;  // below the samples folder, imported together
    // Texts of the dump ("interface.FlowData \"", "IsService=true") and how many lines hold them.
    std::map<std::string, std::size_t> lines;
    // Message keys of the component reader and how often each comes.
    std::map<std::string, std::size_t> messages;
};

class ComponentSamples : public ::testing::TestWithParam<SampleCase> {};

// The keys the counts cover; other messages (unresolved types and the like) belong to other tests.
const char* const kComponentKeys[] = {"undefinedIsServiceAttribute", "xmlReaderNoSuchInterface",
                                      "xmlReaderDiscardingPortInfo", "xmlReaderCalprmComSpec",
                                      "needsDirectionValue",         "autosarInvalidCseCode",
                                      "xmlReaderMissingRef",         "xmlReaderEmptyValueElement",
                                      "invalidModeAccessPointDirection", "xmlReaderModeAccessWithoutDirection"};

TEST_P(ComponentSamples, ImportMakesTheElementsOfTheFiles) {
    QUARRIN_REQUIRE_SAMPLES();
    std::vector<std::string> paths;
    for (const char* file : GetParam().files) paths.push_back(kSamples + file);
    readertest::Import import;
    ASSERT_NO_THROW(import = readertest::importFiles(paths));
    const std::string dump = import.dump();
    for (const auto& expected : GetParam().lines)
        EXPECT_EQ(linesWith(dump, expected.first), expected.second) << expected.first;
    std::map<std::string, std::size_t> messages;
    for (const std::string& key : import.keys())
        for (const char* component : kComponentKeys)
            if (key == component) ++messages[key];
    EXPECT_EQ(messages, GetParam().messages);
}


const SampleCase kSampleCases[] = {
    {"PortInterfaceBlueprint",
     {"py-armodel/tests/integration_tests/test_files/AUTOSAR_MOD_AISpecification_PortInterface_Blueprint.arxml"},
     {{"interface.SenderReceiverInterface \"", 705},
      {"interface.FlowData \"", 725},
      {"interface.ClientServerInterface \"", 1},
      {"interface.Operation \"", 1},
      {"interface.ArgumentData \"", 2},
      {"IsService=false", 706},
      {"IsService=true", 0}},
     {}},
    {"ClientServerIsService",
     {"cogu-autosar-0.4/tests/arxml/expected_gen/portinterface/"
      "ar4_client_server_interface_single_operation_no_return_is_service.arxml"},
     {{"interface.ClientServerInterface \"FreeRunningTimer_I\" IsService=true", 1},
      {"interface.ArgumentData \"value\" Type->/DataTypes/uint32 SwCalibrationAccess=NotAccessible Direction=Out", 1},
      {"common.ModeDeclaration \"", 4}},
     {}},
    {"ClientServerWithDesc",
     {"cogu-autosar-0.4/tests/arxml/expected_gen/portinterface/"
      "ar4_client_server_interface_single_operation_no_return_with_desc.arxml"},
     {{"interface.Operation \"GetTimeStamp\"", 1}, {"Direction=In", 1}, {"Direction=Out", 1}},
     {}},
    {"ModeSwitch",
     {"cogu-autosar-0.4/tests/arxml/expected_gen/portinterface/ar4_create_mode_switch_interface.arxml"},
     {{"interface.ModeDeclarationGroupElement \"mode\" ModeGroup->/ModeDclrGroups/VehicleMode", 1},
      {"common.ModeDeclarationGroup \"VehicleMode\" InitialMode->/ModeDclrGroups/VehicleMode/OFF", 1}},
     {}},
    // The parameter interface has no IS-SERVICE and is not reported for it.
    {"ParameterWithoutService",
     {"cogu-autosar-0.4/tests/arxml/expected_gen/portinterface/ar4_create_parameter_interface.arxml"},
     {{"interface.ParameterData \"v\"", 1}, {"Kind=Other", 1}, {"IsService", 0}},
     {}},
    {"NvData",
     {"cogu-autosar-0.4/tests/arxml/expected_gen/portinterface/ar4_nv_data_interface_multiple_elements_explicit.arxml"},
     {{"interface.NvDataInterface \"SystemTime_I\" IsService=true", 1}, {"interface.FlowData \"", 3}},
     {}},
    {"SenderReceiver",
     {"cogu-autosar-0.4/tests/arxml/expected_gen/portinterface/"
      "ar4_sender_receiver_interface_multiple_elements_explicit.arxml"},
     {{"interface.SenderReceiverInterface \"SystemTime_I\" IsService=false", 1}, {"interface.FlowData \"", 3}},
     {}},
    // The component examples together: every reference resolves, so the import reports nothing but
    // the interfaces without IS-SERVICE.
    {"ComponentExamples",
     {"cogu-autosar-master/examples/xml/component/data/CompositionComponent.arxml",
      "cogu-autosar-master/examples/xml/component/data/ReceiverComponent.arxml",
      "cogu-autosar-master/examples/xml/component/data/SenderComponent.arxml",
      "cogu-autosar-master/examples/xml/component/data/TimerComponent.arxml",
      "cogu-autosar-master/examples/xml/component/data/constants.arxml",
      "cogu-autosar-master/examples/xml/component/data/platform.arxml",
      "cogu-autosar-master/examples/xml/component/data/portinterfaces.arxml"},
     {{"component.AtomicComponent \"", 3},
      {"Kind=Application", 3},
      {"composition.CompositionComponent \"", 1},
      {"composition.ComponentPrototype \"", 2},
      {"composition.AssemblyConnector \"", 1},
      {"composition.DelegationConnector \"", 2},
      {"port.DataReceiverPort \"", 4},
      {"port.DataSenderPort \"", 2},
      {"port.ClientPort \"", 1},
      {"port.ServerPort \"", 1},
      {"PortInfo ", 10},
      {"comSpec: arplatform.port.", 10},
      {"instance.ComponentInstanceRef", 3},
      {"?/", 0},
      // The sender's data send points, the receiver's receive points and its two server calls, each
      // with its pooled instance reference.
      {"behavior.Runnable \"", 7},
      {"FlowDataAccess \"SEND_", 2},
      {"Kind=ExplicitWrite instanceRef->#arplatform.instance.FlowDataPortInstanceRef", 2},
      {"FlowDataAccess \"REC_", 2},
      {"Kind=ExplicitReadByArg instanceRef->#arplatform.instance.FlowDataPortInstanceRef", 2},
      {"OperationBlockingAccess \"SC_FreeRunningTimer_", 2},
      {"instance: arplatform.instance.FlowDataPortInstanceRef DataElements->/PortInterfaces/", 4},
      {"instance: arplatform.instance.OperationPortInstanceRef Port->/ComponentTypes/ReceiverComponent/"
       "FreeRunningTimer Operations->/PortInterfaces/FreeRunningTimer_I/", 2},
      {"exclusiveArea: arplatform.behavior.ExclusiveArea \"ExampleExclusiveArea\"", 1}},
     {{"undefinedIsServiceAttribute", 3}}},
    {"SwComponentTypesBlueprint",
     {"py-armodel/tests/integration_tests/test_files/AUTOSAR_MOD_AISpecification_SwComponentTypes_Blueprint.arxml"},
     {{"composition.CompositionComponent \"", 7},
      {"composition.ComponentPrototype \"", 6},
      {"composition.AssemblyConnector \"", 7},
      {"Provider: arplatform.instance.CompositionPPortInstanceRef", 7},
      {"Requester: arplatform.instance.CompositionRPortInstanceRef", 7},
      {"composition.DelegationConnector \"", 4},
      {"port.DataSenderPort \"", 10},
      {"port.DataReceiverPort \"", 11}},
     {{"undefinedIsServiceAttribute", 10}}},
    // A queued data element gives its sender port a queued com spec.
    {"SoftwareComponentsWithModes",
     {"py-armodel/tests/integration_tests/test_files/SoftwareComponents.arxml",
      "py-armodel/tests/integration_tests/test_files/BswMMode.arxml"},
     {{"port.ClientPort \"", 5},
      {"port.ServerPort \"", 2},
      {"port.DataSenderPort \"", 4},
      {"port.DataReceiverPort \"", 3},
      {"port.ModeReceiverPort \"", 1},
      {"comSpec: arplatform.port.DataSenderQueuedPortComSpec", 1},
      {"composition.CompositionComponent \"", 1},
      {"composition.ComponentPrototype \"", 3},
      {"composition.AssemblyConnector \"", 3},
      {"composition.DelegationConnector \"", 3},
      // The behaviours: six runnables; in SWC_CyclicCounter three reads and three writes of one
      // inter-runnable variable through one instance reference, five blocking calls with timeout 0
      // and a parameter access; a per-instance memory, a service dependency and the port API
      // options, the argument value of one of them not read without portApiOptionContents.
      {"behavior.Runnable \"", 6},
      {"irvRead: arplatform.behavior.IrvAccess \"CurrentCounterValue", 3},
      {"irvWrite: arplatform.behavior.IrvAccess \"CurrentCounterValue", 3},
      {"instance: arplatform.instance.FlowDataCompInstanceRef DataElements->/DemoApplication/SwComponentTypes/"
       "SWC_CyclicCounter/IB_SWC_CyclicCounter/CurrentCounterValue", 1},
      {"instance: arplatform.instance.FlowDataCompInstanceRef", 1},
      {"OperationBlockingAccess \"CS_", 6},
      {"instanceRef->#arplatform.instance.OperationPortInstanceRef Timeout=0", 6},
      {"compParamRead: arplatform.behavior.ComponentParameterAccess \"PA_PersistentCounterValue\" "
       "instanceRef->#arplatform.instance.ParameterDataCompInstanceRef", 1},
      {"instance: arplatform.instance.ParameterDataCompInstanceRef DataElements->/DemoApplication/SwComponentTypes/"
       "SWC_CyclicCounter/IB_SWC_CyclicCounter/PrmCounterValue", 1},
      {"PIM: arplatform.behavior.PerInstanceMemory \"PimCounterValue\" typeStr=\"CounterValueType\" "
       "typeDefinitionStr=\"uint8\"", 1},
      {"ServiceDependency: arplatform.behavior.ServiceDependency \"ServiceDependency\" UsedParameterElement->"
       "/DemoApplication/SwComponentTypes/SWC_CyclicCounter/IB_SWC_CyclicCounter/PrmCounterValue PIM->"
       "/DemoApplication/SwComponentTypes/SWC_CyclicCounter/IB_SWC_CyclicCounter/PimCounterValue", 1},
      {"PortAPIOptions: arplatform.behavior.PortAPIOption Port->/DemoApplication/SwComponentTypes/", 6},
      {"PortArgValue", 0}},
     {}},
    // A mode access point through a provided port: reported, and read as a mode switch; the named
    // switch point shares its instance reference.
    {"ProvidedModeSwitchPoint",
     {"cogu-autosar-0.4/tests/arxml/expected_gen/behavior/ar4_runnable_with_provide_type_mode_switch_point.arxml"},
     {{"ModeSwitchPoint: arplatform.behavior.ModeSwitch InstanceRef->", 1},
      {"ModeSwitchPoint: arplatform.behavior.ModeSwitch \"SWITCH_VehicleMode_mode\" InstanceRef->", 1},
      {"instance: arplatform.instance.ModeDeclarationInstanceRef", 1}},
     {{"invalidModeAccessPointDirection", 1}}},
    {"ProvidedModeAccess",
     {"cogu-autosar-0.4/tests/arxml/expected_gen/behavior/ar4_runnable_with_provide_type_mode_access.arxml"},
     {{"ModeSwitchPoint: arplatform.behavior.ModeSwitch InstanceRef->", 1},
      {"ModeAccessPoint: ", 0},
      {"instance: arplatform.instance.ModeDeclarationInstanceRef", 1}},
     {{"invalidModeAccessPointDirection", 1}}},
};
INSTANTIATE_TEST_SUITE_P(Cases, ComponentSamples, ::testing::ValuesIn(kSampleCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
