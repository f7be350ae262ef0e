// The release-3.1.4 writer class: construction, settings, names, the dispatch fallback and the
// Domain entry.
#include "arxml/writer/ArxmlWriteTransformer.hpp"

#include "Krel/Exception.hpp"
#include "Velmora/metamodel/arplatform/common/AUTOSAR.hpp"
#include "Velmora/metamodel/foundation/DomainRoot.hpp"
#include "arxml/core/ToolInfoHelper.hpp"
#include "arxml/writer/ArxmlWriteTransformerImpl.hpp"
#include "arxml/writer/AutosarElement.hpp"

namespace mmArplatform {
namespace Transforms {

namespace mm = Velmora::metamodel;
using Krel::Serializer::Context;

// The implementation receives this pointer while the writer is still being built, so it can keep
// it but must not rely on members that the body below has yet to set. A derived writer runs this
// body first, so the 3.1.4 values hold until its own constructor replaces them.
ArxmlWriteTransformer::ArxmlWriteTransformer() : impl(new ArxmlWriteTransformerImpl(this)) {
    setSchema3Tables();
    fKeptDestKind = kRelease3ReferenceDestKind;
    // Marks COMPU as a prefix role: an element named Speed gets the short name COMPU_Speed for
    // this role, before it is made valid and cut to the maximum length. A name set by the user
    // takes precedence.
    impl->fPrefixRoles[u"COMPU"] = true;
}

ArxmlWriteTransformer::~ArxmlWriteTransformer() = default;

// --- Settings -----------------------------------------------------------------------------------

void ArxmlWriteTransformer::setModelName(const std::u16string& name) { impl->fModelName = name; }
void ArxmlWriteTransformer::setBehaviorPkgName(const std::u16string& name) { impl->fBehaviorPkgName = name; }
void ArxmlWriteTransformer::setInterfacePkgName(const std::u16string& name) { impl->fInterfacePkgName = name; }
void ArxmlWriteTransformer::setDataTypesPkgName(const std::u16string& name) { impl->fDataTypesPkgName = name; }
void ArxmlWriteTransformer::setSemanticsPkgName(const std::u16string& name) { impl->fSemanticsPkgName = name; }
void ArxmlWriteTransformer::setConstantSpecPkgName(const std::u16string& name) { impl->fConstantSpecPkgName = name; }
void ArxmlWriteTransformer::setImplementationPkgName(const std::u16string& name) {
    impl->fImplementationPkgName = name;
}
// Replaces the whole list; a second call does not append to the first.
void ArxmlWriteTransformer::setCodeDescriptorFiles(const Krel::Sequence<Krel::String>& files) {
    impl->fCodeDescriptorFiles = files;
}
void ArxmlWriteTransformer::setMaxShortNameLength(unsigned int length) { impl->fMaxShortNameLength = length; }

// Paths are kept per name and then per role, so one element can have a different path for each
// role. Repeating the same name and role overwrites the earlier path, while a new role leaves the
// others in place.
void ArxmlWriteTransformer::mapQnameToAutosarPath(const std::u16string& qualifiedName, const std::u16string& path,
                                                  const Krel::String& role) {
    impl->fQnameUserPaths[qualifiedName][role.str()] = path;
}

// Keyed by the element itself instead of its qualified name, in a map separate from that of
// mapQnameToAutosarPath. An atomic component needs an entry here for its SWC-IMPLEMENTATION to be
// written.
void ArxmlWriteTransformer::mapNamedElementToAutosarPath(const NamedElement& element, const std::u16string& path,
                                                         const Krel::String& role) {
    impl->fElementUserPaths[Krel::ClassObject(element)][role.str()] = path;
}

void ArxmlWriteTransformer::split(const Krel::Sequence<Krel::ClassObject>& objects, const std::u16string& file,
                                  const Krel::String& role) {
    // Each object is registered on its own with the same file and role; an empty sequence
    // registers nothing.
    for (const Krel::ClassObject& object : objects) impl->split(object, file, role);
}

void ArxmlWriteTransformer::split(const Krel::Sequence<Krel::String>& qualifiedNames, const std::u16string& file,
                                  const Krel::String& role) {
    for (const Krel::String& qualifiedName : qualifiedNames) impl->split(qualifiedName, file, role);
}

// Writer and path go into two maps under the same file key, so both must be set together. A second
// call for a file replaces both. The writer is passed as a raw pointer and nothing here deletes
// it.
void ArxmlWriteTransformer::setAdditionalWriter(const std::u16string& file,
                                                Krel::Serializer::TransformingXmiWriter* writer,
                                                const std::u16string& path) {
    impl->fFileWriters[file] = writer;
    impl->fFilePaths[file] = path;
}

// --- Names --------------------------------------------------------------------------------------

std::u16string ArxmlWriteTransformer::getModelName() const { return impl->fModelName; }

std::u16string ArxmlWriteTransformer::getAutosarShortName(const ImmutableNamedElement& element,
                                                          const Krel::String& role) {
    return impl->computeShortName(NamedElement(element), role);
}

// Unlike the short name, which is computed on request, this is looked up among the names recorded
// during the write, so the result depends on how far the write has come.
std::u16string ArxmlWriteTransformer::getAutosarQualifiedName(const ImmutableNamedElement& element,
                                                              const Krel::String& role) {
    return impl->getQName(Krel::ClassObject(element), role);
}

void ArxmlWriteTransformer::reportIncomplete(const Krel::String& part) {
    impl->reportIncomplete(part);
}

// --- Dispatch -----------------------------------------------------------------------------------

void ArxmlWriteTransformer::writeAutosar(const Krel::ClassObject& object, const Context& parent,
                                         const Krel::String& role) {
    // The order decides the result: an object with writers in both the Bhv and Const families is
    // written by Bhv. The Interface family is not in the list.
    writeThroughFamilies({&ArxmlWriteTransformer::fTypeTable, &ArxmlWriteTransformer::fBhvTable,
                          &ArxmlWriteTransformer::fIRefTable, &ArxmlWriteTransformer::fConstTable,
                          &ArxmlWriteTransformer::fPortTable, &ArxmlWriteTransformer::fCompositionTable},
                         object, parent, role);
}

// Throwing, instead of returning, keeps "no writer for this class" distinct from a writer that
// deliberately writes nothing, such as the one for a data write completed event.
void ArxmlWriteTransformer::writeAutosarPort(const Krel::ClassObject&, const Context&, const Krel::String&) {
    throw NoSuchVisitable();
}
void ArxmlWriteTransformer::writeAutosarComposition(const Krel::ClassObject&, const Context&, const Krel::String&) {
    throw NoSuchVisitable();
}
void ArxmlWriteTransformer::writeAutosarInterface(const Krel::ClassObject&, const Context&, const Krel::String&) {
    throw NoSuchVisitable();
}
// Overloads are chosen by static type, so a direct call with a plain ClassObject lands here even
// if it holds a Matrix.
void ArxmlWriteTransformer::writeAutosarType(const Krel::ClassObject&, const Context&, const Krel::String&) {
    throw NoSuchVisitable();
}
void ArxmlWriteTransformer::writeAutosarBhv(const Krel::ClassObject&, const Context&, const Krel::String&) {
    throw NoSuchVisitable();
}
void ArxmlWriteTransformer::writeAutosarIRef(const Krel::ClassObject&, const Context&, const Krel::String&) {
    throw NoSuchVisitable();
}
void ArxmlWriteTransformer::writeAutosarConst(const Krel::ClassObject&, const Context&, const Krel::String&) {
    throw NoSuchVisitable();
}

void ArxmlWriteTransformer::writeAutosar(const mm::foundation::Domain& domain, const Context& parent,
                                         const Krel::String& role) {
    const Krel::Sequence<mm::foundation::DomainRoot> roots = domain.RootPackage();
    // An empty domain is valid and writes nothing; returning here also keeps front() below from
    // being called on an empty sequence.
    if (roots.empty()) return;
    // With no root the method has already returned, one root passes, and two or more fail the
    // assertion.
    KREL_ASSERT_AT("arxml/ArxmlWriteTransformer", 456, roots.size() == 1,
                   "Domain doesn't contain an AUTOSAR RootPackage");
    // Going through the visit leaves the choice of the root's writer to the dispatch, where a
    // direct call would be bound to the overload visible in this class.
    writeAutosarVisit(mm::arplatform::common::AUTOSAR(roots.front()), parent, role);
}

} // namespace Transforms
} // namespace mmArplatform
