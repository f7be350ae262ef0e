#pragma once
// The inputs the benchmarks make in code: the AUTOSAR 4.0 import of a file into a fresh domain, the
// export of a model, and a generated model of elements the writer writes in full.
#include <cstdlib>
#include <iostream>
#include <string>

#include "Krel/Domain.hpp"
#include "Krel/Object.hpp"
#include "Krel/Sequence.hpp"
#include "Krel/Serializer/XmiReaderFactory.hpp"
#include "Krel/Serializer/XmiWriterFactory.hpp"
#include "Velmora/metamodel/foundation/Domain.hpp"
#include "bx/i18n.hpp"
#include "quarrin/arxml/ArxmlExporter.hpp"
#include "quarrin/arxml/ArxmlImporter.hpp"

namespace bench {

namespace f = Velmora::metamodel::foundation;

inline Krel::Model importFile(const std::string& path) {
    Krel::Model model = Krel::Model::create(f::Domain::MetaClass());
    Krel::Sequence<Krel::String> files = Krel::MakeSequence<Krel::String>(Krel::SequenceKind::Indexed, false);
    files.append(Krel::String(path));
    Krel::Serializer::XmiReaderFactory factory;
    mmArplatform::ArxmlImporter().read(files, f::Domain(model.getTopObject()), factory,
                                       mmArplatform::ArxmlImporterOptions());
    return model;
}

inline void exportModel(const Krel::Model& model, const std::string& path) {
    mmArplatform::ArxmlExporter exporter;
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
};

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
