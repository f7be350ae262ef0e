#pragma once
// The host side of an ARXML import, as the host's AUTOSAR tooling does it: choose the reader of each
// file from its root-attribute report, import into a domain, collect the user messages, and show
// what the import made (a summary, or the containment tree).
#include <iosfwd>
#include <string>
#include <vector>

#include "Krel/Object.hpp"
#include "Krel/UserMessage.hpp"
#include "quarrin/arxml/ArxmlImporter.hpp"

namespace arxmlhost {

// The schema family a file's root-attribute report names.
enum class Schema { Autosar4, Autosar3, NotAutosar };

// What a file's root element says about the reader to use.
struct RootInfo {
    Schema schema = Schema::NotAutosar;
    // The local name of the root element, and the namespace its root-attribute report declares for
    // it (empty when none).
    std::string name;
    std::string namespaceUri;
};

// Chooses by the namespace of the file's root element: the AUTOSAR 4.0 namespace, one of the
// seventeen 2.x/3.x namespaces or of releases 3.1.5 and 3.2.3 (which the 2.x/3.x reader reports
// itself), or neither (also when the root is not named AUTOSAR). Throws what
// the XML reader throws for a missing or malformed file.
RootInfo inspectRoot(const std::string& file);
Schema chooseSchema(const std::string& file);

// Keeps the user messages pushed while it lives (and installs itself as the message stream).
class MessageCollector : public Krel::UserMessage::MessageStream {
public:
    MessageCollector();
    ~MessageCollector() override;
    void addMessage(const Krel::UserMessage& message) override;
    const std::vector<Krel::UserMessage>& messages() const { return fMessages; }

private:
    std::vector<Krel::UserMessage> fMessages;
    Krel::UserMessage::MessageStream* fPrevious;
};

// "file:line: error|warning: <id>: text" ("file: " for a message with a file but no line, nothing for
// one without either).
std::string formatMessage(const Krel::UserMessage& message);

// A new model whose top object is a Domain.
Krel::ClassObject createDomain();

// Imports the files into the domain in one read (one fresh factory), with the AUTOSAR 4.0 reader or,
// with is4p0 false, the 2.x/3.x reader. Throws what the import throws.
void importFiles(const std::vector<std::string>& files, const Krel::ClassObject& domain, bool useUuid,
                 bool is4p0 = true);
// The same with every switch of the import.
void importFiles(const std::vector<std::string>& files, const Krel::ClassObject& domain,
                 const mmArplatform::ArxmlImporterOptions& options);

// The packages (qualified names, in model order) and the number of objects per class.
std::string summary(const Krel::ClassObject& domain);
void writeSummary(std::ostream& out, const Krel::ClassObject& domain);

// The containment tree: "Domain: foundation.Domain \"AUTOSAR\"", then one object a line, indented
// two blanks a level: "role: package.Class \"Name\"" followed by " role=value" for each set value
// property and " role->/A/B" for each reference target, in the metamodel's property order; a
// target that no file defined shows the path it was read with as " role->?/A/B".
std::string dump(const Krel::ClassObject& domain);
// The same, written to `out` as it is made.
void writeDump(std::ostream& out, const Krel::ClassObject& domain);

// The AUTOSAR path of an object below the AUTOSAR root ("/A/B"); empty for unnamed objects.
std::string autosarPath(const Krel::ClassObject& object);

// The script name of the object's class without "Velmora.metamodel." ("arplatform.common.Package").
std::string scriptClassName(const Krel::ClassObject& object);

// A value as the dump shows it: a text in double quotes with JSON escapes, any other value as its
// text form.
std::string valueText(const Krel::ValueObject& value);

} // namespace arxmlhost
