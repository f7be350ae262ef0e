// AUTOSAR 4.0 record layouts: SW-RECORD-LAYOUT with the group tree the model holds (as read from a
// file), or, without one, the tree derived from the first lookup-table type or shared axis type that
// uses the layout: the memory of a calibration object, counts first, then axis points, then values.
//
// SW-RECORD-LAYOUT-GROUP and SW-RECORD-LAYOUT-V are plain elements whose children always come in the
// same order; a GroupHead or ValueHead row says which of them a group or value has.
#include <cstdint>
#include <optional>
#include <vector>

#include "Krel/Exception.hpp"
#include "Velmora/metamodel/types/Axis.hpp"
#include "Velmora/metamodel/types/Integer.hpp"
#include "Velmora/metamodel/types/LookupTableType.hpp"
#include "Velmora/metamodel/types/Matrix.hpp"
#include "Velmora/metamodel/types/PrimitiveType.hpp"
#include "Velmora/metamodel/types/SharedAxisType.hpp"
#include "Velmora/metamodel/types/StructElement.hpp"
#include "Velmora/metamodel/types/Structure.hpp"
#include "Velmora/metamodel/types/SwBaseType.hpp"
#include "Velmora/metamodel/types/SwRecordLayout.hpp"
#include "Velmora/metamodel/types/SwRecordLayoutGroup.hpp"
#include "Velmora/metamodel/types/SwRecordLayoutV.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/writer4/ArxmlWriteTransformer4p0Elements.hpp"

namespace mmArplatform {
namespace Transforms {

namespace mm = Velmora::metamodel;
namespace types = Velmora::metamodel::types;
using Krel::Serializer::Context;
using AutosarElement = ArxmlWriteTransformerBase::AutosarElement;

namespace {

// A child that is written only when it has a text.
using Field = std::optional<Krel::String>;

const Krel::String kColumnDir = u"COLUMN_DIR";
const Krel::String kIndexIncr = u"INDEX_INCR";
const Krel::String kValueProp = u"VALUE";
const Krel::String kCountProp = u"COUNT";
// The three value labels mark what a SW-RECORD-LAYOUT-V holds: "Val" a lookup table's values,
// "VALUE" the points of an axis, "Values" the content of a value block. The first and the last
// also label the groups around such values.
const Krel::String kTableValueLabel = u"Val";
const Krel::String kAxisValueLabel = u"VALUE";
const Krel::String kBlockValueLabel = u"Values";
const Krel::String kAxisCountLabel = u"N";
const Krel::String kBlockIndex = u"V";
// Axis numbers as text: 0 goes with the values themselves, 1 to 3 with the table's axes in their
// order. A shared axis type laid out for itself is 1 as well, whatever its position in the table
// that uses it.
const Krel::String kAxis0 = u"0";
const Krel::String kAxis1 = u"1";
const Krel::String kAxis2 = u"2";
const Krel::String kAxis3 = u"3";
const Krel::String kIndexX = u"X";
const Krel::String kIndexY = u"Y";
const Krel::String kIndexZ = u"Z";
// The index text of a table value names the indices of the groups around it, outermost first. It
// has to follow the nesting made by the table data methods: for two axes the X group holds the Y
// group, hence "X Y"; for three axes a Z group surrounds both, hence "Z X Y".
const Krel::String kIndex1D = u"X";
const Krel::String kIndex2D = u"X Y";
const Krel::String kIndex3D = u"Z X Y";
// A generated range always runs over the whole axis.
const Krel::String kFrom = u"1";
const Krel::String kTo = u"-1";
const char kTooManyAxes[] = "Lookup Table with more than 3 axes not supported.";

// SHORT-LABEL, CATEGORY, SW-RECORD-LAYOUT-GROUP-AXIS, SW-RECORD-LAYOUT-GROUP-INDEX and, with `range`,
// FROM "1" and TO "-1".
struct GroupHead {
    // The order of the fields is the order of the brace initialisers below, so {name} sets just
    // the label and leaves the rest unset. Inserting a field in the middle would shift the meaning
    // of those initialisers.
    Field label;
    Field category;
    Field axis;
    Field index;
    // Stays false for a group that only holds others together, such as the outermost group of a
    // layout.
    bool range = false;
};

// Appends the children in schema order and leaves out unset ones. It also serves a group that is
// already open: a one-axis table without a group of its own adds its category, axis, index and
// range after the label written earlier, and the order still holds.
void writeGroupFields(AutosarElement& group, const GroupHead& head) {
    if (head.label) group.addElement(tags::kShortLabel, *head.label);
    if (head.category) group.addElement(tags::kCategory, *head.category);
    if (head.axis) group.addElement(tags::kSwRecordLayoutGroupAxis, *head.axis);
    if (head.index) group.addElement(tags::kSwRecordLayoutGroupIndex, *head.index);
    if (head.range) {
        group.addElement(tags::kSwRecordLayoutGroupFrom, kFrom);
        group.addElement(tags::kSwRecordLayoutGroupTo, kTo);
    }
}

// The returned element is the parent for whatever goes into the group: callers pass its getTop()
// on to openValue or to a nested openGroup.
AutosarElement openGroup(ArxmlWriteTransformerBase* writer, const Context& parent, const GroupHead& head) {
    AutosarElement group(writer, parent, tags::kSwRecordLayoutGroup, Krel::String(), Krel::String());
    writeGroupFields(group, head);
    return group;
}

// SW-RECORD-LAYOUT-V with its SHORT-LABEL.
AutosarElement openValue(ArxmlWriteTransformerBase* writer, const Context& parent, const Krel::String& label) {
    AutosarElement value(writer, parent, tags::kSwRecordLayoutV, Krel::String(), Krel::String());
    value.addElement(tags::kShortLabel, label);
    return value;
}

// SW-RECORD-LAYOUT-V-AXIS, SW-RECORD-LAYOUT-V-PROP and SW-RECORD-LAYOUT-V-INDEX, after SHORT-LABEL
// and BASE-TYPE-REF.
struct ValueTail {
    // A count gives axis and prop and no index, for example {2, COUNT} for the second axis; a
    // table value gives all three, for example {0, VALUE, "X Y"}.
    Field axis;
    Field prop;
    Field index;
};

void writeValueTail(AutosarElement& value, const ValueTail& tail) {
    if (tail.axis) value.addElement(tags::kSwRecordLayoutVAxis, *tail.axis);
    if (tail.prop) value.addElement(tags::kSwRecordLayoutVProp, *tail.prop);
    if (tail.index) value.addElement(tags::kSwRecordLayoutVIndex, *tail.index);
}

Krel::String decimalText(std::int64_t value) { return Krel::String(ArxmlWriteTransformerImpl::getIntegerString(Krel::Integer(value))); }

// The type of a record element: its own type, else its inline type.
mm::foundation::Type elementType(const types::StructElement& element) {
    if (element.hasType()) return element.Type();
    return element.InlineType();
}

// The type of the last element of the record that is an Integer; null when none is.
types::Integer countTypeOf(const types::Structure& record) {
    types::Integer count;
    // There is no early exit, so a later Integer replaces an earlier one. A record of a count N
    // and an array gives the type of N; a record of arrays alone leaves the result null, and then
    // no count is written for the shared axis type.
    for (const types::StructElement& element : record.Elements())
        if (const types::Integer integer{elementType(element)}; integer.isValid()) count = integer;
    return count;
}

// At least one axis describes its own points.
bool hasOwnAxis(const types::LookupTableType& table) {
    // A table without axes gives false as well, just like a table whose axes are all shared.
    for (const types::Axis& axis : table.Axes())
        if (!axis.hasSharedAxis()) return true;
    return false;
}

} // namespace

// Gives the labels of the n-th axis, counted from 1, of a table with c axes. The count label is
// the axis label in lower case behind "N" for the first axes: 1 gives "Nx" and "X", 2 gives "Ny"
// and "Y". Table layouts and shared axis layouts both take their labels from here, so the same
// axis position is named alike in both.
void getShortLabelsForSwRecordLayouts(int n, unsigned long c, Krel::String& countLabel, Krel::String& axisLabel) {
    switch (n) {
    case 1:
        countLabel = u"Nx";
        axisLabel = u"X";
        return;
    case 2:
        countLabel = u"Ny";
        axisLabel = u"Y";
        return;
    default:
        break;
    }
    // A plain Z is kept for the table with exactly three axes; with more axes the third one needs
    // a number too.
    if (n == 3 && c == 3) {
        countLabel = u"Nz";
        axisLabel = u"Z";
        return;
    }
    // With c = 4 the third axis takes the fixed suffix 1 and becomes "Nz1" and "Z1", while the
    // fourth takes 4 - 4 = 0 and becomes "Nz0" and "Z0".
    const std::u16string suffix = ArxmlWriteTransformerImpl::getIntegerString(Krel::Integer(n == 3 ? 1 : n - 4));
    countLabel = Krel::String(u"Nz" + suffix);
    axisLabel = Krel::String(u"Z" + suffix);
}

// --- Base types of the values -----------------------------------------------------------------------

void ArxmlWriteTransformer4p0::addRecordLayoutBaseType(const types::PrimitiveType& type, AutosarElement& value) {
    if (type.hasSwBaseType())
        value.addReference(tags::kBaseTypeRef, tags::kSwBaseType, NamedElement(type.SwBaseType()));
    else
        addSwBaseType(type, value);
}

// The count element's own base type wins when it has one. A null countType, or one without base
// type, falls back to the value type of the axis, which is handled like the type of any other
// value.
void ArxmlWriteTransformer4p0::addRecordLayoutCountBaseType(const types::Integer& countType,
                                                            const types::PrimitiveType& fallback,
                                                            AutosarElement& value) {
    if (countType.isValid() && countType.hasSwBaseType())
        value.addReference(tags::kBaseTypeRef, tags::kSwBaseType, NamedElement(countType.SwBaseType()));
    else
        addRecordLayoutBaseType(fallback, value);
}

// --- Table values -----------------------------------------------------------------------------------

void ArxmlWriteTransformer4p0::writeSwRecordLayoutV(const types::LookupTableType& table, AutosarElement& parent,
                                                    const Krel::String& index) {
    AutosarElement value = openValue(this, parent.getTop(), kTableValueLabel);
    addRecordLayoutBaseType(table.BaseType(), value);
    writeValueTail(value, {kAxis0, kValueProp, index});
}

// Fills a group that the caller has opened instead of opening one, and so passes no label: the
// caller has written it already. Nothing but the SHORT-LABEL may be in the group at that point, or
// the children come out in the wrong order.
void ArxmlWriteTransformer4p0::writeSwRecordLayoutTableData1D(const types::LookupTableType& table,
                                                              AutosarElement& group, const Krel::String& index) {
    writeGroupFields(group, {std::nullopt, kColumnDir, kAxis0, kIndexX, true});
    writeSwRecordLayoutV(table, group, index);
}

// Two nested groups, axis 1 outside and axis 2 inside, with the value in the inner one. The index
// text comes from the caller, because the same pair of groups also forms the inner part of a
// three-axis table, where the text has a Z in front.
void ArxmlWriteTransformer4p0::writeSwRecordLayoutTableData2D(const types::LookupTableType& table,
                                                              AutosarElement& parent, const Krel::String& index) {
    AutosarElement outer = openGroup(this, parent.getTop(), {kTableValueLabel, kColumnDir, kAxis1, kIndexX, true});
    AutosarElement inner = openGroup(this, outer.getTop(), {kTableValueLabel, std::nullopt, kAxis2, kIndexY, true});
    writeSwRecordLayoutV(table, inner, index);
}

// Puts a group over axis 3 around the two-axis form, so the nesting from outside to inside is axis
// 3, axis 1, axis 2.
void ArxmlWriteTransformer4p0::writeSwRecordLayoutTableData3D(const types::LookupTableType& table,
                                                              AutosarElement& parent, const Krel::String& index) {
    AutosarElement outer = openGroup(this, parent.getTop(), {kTableValueLabel, kColumnDir, kAxis3, kIndexZ, true});
    writeSwRecordLayoutTableData2D(table, outer, index);
}

// Chooses the form by the number of axes. ownGroup matters for one axis only, since the other
// forms open their own outer group in any case.
void ArxmlWriteTransformer4p0::writeTableValueData(const types::LookupTableType& table, AutosarElement& parent,
                                                   unsigned long axisCount, bool ownGroup) {
    switch (axisCount) {
    case 1:
        // After axis groups the values need a "Val" group to stand beside them. When the table has
        // no own axes, the layout's top group holds nothing but its label, and it becomes the
        // value group itself.
        if (ownGroup) {
            AutosarElement group = openGroup(this, parent.getTop(), {kTableValueLabel});
            writeSwRecordLayoutTableData1D(table, group, kIndex1D);
        } else {
            writeSwRecordLayoutTableData1D(table, parent, kIndex1D);
        }
        return;
    case 2:
        writeSwRecordLayoutTableData2D(table, parent, kIndex2D);
        return;
    case 3:
        writeSwRecordLayoutTableData3D(table, parent, kIndex3D);
        return;
    default:
        // Reached for a number of axes other than 1, 2 or 3. By then the groups and counts before
        // the values have already been added.
        KREL_ASSERT_AT("arxml/ArxmlWriteTransformer4p0", __LINE__, false, kTooManyAxes);
    }
}

// --- Counts and axes --------------------------------------------------------------------------------

int ArxmlWriteTransformer4p0::writeRecordLayoutTunableSizes(const types::SwRecordLayout&,
                                                            const types::LookupTableType& table,
                                                            AutosarElement& parent, const types::Integer& countType) {
    const Krel::Sequence<types::Axis> axes = table.Axes();
    const unsigned long c = axes.size();
    int k = 0;
    Krel::String countLabel, axisLabel;
    for (const types::Axis& axis : axes) {
        // The number is advanced before a shared axis is skipped, so the other axes keep their
        // position. In a map whose first axis is shared, the one count written is "Ny" with axis
        // 2.
        getShortLabelsForSwRecordLayouts(++k, c, countLabel, axisLabel);
        // A shared axis keeps its count in the shared axis type's own object.
        if (axis.hasSharedAxis()) continue;
        AutosarElement value = openValue(this, parent.getTop(), countLabel);
        addRecordLayoutCountBaseType(countType, axis.Type(), value);
        writeValueTail(value, {decimalText(k), kCountProp, std::nullopt});
    }
    // The number of record elements that the caller steps over: one count per axis of the table,
    // as all counts are written by one call.
    return static_cast<int>(c);
}

// Writes one INDEX_INCR group per axis with its points and then the values, all in one call. The
// result is the number of arrays this stands for in the implementation record, which
// writeTableRecordLayout uses as its step.
int ArxmlWriteTransformer4p0::writeRecordLayoutAxes(const types::SwRecordLayout&, const types::LookupTableType& table,
                                                    AutosarElement& parent) {
    const Krel::Sequence<types::Axis> axes = table.Axes();
    const unsigned long c = axes.size();
    int k = 0;
    Krel::String countLabel, axisLabel;
    for (const types::Axis& axis : axes) {
        getShortLabelsForSwRecordLayouts(++k, c, countLabel, axisLabel);
        // Group and value must name the same axis, so both use this text.
        const Krel::String number = decimalText(k);
        AutosarElement group = openGroup(this, parent.getTop(), {axisLabel, kIndexIncr, number, axisLabel, true});
        AutosarElement value = openValue(this, group.getTop(), kAxisValueLabel);
        addRecordLayoutBaseType(axis.Type(), value);
        writeValueTail(value, {number, kValueProp, std::nullopt});
    }
    writeTableValueData(table, parent, c, true);
    // One array per axis and one more for the table values: 3 for a map.
    return static_cast<int>(c) + 1;
}

// --- The layout ---------------------------------------------------------------------------------------

void ArxmlWriteTransformer4p0::writeAutosarType(const types::SwRecordLayout& layout, const Context& parent,
                                                const Krel::String& role) {
    // An element that moveElement takes care of is finished here, before a name is set or anything
    // is added.
    if (impl->moveElement(layout, role)) return;
    // The name is needed twice: for the path scope that covers everything written below, and as
    // the label of the outermost group of a derived layout.
    const Krel::String name = impl->setQName(layout, Krel::String());
    PathScope scope(impl->fPathStack, name.str());
    AutosarElement element = addElement(parent, tags::kSwRecordLayout, layout);
    writeIdentifiable(layout, element);
    // A group tree in the model takes precedence, and nothing is derived from the users of the
    // layout then. A null group counts as none and falls through to them.
    if (layout.hasSwRecordLayoutGroup()) {
        const types::SwRecordLayoutGroup group = layout.SwRecordLayoutGroup();
        if (group.isValid()) {
            writeAutosarVisit(group, element.getTop(), Krel::String());
            return;
        }
    }
    // Only the first table shapes the layout, and shared axis types are looked at only when no
    // table uses it. With no user at all, the layout is written without a group.
    const Krel::Sequence<types::LookupTableType> tables = layout.LookupTables();
    if (!tables.empty()) {
        writeTableRecordLayout(layout, tables.front(), name, element);
        return;
    }
    const Krel::Sequence<types::SharedAxisType> axisTypes = layout.SharedAxisTypes();
    if (!axisTypes.empty()) writeSharedAxisRecordLayout(axisTypes.front(), name, element);
}

void ArxmlWriteTransformer4p0::writeTableRecordLayout(const types::SwRecordLayout& layout,
                                                      const types::LookupTableType& table, const Krel::String& name,
                                                      AutosarElement& element) {
    types::Structure record;
    // The record stays invalid when the table has no implementation type or when that type is no
    // structure. The layout is then derived from the axes alone.
    if (const auto mapped = impl->fImplementationTypes.find(table); mapped != impl->fImplementationTypes.end())
        record = types::Structure(mapped->second);
    AutosarElement top = openGroup(this, element.getTop(), {name});
    const unsigned long n = table.Axes().size();
    if (hasOwnAxis(table)) {
        // Without a record there is nothing that shows count elements, so only the axis points and
        // the values are laid out.
        if (!record.isValid()) {
            writeRecordLayoutAxes(layout, table, top);
            return;
        }
        // The implementation record in its order: a count element stands for the counts of all own
        // axes, an array for all axis points and the values.
        std::vector<mm::foundation::Type> elements;
        // The types are collected first because the loop below jumps by several elements at a time
        // and needs access by position.
        for (const types::StructElement& member : record.Elements()) elements.push_back(elementType(member));
        std::size_t i = 0;
        // Each call covers a whole run of elements. For a map with the record Nx, Ny, X, Y,
        // values, the first element is no array, so the counts are written and i becomes 2; there
        // an array is found, axes and values are written, and i becomes 5, the end. A curve with
        // just X and values starts with an array and gets no counts. There is at least one axis
        // here, so both calls return at least 1 and the loop ends.
        while (i < elements.size()) {
            if (types::Matrix(elements[i]).isValid())
                i += static_cast<std::size_t>(writeRecordLayoutAxes(layout, table, top));
            else
                i += static_cast<std::size_t>(
                    writeRecordLayoutTunableSizes(layout, table, top, types::Integer(elements[i])));
        }
        return;
    }
    // With shared axes only, the table's memory holds nothing but the values, and for one axis the
    // top group itself describes them.
    writeTableValueData(table, top, n, false);
}

// Needs the implementation type of the shared axis type; without one, the layout keeps no group. A
// structure gives an outer group, with a count if the structure has an Integer element, around the
// group of the points. Another type, such as a plain array, gives the inner group directly.
void ArxmlWriteTransformer4p0::writeSharedAxisRecordLayout(const types::SharedAxisType& axisType,
                                                           const Krel::String& name, AutosarElement& element) {
    const auto mapped = impl->fImplementationTypes.find(axisType);
    if (mapped == impl->fImplementationTypes.end() || !mapped->second.isValid()) return;
    const types::Structure record(mapped->second);
    const types::Integer countType = record.isValid() ? countTypeOf(record) : types::Integer();
    const types::PrimitiveType pointType = axisType.Axis().Type();

    // A common axis is laid out as the axis of its first user; a value block as a column of values.
    GroupHead outerHead;
    GroupHead innerHead;
    Krel::String valueLabel;
    ValueTail valueTail;
    if (!axisType.ReferringAxes().empty()) {
        unsigned long count = 0;
        // The position of the axis alone does not settle its label:
        // getShortLabelsForSwRecordLayouts also needs the number of axes, as a third axis is "Z"
        // among three and "Z1" among four.
        const Krel::Integer k = getAxisIndex(axisType, count);
        Krel::String countLabel, axisLabel;
        getShortLabelsForSwRecordLayouts(static_cast<int>(k.value()), count, countLabel, axisLabel);
        outerHead = {axisLabel};
        // The label tells the role in the user's table, the axis number does not: the common
        // second axis of a map is labelled "Y" but has axis 1 here, being the only axis of its own
        // object.
        innerHead = {axisLabel, kIndexIncr, kAxis1, std::nullopt, true};
        valueLabel = kAxisValueLabel;
        valueTail = {kAxis1, kValueProp, std::nullopt};
    } else {
        outerHead = {name};
        innerHead = {kBlockValueLabel, kColumnDir, kAxis0, kBlockIndex, true};
        valueLabel = kBlockValueLabel;
        valueTail = {kAxis0, kValueProp, kBlockIndex};
    }
    // Declared outside the condition so that the outer group is still there when the inner one is
    // added to it. It stays empty when the implementation type is no structure, and the inner
    // group then goes directly into the layout.
    std::optional<AutosarElement> outer;
    if (record.isValid()) {
        outer.emplace(openGroup(this, element.getTop(), outerHead));
        if (countType.isValid()) {
            AutosarElement count = openValue(this, outer->getTop(), kAxisCountLabel);
            addRecordLayoutCountBaseType(countType, pointType, count);
            writeValueTail(count, {kAxis1, kCountProp, std::nullopt});
        }
    }
    AutosarElement inner = openGroup(this, outer ? outer->getTop() : element.getTop(), innerHead);
    AutosarElement value = openValue(this, inner.getTop(), valueLabel);
    addRecordLayoutBaseType(pointType, value);
    writeValueTail(value, valueTail);
}

// --- Explicit groups and values -----------------------------------------------------------------------

void ArxmlWriteTransformer4p0::writeAutosarType(const types::SwRecordLayoutGroup& group, const Context& parent,
                                                const Krel::String&) {
    // The tree may be as deep as the file was; an open group waits on this stack for its subgroups.
    struct Open {
        AutosarElement element;
        Krel::Sequence<types::SwRecordLayoutGroup> subgroups;
        // Position of the subgroup to enter next; the group is finished once this equals the
        // number of subgroups.
        std::size_t next;
    };
    std::vector<Open> open;
    // Writes a group's own fields, then all its values, and puts it on the stack last. The values
    // of a group therefore come before its subgroups.
    const auto enter = [&](const types::SwRecordLayoutGroup& g, const Context& at) {
        GroupHead head;
        if (g.hasShortLabel()) head.label = g.ShortLabel();
        if (g.hasCategory()) head.category = g.Category();
        if (g.hasSwRecordLayoutGroupAxis()) head.axis = Krel::String(g.SwRecordLayoutGroupAxis().toString());
        if (g.hasSwRecordLayoutGroupIndex()) head.index = g.SwRecordLayoutGroupIndex();
        // The range is not kept: a group with an axis always runs over the whole axis.
        head.range = g.hasSwRecordLayoutGroupAxis();
        AutosarElement element = openGroup(this, at, head);
        for (const types::SwRecordLayoutV& value : g.SwRecordLayoutV())
            writeAutosarVisit(value, element.getTop(), Krel::String());
        open.push_back({std::move(element), g.SwRecordLayoutGroup_(), 0});
    };
    enter(group, parent);
    // Depth first: for a group A with subgroups B and C, where B holds D, the order is A, B, D, C.
    // A group leaves the stack only after its last subgroup has left it.
    while (!open.empty()) {
        Open& top = open.back();
        if (top.next == top.subgroups.size()) {
            open.pop_back();
            continue;
        }
        // Child and context are held in locals and next is advanced before the call, because enter
        // appends to the vector and may relocate its entries. The reference top must not be used
        // after it.
        const types::SwRecordLayoutGroup child = top.subgroups[top.next++];
        const Context at = top.element.getTop();
        enter(child, at);
    }
}

void ArxmlWriteTransformer4p0::writeAutosarType(const types::SwRecordLayoutV& value, const Context& parent,
                                                const Krel::String&) {
    AutosarElement element = addElement(parent, tags::kSwRecordLayoutV, Krel::String(), Krel::String());
    if (value.hasShortLabel()) element.addElement(tags::kShortLabel, value.ShortLabel());
    // Without a valid base type the BASE-TYPE-REF is left out; unlike a derived value, an explicit
    // one has no other type to take it from.
    if (value.hasSwBaseType()) {
        const types::SwBaseType base = value.SwBaseType();
        if (base.isValid()) element.addReference(tags::kBaseTypeRef, tags::kSwBaseType, NamedElement(base));
    }
    // Written also when unset, with the text of the unset integer.
    ValueTail tail{Krel::String(value.SwRecordLayoutVAxis().toString())};
    if (value.hasSwRecordLayoutVProp()) tail.prop = value.SwRecordLayoutVProp();
    if (value.hasSwRecordLayoutVIndex()) tail.index = value.SwRecordLayoutVIndex();
    writeValueTail(element, tail);
}

} // namespace Transforms
} // namespace mmArplatform
