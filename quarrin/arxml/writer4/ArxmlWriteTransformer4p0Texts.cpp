// AUTOSAR 4.0 multilanguage texts (long names, overview paragraphs, plain texts) and the document
// revisions of admin data with their modifications: the bodies both schemas share, with this
// schema's row. Texts without language are English, plain texts keep their white space, and a
// LONG-NAME or DESC without texts is left out.
#include "Velmora/metamodel/arplatform/documentation/DocRevision.hpp"
#include "Velmora/metamodel/arplatform/documentation/LLongName.hpp"
#include "Velmora/metamodel/arplatform/documentation/LOverviewParagraph.hpp"
#include "Velmora/metamodel/arplatform/documentation/LPlainText.hpp"
#include "Velmora/metamodel/arplatform/documentation/Modification.hpp"
#include "Velmora/metamodel/arplatform/documentation/MultiLanguageLongName.hpp"
#include "Velmora/metamodel/arplatform/documentation/MultiLanguageOverviewParagraph.hpp"
#include "Velmora/metamodel/arplatform/documentation/MultiLanguagePlainText.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/writer4/ArxmlWriteTransformer4p0Elements.hpp"

namespace mmArplatform {
namespace Transforms {

namespace doc = Velmora::metamodel::arplatform::documentation;
using Krel::Serializer::Context;

namespace {
const Krel::String kEnglish(u"EN");
} // namespace

const DocumentationRendering ArxmlWriteTransformer4p0::kAutosar4Documentation = {&kEnglish, true, false, false};

void ArxmlWriteTransformer4p0::writeAutosar(const doc::MultiLanguageLongName& text, const Context& parent,
                                            const Krel::String& role) {
    writeMultiLanguageText(text.L4(), parent, role, tags::kL4);
}

void ArxmlWriteTransformer4p0::writeAutosar(const doc::MultiLanguageOverviewParagraph& text, const Context& parent,
                                            const Krel::String& role) {
    writeMultiLanguageText(text.L2(), parent, role, tags::kL2);
}

void ArxmlWriteTransformer4p0::writeAutosar(const doc::MultiLanguagePlainText& text, const Context& parent,
                                            const Krel::String& role) {
    writeMultiLanguageText(text.L10(), parent, role, tags::kL10);
}

void ArxmlWriteTransformer4p0::writeAutosar(const doc::DocRevision& revision, const Context& parent,
                                            const Krel::String&) {
    writeDocRevision(revision, parent);
}

void ArxmlWriteTransformer4p0::writeAutosar(const doc::Modification& modification, const Context& parent,
                                            const Krel::String&) {
    writeModification(modification, parent);
}

} // namespace Transforms
} // namespace mmArplatform
