// AUTOSAR 4.0 array, pointer and record types: a Matrix as APPLICATION-ARRAY-DATA-TYPE or as an
// IMPLEMENTATION-DATA-TYPE of CATEGORY ARRAY (one element, named like the array type) or
// TYPE_REFERENCE; a VoidPointer as IMPLEMENTATION-DATA-TYPE of CATEGORY DATA_REFERENCE; a Structure
// as APPLICATION-RECORD-DATA-TYPE or IMPLEMENTATION-DATA-TYPE of CATEGORY STRUCTURE or
// TYPE_REFERENCE, its StructElements as APPLICATION-RECORD-ELEMENTs or IMPLEMENTATION-DATA-TYPE-ELEMENTs.
//
// A multi-dimensional array is a chain of Matrix types, each written where the dispatch visits it.
// The inline structure or array of a record element is owned by the element and written only in
// its place, below the element's path.
#include "Krel/Exception.hpp"
#include "Velmora/metamodel/foundation/ValueType.hpp"
#include "Velmora/metamodel/types/Boolean.hpp"
#include "Velmora/metamodel/types/Matrix.hpp"
#include "Velmora/metamodel/types/StructElement.hpp"
#include "Velmora/metamodel/types/Structure.hpp"
#include "Velmora/metamodel/types/SwBaseType.hpp"
#include "Velmora/metamodel/types/VoidPointer.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/writer4/ArxmlWriteTransformer4p0Elements.hpp"

namespace mmArplatform {
namespace Transforms {

namespace mm = Velmora::metamodel;
namespace types = Velmora::metamodel::types;
using Krel::Serializer::Context;

namespace {

// Goes on the element of both array renderings, also when the size itself is a symbolic one bound
// before compilation.
const Krel::String kFixedSize = u"FIXED-SIZE";
const Krel::String kPreCompileTime = u"PRE-COMPILE-TIME";
// Both the model value a pointer's policy is compared with and the text written for it, so the two
// spellings have to stay the same.
const Krel::String kConstPolicy = u"CONST";
// Record elements are written by the Type family.
constexpr auto kTypeFamily = &ArxmlWriteTransformerBase::writeAutosarTypeVisit;
// The role in which a record element takes its application rendering.
const Krel::String kApplicationRole = u"APPLICATION";

// The CATEGORY of an application array's or record's element of the type.
const Krel::String& applicationElementCategory(const mm::foundation::Type& type) {
    // Kinds without a test here, such as numbers, enumerations and pointers, end up as VALUE. Both
    // callers check that the type is valid before they ask.
    if (types::Boolean(type).isValid()) return categories::kBoolean;
    if (types::Matrix(type).isValid()) return categories::kArray;
    if (types::Structure(type).isValid()) return categories::kStructure;
    return categories::kValue;
}

} // namespace

// Serves the application array and record only; both write their CATEGORY first and their elements
// afterwards.
void ArxmlWriteTransformer4p0::writeCalibrationAccess(AutosarElement& element) {
    // The export's default, not the type's own setting.
    writeDataDefProps(element.getTop(), [&](AutosarElement& conditional) {
        conditional.addValueElement(tags::kSwCalibrationAccess, impl->fSwCalibrationAccessDefault);
    });
}

// Writes the CATEGORY itself, so a caller must not have added one before. Array types, record
// types and record elements with a plain type share it, and each of them checks first that there
// is a target.
void ArxmlWriteTransformer4p0::writeTypeReference(AutosarElement& element, const mm::foundation::Type& target) {
    element.addValueElement(tags::kCategory, categories::kTypeReference);
    writeDataDefProps(element.getTop(), [&](AutosarElement& conditional) {
        conditional.addReference(tags::kImplementationDataTypeRef, tags::kImplementationDataType, NamedElement(target));
    });
}

// ownType tells the two uses apart: true when the pointer type's own element is written, false
// when an array or record element of pointer type describes the target in place. It decides
// whether a missing base type is tolerated and whether the policy is written.
void ArxmlWriteTransformer4p0::writePointerTarget(AutosarElement& conditional, const types::VoidPointer& pointer,
                                                  bool ownType) {
    AutosarElement target =
        addElement(conditional.getTop(), tags::kSwPointerTargetProps, Krel::String(), Krel::String());
    target.addValueElement(tags::kTargetCategory, categories::kValue);
    writeDataDefProps(target.getTop(), [&](AutosarElement& inner) {
        // An element names the base type whatever it is; the pointer type only one it has.
        if (!ownType || (pointer.hasSwBaseType() && pointer.SwBaseType().isValid()))
            inner.addReference(tags::kBaseTypeRef, tags::kSwBaseType, NamedElement(pointer.SwBaseType()));
        // Only CONST is carried over; a pointer with another policy gets no policy element. An
        // array or record element leaves it out even for a CONST pointer.
        if (ownType && pointer.hasSwImplPolicy() && pointer.SwImplPolicy() == kConstPolicy)
            inner.addValueElement(tags::kSwImplPolicy, kConstPolicy);
    });
}

// An element of pointer type spells out the pointer's target instead of referring to the pointer
// type. The CATEGORY is left to the caller and has to match the branch taken here: DATA_REFERENCE
// for a pointer, TYPE_REFERENCE otherwise. Both callers therefore make the same VoidPointer test.
void ArxmlWriteTransformer4p0::writeElementTypeProps(AutosarElement& element, const mm::foundation::Type& type) {
    const types::VoidPointer pointer(type);
    writeDataDefProps(element.getTop(), [&](AutosarElement& conditional) {
        if (pointer.isValid())
            writePointerTarget(conditional, pointer, false);
        else
            conditional.addReference(tags::kImplementationDataTypeRef, tags::kImplementationDataType,
                                     NamedElement(type));
    });
}

// Uses a size only when there is exactly one, and a symbolic one wins over a number. Dimensions of
// {4} give 4; {2, 3} without a single symbolic size give no text, so the element is left empty
// when always is set and omitted when it is not.
void ArxmlWriteTransformer4p0::writeArraySize(const types::Matrix& matrix, AutosarElement& element,
                                              const Krel::String& tag, bool always) {
    const Krel::Sequence<Krel::String> symbolic = matrix.SymbolicDimensions();
    const Krel::Sequence<Krel::Integer> dimensions = matrix.Dimensions();
    const bool hasSymbolic = symbolic.isValid() && symbolic.size() == 1;
    const bool hasNumber = !hasSymbolic && dimensions.isValid() && dimensions.size() == 1;
    if (!hasSymbolic && !hasNumber && !always) return;
    AutosarElement size = addElement(element.getTop(), tag, Krel::String(), Krel::String());
    // A symbolic size keeps its system-constant markup and is bound before compilation.
    if (hasSymbolic) {
        size.addAttribute(tags::kBindingTime, kPreCompileTime);
        size.setMixedContent(symbolic[0]);
    } else if (hasNumber) {
        size.setMixedContent(dimensions[0].toString());
    }
}

// --- Arrays ----------------------------------------------------------------------------------------

void ArxmlWriteTransformer4p0::writeAutosarType(const types::Matrix& matrix, const Context& parent,
                                                const Krel::String& role) {
    // Leaves before the array is named or its path is pushed, so the steps below run only for an
    // array written at this place.
    if (impl->moveElement(matrix, role)) return;
    const Krel::String shortName(impl->setQName(matrix, Krel::String()));
    // Held to the end of the function, so that the array's name is on the path stack while its
    // element and references are written.
    PathScope scope(impl->fPathStack, shortName.str());
    const bool application = matrix.IsApplication();
    AutosarElement element =
        addElement(parent, application ? tags::kApplicationArrayDataType : tags::kImplementationDataType, matrix);
    writeIdentifiable(matrix, element);
    if (!application) {
        // The reference wins over a base type and dimensions the array may also have: neither is
        // written here, since the referenced type stands for the whole array.
        if (matrix.hasReferencedType()) {
            writeTypeReference(element, matrix.ReferencedType());
            return;
        }
        element.addValueElement(tags::kCategory, categories::kArray);
        // The array's own short name is handed down, so the single sub-element is called the same
        // as the type that holds it.
        writeMatrixBaseType(matrix, element, shortName);
        return;
    }
    element.addValueElement(tags::kCategory, categories::kArray);
    writeCalibrationAccess(element);
    // Repeats the array's short name and passes an empty UUID, unlike the implementation
    // rendering, which asks for one for its element.
    AutosarElement arrayElement = addElement(element.getTop(), tags::kElement, shortName, Krel::String());
    const mm::foundation::Type base = matrix.hasBaseType() ? matrix.BaseType() : mm::foundation::Type();
    // An array without a base type still gets its element, with size and semantics but with
    // neither CATEGORY nor type reference.
    if (base.isValid()) {
        arrayElement.addValueElement(tags::kCategory, applicationElementCategory(base));
        arrayElement.addReference(tags::kTypeTref, Krel::String(ArxmlWriteTransformerImpl::getAppTypeDest(base)),
                                  NamedElement(base));
    }
    arrayElement.addValueElement(tags::kArraySizeSemantics, kFixedSize);
    // With always set, the size element is present even when the array has no single usable
    // dimension; it is then empty.
    writeArraySize(matrix, arrayElement, tags::kMaxNumberOfElements, true);
}

// Shared by an array type and by the inline array of a record element. The owner must already have
// its CATEGORY ARRAY, because only the level below is added here. For an array of 3 whose base
// type is an array of 4, this element gets size 3 and a reference to the inner type; the 4 appears
// only where that inner type is written.
void ArxmlWriteTransformer4p0::writeMatrixBaseType(const types::Matrix& matrix, AutosarElement& owner,
                                                   const Krel::String& elementName) {
    AutosarElement subElements = addElement(owner.getTop(), tags::kSubElements, Krel::String(), Krel::String());
    // The element has no model object of its own, so its UUID is asked of the matrix under the
    // element's tag.
    AutosarElement element =
        addElement(subElements.getTop(), tags::kImplementationDataTypeElement, elementName,
                   Krel::String(getUuid(matrix, tags::kImplementationDataTypeElement)));
    const mm::foundation::Type base = matrix.hasBaseType() ? matrix.BaseType() : mm::foundation::Type();
    element.addValueElement(tags::kCategory,
                            types::VoidPointer(base).isValid() ? categories::kDataReference : categories::kTypeReference);
    // The size goes before its semantics here, the reverse of the application element above.
    // Without a single usable dimension no size element is written at all.
    writeArraySize(matrix, element, tags::kArraySize, false);
    element.addValueElement(tags::kArraySizeSemantics, kFixedSize);
    writeElementTypeProps(element, base);
}

// --- Pointers --------------------------------------------------------------------------------------

void ArxmlWriteTransformer4p0::writeAutosarType(const types::VoidPointer& pointer, const Context& parent,
                                                const Krel::String& role) {
    if (impl->moveElement(pointer, role)) return;
    // A pointer visited in a role is neither named nor written.
    if (!role.empty()) return;
    // Set before the application test below, so an application pointer has its name although no
    // element is written for it.
    const std::u16string shortName = impl->setQName(pointer, Krel::String());
    if (shortName.empty()) return;
    PathScope scope(impl->fPathStack, shortName);
    // An application pointer type has no AUTOSAR 4.0 rendering.
    if (pointer.IsApplication()) return;
    AutosarElement element = addElement(parent, tags::kImplementationDataType, pointer);
    writeIdentifiable(pointer, element);
    element.addValueElement(tags::kCategory, categories::kDataReference);
    // Passing true makes the base type reference conditional on the pointer having a valid one and
    // lets a CONST policy through.
    writeDataDefProps(element.getTop(),
                      [&](AutosarElement& conditional) { writePointerTarget(conditional, pointer, true); });
}

// --- Records ---------------------------------------------------------------------------------------

void ArxmlWriteTransformer4p0::writeAutosarType(const types::Structure& structure, const Context& parent,
                                                const Krel::String& role) {
    // Decides the tag as well as the body, so the two choices below must keep testing the same
    // value.
    const bool application = structure.IsApplication();
    writePackageElement(structure, application ? tags::kApplicationRecordDataType : tags::kImplementationDataType,
                        parent, role, [&](AutosarElement& element) {
                            if (application) {
                                element.addValueElement(tags::kCategory, categories::kStructure);
                                writeCalibrationAccess(element);
                                // The role is what tells the StructElement overload which
                                // rendering to use, as it is not given the record. The
                                // implementation branch passes an empty role for the same reason;
                                // a wrong one would put elements of the other kind into this
                                // record.
                                element.addSequence(tags::kElements, structure.Elements(), kApplicationRole, kTypeFamily);
                            } else if (structure.hasReferencedType()) {
                                // A type reference has no elements of its own.
                                writeTypeReference(element, structure.ReferencedType());
                            } else {
                                element.addValueElement(tags::kCategory, categories::kStructure);
                                element.addSequence(tags::kSubElements, structure.Elements(), Krel::String(), kTypeFamily);
                            }
                        });
}

void ArxmlWriteTransformer4p0::writeAutosarType(const types::StructElement& member, const Context& parent,
                                                const Krel::String& role) {
    const bool application = role == kApplicationRole;
    // Only the two roles that the record code passes down are accepted, so a new caller with
    // another role shows up here and is not silently given the implementation rendering.
    KREL_ASSERT_AT("arxml/ArxmlWriteTransformer4p0", __LINE__, application || role.empty(),
                   "Did not recognize context: %s", role.c_str());
    writeOwnedElement(member, application ? tags::kApplicationRecordElement : tags::kImplementationDataTypeElement,
                      parent, [&](AutosarElement& element) {
                          if (application) {
                              // An inline type has no application rendering.
                              const mm::foundation::Type type =
                                  member.hasType() ? member.Type() : mm::foundation::Type();
                              // Ends only the body: the record element itself is still written,
                              // but without CATEGORY and type reference.
                              if (!type.isValid()) return;
                              element.addValueElement(tags::kCategory, applicationElementCategory(type));
                              element.addReference(tags::kTypeTref,
                                                   Krel::String(ArxmlWriteTransformerImpl::getAppTypeDest(type)),
                                                   NamedElement(type));
                              return;
                          }
                          writeImplementationElementType(member, element);
                      });
}

// A referenced type wins over an inline one, and the inline type is asked for only once both other
// cases are ruled out. Each of the helpers used here differs in who writes the CATEGORY, so check
// that before moving a call.
void ArxmlWriteTransformer4p0::writeImplementationElementType(const types::StructElement& member,
                                                              AutosarElement& element) {
    if (member.hasType()) {
        const mm::foundation::Type type = member.Type();
        // A pointer needs its own branch because its target is described in place, and
        // writeElementTypeProps leaves the CATEGORY to this method. For other types
        // writeTypeReference adds both.
        if (types::VoidPointer(type).isValid()) {
            element.addValueElement(tags::kCategory, categories::kDataReference);
            writeElementTypeProps(element, type);
        } else {
            writeTypeReference(element, type);
        }
        return;
    }
    if (!member.hasInlineType()) {
        // A valid file may give an element neither (CATEGORY TYPE_REFERENCE without its reference, or
        // VALUE without base type). Its CATEGORY is written all the same: an element without one is
        // not read back.
        element.addValueElement(tags::kCategory, categories::kTypeReference);
        // Names the element that is missing, so that the gap is reported although writing goes on.
        reportIncomplete(tags::kImplementationDataTypeRef);
        return;
    }
    // Written in place and nowhere else: the inline type is no package element.
    const mm::foundation::ValueType inlineType = member.InlineType();
    if (const types::Structure structure{inlineType}; structure.isValid()) {
        element.addValueElement(tags::kCategory, categories::kStructure);
        // Leads back to the StructElement overload with an empty role, so records nested in
        // records are written to any depth by the same code.
        element.addSequence(tags::kSubElements, structure.Elements(), Krel::String(), kTypeFamily);
    } else if (const types::Matrix matrix{inlineType}; matrix.isValid()) {
        element.addValueElement(tags::kCategory, categories::kArray);
        // The record element takes the part of the array type: it carries CATEGORY ARRAY, and the
        // matrix is named only to give the sub-element below it a short name.
        writeMatrixBaseType(matrix, element, Krel::String(impl->setQName(matrix, Krel::String())));
    }
}

} // namespace Transforms
} // namespace mmArplatform
