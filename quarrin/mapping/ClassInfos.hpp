#pragma once
// The class infos of the script package "Velmora.metamodel.arplatform" and the registration
// functions that hand them, with the package functions, to the package.
#include "MemberTable.hpp"
#include "quarrin/arxml/matcher/Comparator.hpp"

namespace Velmora {
namespace metamodel {
namespace arplatform {
namespace sx {

// Registration groups, in the order module initialisation runs them.
void initArxmlHandWrapper(dalv::KVXPackage* package);
void initUtilsHandWrapper(dalv::KVXPackage* package);
void initMatcherHandWrapper(dalv::KVXPackage* package);

#define QZ_PLAIN_CLASS_INFO(Info, name, help)                       \
    class Info : public PlainClassInfo<Info> {                      \
    public:                                                         \
        static constexpr const char* kName = name;                  \
        static constexpr const char* kHelp = help;                  \
        static constexpr const char* kScriptName = QZ_SCRIPT_PACKAGE "." name; \
        static const MemberRow kMembers[];                          \
        static void destroy(void* native);                          \
    }

QZ_PLAIN_CLASS_INFO(ArxmlImporterKVXClassInfo, "ArxmlImporter", "Import models created using Autosar");
QZ_PLAIN_CLASS_INFO(ArxmlExporterKVXClassInfo, "ArxmlExporter", "Export models to Autosar");
QZ_PLAIN_CLASS_INFO(ModelFinderKVXClassInfo, "ModelFinder", "Helper class for finding object in an AUTOSAR model");
QZ_PLAIN_CLASS_INFO(ElementMatcherKVXClassInfo, "ElementMatcher",
                    "Matches the elements of 2 metamodels to use in comparison");

// The help text of the three handle classes.
constexpr const char* kModificationHelp = "A class representing information about model modifications";

class ComparatorKVXClassInfo : public dalv::factory::HandleClassInfo<mmArplatform::matcher::Comparator, false> {
public:
    using HandleClassInfo::HandleClassInfo;
    void registerMembers(dalv::ClassBuilder& builder) override;
    void destroyInstance(void* native) override;
};

class ModificationKVXClassInfo : public dalv::factory::HandleClassInfo<mmArplatform::matcher::Modification, false> {
public:
    using HandleClassInfo::HandleClassInfo;
    void registerMembers(dalv::ClassBuilder& builder) override;
    void destroyInstance(void* native) override;
};

class ModificationSequenceKVXClassInfo
    : public dalv::factory::HandleClassInfo<mmArplatform::matcher::ModificationSequence, false> {
public:
    using HandleClassInfo::HandleClassInfo;
    void registerMembers(dalv::ClassBuilder& builder) override;
    void destroyInstance(void* native) override;
    // The one-based element access of scripts.
    static const mmArplatform::matcher::Modification& at(mmArplatform::matcher::ModificationSequence* sequence,
                                                         unsigned long index);
};

} // namespace sx
} // namespace arplatform
} // namespace metamodel
} // namespace Velmora
