// The writer base: dispatch through the family tables, UUIDs, default names and context makers.
#include "arxml/writer/ArxmlWriteTransformerBase.hpp"

#include <pthread.h>

#include <algorithm>

#include "Krel/Exception.hpp"
#include "Krel/Log.hpp"
#include "Krel/Serializer/XmiWriter.hpp"
#include "Krel/Uuid.hpp"
#include "Tamsk/UUID.hpp"
#include "Velmora/metamodel/arplatform/common/AUTOSAR.hpp"
#include "arxml/core/ToolInfoHelper.hpp"
#include "arxml/writer/AutosarElement.hpp"
#include "arxml/writer/DelayedElement.hpp"

namespace mmArplatform {
namespace Transforms {

namespace mm = Velmora::metamodel;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;

// Hands model objects to the writers of their families through dispatch tables, and supplies what
// those writers share: stack limits, UUIDs, names and serializer contexts. A visit goes through
// dispatchThrough, which checks the remaining stack before the table calls back into this writer
// with the object, parent and role. The UUID methods read fModel and fModelUuid, so setDomain and
// setModelUUID have to run before UUIDs are requested. Contexts are either collected in a
// ContextSequence for the caller or sent straight to fWriter through the reusable buffers of
// fScratch.
NoSuchVisitable::~NoSuchVisitable() = default;

namespace {

// The writers call one another once per level of the model, so a model nested as deep as the import
// allows could outgrow a small call stack. Below this address of the calling thread's stack (a
// quarter of it, at most 256 KB, left for the work of one element) a further level is refused with
// an error instead.
const char* stackFloor() {
    // Worked out once per thread, since each thread has its own stack and the query is too costly
    // to repeat for every element. A null result means the limits could not be read, and
    // dispatchThrough then skips its depth check.
    thread_local const char* const floor = [] {
        pthread_attr_t attr;
        if (::pthread_getattr_np(::pthread_self(), &attr) != 0) return static_cast<const char*>(nullptr);
        void* base = nullptr;
        std::size_t size = 0;
        // The outcome is kept in a variable so that the attributes are destroyed on both paths
        // before it is tested.
        const bool known = ::pthread_attr_getstack(&attr, &base, &size) == 0;
        ::pthread_attr_destroy(&attr);
        if (!known) return static_cast<const char*>(nullptr);
        // The base is the lowest address and the stack grows down towards it, so the reserve is
        // added to the base. An 8 MB stack reserves 256 KB, because a quarter would be 2 MB; a 512
        // KB stack reserves 128 KB.
        return static_cast<const char*>(base) + std::min<std::size_t>(256 * 1024, size / 4);
    }();
    return floor;
}

} // namespace

ArxmlWriteTransformerBase::ArxmlWriteTransformerBase() = default;
ArxmlWriteTransformerBase::~ArxmlWriteTransformerBase() = default;

// A missing writer counts as failed. This is not the opposite of sendsOutput: with a healthy
// writer that discards its output, both return false.
bool ArxmlWriteTransformerBase::outputFailed() const noexcept { return !fWriter || fWriter->failed; }

bool ArxmlWriteTransformerBase::sendsOutput() const noexcept {
    return fWriter && !fWriter->failed && !fWriter->discardsOutput();
}

// --- Dispatch ----------------------------------------------------------------------------------

void ArxmlWriteTransformerBase::dispatchThrough(const DispatchTable* table, const Krel::ClassObject& object,
                                                const Context& parent, const Krel::String& role) {
    KREL_ASSERT(table != nullptr, "This writer has no dispatch table for the family");
    const char* const floor = stackFloor();
    // The address of the current frame stands for the depth reached so far. Testing it before the
    // table is called means the error is raised while there is still stack left to build the
    // message and unwind.
    if (floor && static_cast<const char*>(__builtin_frame_address(0)) < floor)
        throw Krel::Exception("The model is nested too deeply to be exported with this stack size (" +
                              object.getMetaClass().getQualifiedName().to_string() + " '" +
                              Krel::ValueObject(object.get(object.getMetaClass().getProperty("Name"))).toString().to_string() +
                              "')");
    table->dispatch(*this, object, parent, role);
}

// Each use defines two entry points for one table. The visit form passes on parent and role; the
// creator form has neither, so it dispatches with empty ones and returns an empty sequence,
// leaving any output to the writer that was dispatched to.
#define QUARRIN_FAMILY_ENTRY(suffix, table)                                                                  \
    void ArxmlWriteTransformerBase::writeAutosar##suffix##Visit(const Krel::ClassObject& object,            \
                                                                const Context& parent, const Krel::String& role) { \
        dispatchThrough(table, object, parent, role);                                                        \
    }                                                                                                        \
    ContextSequence ArxmlWriteTransformerBase::contextSequenceCreator##suffix(                               \
        const Krel::ImmutableClassObject& object, Krel::Serializer::VisitableContext&) {                     \
        dispatchThrough(table, Krel::ClassObject(object), Context(), Krel::String());                        \
        return ContextSequence();                                                                            \
    }

// The empty suffix yields writeAutosarVisit and contextSequenceCreator, the general entry points
// that use fAutosarTable.
QUARRIN_FAMILY_ENTRY(, fAutosarTable)
QUARRIN_FAMILY_ENTRY(Port, fPortTable)
QUARRIN_FAMILY_ENTRY(Composition, fCompositionTable)
QUARRIN_FAMILY_ENTRY(Interface, fInterfaceTable)
QUARRIN_FAMILY_ENTRY(Type, fTypeTable)
QUARRIN_FAMILY_ENTRY(Bhv, fBhvTable)
QUARRIN_FAMILY_ENTRY(IRef, fIRefTable)
QUARRIN_FAMILY_ENTRY(Const, fConstTable)

#undef QUARRIN_FAMILY_ENTRY

void ArxmlWriteTransformerBase::writeThroughFamilies(std::initializer_list<Family> families,
                                                     const Krel::ClassObject& object, const Context& parent,
                                                     const Krel::String& role) {
    // The order of the list is the order of preference: the first family that handles the object
    // and finishes without NoSuchVisitable ends the search.
    for (const Family family : families) {
        // The family is a pointer to a member, so the table is the one this writer instance holds
        // at the time of the call.
        const DispatchTable* const table = this->*family;
        KREL_ASSERT(table != nullptr, "This writer has no dispatch table for the family");
        if (!table->handles(object)) continue;
        try {
            // Only NoSuchVisitable moves the search on to the next family. Other exceptions,
            // including the one for too deep nesting, leave the loop and reach the caller.
            dispatchThrough(table, object, parent, role);
            return;
        } catch (const NoSuchVisitable&) {
            // A catch-all of another family reached inside the family's writer.
        }
    }
    // Reached when no listed family took the object. It is logged and left out, and the export
    // carries on.
    logSkipped(object);
}

void ArxmlWriteTransformerBase::logSkipped(const Krel::ClassObject& object) {
    krelLogError("writeAutosar skipping element of meta-class: %s", object.getMetaClass().getName().c_str());
}

void DelayedElement::writeElement(ArxmlWriteTransformerBase* writer, const Context& parent) const {
    const Krel::String role = fRole;
    // A delayed object enters through the general table, with the role kept from when it was
    // recorded and the parent given now.
    writer->writeAutosarVisit(fObject, parent, role);
}

// --- UUIDs --------------------------------------------------------------------------------------

void ArxmlWriteTransformerBase::setDomain(const mm::foundation::Domain& domain) {
    fDomain = domain;
    // Cached because isInWrittenModel compares against it for each UUID request. An invalid domain
    // resets it to a default model.
    fModel = domain.isValid() ? domain.getModel() : Krel::Model();
}

bool ArxmlWriteTransformerBase::isInWrittenModel(const Krel::ClassObject& object) const {
    // Validity is tested first so that an object without a model cannot match an fModel that was
    // never set.
    return fModel.isValid() && object.getModel() == fModel;
}

std::u16string ArxmlWriteTransformerBase::uuidSeed(const Krel::String& role) const {
    std::u16string seed;
    const std::u16string modelName = getModelName();
    // The 2 is for the two separators, which are written even when a part is empty. An empty role,
    // model name "Demo" and model UUID "ab12" give "#Demo#ab12", 0 + 4 + 4 + 2 = 10 characters.
    seed.reserve(role.size() + modelName.size() + fModelUuid.size() + 2);
    seed.append(role.view()).append(1, u'#').append(modelName).append(1, u'#').append(fModelUuid);
    return seed;
}

std::u16string ArxmlWriteTransformerBase::getUuid(const Krel::ClassObject& object, const Krel::String& kind) const {
    return std::u16string(uuidText(object, kind).view());
}

Krel::String ArxmlWriteTransformerBase::uuidText(const Krel::ClassObject& object, const Krel::String& kind) const {
    // Objects of other models get an empty text, and nothing is stored on them.
    if (!isInWrittenModel(object)) return Krel::String();
    if (kind.empty()) {
        // The normal rendering: the plain text under "ARXML".
        static const Krel::String toolName(u"ARXML");
        // A stored id wins over a computed one, so the seed matters only the first time and a
        // later change of model name does not alter ids already given.
        const Krel::String stored = object.getExternalToolInfo(toolName).getExternalId();
        if (!stored.empty()) return stored;
        const Krel::String uuid = Krel::getUuid(object, uuidSeed(kind));
        object.setExternalToolInfo(Krel::ExternalToolInfo(toolName, uuid));
        return uuid;
    }
    const boost::shared_ptr<ExternalInfo> info = ToolInfoHelper::getExternalInfo(object, kind);
    Krel::String uuid = info->getUuid();
    if (uuid.empty()) {
        // Named kinds keep their UUID inside an ExternalInfo record. It is written back only when
        // a UUID was added, so reading an existing one leaves the model untouched.
        uuid = Krel::getUuid(object, uuidSeed(kind));
        info->setUuid(uuid);
        ToolInfoHelper::storeExternalInfo(object, kind, info);
    }
    return uuid;
}

void ArxmlWriteTransformerBase::setModelUUID(const mm::arplatform::common::AUTOSAR& root) {
    static const Krel::String kind(u"META_MODEL_UUID");
    fModelUuid = ToolInfoHelper::getExternalInfo(root, kind)->getUuid().str();
    // Since this UUID is part of every seed, an existing one is kept. A random one is made only
    // for a root that has none, and is then saved on the root so that the next export starts from
    // the same seed.
    if (!fModelUuid.empty()) return;
    fModelUuid = Tamsk::UUID::createRandomUuid().toUString();
    ToolInfoHelper::setUuid(root, kind, fModelUuid);
}

void ArxmlWriteTransformerBase::setAutosarExternalInfo(const mm::foundation::ImmutableNamedElement& element,
                                                       const Krel::String& role) {
    const Krel::ClassObject object(element);
    if (!isInWrittenModel(object) || !element.isValid()) return;
    object.setExternalToolInfo(Krel::ExternalToolInfo(u"ARXML", getAutosarQualifiedName(element, role)));
}

// --- Default names ------------------------------------------------------------------------------

std::u16string ArxmlWriteTransformerBase::getAutosarShortName(const mm::foundation::ImmutableNamedElement& element,
                                                              const Krel::String& role) {
    std::u16string name(element.Name().view());
    // Name "Speed" with role "Init" gives "Speed_Init"; with an empty role it stays "Speed".
    if (!role.empty()) name.append(1, u'_').append(role.view());
    return name;
}

std::u16string ArxmlWriteTransformerBase::getAutosarQualifiedName(
    const mm::foundation::ImmutableNamedElement& element, const Krel::String& role) {
    std::u16string result;
    buildQualifiedName(Krel::ClassObject(element), result, role);
    return result;
}

void ArxmlWriteTransformerBase::buildQualifiedName(const Krel::ClassObject& element, std::u16string& result,
                                                   const Krel::String& role) {
    const Krel::ClassObject owner = element.getContainer();
    // The path is built from the outermost owner inwards. Climbing stops at the AUTOSAR root or at
    // an owner that is not a NamedElement. The role is passed to each level, so "Swc" in "Pkg"
    // gives "/Pkg/Swc", and with role "R" "/Pkg_R/Swc_R".
    if (owner.isValid() && !mm::arplatform::common::AUTOSAR(owner).isValid() &&
        mm::foundation::NamedElement(owner).isValid()) {
        buildQualifiedName(owner, result, role);
        // An owner visited here is never the root, so an empty result means a name was missing
        // further up. Stopping keeps the whole path empty instead of returning a partial one.
        if (result.empty()) return;
    }
    if (mm::arplatform::common::AUTOSAR(element).isValid()) return;
    const std::u16string shortName = getAutosarShortName(mm::foundation::ImmutableNamedElement(element), role);
    if (shortName.empty()) {
        result.clear();
        return;
    }
    result.append(1, u'/').append(shortName);
}

// --- Builders and context makers ------------------------------------------------------------------

ArxmlWriteTransformerBase::AutosarElement ArxmlWriteTransformerBase::addElement(const Krel::String& tag) {
    return AutosarElement(this, tag);
}

ArxmlWriteTransformerBase::AutosarElement ArxmlWriteTransformerBase::addElement(
    const Context& parent, const Krel::String& tag, const mm::foundation::NamedElement& element) {
    return AutosarElement(this, parent, tag, element, false, Krel::String());
}

ArxmlWriteTransformerBase::AutosarElement ArxmlWriteTransformerBase::addElement(
    const Context& parent, const Krel::String& tag, const mm::foundation::NamedElement& element,
    const Krel::String& role, bool unused) {
    // The constructor takes the flag before the role, the reverse of this method's parameters.
    return AutosarElement(this, parent, tag, element, unused, role);
}

ArxmlWriteTransformerBase::AutosarElement ArxmlWriteTransformerBase::addElement(const Context& parent,
                                                                                const Krel::String& tag,
                                                                                const Krel::String& shortName,
                                                                                const Krel::String& uuid) {
    return AutosarElement(this, parent, tag, shortName, uuid);
}

ArxmlWriteTransformerBase::AutosarElement ArxmlWriteTransformerBase::addValueElement(const Context& parent,
                                                                                     const Krel::String& tag,
                                                                                     const Krel::String& value) {
    // The trailing bool picks the constructor for a value; two strings at the end would pick the
    // one for a short name and UUID.
    return AutosarElement(this, parent, tag, value, false);
}

Context ArxmlWriteTransformerBase::makeContext(std::uint16_t kinds, const Context& parent, const Krel::String& roleName,
                                               const Krel::String& value) {
    Context c;
    c.setKinds(kinds);
    // Empty texts are left unset, so callers pass an empty string for a part that does not apply,
    // as createCommentContext does for the role name.
    if (!roleName.empty()) c.setRoleName(roleName);
    if (!value.empty()) c.setValue(value);
    c.setParent(parent);
    return c;
}

namespace {
Context appended(ContextSequence& sequence, Context context) {
    sequence.addContext(context);
    // The context is also returned so that the caller can use it as the parent of further
    // contexts.
    return context;
}
} // namespace

Context ArxmlWriteTransformerBase::createElementContext(ContextSequence& sequence, const Context& parent,
                                                        const Krel::String& tag) {
    return appended(sequence, makeContext(Context::ElementKind, parent, tag, Krel::String()));
}

Context ArxmlWriteTransformerBase::createValueElementContext(ContextSequence& sequence, const Context& parent,
                                                             const Krel::String& tag, const Krel::String& value) {
    return appended(sequence, makeContext(Context::ElementKind | Context::ValueElementKind, parent, tag, value));
}

Context ArxmlWriteTransformerBase::createAttributeContext(ContextSequence& sequence, const Context& parent,
                                                          const Krel::String& name, const Krel::String& value) {
    return appended(sequence, makeContext(Context::AttributeKind, parent, name, value));
}

Context ArxmlWriteTransformerBase::createCommentContext(ContextSequence& sequence, const Context& parent,
                                                        const std::u16string& text) {
    return appended(sequence, makeContext(Context::CommentKind, parent, Krel::String(), Krel::String(text)));
}

Context ArxmlWriteTransformerBase::addAttribute(const Context& /*element*/, const Krel::String& name,
                                                const Krel::String& value) {
    // The element argument is ignored: the attribute is sent at once and belongs to whichever
    // element the writer has open, so it must be added before that element's content.
    const Context& c = fScratch.leaf(Context::AttributeKind, name, value);
    sendLeaf(fWriter, c);
    return c;
}

void ArxmlWriteTransformerBase::sendLeaf(Krel::Serializer::TransformingXmiWriter* writer, const Context& context) {
    if (!writer || writer->failed || writer->discardsOutput()) return;
    // The buffer is shared by all leaves of this writer, so it is emptied before use and after
    // each of the two calls.
    ContextSequence& events = fScratch.events;
    events.clear();
    events.addContext(context);
    writer->serializeContextsPre(events);
    events.clear();
    // Attributes and comments are complete after the first call. An element still needs its end
    // event, unless the writer failed while handling the start.
    if (!context.isElement() || writer->failed) return;
    fScratch.end.setRoleName(context.roleName());
    // The end event repeats the role name and kinds of the start, with EndElementKind added to the
    // bit mask.
    fScratch.end.setKinds(context.kinds() | Context::EndElementKind);
    events.addContext(fScratch.end);
    writer->serializeContextsPost(events);
    events.clear();
}

} // namespace Transforms
} // namespace mmArplatform
