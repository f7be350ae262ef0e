#pragma once
// ArxmlWriteTransformer: the ARXML writer of AUTOSAR release 3.1.4, and the base of the AUTOSAR 4.0
// writer ArxmlWriteTransformer4p0, which reuses its construction, settings, split-file registration,
// accessors, names and the shared writers below (root frame, packages, identifiable content, compu
// methods, type category, axis index).
//
// The exporter creates it, configures it through the setters and split, gives it its output
// writers (setTransformingWriter, setAdditionalWriter), and the framework then drives it through
// contextSequenceCreator.
#include <string>
#include <utility>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "arxml/writer/ArxmlWriteTransformerBase.hpp"

namespace Velmora {
namespace metamodel {
namespace arplatform {
namespace common {
class AUTOSAR;
class Package;
} // namespace common
} // namespace arplatform
namespace types {
class CompuMethod;
class Dimension;
class SharedAxisType;
class Unit;
} // namespace types
namespace foundation {
class Type;
}
} // namespace metamodel
} // namespace Velmora

namespace mmArplatform {
namespace Transforms {

class ArxmlWriteTransformerImpl;

class ArxmlWriteTransformer : public ArxmlWriteTransformerBase {
public:
    using NamedElement = Velmora::metamodel::foundation::NamedElement;
    using ImmutableNamedElement = Velmora::metamodel::foundation::ImmutableNamedElement;
    using Pairs = std::vector<std::pair<std::u16string, std::u16string>>;
    using Texts = std::vector<std::u16string>;

    ArxmlWriteTransformer();
    ~ArxmlWriteTransformer() override;

    // --- Settings (before the write) ----------------------------------------------------------
    void setModelName(const std::u16string& name);
    void setBehaviorPkgName(const std::u16string& name);
    void setInterfacePkgName(const std::u16string& name);
    void setDataTypesPkgName(const std::u16string& name);
    void setSemanticsPkgName(const std::u16string& name);
    void setConstantSpecPkgName(const std::u16string& name);
    void setImplementationPkgName(const std::u16string& name);
    void setCodeDescriptorFiles(const Krel::Sequence<Krel::String>& files);
    void setMaxShortNameLength(unsigned int length);
    void mapQnameToAutosarPath(const std::u16string& qualifiedName, const std::u16string& path, const Krel::String& role);
    void mapNamedElementToAutosarPath(const NamedElement& element, const std::u16string& path, const Krel::String& role);
    void split(const Krel::Sequence<Krel::ClassObject>& objects, const std::u16string& file, const Krel::String& role);
    void split(const Krel::Sequence<Krel::String>& qualifiedNames, const std::u16string& file, const Krel::String& role);
    void setAdditionalWriter(const std::u16string& file, Krel::Serializer::TransformingXmiWriter* writer,
                             const std::u16string& path);

    // --- Accessors --------------------------------------------------------------------------------
    Krel::Serializer::TransformingXmiWriter* getWriter() const noexcept { return fWriter; }
    Velmora::metamodel::foundation::Domain getModel() const { return fDomain; }
    ArxmlWriteTransformerImpl& getImpl() const noexcept { return *impl; }

    // --- Virtual operations -------------------------------------------------------------------
    // The fallback for an object the Autosar table does not list: the families Type, Bhv, IRef,
    // Const, Port, Composition in this order; when none has a writer, the object is logged
    // ("writeAutosar skipping element of meta-class: %s") and skipped.
    void writeAutosar(const Krel::ClassObject& object, const Context& parent, const Krel::String& role) override;
    // The family catch-alls: throw NoSuchVisitable.
    void writeAutosarPort(const Krel::ClassObject& object, const Context& parent, const Krel::String& role) override;
    void writeAutosarComposition(const Krel::ClassObject& object, const Context& parent,
                                 const Krel::String& role) override;
    void writeAutosarInterface(const Krel::ClassObject& object, const Context& parent,
                               const Krel::String& role) override;
    void writeAutosarType(const Krel::ClassObject& object, const Context& parent, const Krel::String& role) override;
    void writeAutosarBhv(const Krel::ClassObject& object, const Context& parent, const Krel::String& role) override;
    void writeAutosarIRef(const Krel::ClassObject& object, const Context& parent, const Krel::String& role) override;
    void writeAutosarConst(const Krel::ClassObject& object, const Context& parent, const Krel::String& role) override;
    std::u16string getModelName() const override;
    // The user's name for (element, role), else the element's name (role + "_" + name for prefix
    // roles), made a valid SHORT-NAME of at most the configured length.
    std::u16string getAutosarShortName(const ImmutableNamedElement& element, const Krel::String& role) override;
    // The qualified name recorded for (element, role) while writing, or "NO REF FOUND".
    std::u16string getAutosarQualifiedName(const ImmutableNamedElement& element, const Krel::String& role) override;
    // xmlWriterIncompleteElement with the path of the element being written, in the second pass.
    void reportIncomplete(const Krel::String& part) override;

    // --- Root frame, packages and identifiables (release 3.1.4) ---------------------------------
    void writeAutosar(const Velmora::metamodel::foundation::Domain& domain, const Context& parent,
                      const Krel::String& role);
    void writeAutosar(const Velmora::metamodel::arplatform::common::AUTOSAR& root, const Context& parent,
                      const Krel::String& role);
    void splitAutosar(const Velmora::metamodel::arplatform::common::AUTOSAR& root, const Context& parent,
                      const Krel::String& role);
    void writeFileComment(const std::u16string& modelName);
    void writeAutosarAdditionalPackages(const Context& parent, const std::u16string& file);
    void writeAutosarAdditionalElements(const Context& parent, const std::u16string& file, bool packages);
    void writeAutosar(const Velmora::metamodel::arplatform::common::Package& package, const Context& parent,
                      const Krel::String& role);
    // False for a package whose members are all of kinds this schema does not write.
    virtual bool isExportablePackage(const Velmora::metamodel::arplatform::common::Package& package) const;
    void writeIdentifiable(const NamedElement& element, AutosarElement& open);
    // The element's qualified name cut before its last "/" (the whole name when it has none).
    std::u16string getAutosarQualifiedPkgName(const NamedElement& element);

    // --- Shared writers and queries of both schemas ------------------------------------------------
    void writeLinearCompuMethod(AutosarElement& parent, double bias, double slope);
    void writeLinearAndTextTableCompuMethod(AutosarElement& parent, double bias, double slope, const Texts& texts,
                                            const Texts& values);
    // The CATEGORY text of a compu method category (Identical ... LinearAndTextTable, 0 to 4).
    static const Krel::String& getCompuCategoryText(std::int32_t category);
    // One rational COMPU-SCALE under `scales`: COMPU-RATIONAL-COEFFS with one V per coefficient text.
    void writeRationalCoefficients(const Context& scales, const Texts& numerator, const Texts& denominator);
    // One text COMPU-SCALE under `scales`: both limits the value (closed), COMPU-CONST/VT the text.
    void writeTextScale(const Context& scales, const std::u16string& value, const std::u16string& text);
    void writeCompuMethodFromExternalToolInfo(const Velmora::metamodel::types::CompuMethod& method,
                                              AutosarElement& parent, const Pairs& pairs);
    Krel::String getTypeCategory(const Velmora::metamodel::foundation::Type& type);
    // The (key, value) pairs stored on the object as tool information of the kind ("CompuMethodInfo",
    // "SwBaseTypeInfo"), in stored order; empty when none is stored.
    static Pairs storedPairs(const Krel::ClassObject& object, const Krel::String& kind);
    // The children of UNIT after its identifiable content: DISPLAY-NAME (the symbol), FACTOR-SI-TO-UNIT,
    // OFFSET-SI-TO-UNIT and PHYSICAL-DIMENSION-REF. With `scriptsWithoutSymbol` (AUTOSAR 4.0) a unit
    // without symbol gets a DISPLAY-NAME of its SUP texts, then its SUB texts, when it has any.
    void writeUnitContent(const Velmora::metamodel::types::Unit& unit, AutosarElement& element,
                          bool scriptsWithoutSymbol);
    // The exponent elements of PHYSICAL-DIMENSION, one per letter of its Symbol that names a base
    // quantity, in the order of the letters.
    void writeDimensionContent(const Velmora::metamodel::types::Dimension& dimension, AutosarElement& element);
    // The 1-based position, among the axes of its lookup table, of the first axis that uses the
    // shared axis type, with the table's axis count; 1 and the count untouched when no axis uses it
    // or that axis is not in a lookup table.
    Krel::Integer getAxisIndex(const Velmora::metamodel::types::SharedAxisType& axisType,
                               unsigned long& axisCount) const;

    // The texts of the release-3.1.4 root element.
    static const std::u16string& autosarNamespace();
    static const std::u16string& schemaLocation();

protected:
    // Writes the root element of a split file's root or the main file: comment, AUTOSAR and its
    // three namespace attributes.
    AutosarElement openRoot(const std::u16string& ns, const std::u16string& location);
    // The options stored on the root that both schemas read.
    void readRootOptions(const Velmora::metamodel::arplatform::common::AUTOSAR& root);
    // writeAutosarAdditionalPackages with the schema's tag of the sub-package wrapper
    // (SUB-PACKAGES in release 3.1.4, AR-PACKAGES in AUTOSAR 4.0).
    void writeQueuedPackages(const Context& parent, const std::u16string& file, const Krel::String& subPackagesTag);

    // The bodies both schemas write, defined in ArxmlWriteTransformerElements.hpp. Schema is the
    // writer whose isExportablePackage and writeIdentifiable serve.
    // AR-PACKAGE: placement, identifiable content, ELEMENTS, and the sub-packages in the schema's
    // wrapper `subPackagesTag` (SUB-PACKAGES in release 3.1.4, AR-PACKAGES in AUTOSAR 4.0).
    template <class Schema>
    void writePackage(const Velmora::metamodel::arplatform::common::Package& package, const Context& parent,
                      const Krel::String& role, const Krel::String& subPackagesTag);
    // The identifiable head of a package element: placement, qualified name, path scope, the named
    // element and its identifiable content; `body` writes its own children. False when the element
    // is written elsewhere.
    template <class Schema, class Body>
    bool writePackageElement(const NamedElement& element, const Krel::String& tag, const Context& parent,
                             const Krel::String& role, Body body);
    // The head of an element that lives inside its owner: qualified name, path scope, the named
    // element and its identifiable content; then `body`.
    template <class Schema, class Body>
    void writeOwnedElement(const NamedElement& element, const Krel::String& tag, const Context& parent, Body body);

    boost::shared_ptr<ArxmlWriteTransformerImpl> impl;

private:
    void setSchema3Tables();
    // One rational COMPU-SCALE of (c0, c1, d0), after Utils::createIntegerValue.
    void writeRationalScale(AutosarElement& scales, double c0, double c1, double d0);
};

} // namespace Transforms
} // namespace mmArplatform
