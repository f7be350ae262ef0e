// AUTOSAR 4.0 admin data, special data groups (SDG with its caption, SDX and SD entries): the
// bodies both schemas share, with this schema's row; and address methods.
#include "Velmora/metamodel/arplatform/common/AdminData.hpp"
#include "Velmora/metamodel/arplatform/common/Sd.hpp"
#include "Velmora/metamodel/arplatform/common/Sdg.hpp"
#include "Velmora/metamodel/arplatform/common/SdgCaption.hpp"
#include "Velmora/metamodel/arplatform/common/Sdx.hpp"
#include "Velmora/metamodel/arplatform/common/SwAddrMethod.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/writer4/ArxmlWriteTransformer4p0Elements.hpp"

namespace mmArplatform {
namespace Transforms {

namespace common = Velmora::metamodel::arplatform::common;
using Krel::Serializer::Context;

// Forwards admin data, group, reference, entry and caption objects to shared write bodies, handing
// on only the object and its parent context. Their role parameter is unnamed, so a tag chosen by
// the caller has no effect on them. The address method differs: it is written as a package
// element, keeps its role, and adds values of its own through a callback.
void ArxmlWriteTransformer4p0::writeAutosar(const common::AdminData& adminData, const Context& parent,
                                            const Krel::String&) {
    writeAdminData(adminData, parent);
}

void ArxmlWriteTransformer4p0::writeAutosar(const common::Sdg& group, const Context& parent, const Krel::String&) {
    writeSdg(group, parent);
}

void ArxmlWriteTransformer4p0::writeAutosar(const common::Sdx& reference, const Context& parent, const Krel::String&) {
    writeSdx(reference, parent);
}

void ArxmlWriteTransformer4p0::writeAutosar(const common::Sd& data, const Context& parent, const Krel::String&) {
    writeSd(data, parent);
}

void ArxmlWriteTransformer4p0::writeAutosar(const common::SdgCaption& caption, const Context& parent,
                                            const Krel::String&) {
    writeSdgCaption(caption, parent);
}

void ArxmlWriteTransformer4p0::writeAutosar(const common::SwAddrMethod& method, const Context& parent,
                                            const Krel::String& role) {
    // The callback gets the element that writePackageElement opened, so the values added here land
    // inside that element. The bool that writePackageElement returns is not used.
    writePackageElement(method, tags::kSwAddrMethod, parent, role, [&](AutosarElement& element) {
        // Two values AUTOSAR 4.0 adds to the release-3.1.4 element: output only.
        if (!sendsOutput()) return;
        // Each value is tested on its own, and an empty one leaves its element out instead of
        // writing an empty element. With an empty policy and a section type of CODE, only the
        // section type is added.
        const Krel::String policy = method.MemoryAllocationKeywordPolicy();
        if (!policy.empty()) element.addValueElement(tags::kMemoryAllocationKeywordPolicy, policy);
        const Krel::String sectionType = method.SectionType();
        if (!sectionType.empty()) element.addValueElement(tags::kSectionType, sectionType);
    });
}

} // namespace Transforms
} // namespace mmArplatform
