/*
 * Holds the metamodel the serializer tests build their models from, as static tables, and the
 * helpers those tests share: Contexts made by hand, a merger that logs its life-cycle calls, a
 * temporary folder and file readers. The tables reach the registry through a loader, which cls()
 * has registered before it looks a class up, so newModel() and cls() need no set-up in the test.
 */
#include "SerializerTestModel.hpp"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace sertest {

namespace {
using Krel::meta::PropertyKind;
using Krel::meta::PropertySpec;

// The two numbers bound the count of values, with -1 for no upper bound: items with 0, -1 is the
// Item* of the header.
const PropertySpec kRoot[] = {
    {"Name", PropertyKind::Attribute, "Krel.String", 0, 1, true, nullptr, nullptr, false, nullptr},
    {"items", PropertyKind::Containment, "Ser.model.core.Item", 0, -1, true, nullptr, nullptr, false, nullptr},
    {"main", PropertyKind::Containment, "Ser.model.core.Item", 0, 1, true, nullptr, nullptr, false, nullptr},
};
const PropertySpec kItem[] = {
    {"Name", PropertyKind::Attribute, "Krel.String", 0, 1, true, nullptr, nullptr, false, nullptr},
    {"count", PropertyKind::Attribute, "Krel.Integer", 0, 1, true, nullptr, nullptr, false, nullptr},
    {"ratio", PropertyKind::Attribute, "Krel.Real", 0, 1, true, nullptr, nullptr, false, nullptr},
    {"flag", PropertyKind::Attribute, "Krel.Boolean", 0, 1, true, nullptr, nullptr, false, nullptr},
    {"tags", PropertyKind::Attribute, "Krel.String", 0, -1, true, nullptr, nullptr, false, nullptr},
    {"parts", PropertyKind::Containment, "Ser.model.core.Item", 0, -1, true, nullptr, nullptr, false, nullptr},
    {"ref", PropertyKind::Reference, "Ser.model.core.Item", 0, 1, true, nullptr, nullptr, false, nullptr},
    {"refs", PropertyKind::Reference, "Ser.model.core.Item", 0, -1, true, nullptr, nullptr, false, nullptr},
    {"owner", PropertyKind::Derived, "Ser.model.core.Item", 0, 1, true, nullptr, nullptr, false, "container"},
};
const PropertySpec kSpecial[] = {
    {"extra", PropertyKind::Attribute, "Krel.String", 0, 1, true, nullptr, nullptr, false, nullptr},
};
// The last number is the length of the property table. It is computed for Item but written out for
// Root and Special, so a row added to kRoot or kSpecial needs its 3 or 1 raised as well.
const Krel::meta::ClassSpec kClasses[] = {
    {"Ser.model.core.Root", nullptr, false, kRoot, 3},
    {"Ser.model.core.Item", nullptr, false, kItem, sizeof kItem / sizeof kItem[0]},
    {"Ser.model.core.Special", "Ser.model.core.Item", false, kSpecial, 1},
};
const Krel::meta::DomainSpec kDomains[] = {{"core", "urn:ser:core"}};

void load() {
    const Krel::meta::ModelSpec spec = {"Ser.model.", kDomains, 1, nullptr, 0, nullptr, 0,
                                        kClasses, sizeof kClasses / sizeof kClasses[0]};
    Krel::meta::define(spec);
}
} // namespace

void define() {
    // A function-local static is initialised once, even with several threads, so define() can run
    // before every look-up and still register the loader a single time.
    static const bool once = [] {
        Krel::meta::registerLoader("Ser.model.", &load);
        return true;
    }();
    (void)once;
}

Krel::ImmutableClass cls(const char* scriptName) {
    define();
    return Krel::DomainRegistry::instance().findClass(scriptName);
}

Krel::Model newModel() { return Krel::Model::create(cls(kRootType)); }

Krel::Serializer::Context element(const char* typeName, const char* role, const Krel::String& value) {
    Krel::Serializer::Context c;
    c.setTypeName(typeName);
    c.setRoleName(role);
    c.setValue(value);
    c.setIsElement(true);
    return c;
}

Krel::Serializer::Context attribute(const char* role, const Krel::String& value) {
    Krel::Serializer::Context c;
    c.setRoleName(role);
    c.setValue(value);
    c.setIsAttribute(true);
    return c;
}

Krel::Serializer::Context reference(const char* role, const Krel::String& path, const char* typeName) {
    Krel::Serializer::Context c;
    c.setRoleName(role);
    c.setValue(path);
    c.setTypeName(typeName);
    c.setIsReference(true);
    return c;
}

Krel::Serializer::Context proxy(const char* kind, const char* role, const Krel::String& value) {
    // A proxy is a reference as well: it carries both flags, and its kind travels as the type
    // name.
    Krel::Serializer::Context c = reference(role, value, kind);
    c.setIsProxy(true);
    return c;
}

Krel::Serializer::Context end() {
    Krel::Serializer::Context c;
    c.setIsElement(true);
    c.setIsEndElement(true);
    return c;
}

Krel::Serializer::Context pattern(const char* role, const char* parentRole) {
    Krel::Serializer::Context c;
    c.setRoleName(role);
    c.setParentRoleName(parentRole);
    return c;
}

Krel::Serializer::ContextSequence sequence(std::initializer_list<Krel::Serializer::Context> contexts) {
    Krel::Serializer::ContextSequence s;
    for (const auto& c : contexts) s.addContext(c);
    return s;
}

RootMerger::RootMerger(const Krel::Model& model, const Krel::String& toolId)
    : Krel::Merger(model, model.getTopObject(), toolId) {}

Krel::ClassObject RootMerger::createObjectImpl(Krel::Model model, const Krel::String& uri, const Krel::String& typeName,
                                               const Krel::String& externalId) {
    // Type and external id must both match; a Root with another id, or another type with the id
    // ROOT, goes on to the base class.
    if (typeName == kRootType && externalId == "ROOT") return getRoot();
    return Krel::Merger::createObjectImpl(model, uri, typeName, externalId);
}

void RootMerger::initializeImpl() {
    // Logged before the base class runs, here and in the two methods below, so the call is on
    // record even if the base throws.
    calls.push_back("initialize");
    Krel::Merger::initializeImpl();
}
void RootMerger::teardownImpl() {
    calls.push_back("teardown");
    Krel::Merger::teardownImpl();
}
void RootMerger::abortImpl() {
    calls.push_back("abort");
    Krel::Merger::abortImpl();
}

TempDir::TempDir() {
    std::string base = ::testing::TempDir() + "krel_serializer_XXXXXX";
    // mkdtemp writes the final name over the X's in base itself, so base is copied only after the
    // call. An empty path marks a folder that could not be made.
    fPath = ::mkdtemp(&base[0]) ? base : std::string();
}

TempDir::~TempDir() {
    if (fPath.empty()) return;
    if (DIR* d = ::opendir(fPath.c_str())) {
        while (dirent* e = ::readdir(d)) {
            const std::string n = e->d_name;
            // Only entries directly in the folder are unlinked, and rmdir takes only an empty
            // folder, so tests must keep their files flat.
            if (n != "." && n != "..") ::unlink((fPath + "/" + n).c_str());
        }
        ::closedir(d);
    }
    ::rmdir(fPath.c_str());
}

std::string TempDir::file(const std::string& name, const std::string& content) const {
    const std::string p = path(name);
    // The unnamed stream is destroyed at the end of the statement, which closes the file before
    // its path is given out.
    std::ofstream(p, std::ios::binary) << content;
    return p;
}

std::string readFile(const std::string& path) {
    // A file that cannot be opened reads as an empty string; fileExists tells a missing file from
    // an empty one.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool fileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

std::vector<std::string> names(const Krel::ClassObject& object, const char* role) {
    std::vector<std::string> out;
    for (const Krel::Object& o : object.getValues(role)) out.push_back(Krel::getName(Krel::ClassObject(o)).to_string());
    return out;
}

} // namespace sertest
