#pragma once
// The inputs the benchmarks make in code: the import of a file into a fresh domain, the
// export of a model, and a generated model of elements the writer writes in full.
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>

#include "Krel/Domain.hpp"
#include "Krel/Object.hpp"
#include "Krel/Sequence.hpp"
#include "Krel/Serializer/XmiReaderFactory.hpp"
#include "Krel/Serializer/XmiWriterFactory.hpp"
#include "Tamsk/XmlReader.hpp"
#include "Velmora/metamodel/foundation/Domain.hpp"
#include "Velmora/metamodel/types/Dimension.hpp"
#include "Velmora/metamodel/types/Integer.hpp"
#include "bx/i18n.hpp"
#include "quarrin/arxml/ArxmlExporter.hpp"
#include "quarrin/arxml/ArxmlImporter.hpp"

namespace bench {

namespace f = Velmora::metamodel::foundation;

// Whether the file's root element is in the AUTOSAR 4.0 namespace: a host chooses the reader by
// the root's namespace, and so does the import below.
inline bool isAutosar4File(const std::string& path) {
    Tamsk::XmlReader reader(path);
    while (reader.hasNext())
        if (reader.next() == Tamsk::XmlReader::StartElement)
            return reader.getNamespaceUri().toString() == "http://autosar.org/schema/r4.0";
    return true;
}

// The import of the file into a fresh domain by the reader its root names (AUTOSAR 4.0 or 2.x/3.x).
inline Krel::Model importFile(const std::string& path) {
    Krel::Model model = Krel::Model::create(f::Domain::MetaClass());
    Krel::Sequence<Krel::String> files = Krel::MakeSequence<Krel::String>(Krel::SequenceKind::Indexed, false);
    files.append(Krel::String(path));
    Krel::Serializer::XmiReaderFactory factory;
    mmArplatform::ArxmlImporter().read(files, f::Domain(model.getTopObject()), factory,
                                       mmArplatform::ArxmlImporterOptions(isAutosar4File(path)));
    return model;
}

// Exports the model as AUTOSAR 4.0, or with `is4p0` false as release 3.1.4.
inline void exportModel(const Krel::Model& model, const std::string& path, bool is4p0 = true) {
    mmArplatform::ArxmlExporter exporter(is4p0);
    exporter.setMaxShortNameLength(128);
    Krel::Serializer::XmiWriterFactory factory;
    if (!exporter.write(model, bx::i18n::to_ustring(path), factory)) {
        std::cerr << path << ": export wrote nothing\n";
        std::exit(1);
    }
}

// What the generated elements are.
enum class Elements {
    // Address methods, system constants and system-constant value sets with two values: elements
    // the writer writes in full.
    Written,
    // Packages: elements the AUTOSAR 4.0 reader reads back in full, for what works on imports. Each
    // holds an address method, since the writer leaves out a package with nothing written in it.
    Read,
    // Data types and what they use: units (with a dimension per package), linear and text-table
    // compu methods, data constraints, application integer and fixed-point types, implementation
    // enumerations with four literals and implementation integers, every other one with a base type
    // of the model, the others with a synthesized one.
    DataTypes,
    // Records, arrays and constants: implementation and application arrays and records (with inline
    // arrays and records), the mapping sets that tie them, and constants whose values nest records
    // and arrays three levels deep.
    Composites,
    // Shared axis types, lookup-table types over own and shared axes, record layouts derived from
    // them or explicit, and constants holding their application values.
    LookupTables,
};

// The data-type elements of generatedModel, `elements` of them in packages of 100.
inline void generateDataTypes(const Krel::ClassObject& root, int elements,
                              const std::function<Krel::ClassObject(const char*, const Krel::ClassObject&,
                                                                    const char*)>& make) {
    // Internal constraints too, so that the implementation types' ranges are written.
    root.setExternalToolInfo(Krel::ExternalToolInfo(u"ARXML_InternalDataConstraintExport", u"true#String"));
    Krel::ClassObject package, dimension, base, unit, linear, table, constraint;
    const auto named = [&](const char* cls, const std::string& name) {
        const Krel::ClassObject object = make(cls, package, "packagedElement");
        object.setFromText("Name", name);
        return object;
    };
    for (int i = 0; i < elements; ++i) {
        const std::string n = std::to_string(i);
        if (i % 100 == 0) {
            package = make("arplatform.common.Package", root, "packagedElement");
            package.setFromText("Name", "Types" + std::to_string(i / 100));
            dimension = named("types.Dimension", "Dim" + n);
            dimension.setFromText("Symbol", "lmt");
            for (std::int64_t e : {1, 1, -2})
                Velmora::metamodel::types::Dimension(dimension).BaseExponent().append(Krel::Integer(e));
            base = named("types.SwBaseType", "Base" + n);
        }
        switch (i % 8) {
        case 0:
            unit = named("types.Unit", "Unit" + n);
            unit.setFromText("Symbol", "km/h");
            unit.setFromText("ConvFactor", "3.6");
            unit.setFromText("ConvOffset", "0");
            unit.set("Dimension", dimension);
            break;
        case 1:
            linear = named("types.CompuMethod", "Linear" + n);
            linear.setFromText("Category", "Linear");
            linear.setFromText("DisplayFormat", "%6.2f");
            linear.set("Unit", unit);
            break;
        case 2:
            table = named("types.CompuMethod", "Table" + n);
            table.setFromText("Category", "TextTable");
            break;
        case 3:
            constraint = named("types.DataConstr", "Range" + n);
            constraint.set("Unit", unit);
            break;
        case 4:
        case 5: {
            const Krel::ClassObject type =
                named(i % 8 == 4 ? "types.Integer" : "types.FixedPoint", (i % 8 == 4 ? "Speed" : "Ratio") + n);
            type.setFromText("IsApplication", "true");
            type.set("CompuMethod", linear);
            type.set("DataConstr", constraint);
            type.set("Unit", unit);
            type.setFromText("minValue", "0");
            type.setFromText("maxValue", "250");
            if (i % 8 == 5) {
                type.setFromText("bias", "0.5");
                type.setFromText("slopeFactor", "0.25");
            }
            break;
        }
        case 6: {
            const Krel::ClassObject type = named("types.Enumeration", "Mode" + n);
            type.setFromText("IsApplication", "false");
            type.set("CompuMethod", table);
            for (int v = 0; v < 4; ++v) {
                const Krel::ClassObject literal = make("types.EnumerationLiteral", type, "Literals");
                literal.setFromText("Name", "Mode" + n + "_" + std::to_string(v));
                literal.setFromText("value", std::to_string(v));
            }
            break;
        }
        case 7: {
            const Krel::ClassObject type = named("types.Integer", "Raw" + n);
            type.setFromText("IsApplication", "false");
            type.setFromText("IsSigned", (i / 8) % 2 ? "true" : "false");
            Velmora::metamodel::types::Integer(type).setSize(Velmora::metamodel::types::DataSize(16));
            type.set("DataConstr", constraint);
            type.setFromText("minValue", "-100");
            type.setFromText("maxValue", "100");
            if ((i / 8) % 2 == 0) type.set("SwBaseType", base);
            break;
        }
        }
    }
}

// The record, array and constant elements of generatedModel, `elements` of them in packages of 100,
// eight kinds in turn: an implementation integer (with a base type of the package), an
// implementation array of it, an implementation record of both with an inline array and an inline
// record, an application integer, array and record, each mapped to its implementation type in the
// package's mapping set, a constant of the record whose value nests records and arrays of literals
// three levels deep, and a constant of an array of such records.
inline void generateCompositeTypes(const Krel::ClassObject& root, int elements,
                                   const std::function<Krel::ClassObject(const char*, const Krel::ClassObject&,
                                                                         const char*)>& make) {
    Krel::ClassObject package, base, set, raw, array, record, phys, physArray;
    const auto named = [&](const char* cls, const Krel::ClassObject& owner, const char* role, const std::string& name) {
        const Krel::ClassObject object = make(cls, owner, role);
        object.setFromText("Name", name);
        return object;
    };
    const auto type = [&](const char* cls, const std::string& name, bool application) {
        const Krel::ClassObject object = named(cls, package, "packagedElement", name);
        object.setFromText("IsApplication", application ? "true" : "false");
        return object;
    };
    const auto member = [&](const Krel::ClassObject& structure, const char* name, const Krel::ClassObject& of) {
        const Krel::ClassObject element = named("types.StructElement", structure, "Elements", name);
        if (of.isValid()) element.set("Type", of);
        return element;
    };
    const auto map = [&](const Krel::ClassObject& application, const Krel::ClassObject& implementation) {
        const Krel::ClassObject m = make("arplatform.common.DataTypeMap", set, "dataTypeMap");
        m.set("ApplicationType", application);
        m.set("ImplementationType", implementation);
    };
    const auto literal = [&](const Krel::ClassObject& owner, const char* role, const std::string& name, int value) {
        named("types.LiteralReal", owner, role, name).setFromText("Value", std::to_string(value));
    };
    const auto arrayValue = [&](const Krel::ClassObject& owner, const char* role, const std::string& name, int size) {
        const Krel::ClassObject value = named("types.MatrixValueSpecification", owner, role, name);
        for (int c = 0; c < size; ++c) {
            const Krel::ClassObject cell = named("types.Cell", value, "ownedCell", "c" + std::to_string(c));
            cell.setFromText("index", std::to_string(c));
            literal(cell, "Value", "v" + std::to_string(c), c);
        }
        return value;
    };
    // A value of the record: a literal, an array of eight, an array of four and a record of a
    // literal and an array of eight.
    const auto recordValue = [&](const Krel::ClassObject& owner, const char* role, const std::string& name) {
        const Krel::ClassObject value = named("types.StructureValueSpecification", owner, role, name);
        const auto slot = [&](const char* slotName) { return named("types.Slot", value, "OwnedSlot", slotName); };
        literal(slot("a"), "Value", "a", 1);
        arrayValue(slot("b"), "Value", "b", 8);
        arrayValue(slot("c"), "Value", "c", 4);
        const Krel::ClassObject inner = named("types.StructureValueSpecification", slot("d"), "Value", "d");
        literal(named("types.Slot", inner, "OwnedSlot", "x"), "Value", "x", 2);
        arrayValue(named("types.Slot", inner, "OwnedSlot", "y"), "Value", "y", 8);
    };
    for (int i = 0; i < elements; ++i) {
        const std::string n = std::to_string(i);
        if (i % 100 == 0) {
            package = make("arplatform.common.Package", root, "packagedElement");
            package.setFromText("Name", "Records" + std::to_string(i / 100));
            base = named("types.SwBaseType", package, "packagedElement", "Base" + n);
            set = named("arplatform.common.DataTypeMappingSet", package, "packagedElement", "Maps" + n);
        }
        switch (i % 8) {
        case 0:
            raw = type("types.Integer", "Raw" + n, false);
            raw.setFromText("IsSigned", "false");
            Velmora::metamodel::types::Integer(raw).setSize(Velmora::metamodel::types::DataSize(16));
            raw.set("SwBaseType", base);
            break;
        case 1:
            array = type("types.Matrix", "Array" + n, false);
            array.set("BaseType", raw);
            array.setFromText("Dimensions", "8");
            break;
        case 2: {
            record = type("types.Structure", "Record" + n, false);
            member(record, "a", raw);
            member(record, "b", array);
            const Krel::ClassObject inlineArray =
                named("types.Matrix", member(record, "c", Krel::ClassObject()), "InlineType", "c");
            inlineArray.setFromText("IsApplication", "false");
            inlineArray.set("BaseType", raw);
            inlineArray.setFromText("Dimensions", "4");
            const Krel::ClassObject inlineRecord =
                named("types.Structure", member(record, "d", Krel::ClassObject()), "InlineType", "d");
            inlineRecord.setFromText("IsApplication", "false");
            member(inlineRecord, "x", raw);
            member(inlineRecord, "y", array);
            break;
        }
        case 3:
            phys = type("types.Integer", "Phys" + n, true);
            phys.setFromText("minValue", "0");
            phys.setFromText("maxValue", "1000");
            map(phys, raw);
            break;
        case 4:
            physArray = type("types.Matrix", "PhysArray" + n, true);
            physArray.set("BaseType", phys);
            physArray.setFromText("Dimensions", "8");
            map(physArray, array);
            break;
        case 5: {
            const Krel::ClassObject physRecord = type("types.Structure", "PhysRecord" + n, true);
            member(physRecord, "v", phys);
            member(physRecord, "w", physArray);
            map(physRecord, record);
            break;
        }
        case 6:
            recordValue(named("types.ConstantSpecification", package, "packagedElement", "Const" + n), "ConstantValue",
                        "Const" + n);
            break;
        case 7: {
            const Krel::ClassObject value = named("types.MatrixValueSpecification",
                                                  named("types.ConstantSpecification", package, "packagedElement",
                                                        "Table" + n),
                                                  "ConstantValue", "Table" + n);
            for (int c = 0; c < 3; ++c) {
                const Krel::ClassObject cell = named("types.Cell", value, "ownedCell", "r" + std::to_string(c));
                cell.setFromText("index", std::to_string(c));
                recordValue(cell, "Value", "r" + std::to_string(c));
            }
            break;
        }
        }
    }
}

// The lookup-table elements of generatedModel, `elements` of them in packages of 100: per ten, a
// common axis (COM_AXIS) and a value block (VAL_BLK) with their base data types, a curve over its
// own axis, a map over an own axis and the common axis (mapped to a record of a count, the axis
// points and the values), each table and the common axis with a record layout derived from it, an
// explicit record layout, and constants holding a value of the value block, the curve and the map.
inline void generateLookupTables(const Krel::ClassObject& root, int elements,
                                 const std::function<Krel::ClassObject(const char*, const Krel::ClassObject&,
                                                                       const char*)>& make) {
    Krel::ClassObject package, maps, base, axisType, block, curve, map, record, points;
    const auto named = [&](const char* cls, const Krel::ClassObject& owner, const char* role, const std::string& name) {
        const Krel::ClassObject object = make(cls, owner, role);
        object.setFromText("Name", name);
        return object;
    };
    const auto element = [&](const char* cls, const std::string& name) {
        return named(cls, package, "packagedElement", name);
    };
    // A value type with the package's base type, owned by the table or axis.
    const auto valueType = [&](const Krel::ClassObject& owner, const std::string& name) {
        const Krel::ClassObject type = named("types.Integer", owner, "ownedType", name);
        type.set("SwBaseType", base);
        return type;
    };
    const auto axis = [&](const Krel::ClassObject& owner, const char* role, const std::string& name, int points) {
        const Krel::ClassObject a = named("types.Axis", owner, role, name);
        a.setFromText("Dimensions", std::to_string(points));
        a.set("Type", valueType(a, name));
        return a;
    };
    const auto layout = [&](const std::string& name) { return element("types.SwRecordLayout", name); };
    const auto table = [&](const std::string& name, const char* category, int size) {
        const Krel::ClassObject t = element("types.LookupTableType", name);
        t.setFromText("IsApplication", "true");
        t.setFromText("category", category);
        t.setFromText("ArraySize", std::to_string(size));
        t.set("BaseType", valueType(t, name + "_Val"));
        t.set("SwRecordLayout", layout(name + "_Layout"));
        return t;
    };
    const auto value = [&](const std::string& name, const Krel::ClassObject& type, const char* cls, int count) {
        const Krel::ClassObject constant = element("types.ConstantSpecification", name);
        const Krel::ClassObject v = named(cls, constant, "ConstantValue", name);
        v.set("Type", type);
        for (int k = 0; k < count; ++k) v.setFromText("V", std::to_string(k * 10));
        return v;
    };
    for (int i = 0; i < elements; ++i) {
        const std::string n = std::to_string(i);
        if (i % 100 == 0) {
            package = make("arplatform.common.Package", root, "packagedElement");
            package.setFromText("Name", "Tables" + std::to_string(i / 100));
            base = element("types.SwBaseType", "Base" + n);
            maps = element("arplatform.common.DataTypeMappingSet", "Maps" + n);
            const Krel::ClassObject count = element("types.Integer", "Count" + n);
            count.setFromText("IsApplication", "false");
            count.set("SwBaseType", base);
            points = element("types.Matrix", "Points" + n);
            points.set("BaseType", count);
            record = element("types.Structure", "Record" + n);
            for (const Krel::ClassObject& type : {count, points, points}) {
                named("types.StructElement", record, "Elements", "E" + std::to_string(record.getValues("Elements").size()))
                    .set("Type", type);
            }
        }
        switch (i % 10) {
        case 0:
            axisType = element("types.SharedAxisType", "Axis" + n);
            axis(axisType, "Axis", "X", 8);
            axisType.set("SwRecordLayout", layout("Axis" + n + "_Layout"));
            break;
        case 1:
            block = element("types.SharedAxisType", "Block" + n);
            axis(block, "Axis", "X", 4);
            break;
        case 2:
            curve = table("Curve" + n, "CURVE", 6);
            axis(curve, "Axes", "X", 6);
            break;
        case 3: {
            map = table("Map" + n, "MAP", 48);
            axis(map, "Axes", "X", 6);
            const Krel::ClassObject common = named("types.Axis", map, "Axes", "Y");
            common.set("SharedAxis", axisType);
            common.set("Type", valueType(common, "Y"));
            const Krel::ClassObject m = make("arplatform.common.DataTypeMap", maps, "dataTypeMap");
            m.set("ApplicationType", map);
            m.set("ImplementationType", record);
            break;
        }
        case 4: {
            const Krel::ClassObject explicitLayout = layout("Explicit" + n);
            const Krel::ClassObject group = make("types.SwRecordLayoutGroup", explicitLayout, "SwRecordLayoutGroup");
            group.setFromText("ShortLabel", "Explicit" + n);
            for (int k = 1; k <= 2; ++k) {
                const Krel::ClassObject sub = make("types.SwRecordLayoutGroup", group, "SwRecordLayoutGroup");
                sub.setFromText("ShortLabel", k == 1 ? "X" : "Val");
                sub.setFromText("Category", k == 1 ? "INDEX_INCR" : "COLUMN_DIR");
                sub.setFromText("SwRecordLayoutGroupAxis", k == 1 ? "1" : "0");
                sub.setFromText("SwRecordLayoutGroupIndex", "X");
                const Krel::ClassObject v = make("types.SwRecordLayoutV", sub, "SwRecordLayoutV");
                v.setFromText("ShortLabel", k == 1 ? "VALUE" : "Val");
                v.set("SwBaseType", base);
                v.setFromText("SwRecordLayoutVAxis", k == 1 ? "1" : "0");
                v.setFromText("SwRecordLayoutVProp", "VALUE");
            }
            break;
        }
        case 5:
            value("BlockValue" + n, block, "types.ApplicationValueSpecification", 4);
            break;
        case 6: {
            const Krel::ClassObject v = value("CurveValue" + n, curve, "types.LookupTableSpecification", 6);
            const Krel::ClassObject a = named("types.LookupTableSpecification", v, "Axes", "X");
            for (int k = 0; k < 6; ++k) a.setFromText("V", std::to_string(k));
            break;
        }
        case 7: {
            const Krel::ClassObject v = value("MapValue" + n, map, "types.LookupTableSpecification", 48);
            for (int points : {6, 8}) {
                const Krel::ClassObject a = named("types.LookupTableSpecification", v, "Axes", "A");
                for (int k = 0; k < points; ++k) a.setFromText("V", std::to_string(k));
            }
            break;
        }
        default:
            axis(table("Curve" + n, "CURVE", 6), "Axes", "X", 6);
            break;
        }
    }
}

// A model of `elements` package elements in packages of 100, each with a long name, a description,
// a category and admin data.
inline Krel::Model generatedModel(int elements, bool fixedModelUuid, Elements kind = Elements::Written) {
    Krel::Model model = Krel::Model::create(f::Domain::MetaClass());
    const Krel::ClassObject domain = model.getTopObject();
    const Krel::FactoryObject factory = Krel::createFactory(Krel::getPackageUri(f::Domain::MetaClass()), model);
    const auto make = [&](const char* cls, const Krel::ClassObject& parent, const char* role) {
        const Krel::ClassObject object = factory.create(std::string("Velmora.metamodel.") + cls);
        parent.set(role, object);
        return object;
    };
    const auto text = [&](const Krel::ClassObject& owner, const char* role, const char* cls, const char* entryRole,
                          const char* entryClass, const std::string& body) {
        const Krel::ClassObject container = make(cls, owner, role);
        const Krel::ClassObject entry = make(entryClass, container, entryRole);
        entry.setFromText("language", "EN");
        entry.setFromText("body", body);
    };
    domain.setFromText("Name", "AUTOSAR");
    const Krel::ClassObject root = make("arplatform.common.AUTOSAR", domain, "RootPackage");
    root.setFromText("Name", "AUTOSAR");
    // Without one the writer makes a random model UUID, which every derived UUID depends on.
    if (fixedModelUuid)
        root.setExternalToolInfo(
            Krel::ExternalToolInfo(u"ARXML_META_MODEL_UUID", u"5e1f0c2a-7b3d-4e8f-9a61-0c2d4b6e8f10"));
    if (kind == Elements::DataTypes) {
        generateDataTypes(root, elements, make);
        return model;
    }
    if (kind == Elements::LookupTables) {
        generateLookupTables(root, elements, make);
        return model;
    }
    if (kind == Elements::Composites) {
        generateCompositeTypes(root, elements, make);
        return model;
    }
    Krel::ClassObject package, constant;
    for (int i = 0; i < elements; ++i) {
        if (i % 100 == 0) {
            package = make("arplatform.common.Package", root, "packagedElement");
            package.setFromText("Name", "Pkg" + std::to_string(i / 100));
        }
        const int shape = kind == Elements::Read ? -1 : i % 3;
        const char* cls = shape == 0   ? "arplatform.common.SwAddrMethod"
                          : shape == 1 ? "arplatform.variant.SystemConst"
                          : shape == 2 ? "arplatform.variant.SystemConstValueSet"
                                       : "arplatform.common.Package";
        const Krel::ClassObject element = make(cls, package, "packagedElement");
        const std::string name = "Element" + std::to_string(i);
        element.setFromText("Name", name);
        text(element, "longName", "arplatform.documentation.MultiLanguageLongName", "L4",
             "arplatform.documentation.LLongName", "Long name of " + name);
        text(element, "desc", "arplatform.documentation.MultiLanguageOverviewParagraph", "L2",
             "arplatform.documentation.LOverviewParagraph", "The description of " + name + ", one sentence long.");
        element.setFromText("category", "EXAMPLE");
        const Krel::ClassObject admin = make("arplatform.common.AdminData", element, "adminData");
        const Krel::ClassObject group = make("arplatform.common.Sdg", admin, "sdg");
        group.setFromText("gid", "Tool");
        make("arplatform.common.Sd", group, "sdgContents").setFromText("Value", std::to_string(i));
        if (shape == -1) make("arplatform.common.SwAddrMethod", element, "packagedElement").setFromText("Name", "M");
        if (shape == 0) element.setFromText("SectionType", "CODE");
        if (shape == 1) constant = element;
        if (shape == 2) {
            for (int v = 0; v < 2; ++v) {
                const Krel::ClassObject value = make("arplatform.variant.SystemConstValue", element, "SysConstValue");
                value.set("SysConst", constant);
                value.setFromText("Value", std::to_string(v));
            }
        }
    }
    return model;
}

} // namespace bench
