#include "HostImport.hpp"

#include <cstdio>
#include <map>
#include <ostream>
#include <sstream>
#include <unordered_map>

#include "Krel/Domain.hpp"
#include "Krel/Sequence.hpp"
#include "Krel/Serializer/XmiReaderFactory.hpp"
#include "Tamsk/XmlReader.hpp"
#include "Velmora/metamodel/foundation/Domain.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "quarrin/arxml/ArxmlImporter.hpp"

namespace arxmlhost {

namespace {

const char* const kScriptPrefix = "Velmora.metamodel.";
// Where the reader keeps the path of a reference target that no file defined, on the unplaced
// object that stands in for it.
const char16_t* const kKeptPathTool = u"ARXML_ORGPATH";

// The class's script name without the metamodel's prefix ("arplatform.common.Package").
std::string scriptNameOf(const Krel::ImmutableClass& cls) {
    std::string name = cls.getQualifiedName().to_string();
    if (name.compare(0, std::char_traits<char>::length(kScriptPrefix), kScriptPrefix) == 0)
        name.erase(0, std::char_traits<char>::length(kScriptPrefix));
    return name;
}

// A namespace the 2.x/3.x reader reads, or one of a release it knows but does not read, which it
// reports itself.
bool isAutosar3Namespace(const std::string& uri) {
    for (const Krel::String& ns : mmArplatform::tags::kAutosar3Namespaces)
        if (uri == ns.to_string()) return true;
    for (const Krel::String& ns : mmArplatform::tags::kAutosar3UnreadNamespaces)
        if (uri == ns.to_string()) return true;
    return false;
}

// The value of a report line's "key=" field ("" when absent); fields end at ";".
std::string field(const std::string& line, const std::string& key) {
    std::size_t at = line.find(key + "=");
    if (at == std::string::npos) return std::string();
    at += key.size() + 1;
    const std::size_t end = line.find(';', at);
    return line.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

void appendJsonString(std::string& out, const std::string& text) {
    out += '"';
    for (const unsigned char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
}

std::string nameOf(const Krel::ClassObject& object) {
    const Krel::ImmutableProperty name = object.getMetaClass().getProperty("Name");
    if (!name.isValid() || !object.isSet(name)) return std::string();
    return Krel::ValueObject(object.get(name)).asString().to_string();
}

bool hasName(const Krel::ClassObject& object) {
    const Krel::ImmutableProperty name = object.getMetaClass().getProperty("Name");
    return name.isValid() && object.isSet(name);
}

// One object's line; its contained objects, in order, are added to children.
void dumpLine(std::string& out, const Krel::ClassObject& object, const std::string& role, int depth,
              std::vector<std::pair<std::string, Krel::ClassObject>>& children) {
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += role + ": " + scriptClassName(object);
    if (hasName(object)) {
        out += ' ';
        appendJsonString(out, nameOf(object));
    }
    const Krel::ImmutableClass cls = object.getMetaClass();
    for (std::size_t i = 0, n = cls.propertyCount(); i < n; ++i) {
        const Krel::ImmutableProperty property = cls.propertyAt(i);
        if (property.isDerived() || !object.isSet(property)) continue;
        const std::string propertyName = property.name();
        if (property.isComposite()) {
            for (const Krel::Object& child : object.getValues(property))
                if (child.isClassObject()) children.emplace_back(propertyName, Krel::ClassObject(child));
            continue;
        }
        if (Krel::isDataType(property.getType())) {
            if (propertyName == "Name") continue;
            for (const Krel::Object& value : object.getValues(property))
                out += ' ' + propertyName + '=' + valueText(Krel::ValueObject(value));
            continue;
        }
        for (const Krel::Object& target : object.getValues(property)) {
            if (!target.isClassObject()) continue;
            const Krel::ClassObject targetObject(target);
            const std::string kept = targetObject.getContainer().isValid()
                                         ? std::string()
                                         : targetObject.getExternalToolInfo(kKeptPathTool).getExternalId().to_string();
            const std::string path = kept.empty() ? autosarPath(targetObject) : "?" + kept;
            out += ' ' + propertyName + "->" + (path.empty() ? "#" + scriptClassName(targetObject) : path);
        }
    }
    out += '\n';
}

// The tree in pre-order, walked with a stack of its own: a model may nest as deep as the import
// allows, deeper than the call stack would take.
// With a sink, the text is handed to it in pieces of about 64 KB as it grows: the tree of a model
// nested deep is much longer than the model (an indent per level and line).
void dumpObject(std::string& out, const Krel::ClassObject& top, const std::string& topRole, std::ostream* sink) {
    struct Pending {
        std::string role;
        Krel::ClassObject object;
        int depth;
    };
    std::vector<Pending> stack{{topRole, top, 0}};
    std::vector<std::pair<std::string, Krel::ClassObject>> children;
    while (!stack.empty()) {
        const Pending next = std::move(stack.back());
        stack.pop_back();
        children.clear();
        dumpLine(out, next.object, next.role, next.depth, children);
        if (sink && out.size() >= (std::size_t(1) << 16)) {
            *sink << out;
            out.clear();
        }
        for (std::size_t i = children.size(); i-- > 0;)
            stack.push_back(Pending{std::move(children[i].first), std::move(children[i].second), next.depth + 1});
    }
}

} // namespace

std::string scriptClassName(const Krel::ClassObject& object) { return scriptNameOf(object.getMetaClass()); }

std::string valueText(const Krel::ValueObject& value) {
    if (value.getType().getQualifiedName() != "Krel.String") return value.toString().to_string();
    std::string out;
    appendJsonString(out, value.asString().to_string());
    return out;
}

RootInfo inspectRoot(const std::string& file) {
    // The root element's name and prefix; the report then gives the namespace declared for it.
    RootInfo root;
    std::string rootPrefix;
    {
        Tamsk::XmlReader reader(file);
        while (reader.hasNext()) {
            if (reader.next() == Tamsk::XmlReader::StartElement) {
                root.name = reader.getLocalName().toString();
                rootPrefix = reader.getPrefix().toString();
                break;
            }
        }
    }
    if (root.name != "AUTOSAR") return root;
    mmArplatform::ArxmlImporter importer;
    const Krel::Sequence<Krel::String> report = importer.getAttributes(Krel::String(file).str());
    for (const Krel::String& entry : report) {
        const std::string line = entry.to_string();
        if (line.compare(0, 3, "ns:") != 0 || field(line, "nsPfx") != rootPrefix) continue;
        root.namespaceUri = field(line, "nsUri");
        if (root.namespaceUri == mmArplatform::tags::kAutosarNamespace.to_string())
            root.schema = Schema::Autosar4;
        else if (isAutosar3Namespace(root.namespaceUri))
            root.schema = Schema::Autosar3;
        break;
    }
    return root;
}

Schema chooseSchema(const std::string& file) { return inspectRoot(file).schema; }

MessageCollector::MessageCollector() : fPrevious(krelSetMessageStream(this)) {}

MessageCollector::~MessageCollector() { krelSetMessageStream(fPrevious); }

void MessageCollector::addMessage(const Krel::UserMessage& message) { fMessages.push_back(message); }

std::string formatMessage(const Krel::UserMessage& message) {
    std::string id = message.getClassifier();
    for (char& c : id)
        if (c == ' ') c = ':';
    std::string line;
    if (message.getLine() != 0)
        line = message.getFile() + ":" + std::to_string(message.getLine()) + ": ";
    else if (!message.getFile().empty())
        line = message.getFile() + ": ";
    line += message.getType() == Krel::UserMessage::Warning ? "warning: " : "error: ";
    line += id + ": " + message.getText().to_string();
    return line;
}

Krel::ClassObject createDomain() {
    return Krel::Model::create(Velmora::metamodel::foundation::Domain::MetaClass()).getTopObject();
}

void importFiles(const std::vector<std::string>& files, const Krel::ClassObject& domain, bool useUuid, bool is4p0) {
    importFiles(files, domain, mmArplatform::ArxmlImporterOptions(is4p0, useUuid));
}

void importFiles(const std::vector<std::string>& files, const Krel::ClassObject& domain,
                 const mmArplatform::ArxmlImporterOptions& options) {
    Krel::Sequence<Krel::String> list = Krel::MakeSequence<Krel::String>(Krel::SequenceKind::Indexed, false);
    for (const std::string& file : files) list.append(Krel::String(file));
    Krel::Serializer::XmiReaderFactory factory;
    mmArplatform::ArxmlImporter importer;
    importer.read(list, Velmora::metamodel::foundation::Domain(domain), factory, options);
}

void writeSummary(std::ostream& out, const Krel::ClassObject& domain) {
    // What the walk needs of a class, found at its first object: the objects are counted by class
    // and named by the class's name property, and the script names are made once per class.
    struct ClassEntry {
        Krel::ImmutableClass cls;
        Krel::ImmutableProperty name;  // invalid for the root classes, whose names no path holds
        bool package = false;
        long count = 0;
    };
    std::unordered_map<const void*, ClassEntry> classes;
    const void* lastClass = nullptr;
    ClassEntry* last = nullptr;
    std::size_t packageCount = 0;
    // Each package's path as the length of its container's path, which the path of the package
    // before begins with (in pre-order that is the container or one inside it), and the rest:
    // packages nested N deep have N*N characters of paths, which are written but not held.
    struct PackagePath {
        std::size_t kept;
        std::string rest;
        bool named;
    };
    std::vector<PackagePath> packages;
    // One walk in pre-order, with a stack of its own. The path is one text, cut back to an object's
    // container's path when the walk comes to the object, and a name is added to it only where
    // something (a package, or content) needs it, so that it is made once per such object and kept
    // once, however deep the packages nest.
    std::string path;
    std::vector<std::pair<Krel::ClassObject, std::size_t>> stack{{domain, 0}};
    while (!stack.empty()) {
        const Krel::ClassObject object = stack.back().first;
        const std::size_t containerPath = stack.back().second;
        path.resize(containerPath);
        stack.pop_back();
        const Krel::ImmutableClass cls = object.getMetaClass();
        if (cls.desc() != lastClass) {
            auto found = classes.find(cls.desc());
            if (found == classes.end()) {
                ClassEntry entry;
                entry.cls = cls;
                const std::string script = scriptNameOf(cls);
                if (script != "arplatform.common.AUTOSAR" && script != "foundation.Domain") entry.name = cls.getProperty("Name");
                entry.package = script == "arplatform.common.Package";
                found = classes.emplace(cls.desc(), entry).first;
            }
            lastClass = cls.desc();
            last = &found->second;
        }
        ++last->count;
        const Krel::Sequence<Krel::ClassObject> content = object.getContent();
        const bool named = last->name.isValid() && object.isSet(last->name);
        if (named && (last->package || !content.empty()))
            path.append(1, '/').append(Krel::ValueObject(object.get(last->name)).asString().to_string());
        if (last->package) {
            ++packageCount;
            packages.push_back({containerPath, path.substr(containerPath), named});
        }
        for (std::size_t i = content.size(); i-- > 0;) stack.emplace_back(content.at(i), path.size());
    }
    out << "packages: " << packageCount << "\n";
    // The lines go out a block at a time.
    constexpr std::size_t kBlock = std::size_t(1) << 16;
    std::string lines;
    for (const PackagePath& package : packages) {
        path.resize(package.kept);
        path += package.rest;
        lines.append("  ").append(package.named ? path : std::string()).append(1, '\n');
        if (lines.size() >= kBlock) {
            out << lines;
            lines.clear();
        }
    }
    out << lines;
    std::map<std::string, long> counts;
    for (const auto& entry : classes) {
        counts[scriptNameOf(entry.second.cls)] += entry.second.count;
    }
    out << "objects by class:\n";
    for (const auto& entry : counts) out << "  " << entry.first << " " << entry.second << "\n";
}

std::string summary(const Krel::ClassObject& domain) {
    std::ostringstream out;
    writeSummary(out, domain);
    return out.str();
}

void writeDump(std::ostream& out, const Krel::ClassObject& domain) {
    std::string text;
    dumpObject(text, domain, "Domain", &out);
    out << text;
}

std::string dump(const Krel::ClassObject& domain) {
    std::string out;
    dumpObject(out, domain, "Domain", nullptr);
    return out;
}

std::string autosarPath(const Krel::ClassObject& object) {
    std::vector<std::string> parts;
    for (Krel::ClassObject c = object; c.isValid(); c = c.getContainer()) {
        const std::string cls = scriptClassName(c);
        if (cls == "arplatform.common.AUTOSAR" || cls == "foundation.Domain") break;
        if (!hasName(c)) {
            if (c == object) return std::string();
            continue;
        }
        parts.push_back(nameOf(c));
    }
    std::string path;
    for (std::size_t i = parts.size(); i-- > 0;) path += "/" + parts[i];
    return path;
}

} // namespace arxmlhost
