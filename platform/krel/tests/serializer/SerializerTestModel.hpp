#pragma once
// A small metamodel and helpers for the serializer tests.
//
//   Root (top object)   Name String 0..1, items: Item* (containment), main: Item 0..1 (containment)
//   Item                Name String 0..1, count Integer 0..1, ratio Real 0..1, flag Boolean 0..1,
//                       tags String*, parts: Item* (containment), ref -> Item 0..1, refs -> Item*,
//                       owner = container (derived)
//   Special : Item      extra String 0..1
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "Krel/Krel.hpp"
#include "Krel/Merger.hpp"
#include "Krel/Serializer/Context.hpp"
#include "Krel/Serializer/ContextSequence.hpp"

namespace sertest {

constexpr const char* kRootType = "Ser.model.core.Root";
constexpr const char* kItemType = "Ser.model.core.Item";
constexpr const char* kSpecialType = "Ser.model.core.Special";

void define();
Krel::ImmutableClass cls(const char* scriptName);
Krel::Model newModel();

// Made Contexts, as rule handlers return them.
Krel::Serializer::Context element(const char* typeName, const char* role, const Krel::String& value = Krel::String());
Krel::Serializer::Context attribute(const char* role, const Krel::String& value);
Krel::Serializer::Context reference(const char* role, const Krel::String& path, const char* typeName = "");
Krel::Serializer::Context proxy(const char* kind, const char* role, const Krel::String& value);
Krel::Serializer::Context end();
Krel::Serializer::Context pattern(const char* role, const char* parentRole = "");
Krel::Serializer::ContextSequence sequence(std::initializer_list<Krel::Serializer::Context> contexts);

// Maps the element (Root, "ROOT") onto the model's top object, as the AUTOSAR merger maps the Domain.
class RootMerger : public Krel::Merger {
public:
    RootMerger(const Krel::Model& model, const Krel::String& toolId = Krel::String());
    Krel::ClassObject createObjectImpl(Krel::Model model, const Krel::String& uri, const Krel::String& typeName,
                                       const Krel::String& externalId) override;
    std::vector<std::string> calls;  // "initialize", "teardown", "abort"
    void initializeImpl() override;
    void teardownImpl() override;
    void abortImpl() override;
};

// A temporary folder, removed with its files at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    // Writes a file with the content and gives its path.
    std::string file(const std::string& name, const std::string& content) const;
    std::string path(const std::string& name) const { return fPath + "/" + name; }
    const std::string& path() const { return fPath; }

private:
    std::string fPath;
};

std::string readFile(const std::string& path);
bool fileExists(const std::string& path);

// The names of the objects in a containment property, in order.
std::vector<std::string> names(const Krel::ClassObject& object, const char* role);

} // namespace sertest
