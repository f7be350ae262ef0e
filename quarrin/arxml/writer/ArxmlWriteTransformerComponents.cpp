// What both schemas' component, interface and data prototype writers share: the tags of the
// component types per schema, the texts of enumerators, the SW-DATA-DEF-PROPS of a data prototype
// and the ends of an assembly connector.
#include "arxml/writer/ArxmlWriteTransformerComponents.hpp"

#include "Krel/Exception.hpp"
#include "Velmora/metamodel/arplatform/common/Data.hpp"
#include "Velmora/metamodel/arplatform/common/Enums.hpp"
#include "Velmora/metamodel/arplatform/common/SwAddrMethod.hpp"
#include "Velmora/metamodel/arplatform/component/ParameterComponent.hpp"
#include "Velmora/metamodel/foundation/Type.hpp"
#include "arxml/core/ArxmlTags.hpp"

namespace mmArplatform {
namespace Transforms {

namespace mm = Velmora::metamodel;
namespace component = Velmora::metamodel::arplatform::component;

namespace {
// The writer argument goes unused; it is there so that this function and autosar4TypeDest have one
// signature and both fit the typeDest entry of DataPropsRendering.
std::u16string release3TypeDest(const ArxmlWriteTransformerImpl&, const mm::foundation::Type& type) {
    return ArxmlWriteTransformerImpl::getTypeDest(type);
}
std::u16string autosar4TypeDest(const ArxmlWriteTransformerImpl& impl, const mm::foundation::Type& type) {
    return impl.get4p0TypeDest(type);
}
} // namespace

// By AtomicComponentKind value: Application, ComplexDeviceDriver, EcuAbstraction, NvBlock,
// SensorActuator, ServiceProxy, Service. Release 3.1.4 has no NV block and no service proxy component.
const ComponentTags ArxmlWriteTransformer::kComponentTags3{
    &tags::kCompositionType,
    &tags::kCalprmComponentType,
    {&tags::kApplicationSoftwareComponentType, &tags::kComplexDeviceDriverComponentType,
     &tags::kEcuAbstractionComponentType, nullptr, &tags::kSensorActuatorSoftwareComponentType, nullptr,
     &tags::kServiceComponentType},
    "arxml/ArxmlWriteTransformer"};
// Each of the seven kinds has a tag here, so only a kind outside 0 to 6 fails in
// atomicComponentTag. Kind 3, for example, gives the NV block tag, where kComponentTags3 has a
// null entry.
const ComponentTags ArxmlWriteTransformer::kComponentTags4{
    &tags::kCompositionSwComponentType,
    &tags::kParameterSwComponentType,
    {&tags::kApplicationSwComponentType, &tags::kComplexDeviceDriverSwComponentType,
     &tags::kEcuAbstractionSwComponentType, &tags::kNvBlockSwComponentType, &tags::kSensorActuatorSwComponentType,
     &tags::kServiceProxySwComponentType, &tags::kServiceSwComponentType},
    "arxml/ArxmlWriteTransformer4p0"};

// The closing false keeps writeComposition from writing the data type mapping references;
// kCompositionTags4 turns them on.
const ArxmlWriteTransformer::CompositionTags ArxmlWriteTransformer::kCompositionTags3{
    &tags::kCompositionType, &tags::kComponentPrototype, &tags::kAssemblyConnectorPrototype,
    &tags::kDelegationConnectorPrototype, false};
const ArxmlWriteTransformer::CompositionTags ArxmlWriteTransformer::kCompositionTags4{
    &tags::kCompositionSwComponentType, &tags::kSwComponentPrototype, &tags::kAssemblySwConnector,
    &tags::kDelegationSwConnector, true};

// The flag selects the nested conditional layout and the alignment, the function names the
// destination of the type reference, and the text is the source reported when an assertion fails.
const DataPropsRendering ArxmlWriteTransformer::kDataProps3{false, release3TypeDest, "arxml/ArxmlWriteTransformer"};
const DataPropsRendering ArxmlWriteTransformer::kDataProps4{true, autosar4TypeDest, "arxml/ArxmlWriteTransformer4p0"};
// The null function suppresses the type reference in writeDataPrototypeProps even when the data
// has a type.
const DataPropsRendering ArxmlWriteTransformer::kDataPropsWithoutType3{false, nullptr, "arxml/ArxmlWriteTransformer"};

// Looks the kind up in the table of the schema. The tests run in order, so an index outside the
// table is never read; kind 5 passes the range but fails with kComponentTags3, whose entry is
// null.
std::u16string ArxmlWriteTransformer::atomicComponentTag(const component::AtomicComponent& atomic,
                                                         const ComponentTags& names) {
    const std::int32_t kind = atomic.Kind().value();
    const bool known = kind >= 0 && kind < 7 && names.atomic[kind] != nullptr;
    KREL_ASSERT_AT(names.source, __LINE__, known, "Invalid component type");
    return names.atomic[kind]->str();
}

// Tries composition, parameter component and atomic component in turn by whether the typed view of
// the object is valid. An object that is none of them yields UNDEFINED, while an atomic component
// of an unsupported kind fails the assertion instead.
std::u16string ArxmlWriteTransformer::componentTag(const Krel::ClassObject& type, const ComponentTags& names) {
    if (mm::arplatform::composition::CompositionComponent(type).isValid()) return names.composition->str();
    if (component::ParameterComponent(type).isValid()) return names.parameter->str();
    const component::AtomicComponent atomic(type);
    if (!atomic.isValid()) return u"UNDEFINED";
    return atomicComponentTag(atomic, names);
}

// Uses the release 3 table. writeAtomicComponent calls this name through its Schema class, so a
// schema with other tags has to declare its own function of the same name.
std::u16string ArxmlWriteTransformer::getAtomicComponentString(const component::AtomicComponent& atomic) {
    return atomicComponentTag(atomic, kComponentTags3);
}

std::u16string ArxmlWriteTransformer::getComponentString(const Krel::ClassObject& type) {
    return componentTag(type, kComponentTags3);
}

// Returns a reference into a static table, so it stays valid after the call. Value 1 gives
// READ-WRITE; value 3 fails the assertion, which is reported under the source of the caller's
// schema.
const Krel::String& ArxmlWriteTransformer::swCalibrationAccessText(
    const mm::arplatform::common::SwCalibrationAccessKind& access, const char* source) {
    // By SwCalibrationAccessKind value.
    static const Krel::String texts[] = {u"READ-ONLY", u"READ-WRITE", u"NOT-ACCESSIBLE"};
    const std::int32_t value = access.value();
    KREL_ASSERT_AT(source, __LINE__, value >= 0 && value < 3, "Unrecognized SwCalibrationAccessKind");
    return texts[value];
}

Krel::String ArxmlWriteTransformer::isServiceText(const mm::arplatform::interface::PortInterface& portInterface) {
    return portInterface.IsService().toString();
}

void ArxmlWriteTransformer::writeDataPrototypeProps(const mm::arplatform::common::Data& data,
                                                    AutosarElement& prototype, const Krel::String& implPolicy,
                                                    const DataPropsRendering& rendering) {
    {
        // The enclosing block ends the properties element before the type reference is added, so
        // that reference follows it as a child of the prototype.
        AutosarElement props = addElement(prototype.getTop(), tags::kSwDataDefProps, Krel::String(), Krel::String());
        auto content = [&](AutosarElement& element) {
            if (data.hasSwAddrMethod())
                element.addReference(tags::kSwAddrMethodRef, tags::kSwAddrMethod, NamedElement(data.SwAddrMethod()));
            if (rendering.conditional && data.hasSwAlignment()) element.addElement(tags::kSwAlignment, data.SwAlignment());
            // Written unconditionally, unlike its neighbours, so the properties element is never
            // empty.
            element.addElement(tags::kSwCalibrationAccess,
                               swCalibrationAccessText(data.SwCalibrationAccess(), rendering.source));
            const Krel::String displayFormat = data.DisplayFormat();
            if (!displayFormat.empty()) element.addElement(tags::kDisplayFormat, displayFormat);
            if (!implPolicy.empty()) element.addElement(tags::kSwImplPolicy, implPolicy);
        };
        // The same content goes either two levels down, inside the variants and conditional
        // wrappers, or straight into the properties element.
        if (rendering.conditional) {
            AutosarElement variants =
                addElement(props.getTop(), tags::kSwDataDefPropsVariants, Krel::String(), Krel::String());
            AutosarElement conditional =
                addElement(variants.getTop(), tags::kSwDataDefPropsConditional, Krel::String(), Krel::String());
            content(conditional);
        } else {
            content(props);
        }
    }
    if (rendering.typeDest != nullptr && data.hasType()) {
        const mm::foundation::Type type = data.Type();
        prototype.addReference(tags::kTypeTref, rendering.typeDest(*impl, type), NamedElement(type));
    }
}

void ArxmlWriteTransformer::writeConnectorEnd(const mm::arplatform::instance::CompositionPortInstanceRef& end,
                                              AutosarElement& connector, const Krel::String& tag) {
    // Visiting a null reference would end the export, so an unset end is handed to
    // reportIncomplete with its tag instead.
    if (end.isValid())
        writeAutosarIRefVisit(end, connector.getTop(), tag);
    else
        reportIncomplete(tag);
}

} // namespace Transforms
} // namespace mmArplatform
