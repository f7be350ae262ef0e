#pragma once
// ArxmlWriteTransformerBase: the abstract base of both ARXML writers (release 3.1.4 and AUTOSAR 4.0).
//
// The framework's XMI writer calls contextSequenceCreator for the object it offers; the object is
// dispatched by its metaclass through the writer's Autosar family table to a writeAutosar overload,
// and everything is streamed through AutosarElement builders (AutosarElement.hpp); the creator
// always returns an empty sequence.
//
// Eight dispatch families: Autosar, Port, Interface, Composition, Type, Bhv, IRef, Const. A family
// table maps metaclasses to the concrete writer's typed overloads (writeAutosar, writeAutosarPort,
// ... writeAutosarConst); an object of an unlisted class reaches the family's virtual catch-all.
// The catch-alls of the seven non-Autosar families throw NoSuchVisitable; the Autosar catch-all is
// the writer's fallback, which asks the other families' tables in turn which one has a writer for
// the class, and logs what none of them takes.
//
// Adding a writer for a class C in a family F (for example the Type family):
//   1. declare `void writeAutosarType(const types::C&, const Krel::Serializer::Context& parent,
//      const Krel::String& role);` in the concrete writer (with `using` of the catch-all if needed);
//   2. name family F in C's row of WriterClasses.def, in the column of that writer's schema.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <boost/core/noncopyable.hpp>

#include "Krel/CooperativeVisitor.hpp"
#include "Krel/Sequence.hpp"
#include "Krel/Serializer/Context.hpp"
#include "Krel/Serializer/ContextSequence.hpp"
#include "Krel/Serializer/Transformer.hpp"
#include "Velmora/metamodel/arplatform/port/PortAnnotation.hpp"
#include "Velmora/metamodel/arplatform/port/PortComSpec.hpp"
#include "Velmora/metamodel/arplatform/port/PortInfo.hpp"
#include "Velmora/metamodel/foundation/Domain.hpp"
#include "Velmora/metamodel/foundation/NamedElement.hpp"
#include "arxml/writer/DelayedElement.hpp"

namespace Krel {
namespace Serializer {
class TransformingXmiWriter;
class VisitableContext;
} // namespace Serializer
} // namespace Krel
namespace Velmora {
namespace metamodel {
namespace arplatform {
namespace common {
class AUTOSAR;
}
} // namespace arplatform
} // namespace metamodel
} // namespace Velmora

namespace mmArplatform {
namespace Transforms {

// The schema of a writer: the column of WriterClasses.def its tables are made of.
enum class WriterSchema { Release314, Autosar4 };

namespace detail {
// What the builders of one writer reuse, so that sending events costs no allocation: the sequence
// handed to the output writer, one end event, one leaf event, and the records of element events
// that were closed and that nothing holds any more. The events made here are those that
// ArxmlWriteTransformerBase::makeContext makes for an empty parent; copy-on-write keeps a copy that
// a caller holds as it was when the record is used again.
class EventScratch {
public:
    Krel::Serializer::ContextSequence events;
    Krel::Serializer::Context end;

    // An element event, kept open by a builder (in a spare record when there is one). The events
    // carry no parent fields: the output writer nests them by their order and reads none.
    Krel::Serializer::Context element(std::uint16_t kinds, const Krel::String& tag, const Krel::String& value);
    // Keeps the record of an element event for reuse when nothing else holds it; empties it.
    void recycle(Krel::Serializer::Context& element) noexcept;
    // The event of a leaf (value element, reference, attribute, mixed content), which is sent and
    // closed at once: one record serves every leaf.
    Krel::Serializer::Context& leaf(std::uint16_t kinds, const Krel::String& tag, const Krel::String& value);
    // The tags of a "/"-separated chain of tags (runs of "/" count as one), each a text of its own
    // that is the same from call to call: the output writer then finds each as a name it wrote.
    // Empty for a chain without a tag.
    const std::vector<Krel::String>& chainTags(const Krel::String& chain);

private:
    static constexpr std::size_t kSpareElements = 32;
    // Sets every field the builders' events use, so that nothing of the record's previous event is
    // left; no record of the scratch gets parent fields.
    static void setUp(Krel::Serializer::Context& event, std::uint16_t kinds, const Krel::String& tag,
                      const Krel::String& value);
    Krel::Serializer::Context fLeaf;
    std::vector<Krel::Serializer::Context> fSpareElements;
    // The chains split so far (the writers' chains are a few constants), by the place of their text.
    static constexpr std::size_t kChains = 16;
    std::vector<std::pair<Krel::String, std::vector<Krel::String>>> fChains;
};
} // namespace detail

// Thrown by a family's catch-all: the family has no writer for the object's metaclass. Only the
// writers' fallbacks catch it.
class NoSuchVisitable : public std::exception {
public:
    ~NoSuchVisitable() override;
};

class ArxmlWriteTransformerBase : public Krel::Serializer::Transformer,
                                  private boost::noncopyable,
                                  public Krel::CooperativeVisitor::VisitorBase {
public:
    using Context = Krel::Serializer::Context;
    using ContextSequence = Krel::Serializer::ContextSequence;
    using Signature = void(Krel::ClassObject, const Krel::Serializer::Context&, const Krel::String);
    using DispatchTable = Krel::CooperativeVisitor::internal::DispatchTable<Signature>;
    using PortAnnotation = Velmora::metamodel::arplatform::port::PortAnnotation;
    using PortComSpec = Velmora::metamodel::arplatform::port::PortComSpec;
    using ImmutablePortInfo = Velmora::metamodel::arplatform::port::ImmutablePortInfo;

    // The family tags: they choose which overload a table entry calls.
    KREL_DISPATCH_FAMILY(WriteAutosarInvoker, writeAutosar);
    KREL_DISPATCH_FAMILY(WriteAutosarPortInvoker, writeAutosarPort);
    KREL_DISPATCH_FAMILY(WriteAutosarInterfaceInvoker, writeAutosarInterface);
    KREL_DISPATCH_FAMILY(WriteAutosarCompositionInvoker, writeAutosarComposition);
    KREL_DISPATCH_FAMILY(WriteAutosarTypeInvoker, writeAutosarType);
    KREL_DISPATCH_FAMILY(WriteAutosarBhvInvoker, writeAutosarBhv);
    KREL_DISPATCH_FAMILY(WriteAutosarIRefInvoker, writeAutosarIRef);
    KREL_DISPATCH_FAMILY(WriteAutosarConstInvoker, writeAutosarConst);

    // The static table of writer class W for family tag F over the listed metaclasses.
    template <class W, class F, class... Classes>
    using TableOf = Krel::CooperativeVisitor::internal::StaticDispatchTableGenerator<
        Signature, W, F, Krel::CooperativeVisitor::TypeList<Classes...>>;

    class AutosarElement;
    template <class T>
    struct DelayedSequence;

    ArxmlWriteTransformerBase();
    ~ArxmlWriteTransformerBase() override;

    // --- Virtual operations -------------------------------------------------------------------

    // The Autosar catch-all: the writer's fallback over the other families.
    virtual void writeAutosar(const Krel::ClassObject& object, const Context& parent, const Krel::String& role) = 0;
    virtual void writeAutosarPort(const Krel::ClassObject& object, const Context& parent, const Krel::String& role) = 0;
    virtual void writeAutosarComposition(const Krel::ClassObject& object, const Context& parent,
                                         const Krel::String& role) = 0;
    virtual void writeAutosarInterface(const Krel::ClassObject& object, const Context& parent,
                                       const Krel::String& role) = 0;
    virtual void writeAutosarType(const Krel::ClassObject& object, const Context& parent, const Krel::String& role) = 0;
    virtual void writeAutosarBhv(const Krel::ClassObject& object, const Context& parent, const Krel::String& role) = 0;
    virtual void writeAutosarIRef(const Krel::ClassObject& object, const Context& parent, const Krel::String& role) = 0;
    virtual void writeAutosarConst(const Krel::ClassObject& object, const Context& parent, const Krel::String& role) = 0;
    virtual std::u16string getModelName() const = 0;
    // Defaults: the element's name (+ "_" + role), and the "/"-joined short names of the named
    // owners up to the AUTOSAR root (empty when one of them has no name).
    virtual std::u16string getAutosarShortName(const Velmora::metamodel::foundation::ImmutableNamedElement& element,
                                               const Krel::String& role);
    virtual std::u16string getAutosarQualifiedName(
        const Velmora::metamodel::foundation::ImmutableNamedElement& element, const Krel::String& role);
    // The element being written lacks `part` (the tag it would be written as) and is written without
    // it. Default: nothing is said.
    virtual void reportIncomplete(const Krel::String& /*part*/) {}

    // --- Output writer and dispatch -------------------------------------------------------------

    void setTransformingWriter(Krel::Serializer::TransformingXmiWriter* writer) noexcept { fWriter = writer; }
    Krel::Serializer::TransformingXmiWriter* getTransformingWriter() const noexcept { return fWriter; }
    // True when there is no output writer or it has failed: builders then send nothing.
    bool outputFailed() const noexcept;
    // True when what the builders send now is written: there is an output writer, it has not
    // failed, and it keeps its input (the first pass drops it). While it is false the writers skip
    // what is output only (texts, values, references); never what has effects beyond the output
    // (placement and names, UUIDs given to elements, visits of children, messages, failures).
    bool sendsOutput() const noexcept;

    // The creator bound into the framework's writers: dispatches the object through the Autosar
    // table (empty parent, empty role) and returns an empty sequence. The twins use their family.
    ContextSequence contextSequenceCreator(const Krel::ImmutableClassObject& object, Krel::Serializer::VisitableContext&);
    ContextSequence contextSequenceCreatorPort(const Krel::ImmutableClassObject& object, Krel::Serializer::VisitableContext&);
    ContextSequence contextSequenceCreatorComposition(const Krel::ImmutableClassObject& object,
                                                      Krel::Serializer::VisitableContext&);
    ContextSequence contextSequenceCreatorInterface(const Krel::ImmutableClassObject& object,
                                                    Krel::Serializer::VisitableContext&);
    ContextSequence contextSequenceCreatorType(const Krel::ImmutableClassObject& object, Krel::Serializer::VisitableContext&);
    ContextSequence contextSequenceCreatorBhv(const Krel::ImmutableClassObject& object, Krel::Serializer::VisitableContext&);
    ContextSequence contextSequenceCreatorIRef(const Krel::ImmutableClassObject& object, Krel::Serializer::VisitableContext&);
    ContextSequence contextSequenceCreatorConst(const Krel::ImmutableClassObject& object, Krel::Serializer::VisitableContext&);

    // Dispatch of a child through a family table. A null object raises "Visitation on null object".
    void writeAutosarVisit(const Krel::ClassObject& object, const Context& parent, const Krel::String& role);
    void writeAutosarPortVisit(const Krel::ClassObject& object, const Context& parent, const Krel::String& role);
    void writeAutosarCompositionVisit(const Krel::ClassObject& object, const Context& parent, const Krel::String& role);
    void writeAutosarInterfaceVisit(const Krel::ClassObject& object, const Context& parent, const Krel::String& role);
    void writeAutosarTypeVisit(const Krel::ClassObject& object, const Context& parent, const Krel::String& role);
    void writeAutosarBhvVisit(const Krel::ClassObject& object, const Context& parent, const Krel::String& role);
    void writeAutosarIRefVisit(const Krel::ClassObject& object, const Context& parent, const Krel::String& role);
    void writeAutosarConstVisit(const Krel::ClassObject& object, const Context& parent, const Krel::String& role);

    // The table pointers (null until the concrete constructor sets them).
    const DispatchTable* getAutosarTable() const noexcept { return fAutosarTable; }
    const DispatchTable* getPortTable() const noexcept { return fPortTable; }
    const DispatchTable* getInterfaceTable() const noexcept { return fInterfaceTable; }
    const DispatchTable* getCompositionTable() const noexcept { return fCompositionTable; }
    const DispatchTable* getTypeTable() const noexcept { return fTypeTable; }
    const DispatchTable* getBhvTable() const noexcept { return fBhvTable; }
    const DispatchTable* getIRefTable() const noexcept { return fIRefTable; }
    const DispatchTable* getConstTable() const noexcept { return fConstTable; }

    // --- UUIDs and names --------------------------------------------------------------------------

    // The UUID stored on the object for the kind (role); when none is stored, one derived from the
    // object and the seed kind + "#" + model name + "#" + model UUID, stored back. Empty for an
    // object outside the model being written.
    std::u16string getUuid(const Krel::ClassObject& object, const Krel::String& kind) const;
    // getUuid as the stored text itself, for the builders (no copy of its characters).
    Krel::String uuidText(const Krel::ClassObject& object, const Krel::String& kind) const;
    // The model UUID from the root's "META_MODEL_UUID" information, or a new random one stored there.
    void setModelUUID(const Velmora::metamodel::arplatform::common::AUTOSAR& root);
    const std::u16string& getModelUuid() const noexcept { return fModelUuid; }
    // The seed of derived UUIDs: role + "#" + model name + "#" + model UUID.
    std::u16string uuidSeed(const Krel::String& role) const;
    // Stores the element's qualified name under the tool name "ARXML" (elements of the written model).
    void setAutosarExternalInfo(const Velmora::metamodel::foundation::ImmutableNamedElement& element,
                                const Krel::String& role);
    // The domain whose root is being written (null before the root writer ran).
    const Velmora::metamodel::foundation::Domain& getDomain() const noexcept { return fDomain; }
    // True when the object belongs to the model of the recorded domain.
    bool isInWrittenModel(const Krel::ClassObject& object) const;
    // The tool-info kind of the DESTs kept from files of this writer's schema (ToolInfoHelper.hpp):
    // a reference to a target no file defined keeps the DEST it was read with only in that schema.
    const char16_t* keptDestKind() const noexcept { return fKeptDestKind; }

    // --- Element builders (AutosarElement.hpp) --------------------------------------------------

    // A root element (no parent); its start tag is written at once.
    AutosarElement addElement(const Krel::String& tag);
    // A model element in its normal rendering, or in the given role: UUID, SHORT-NAME, comments.
    AutosarElement addElement(const Context& parent, const Krel::String& tag,
                              const Velmora::metamodel::foundation::NamedElement& element);
    AutosarElement addElement(const Context& parent, const Krel::String& tag,
                              const Velmora::metamodel::foundation::NamedElement& element, const Krel::String& role,
                              bool unused);
    // UUID attribute only when uuid is not empty, SHORT-NAME only when shortName is not empty.
    AutosarElement addElement(const Context& parent, const Krel::String& tag, const Krel::String& shortName,
                              const Krel::String& uuid);
    AutosarElement addValueElement(const Context& parent, const Krel::String& tag, const Krel::String& value);

    // A new event with the kind flags (Krel::Serializer::Context::Kind bits), the tag or attribute
    // name, the value, and its parent fields set from the parent.
    static Context makeContext(std::uint16_t kinds, const Context& parent, const Krel::String& roleName,
                               const Krel::String& value);
    // Context makers: build the event, append it to the sequence and return a copy.
    static Context createElementContext(ContextSequence& sequence, const Context& parent, const Krel::String& tag);
    static Context createValueElementContext(ContextSequence& sequence, const Context& parent, const Krel::String& tag,
                                             const Krel::String& value);
    static Context createAttributeContext(ContextSequence& sequence, const Context& parent, const Krel::String& name,
                                          const Krel::String& value);
    static Context createCommentContext(ContextSequence& sequence, const Context& parent, const std::u16string& text);
    // Sends one attribute for the element context at once.
    Context addAttribute(const Context& element, const Krel::String& name, const Krel::String& value);

    // --- Port information (collected before a port element opens) -------------------------------

    // The annotations (com specs) of the port infos, each once, in order; each is recorded with the
    // port info holding it (a later one replaces an earlier one). What an earlier call recorded is
    // dropped: a port's com specs and annotations are written right after they are collected.
    template <class PI>
    Krel::Sequence<PortAnnotation> collectPortAnnotations(const Krel::Sequence<PI>& portInfos);
    template <class PI>
    Krel::Sequence<PortComSpec> collectPortComSpecs(const Krel::Sequence<PI>& portInfos);
    // Find-or-insert: the port info recorded for the object; a null one when never collected.
    ImmutablePortInfo& portInfoOf(const PortAnnotation& annotation) { return annotationPortInfos[annotation]; }
    ImmutablePortInfo& portInfoOf(const PortComSpec& comSpec) { return comSpecPortInfos[comSpec]; }

    std::map<PortAnnotation, ImmutablePortInfo, ByObjectIdentity> annotationPortInfos;
    std::map<PortComSpec, ImmutablePortInfo, ByObjectIdentity> comSpecPortInfos;

protected:
    using FamilyVisit = void (ArxmlWriteTransformerBase::*)(const Krel::ClassObject&, const Context&,
                                                            const Krel::String&);
    // A family, by its table.
    using Family = const DispatchTable* ArxmlWriteTransformerBase::*;
    // The writers' fallback: the first of the given families, in order, whose table has a writer for
    // the object's class writes it; a family without one is passed over unasked (its catch-all is
    // not reached). A NoSuchVisitable out of the writer (a catch-all reached inside it) moves on to
    // the next family. When none has a writer, the object is logged ("writeAutosar skipping element
    // of meta-class: %s") and skipped. Any other exception passes through.
    void writeThroughFamilies(std::initializer_list<Family> families, const Krel::ClassObject& object,
                              const Context& parent, const Krel::String& role);
    // The fallback's line for an object that no family writes: "writeAutosar skipping element of
    // meta-class: %s" with its metaclass name, through the framework's error log.
    static void logSkipped(const Krel::ClassObject& object);
    // Dispatch through a table that must be set.
    void dispatchThrough(const DispatchTable* table, const Krel::ClassObject& object, const Context& parent,
                         const Krel::String& role);
    // Sets the eight family tables of writer class W to the classes schema S lists for each family
    // in WriterClasses.def (defined in WriterClassList.hpp).
    template <class W, WriterSchema S>
    void setFamilyTables();
    // Records the domain being written (root writers).
    void setDomain(const Velmora::metamodel::foundation::Domain& domain);

    const DispatchTable* fAutosarTable = nullptr;
    const DispatchTable* fPortTable = nullptr;
    const DispatchTable* fInterfaceTable = nullptr;
    const DispatchTable* fCompositionTable = nullptr;
    const DispatchTable* fTypeTable = nullptr;
    const DispatchTable* fBhvTable = nullptr;
    const DispatchTable* fIRefTable = nullptr;
    const DispatchTable* fConstTable = nullptr;
    Velmora::metamodel::foundation::Domain fDomain;
    Krel::Serializer::TransformingXmiWriter* fWriter = nullptr;
    const char16_t* fKeptDestKind = nullptr;
    std::u16string fModelUuid;

private:
    // Sends a complete leaf context (its start, then its end when it is an element) to the writer.
    void sendLeaf(Krel::Serializer::TransformingXmiWriter* writer, const Context& context);
    void buildQualifiedName(const Krel::ClassObject& element, std::u16string& result, const Krel::String& role);
    Krel::Model fModel;  // the model of fDomain, for cheap membership tests
    detail::EventScratch fScratch;
};

namespace detail {
// The com spec of a port info: the NV data infos keep theirs under "ComSpec".
template <class PI>
auto comSpecOf(const PI& info, int) -> decltype(info.ComSpec()) {
    return info.hasComSpec() ? info.ComSpec() : decltype(info.ComSpec())();
}
template <class PI>
Velmora::metamodel::arplatform::port::PortComSpec comSpecOf(const PI& info, long) {
    return info.hasComSpec() ? info.comSpec() : Velmora::metamodel::arplatform::port::PortComSpec();
}
} // namespace detail

template <class PI>
Krel::Sequence<ArxmlWriteTransformerBase::PortAnnotation> ArxmlWriteTransformerBase::collectPortAnnotations(
    const Krel::Sequence<PI>& portInfos) {
    Krel::Sequence<PortAnnotation> result = Krel::MakeSequence<PortAnnotation>(Krel::SequenceKind::Indexed, true);
    annotationPortInfos.clear();
    for (const PI& info : portInfos) {
        if (!info.hasAnnotation()) continue;
        const PortAnnotation annotation = info.annotation();
        annotationPortInfos[annotation] = ImmutablePortInfo(Velmora::metamodel::arplatform::port::PortInfo(info));
        result.append(annotation);
    }
    return result;
}

template <class PI>
Krel::Sequence<ArxmlWriteTransformerBase::PortComSpec> ArxmlWriteTransformerBase::collectPortComSpecs(
    const Krel::Sequence<PI>& portInfos) {
    Krel::Sequence<PortComSpec> result = Krel::MakeSequence<PortComSpec>(Krel::SequenceKind::Indexed, true);
    comSpecPortInfos.clear();
    for (const PI& info : portInfos) {
        const PortComSpec comSpec(detail::comSpecOf(info, 0));
        if (!comSpec.isValid()) continue;
        comSpecPortInfos[comSpec] = ImmutablePortInfo(Velmora::metamodel::arplatform::port::PortInfo(info));
        result.append(comSpec);
    }
    return result;
}

} // namespace Transforms
} // namespace mmArplatform
