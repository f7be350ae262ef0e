// AUTOSAR 4.0 data prototypes of port interfaces: VARIABLE-DATA-PROTOTYPE of a data element and its
// INVALIDATION-POLICY entry, PARAMETER-DATA-PROTOTYPE, the SW-DATA-DEF-PROPS and TYPE-TREF they
// share with arguments, and the initial value they share with com specs.
#include "Krel/Exception.hpp"
#include "Velmora/metamodel/arplatform/common/Data.hpp"
#include "Velmora/metamodel/arplatform/common/Enums.hpp"
#include "Velmora/metamodel/arplatform/common/SwAddrMethod.hpp"
#include "Velmora/metamodel/arplatform/interface/FlowData.hpp"
#include "Velmora/metamodel/arplatform/interface/ParameterData.hpp"
#include "Velmora/metamodel/foundation/Type.hpp"
#include "Velmora/metamodel/foundation/ValueSpecification.hpp"
#include "Velmora/metamodel/types/LookupTableType.hpp"
#include "Velmora/metamodel/types/SharedAxisType.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/writer4/ArxmlWriteTransformer4p0Elements.hpp"

namespace mmArplatform {
namespace Transforms {

namespace mm = Velmora::metamodel;
namespace common = Velmora::metamodel::arplatform::common;
namespace interface = Velmora::metamodel::arplatform::interface;
using Krel::Serializer::Context;

namespace {
const char kSource[] = "arxml/ArxmlWriteTransformer4p0";
} // namespace

const Krel::String& ArxmlWriteTransformer4p0::swImplPolicyOf(const Krel::ClassObject& element) const {
    bool queued = false;
    const bool found = impl->hasIsQueued(element, queued);
    return found && queued ? tags::kQueued : tags::kStandard;
}

void ArxmlWriteTransformer4p0::writeInitialValue(AutosarElement& owner, const Krel::String& tag, bool hasReference,
                                                 const mm::foundation::ValueSpecification& reference,
                                                 const mm::foundation::ValueSpecification& owned, bool writeOwned) {
    if (hasReference) {
        // A reference that no longer reaches its value writes no initial value at all.
        if (!reference.isValid()) return;
        AutosarElement value = addElement(owner.getTop(), tag, Krel::String(), Krel::String());
        AutosarElement constantReference =
            addElement(value.getTop(), tags::kConstantReference, Krel::String(), Krel::String());
        constantReference.addElement(tags::kShortLabel, reference.Name());
        constantReference.addReference(tags::kConstantRef, tags::kConstantSpecification,
                                       NamedElement(reference.getContainer()));
        return;
    }
    if (!writeOwned || !owned.isValid()) return;
    AutosarElement value = addElement(owner.getTop(), tag, Krel::String(), Krel::String());
    writeAutosarVisit(owned, value.getTop(), Krel::String());
}

void ArxmlWriteTransformer4p0::writeAutosar(const interface::FlowData& data, const Context& parent,
                                            const Krel::String& role) {
    if (role == tags::kVariableDataPrototype) {
        writeOwnedElement(data, tags::kVariableDataPrototype, parent, [&](AutosarElement& element) {
            // Its import gives every port of the interface without a com spec for an element with a
            // policy a default com spec: the policy is written only where that adds none.
            writeDataPrototypeProps(data, element,
                                    impl->someSenderReceiverPortLacksComSpec(data) ? Krel::String() : swImplPolicyOf(data),
                                    kDataProps4);
            writeInitialValue(element, tags::kInitValue, data.hasDefaultValue(), data.DefaultValue(),
                              data.InitValue(), data.hasInitValue());
        });
        return;
    }
    KREL_ASSERT_AT(kSource, __LINE__, role == tags::kInvalidationPolicy, "Unrecognized aContext value for FlowData");
    // By InvalidationPolicyKind value; 0 is no policy, which the interface's filter leaves out.
    static const Krel::String texts[] = {u"", u"DONT-INVALIDATE", u"KEEP", u"REPLACE"};
    AutosarElement policy = addElement(parent, tags::kInvalidationPolicy, Krel::String(), Krel::String());
    policy.addReference(tags::kDataElementRef, tags::kVariableDataPrototype, data);
    const std::int32_t value = data.InvalidationPolicy().value();
    KREL_ASSERT_AT(kSource, __LINE__, value >= 1 && value <= 3, "Unrecognized invalidation policy enumeration value.");
    policy.addElement(tags::kHandleInvalid, texts[value]);
}

void ArxmlWriteTransformer4p0::writeAutosar(const interface::ParameterData& data, const Context& parent,
                                            const Krel::String& role) {
    // Only the empty role renders: the interface and the behaviour lists dispatch with it.
    if (!role.empty()) return;
    writeOwnedElement(data, tags::kParameterDataPrototype, parent, [&](AutosarElement& element) {
        writeDataPrototypeProps(data, element, tags::kStandard, kDataProps4);
        // A lookup table or shared axis takes only a typed value: an untyped one cannot say which
        // axis or table it fills.
        bool writeOwned = data.hasInitValue();
        if (writeOwned && data.hasType()) {
            const mm::foundation::Type type = data.Type();
            if (mm::types::LookupTableType(type).isValid() || mm::types::SharedAxisType(type).isValid())
                writeOwned = data.InitValue().isValid() && data.InitValue().hasType();
        }
        writeInitialValue(element, tags::kInitValue, data.hasDefaultValue(), data.DefaultValue(), data.InitValue(),
                          writeOwned);
    });
}

} // namespace Transforms
} // namespace mmArplatform
