#pragma once
// Shared services of the library: user messages, host queries, qualified names, identifiers and
// checksums. All members are static; the class keeps no state except the host interface object,
// created when the library is loaded.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <boost/variant.hpp>

#include "Krel/UserMessage.hpp"
#include "quarrin/arxml/TarvoInterface.hpp"

namespace Krel {
class ClassObject;
}
namespace resource_core {
class BaseMsgID;
}
namespace Velmora {
namespace metamodel {
namespace types {
class FixedPoint;
class ImmutableFixedPoint;
} // namespace types
} // namespace metamodel
} // namespace Velmora
struct fxpDataTypeProp;

namespace mmArplatform {

namespace testing {
class ScopedTarvoInterface;
}

class Utils {
public:
    using MessageArgument = boost::variant<long long, std::string, std::u16string>;

    // --- User messages -------------------------------------------------------------------------

    // Looks the text of the identifier up in the message catalog and pushes the message. For the
    // keys whose arguments carry a position (file name, line), the message's file and line are set.
    // Without a message stream the message is dropped.
    static void pushMsg(Krel::UserMessage::Type type, const resource_core::BaseMsgID& id);
    // Pushes a message whose text is known. Classifier: the id with every ":" replaced by " ";
    // component "QDK"; catalog: the id up to its last ":" ("Bad:msg:id" when it has none).
    static void pushMsg(Krel::UserMessage::Type type, const std::string& id, const std::u16string& text);
    // The catalog text of an id text ("<catalog>:<key>") with arguments; throws
    // std::invalid_argument("Message ID does not contain catalog name.") for an id without ":".
    static std::u16string getMessage(const std::string& id, const std::vector<MessageArgument>& args);
    static std::string getMsgClassifier(const std::string& id);
    static std::string getMsgCatalog(const std::string& id);

    // --- Host queries (through the active TarvoInterface) ------------------------------------------

    static Version getVer(const Krel::String& product);
    // getVer(product).toString(), or "Invalid <product> version" when the query throws.
    static std::u16string getVersion(const Krel::String& product);
    static std::u16string getDate();
    static bool isModelLoaded(const std::u16string& model);
    static std::u16string getModelVersion(const std::u16string& model);
    static std::u16string getSwVersionFromModelVersion(const std::u16string& modelVersion);
    static std::u16string getModelChecksum(const std::u16string& model);
    static std::u16string getModelChecksumNotInBuild(const std::u16string& model);
    static void getFileParts(const std::u16string& path, std::u16string& folder, std::u16string& name,
                             std::u16string& extension);

    // --- Names and identifiers -------------------------------------------------------------------

    // The "/"-separated AUTOSAR path of an element ("/Pkg/Comp/In"); an enumeration literal gets
    // its enumeration's path, "_" and its name. Empty for the AUTOSAR root, for elements below the
    // root without a package in between, and for objects that are not named elements.
    static std::u16string getAutosarQualifiedName(const Krel::ClassObject& element);
    // Not empty, not starting with 0-9, only A-Z, a-z, 0-9 and "_".
    static bool isValidCIdentifier(const std::u16string& text);
    // Appends the text with every character an identifier cannot hold replaced: a first character
    // that is not a letter becomes "x", white space "_", any other "0x%02X" of its code unit.
    static void i_convertToValidChars(const std::u16string& text, std::u16string& out);
    // The converted name when it fits the limit, else createArIdentifier(name, limit, false).
    static std::u16string makeShort(const std::u16string& name, unsigned int maxLength);
    // A valid AUTOSAR identifier of at most maxLength code units: the converted name (with the
    // checksum of a random number appended first when `random` is set), cut to maxLength - 17 code
    // units plus "_" and 16 checksum digits when it is too long, runs of "_" collapsed. A limit
    // below 17 gives at most "_" and the 16 digits.
    static std::u16string createArIdentifier(const std::u16string& name, unsigned int maxLength, bool random = false);
    // Appends the lower-case hexadecimal MD5 digest of the text's UTF-8 form; lower-cases the whole
    // output, including what was in it before.
    static void i_checksum(const std::u16string& text, std::string& out);
    // Uniformly distributed in [low, high), from a Mersenne Twister seeded once per thread from the
    // random device (or, in tests, freshly seeded from the installed seed source for each number).
    static double random(double low, double high);
    // Letters and digits kept, everything else "_", the leading "_" run removed (unless the text
    // is "_" only): "my file.c" gives "my_file_c".
    static std::u16string fileNameToIdentifier(const std::u16string& name);
    // |a - b| <= min(|a|, |b|) * 2^-52.
    static bool tolerantIsEqual(double a, double b);
    // Scales offset, factor and denominator by the largest of their 1/|value| scales (values below
    // 1 in magnitude) and rounds each value that is then within tolerance of an integer.
    static void createIntegerValue(double& offset, double& factor, double& denominator);
    // Copies the values of "Size", "Encoding", "Category" and "NativeDeclaration" (the last pair of
    // a key wins); outputs whose key is absent keep their value. True when the list is not empty.
    static bool getSwBaseTypeAttribs(const std::vector<std::pair<std::u16string, std::u16string>>& attribs,
                                     Krel::String& size, Krel::String& encoding, Krel::String& category,
                                     Krel::String& nativeDeclaration);
    // Signedness, word length (size), fraction length (slopeExponent, the DataSize count as it is),
    // slope adjustment factor (slopeFactor) and bias; other fields of the record are left alone.
    static void convertFixedPointToFxpDTProp(const Velmora::metamodel::types::FixedPoint& type,
                                             fxpDataTypeProp& properties);
    static void convertFixedPointToFxpDTProp(const Velmora::metamodel::types::ImmutableFixedPoint& type,
                                             fxpDataTypeProp& properties);

private:
    static std::unique_ptr<TarvoInterface> fMInterface;
    friend class testing::ScopedTarvoInterface;
};

} // namespace mmArplatform
