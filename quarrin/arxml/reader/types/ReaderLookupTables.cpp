// Lookup-table types and type references after reading: every TYPE_REFERENCE implementation type is
// linked to the type it names (its ReferencedType, which makes the export write it as a type
// reference again), and the lookup-table and shared-axis types are completed from what their
// handlers collected: the SW base type of each axis is found through the implementation type a
// data type map assigns to the table, a base data type is made per axis and for the values (owned
// by the axis, or by the table for the values), and the record layout is set.
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>

#include "Krel/Exception.hpp"
#include "Krel/Merger.hpp"
#include "Krel/Serializer/Resolver.hpp"
#include "Velmora/metamodel/types/Axis.hpp"
#include "Velmora/metamodel/types/Boolean.hpp"
#include "Velmora/metamodel/types/CompuMethod.hpp"
#include "Velmora/metamodel/types/DataConstr.hpp"
#include "Velmora/metamodel/types/FixedPoint.hpp"
#include "Velmora/metamodel/types/FloatingPoint.hpp"
#include "Velmora/metamodel/types/Integer.hpp"
#include "Velmora/metamodel/types/LookupTableType.hpp"
#include "Velmora/metamodel/types/Matrix.hpp"
#include "Velmora/metamodel/types/SharedAxisType.hpp"
#include "Velmora/metamodel/types/StructElement.hpp"
#include "Velmora/metamodel/types/Structure.hpp"
#include "Velmora/metamodel/types/SwBaseType.hpp"
#include "Velmora/metamodel/types/SwRecordLayout.hpp"
#include "Velmora/metamodel/types/Unit.hpp"
#include "arxml/reader/ReaderInParts.hpp"
#include "arxml/reader/types/ReaderTypeBuilding.hpp"
#include "arxml/reader/types/ReaderTypeNames.hpp"
#include "quarrin/arxml/Utils.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer4p0::ArxmlReadTransformerImpl;
using namespace names;
namespace mt = Velmora::metamodel::types;

namespace {

// Both objects are of the kind: a type reference links only types of one kind.
template <class Kind>
bool linkSameKind(const Krel::ClassObject& referring, const Krel::ClassObject& target) {
    const Kind a(referring);
    const Kind b(target);
    if (!a.isValid() || !b.isValid()) return false;
    a.setReferencedType(b);
    return true;
}

bool isSharedAxis(const Krel::String& category) {
    return category == u"COM_AXIS" || category == u"VAL_BLK";
}

// The innermost matrix below a matrix; an array type that names itself (or a cycle of them) ends
// at the first matrix seen again.
mt::Matrix innermostMatrix(mt::Matrix matrix) {
    // Matrices nest a level or two: the ones seen are kept in a short list, not a tree.
    std::vector<Krel::ClassObject> seen{matrix};
    for (;;) {
        if (!matrix.hasBaseType()) return matrix;
        const mt::Matrix inner(matrix.BaseType());
        if (!inner.isValid() || std::find(seen.begin(), seen.end(), inner) != seen.end()) return matrix;
        seen.push_back(inner);
        matrix = inner;
    }
}

// The suffix of a base data type's name by the axis it is made for.
const char16_t* axisSuffix(const Impl::AxisData& axis) {
    if (axis.category != u"STD_AXIS") return u"DT";
    static const char16_t* const kByIndex[] = {u"V_DT", u"X_DT", u"Y_DT", u"Z_DT"};
    return axis.index >= 0 && axis.index < 4 ? kByIndex[axis.index] : u"";
}

mt::DataSize bits(std::int32_t count) { return mt::DataSize(Krel::Integer(count), mt::DataSizeUnitKind(0)); }

} // namespace

std::vector<const std::u16string*> Impl::typeReferenceTexts(const TypeNameEntries& entries) {
    std::vector<const std::u16string*> texts;
    texts.reserve(2 * entries.size());
    for (const auto* entry : entries) {
        texts.push_back(&entry->first);
        texts.push_back(&entry->second);
    }
    return texts;
}

void Impl::setTypeAttribute(const TypeNameEntries& entries, std::vector<Krel::ClassObject> registered) {
    // The links are made in the order of the referring types' paths.
    const std::vector<Krel::ClassObject> objects = resolveAll(typeReferenceTexts(entries), std::move(registered));
    for (std::size_t i = 0; i < objects.size(); i += 2) {
        const Krel::ClassObject& a = objects[i];
        const Krel::ClassObject& b = objects[i + 1];
        if (!a.isValid() || !b.isValid()) continue;
        linkSameKind<mt::PrimitiveType>(a, b) || linkSameKind<mt::Matrix>(a, b) || linkSameKind<mt::Structure>(a, b);
    }
}

Impl::MadeTypes Impl::createLookupTableDataTypes() {
    // The qualified names of the objects the tables lead to, each made once: many tables share
    // their element types and base types. The pass renames only axes and the types it makes, which
    // are no containers of these objects, so a name once made stays right.
    std::unordered_map<Krel::ClassObject, std::u16string> qualifiedNames;
    const auto qualifiedName = [&qualifiedNames](const Krel::ClassObject& object) -> const std::u16string& {
        auto found = qualifiedNames.find(object);
        if (found == qualifiedNames.end())
            found = qualifiedNames.emplace(object, Utils::getAutosarQualifiedName(object)).first;
        return found->second;
    };
    // The SW base type of the primitive type the innermost matrix of a matrix holds ("" without one).
    const auto innerBaseType = [this, &qualifiedName](const mt::Matrix& inner) -> std::u16string {
        if (!inner.hasBaseType()) return std::u16string();
        const Krel::ClassObject element = inner.BaseType();
        if (!element.isValid()) return std::u16string();
        const mt::PrimitiveType p(resolveReference(getTypeReferenceChainEnd(qualifiedName(element))));
        if (!p.isValid() || !p.hasSwBaseType()) return std::u16string();
        return qualifiedName(p.SwBaseType());
    };
    // What the tables are made from is looked up on a few threads, a chunk of tables at a time in
    // their order, while this thread makes the tables whose look-ups are done (PartsInOrder): each
    // answer is a wait for memory at random, and nothing the pass makes changes one. Per table:
    // its record layout's path and the map that assigns it an implementation type, the objects of
    // its own path, the layout's and the implementation type's, found by the first UUID read under
    // each (registrationOf); per axis the scales and rules of its compu method and data constraint
    // and the registrations of those and its unit (lookUpAxis), and the name and id of the type
    // made for it. The look-ups read the resolver's index, so the types made are registered there
    // by the caller, once all are made (registerMadeTypes).
    using Krel::Serializer::Resolver;
    struct Table {
        const std::u16string* name;
        LUTData* lut;
        std::size_t firstAxis;  // in axisLookups
        const std::u16string* layoutRef = nullptr;
        const DataTypeMapInfo* map = nullptr;
        std::size_t own = Resolver::kNoRegistration;
        std::size_t layout = Resolver::kNoRegistration;
        std::size_t implementation = Resolver::kNoRegistration;
    };
    std::vector<Table> tables;
    tables.reserve(lookupTables.size());
    std::size_t axisCount = 0;
    for (auto& entry : lookupTables) {
        tables.push_back(Table{&entry.first, &entry.second, axisCount});
        axisCount += entry.second.axes.size();
    }
    std::vector<AxisLookups> axisLookups(axisCount);
    const auto lookUp = [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            Table& t = tables[i];
            t.own = registrationOf(*t.name);
            const auto layoutRef = recordLayoutRefs.find(*t.name);
            if (layoutRef != recordLayoutRefs.end()) {
                t.layoutRef = &layoutRef->second;
                t.layout = registrationOf(*t.layoutRef);
            }
            const auto map = dataTypeMaps.find(*t.name);
            if (map != dataTypeMaps.end()) {
                t.map = &map->second;
                t.implementation = registrationOf(t.map->implementationTypeRef);
            }
            for (std::size_t k = 0; k < t.lut->axes.size(); ++k) {
                AxisLookups& lookups = axisLookups[t.firstAxis + k];
                lookups = lookUpAxis(t.lut->axes[k], true);
                // Named here as a rule; what fails to be (no memory) is named again as it is made,
                // where the failure ends the import.
                try {
                    nameAxisType(*t.name, t.lut->axes[k], lookups);
                } catch (...) {
                    lookups.typeName = Krel::String();
                    lookups.typeId = Krel::String();
                }
            }
        }
    };

    // The registrations of the SW base types' paths, each made once. A registration holds the
    // object registered under its id at the time it is asked (resolveReference(path, registration)),
    // so one found before a type is made stays right after.
    std::unordered_map<std::u16string, std::size_t> baseTypeRegistrations;
    // The registrations a table's objects are taken from.
    const auto eachRegistration = [&axisLookups](const Table& t, const auto& use) {
        const auto each = [&use](std::size_t r) {
            if (r != Resolver::kNoRegistration) use(r);
        };
        each(t.own);
        each(t.layout);
        each(t.implementation);
        for (std::size_t k = 0; k < t.lut->axes.size(); ++k) {
            const AxisLookups& axis = axisLookups[t.firstAxis + k];
            each(axis.compuMethod);
            each(axis.dataConstr);
            each(axis.unit);
        }
    };
    MadeTypes made;
    made.reserve(axisCount);
    std::optional<PartsInOrder<decltype(lookUp)>> lookedUp;
    lookedUp.emplace(tables.size(), lookUp);
    // The tables in the order of their paths, as the map holds them, without walking its nodes again.
    for (std::size_t number = 1; number <= tables.size(); ++number) {
        lookedUp->ready(std::min(number + 1, tables.size() - 1));
        const Table& found = tables[number - 1];
        const std::u16string& name = *found.name;
        LUTData& lut = *found.lut;
        // While this table is made, what the next ones read is fetched, a step per table: the
        // table data three tables ahead, its axes and the registrations two ahead, and one ahead
        // the objects of those registrations, what the axes' texts and scales hold and the index
        // slots of the ids of the types made for the axes.
        if (number + 2 < tables.size()) __builtin_prefetch(tables[number + 2].lut);
        if (number + 1 < tables.size()) {
            const Table& t = tables[number + 1];
            if (!t.lut->axes.empty()) __builtin_prefetch(t.lut->axes.data());
            eachRegistration(t, [this](std::size_t r) { resolver->prefetchRegistration(r); });
        }
        if (number < tables.size()) {
            const Table& t = tables[number];
            eachRegistration(t, [this](std::size_t r) { resolver->prefetchRegisteredObject(r); });
            for (std::size_t k = 0; k < t.lut->axes.size(); ++k) {
                const AxisData& axis = t.lut->axes[k];
                merger->expectExternalId(axisLookups[t.firstAxis + k].typeId);
                axis.category.prefetch();
                __builtin_prefetch(axis.baseTypeRef.data());
                __builtin_prefetch(axis.compuMethodRef.data());
                if (const std::vector<SemanticInfo>* scales = axisLookups[t.firstAxis + k].scales)
                    if (!scales->empty()) __builtin_prefetch(scales->data());
            }
        }
        mt::SwRecordLayout layout;
        if (found.layoutRef) layout = mt::SwRecordLayout(resolveReference(*found.layoutRef, found.layout));

        if (found.map) {
            const Krel::ClassObject impl = resolveReference(found.map->implementationTypeRef, found.implementation);
            const mt::Matrix matrix(impl);
            const mt::Structure structure(impl);
            const mt::PrimitiveType primitive(impl);
            if (matrix.isValid()) {
                const std::u16string base = innerBaseType(innermostMatrix(matrix));
                if (!base.empty())
                    for (AxisData& axis : lut.axes) axis.baseTypeRef = base;
            } else if (structure.isValid()) {
                // The array elements are numbered from 1; other elements take no number.
                std::map<std::int32_t, std::u16string> numbered;
                std::int32_t n = 1;
                for (const mt::StructElement& element : structure.Elements()) {
                    Krel::ClassObject type;
                    if (element.hasType())
                        type = element.Type();
                    else if (element.hasInlineType())
                        type = element.InlineType();
                    const mt::Matrix elementMatrix(type);
                    if (!type.isValid() || !elementMatrix.isValid()) continue;
                    const mt::Matrix inner = innermostMatrix(elementMatrix);
                    if (!inner.hasBaseType() || !inner.BaseType().isValid()) continue;
                    const std::u16string base = innerBaseType(inner);
                    if (!base.empty()) numbered.emplace(n, base);
                    ++n;
                }
                if (lut.axes.size() == 1) {
                    if (!numbered.empty()) lut.axes.front().baseTypeRef = numbered.begin()->second;
                } else {
                    // The values take the last array element, axis k the k-th.
                    for (AxisData& axis : lut.axes) {
                        const std::int32_t key =
                            axis.index == 0 ? static_cast<std::int32_t>(lut.axes.size()) : axis.index;
                        const auto found = numbered.find(key);
                        if (found != numbered.end()) axis.baseTypeRef = found->second;
                    }
                }
            } else if (primitive.isValid() && primitive.hasSwBaseType()) {
                const std::u16string& base = qualifiedName(primitive.SwBaseType());
                for (AxisData& axis : lut.axes) axis.baseTypeRef = base;
            }
        }

        // An axis's look-ups, with the registration of its SW base type, whose path the map may
        // just have set: the tables share a few base types, each looked up once.
        const auto lookupsOf = [&](std::size_t k) -> const AxisLookups& {
            AxisLookups& lookups = axisLookups[found.firstAxis + k];
            const std::u16string& base = lut.axes[k].baseTypeRef;
            auto known = baseTypeRegistrations.find(base);
            if (known == baseTypeRegistrations.end()) known = baseTypeRegistrations.emplace(base, registrationOf(base)).first;
            lookups.baseType = known->second;
            return lookups;
        };
        if (isTableCategory(lut.category.view())) {
            const mt::LookupTableType table(resolveReference(name, found.own));
            if (layout.isValid()) table.setSwRecordLayout(layout);
            const Krel::Sequence<mt::Axis> axes = table.Axes();
            if (axes.size() == 1) axes.front().setName(Krel::String(u"X"));
            for (std::size_t k = 0; k < lut.axes.size(); ++k) {
                AxisData& axis = lut.axes[k];
                const mt::PrimitiveType d(createAxisBaseDataType(name, axis, lookupsOf(k), &made));
                if (!d.isValid()) continue;
                if (axis.index == 0) {
                    table.ownedType().append(d);
                    table.setBaseType(d);
                    continue;
                }
                std::int32_t ordinal = 1;
                for (const mt::Axis& a : axes) {
                    if (ordinal++ != axis.index) continue;
                    a.ownedType().append(d);
                    a.setType(d);
                    break;
                }
            }
        } else if (isSharedAxis(lut.category)) {
            const mt::SharedAxisType shared(resolveReference(name, found.own));
            const mt::Axis own = shared.Axis();
            if (own.isValid()) own.setName(Krel::String(u"X"));
            if (layout.isValid()) shared.setSwRecordLayout(layout);
            for (std::size_t k = 0; k < lut.axes.size(); ++k) {
                AxisData& axis = lut.axes[k];
                const mt::PrimitiveType d(createAxisBaseDataType(name, axis, lookupsOf(k), &made));
                if (!d.isValid()) continue;
                own.ownedType().append(d);
                own.setType(d);
            }
        }
    }
    // Every look-up is done; their threads go before the resolver's index changes.
    lookedUp.reset();
    return made;
}

void Impl::registerMadeTypes(const MadeTypes& made) {
    constexpr std::size_t kExpectedAhead = 4;
    for (std::size_t i = 0; i < made.size(); ++i) {
        if (i + kExpectedAhead < made.size()) resolver->expectElement(made[i + kExpectedAhead].first);
        resolver->registerElement(made[i].first, made[i].second);
    }
}

Impl::AxisLookups Impl::lookUpAxis(const AxisData& axis, bool withRegistrations) const {
    AxisLookups lookups;
    if (!axis.compuMethodRef.empty()) {
        const auto semantics = compuMethodSemantics.find(axis.compuMethodRef);
        if (semantics != compuMethodSemantics.end()) lookups.scales = &semantics->second;
        if (withRegistrations) lookups.compuMethod = registrationOf(axis.compuMethodRef);
    }
    if (!axis.dataConstrRef.empty()) {
        const auto rules = dataConstraints.find(axis.dataConstrRef);
        if (rules != dataConstraints.end()) lookups.rules = &rules->second;
        if (withRegistrations) lookups.dataConstr = registrationOf(axis.dataConstrRef);
    }
    if (withRegistrations && !axis.unitRef.empty()) lookups.unit = registrationOf(axis.unitRef);
    return lookups;
}

void Impl::nameAxisType(const std::u16string& table, const AxisData& axis, AxisLookups& lookups) {
    const std::size_t slash = table.rfind(u'/');
    const std::u16string_view tableName =
        slash == std::u16string::npos ? std::u16string_view(table) : std::u16string_view(table).substr(slash + 1);
    const char16_t* const suffix = axisSuffix(axis);
    std::u16string joined;
    joined.reserve(tableName.size() + 1 + std::char_traits<char16_t>::length(suffix));
    joined.append(tableName);
    if (table.empty() || table.back() != u'_') joined += u'_';
    joined += suffix;
    const std::u16string shortName = Utils::makeShort(joined, 128);
    std::u16string path;
    path.reserve(table.size() + 1 + shortName.size());
    path.append(table).append(1, u'/').append(shortName);
    lookups.typeName = Krel::String(shortName);
    lookups.typeId = Krel::String(path);
}

Krel::ClassObject Impl::createAxisBaseDataType(const std::u16string& table, AxisData& axis) {
    AxisLookups lookups = lookUpAxis(axis, false);
    nameAxisType(table, axis, lookups);
    return createAxisBaseDataType(table, axis, lookups);
}

Krel::ClassObject Impl::createAxisBaseDataType(const std::u16string& table, AxisData& axis,
                                                const AxisLookups& lookups, MadeTypes* made) {
    AxisLookups named;
    if (lookups.typeId.empty()) nameAxisType(table, axis, named);
    const AxisLookups& names = lookups.typeId.empty() ? named : lookups;
    // The index slots the type's id takes are fetched while the rest is worked out.
    const Krel::String& id = names.typeId;
    merger->expectExternalId(id);
    if (!made) resolver->expectElement(id);

    const auto baseEntry = swBaseTypes.find(axis.baseTypeRef);
    if (baseEntry == swBaseTypes.end()) return Krel::ClassObject();
    const SwBaseTypeInfo& info = baseEntry->second;
    const std::size_t baseSlash = axis.baseTypeRef.rfind(u'/');
    const Krel::String base(baseSlash == std::u16string::npos
                                ? std::u16string_view(axis.baseTypeRef)
                                : std::u16string_view(axis.baseTypeRef).substr(baseSlash + 1));
    const Krel::String platform = !info.nativeDeclaration.empty() && isPlatformType(Krel::String(info.nativeDeclaration))
                                      ? Krel::String(info.nativeDeclaration)
                                      : base;
    if (!isPlatformType(platform)) return Krel::ClassObject();

    // Only physical limits count here, as they are.
    DataConstrInfo limits;
    if (!axis.dataConstrRef.empty()) {
        if (!lookups.rules) return Krel::ClassObject();
        const DataConstrInfo* physical = nullptr;
        for (const DataConstrInfo& rule : *lookups.rules)
            if (!rule.isInternal) {
                physical = &rule;
                break;
            }
        if (!physical) return Krel::ClassObject();
        limits = *physical;
    }
    static const std::vector<SemanticInfo> kNoScales;
    const std::vector<SemanticInfo>* scales = &kNoScales;
    if (!axis.compuMethodRef.empty()) {
        if (!lookups.scales) return Krel::ClassObject();
        scales = lookups.scales;
    }
    FixedPointScaling scaling;
    const bool fixed = fixedPointScaling(*scales, scaling);


    const typebuilding::PlatformClass* row = fixed ? nullptr : typebuilding::platformClass(platform);
    const Krel::String& className = fixed ? kFixedPoint : row->className;
    const Krel::ClassObject object = merger->createObject(domain.getModel(), typesUri, className, id);
    const auto failed = [&](const char* text) {
        Krel::assertionFailed(Impl::kSourceName, __LINE__, __PRETTY_FUNCTION__, "%s", text);
    };
    const Krel::Real minimum(limits.lowerLimit);
    const Krel::Real maximum(limits.upperLimit);
    const Krel::Boolean minOpen(limits.lowerLimitOpen);
    const Krel::Boolean maxOpen(limits.upperLimitOpen);
    if (fixed) {
        const mt::FixedPoint fp(object);
        if (!fp.isValid()) failed("Failed to create Velmora.metamodel.types.FixedPoint object");
        if (scaling.scale == std::u16string::npos) failed("Not able to find CompuMethod semantics.");
        const double slope = scaling.slope == std::numeric_limits<double>::infinity() ? 1 : scaling.slope;
        const double bias = scaling.bias == std::numeric_limits<double>::infinity() ? 0 : scaling.bias;
        double factor = fp.slopeFactor().value();
        std::int32_t exponent = 0;
        typebuilding::splitSlope(slope, factor, exponent);
        fp.setSlopeFactor(Krel::Real(factor));
        fp.setIsSigned(Krel::Boolean(info.encoding == u"2C"));
        fp.setBias(Krel::Real(bias));
        fp.setSize(bits(info.size));
        fp.setSlopeExponent(bits(exponent));
        fp.setIsApplication(Krel::Boolean(true));
        fp.setMinValue(minimum);
        fp.setMaxValue(maximum);
        fp.setIsMinOpen(minOpen);
        fp.setIsMaxOpen(maxOpen);
    } else if (row->className == kBooleanType) {
        const mt::Boolean b(object);
        if (!b.isValid()) failed(row->failure);
        b.setMinValue(minimum);
        b.setIsMinOpen(minOpen);
        b.setMaxValue(maximum);
        b.setIsMaxOpen(maxOpen);
        b.setIsApplication(Krel::Boolean(true));
    } else if (row->className == kIntegerType) {
        const mt::Integer integer(object);
        if (!integer.isValid()) failed(row->failure);
        integer.setSize(bits(row->bits));
        integer.setIsSigned(Krel::Boolean(row->isSigned));
        integer.setMinValue(minimum);
        integer.setIsMinOpen(minOpen);
        integer.setMaxValue(maximum);
        integer.setIsMaxOpen(maxOpen);
        integer.setIsApplication(Krel::Boolean(true));
    } else if (row->className == kFloatingPoint) {
        const mt::FloatingPoint fp(object);
        if (!fp.isValid()) failed(row->failure);
        fp.setKind(mt::FloatingPointKind(row->bits));
        fp.setMinValue(minimum);
        fp.setIsMinOpen(minOpen);
        fp.setMaxValue(maximum);
        fp.setIsMaxOpen(maxOpen);
        fp.setIsApplication(Krel::Boolean(true));
    } else {
        failed("Should not be here");
    }
    if (made)
        made->emplace_back(id, object);
    else
        resolver->registerElement(id, object);

    const mt::PrimitiveType type(object);
    if (!type.isValid()) return Krel::ClassObject();
    type.setName(names.typeName);
    // A reference that resolves to nothing leaves the property unset; an absent one is not looked up.
    const auto target = [this](const std::u16string& ref, std::size_t registration) {
        return ref.empty() ? Krel::ClassObject() : resolveReference(ref, registration);
    };
    const mt::CompuMethod method(target(axis.compuMethodRef, lookups.compuMethod));
    if (method.isValid()) type.setCompuMethod(method);
    const mt::DataConstr constraint(target(axis.dataConstrRef, lookups.dataConstr));
    if (constraint.isValid()) type.setDataConstr(constraint);
    const mt::Unit unit(target(axis.unitRef, lookups.unit));
    if (unit.isValid()) type.setUnit(unit);
    const mt::SwBaseType swBaseType(target(axis.baseTypeRef, lookups.baseType));
    if (swBaseType.isValid()) type.setSwBaseType(swBaseType);
    return object;
}

} // namespace Transforms
} // namespace mmArplatform
