// Release-3.1.4 multilanguage texts, document revisions and modifications, admin data, special data
// groups with their captions, SD and SDX entries: the bodies both schemas share, with this schema's
// row. A text without language has no L, a LONG-NAME or DESC without texts is written empty, and a
// caption is an identifiable. And address methods, which hold their identifiable content only.
#include "Velmora/metamodel/arplatform/common/AdminData.hpp"
#include "Velmora/metamodel/arplatform/common/Sd.hpp"
#include "Velmora/metamodel/arplatform/common/Sdg.hpp"
#include "Velmora/metamodel/arplatform/common/SdgCaption.hpp"
#include "Velmora/metamodel/arplatform/common/Sdx.hpp"
#include "Velmora/metamodel/arplatform/common/SwAddrMethod.hpp"
#include "Velmora/metamodel/arplatform/documentation/DocRevision.hpp"
#include "Velmora/metamodel/arplatform/documentation/LLongName.hpp"
#include "Velmora/metamodel/arplatform/documentation/LOverviewParagraph.hpp"
#include "Velmora/metamodel/arplatform/documentation/LPlainText.hpp"
#include "Velmora/metamodel/arplatform/documentation/Modification.hpp"
#include "Velmora/metamodel/arplatform/documentation/MultiLanguageLongName.hpp"
#include "Velmora/metamodel/arplatform/documentation/MultiLanguageOverviewParagraph.hpp"
#include "Velmora/metamodel/arplatform/documentation/MultiLanguagePlainText.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/writer/ArxmlWriteTransformerElements.hpp"

namespace mmArplatform {
namespace Transforms {

namespace common = Velmora::metamodel::arplatform::common;
namespace doc = Velmora::metamodel::arplatform::documentation;
using Krel::Serializer::Context;

// Routes each documentation type to the body that writes it. The overloads are told apart by the
// static type of their first argument, and none builds an element or keeps state here: each hands
// the object and its parent context to a helper. The three multi-language texts and the address
// method also pass on the caller's role, while the overloads in between leave that parameter
// unnamed and drop it. The values of the row below are matched by position, so they must stay in
// the order DocumentationRendering expects; the last three are plain booleans, and swapping two of
// them would still compile.
const DocumentationRendering ArxmlWriteTransformer::kRelease314Documentation = {nullptr, false, true, true};

void ArxmlWriteTransformer::writeAutosar(const doc::MultiLanguageLongName& text, const Context& parent,
                                         const Krel::String& role) {
    // The texts and their tag are separate arguments that nothing here checks against each other,
    // so a change to one needs the matching change to the other.
    writeMultiLanguageText(text.L4(), parent, role, tags::kL4);
}

void ArxmlWriteTransformer::writeAutosar(const doc::MultiLanguageOverviewParagraph& text, const Context& parent,
                                         const Krel::String& role) {
    writeMultiLanguageText(text.L2(), parent, role, tags::kL2);
}

void ArxmlWriteTransformer::writeAutosar(const doc::MultiLanguagePlainText& text, const Context& parent,
                                         const Krel::String& role) {
    writeMultiLanguageText(text.L10(), parent, role, tags::kL10);
}

// The role stays in the signature so that the overload has the same shape as its siblings, but a
// caller cannot influence the output through it.
void ArxmlWriteTransformer::writeAutosar(const doc::DocRevision& revision, const Context& parent, const Krel::String&) {
    writeDocRevision(revision, parent);
}

void ArxmlWriteTransformer::writeAutosar(const doc::Modification& modification, const Context& parent,
                                         const Krel::String&) {
    writeModification(modification, parent);
}

void ArxmlWriteTransformer::writeAutosar(const common::AdminData& adminData, const Context& parent,
                                         const Krel::String&) {
    writeAdminData(adminData, parent);
}

void ArxmlWriteTransformer::writeAutosar(const common::Sdg& group, const Context& parent, const Krel::String&) {
    writeSdg(group, parent);
}

void ArxmlWriteTransformer::writeAutosar(const common::Sdx& reference, const Context& parent, const Krel::String&) {
    writeSdx(reference, parent);
}

void ArxmlWriteTransformer::writeAutosar(const common::Sd& data, const Context& parent, const Krel::String&) {
    writeSd(data, parent);
}

void ArxmlWriteTransformer::writeAutosar(const common::SdgCaption& caption, const Context& parent,
                                         const Krel::String&) {
    writeSdgCaption(caption, parent);
}

void ArxmlWriteTransformer::writeAutosar(const common::SwAddrMethod& method, const Context& parent,
                                         const Krel::String& role) {
    // The callback is where a package element adds its own children, as the internal behaviour
    // does for its members. It is empty here, so anything specific to an address method would have
    // to be added inside it. Unlike the calls above, the helper is a template and is given the
    // transformer class explicitly.
    writePackageElement<ArxmlWriteTransformer>(method, tags::kSwAddrMethod, parent, role, [](AutosarElement&) {});
}

} // namespace Transforms
} // namespace mmArplatform
