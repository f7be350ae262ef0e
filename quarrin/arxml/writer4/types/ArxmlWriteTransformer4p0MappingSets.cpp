// AUTOSAR 4.0 data type mapping sets and included data type sets: DATA-TYPE-MAPPING-SET with its
// DATA-TYPE-MAPs (application type to implementation type) and MODE-REQUEST-TYPE-MAPs
// (implementation type to mode declaration group), and the INCLUDED-DATA-TYPE-SET of an internal
// behaviour. Only the mapping set is a named element; the maps and the included set have no
// SHORT-NAME or UUID, and the set is written where it is visited.
#include "Velmora/metamodel/arplatform/behavior/IncludedDataTypeSet.hpp"
#include "Velmora/metamodel/arplatform/common/DataTypeMap.hpp"
#include "Velmora/metamodel/arplatform/common/DataTypeMappingSet.hpp"
#include "Velmora/metamodel/arplatform/common/ModeDeclarationGroup.hpp"
#include "Velmora/metamodel/arplatform/common/ModeRequestTypeMap.hpp"
#include "Velmora/metamodel/foundation/ValueType.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/writer4/ArxmlWriteTransformer4p0Elements.hpp"

namespace mmArplatform {
namespace Transforms {

namespace mm = Velmora::metamodel;
namespace common = Velmora::metamodel::arplatform::common;
using Krel::Serializer::Context;

// Both sequences go through the behaviour family's visit, which leads to the two map overloads
// below, and not through the type family that record elements use. The role is ignored here and in
// the other overloads, and the maps are visited with an empty one.
void ArxmlWriteTransformer4p0::writeAutosarBhv(const common::DataTypeMappingSet& set, const Context& parent,
                                               const Krel::String&) {
    writeOwnedElement(set, tags::kDataTypeMappingSet, parent, [&](AutosarElement& element) {
        element.addSequence(tags::kDataTypeMaps, set.dataTypeMap(), Krel::String(),
                            &ArxmlWriteTransformerBase::writeAutosarBhvVisit);
        element.addSequence(tags::kModeRequestTypeMaps, set.ModeRequestTypeMap(), Krel::String(),
                            &ArxmlWriteTransformerBase::writeAutosarBhvVisit);
    });
}

// Each side is tested on its own, so a map with only one type is still written, with just that
// reference.
void ArxmlWriteTransformer4p0::writeAutosarBhv(const common::DataTypeMap& map, const Context& parent,
                                               const Krel::String&) {
    AutosarElement element = addElement(parent, tags::kDataTypeMap, Krel::String(), Krel::String());
    if (map.hasApplicationType()) {
        const mm::foundation::Type type = map.ApplicationType();
        // Application types are written under different tags, for example arrays and records, so
        // the destination is asked for by type. The implementation side has one fixed tag.
        element.addReference(tags::kApplicationDataTypeRef, Krel::String(ArxmlWriteTransformerImpl::getAppTypeDest(type)),
                             NamedElement(type));
    }
    if (map.hasImplementationType())
        element.addReference(tags::kImplementationDataTypeRef, tags::kImplementationDataType,
                             NamedElement(map.ImplementationType()));
}

// Follows the same rule as the type map: a missing side drops its reference but not the map.
void ArxmlWriteTransformer4p0::writeAutosarBhv(const common::ModeRequestTypeMap& map, const Context& parent,
                                               const Krel::String&) {
    AutosarElement element = addElement(parent, tags::kModeRequestTypeMap, Krel::String(), Krel::String());
    if (map.hasImplementationType())
        element.addReference(tags::kImplementationDataTypeRef, tags::kImplementationDataType,
                             NamedElement(map.ImplementationType()));
    if (map.hasModeGroupType())
        element.addReference(tags::kModeGroupRef, tags::kModeDeclarationGroup, NamedElement(map.ModeGroupType()));
}

// Holds references only; the types themselves are written elsewhere, as elements of their own.
void ArxmlWriteTransformer4p0::writeAutosarBhv(const mm::arplatform::behavior::IncludedDataTypeSet& set,
                                               const Context& parent, const Krel::String&) {
    AutosarElement element = addElement(parent, tags::kIncludedDataTypeSet, Krel::String(), Krel::String());
    // Gives the lambda a name to capture, so that it reaches the writer's state without capturing
    // this.
    const ArxmlWriteTransformerImpl& state = *impl;
    // The destination is worked out for each type in turn, because the types of one set need not
    // share a tag.
    element.addReferences(tags::kDataTypeRefs, set.DataTypes(), tags::kDataTypeRef,
                          [&state](const mm::foundation::Type& type) { return state.get4p0TypeDest(type); });
    // An empty prefix counts as none, so no empty element is written for it.
    if (set.hasLiteralPrefix() && !set.LiteralPrefix().empty())
        element.addValueElement(tags::kLiteralPrefix, set.LiteralPrefix());
}

} // namespace Transforms
} // namespace mmArplatform
