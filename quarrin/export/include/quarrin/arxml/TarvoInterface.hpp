#pragma once
// The host interface: facts of the host environment that an export writes into its output
// (product versions, the date, whether a model is loaded and its version, software version and
// checksum, the parts of a file path). Each query calls host functions by name and reads their
// answers; answers of the wrong kind give the failure texts named per method.
#include <string>

namespace Krel {
class String;
}

namespace mmArplatform {

// The version record of a host product.
struct Version {
    // True only when the host answered with all four texts.
    bool isValid = false;
    // The product key that was asked for.
    std::u16string product;
    std::u16string name;
    std::u16string version;
    std::u16string release;
    std::u16string date;

    // "<name> <version> <release> <date>", or "Invalid <product> version" when not valid.
    std::u16string toString() const;
};

struct TarvoInterface {
    TarvoInterface() = default;
    TarvoInterface(const TarvoInterface&) = default;
    TarvoInterface& operator=(const TarvoInterface&) = default;
    virtual ~TarvoInterface();

    // "productInfo"; never fails on a wrong answer (the record is then not valid).
    virtual Version getVer(const Krel::String& product);
    // "<day name> <mmm dd HH:MM:SS YYYY>" from the host's clock; "Bad time" or "Bad time vector".
    virtual std::u16string getDate();
    // The model's "ModelVersion", or "Invalid model version".
    virtual std::u16string getModelVersion(const std::u16string& model);
    // "Velmora.Model.checksumOf": four numbers separated by blanks, or
    // "Invalid model checksum (not uint32)" / "Invalid model checksum (bad dimensions)".
    virtual std::u16string getModelChecksumNotInBuild(const std::u16string& model);
    // The checksum stored in the model's build information; when the host cannot load that
    // information, getModelChecksumNotInBuild instead.
    virtual std::u16string getModelChecksum(const std::u16string& model);
    // "a.b.c" from the host's software version of a model version, or "Could not retrieve SwVersion".
    virtual std::u16string getSwVersionFromModelVersion(const std::u16string& modelVersion);
    // False also when the host query fails.
    virtual bool isModelLoaded(const std::u16string& model);
    // "splitPath": folder, file name with its extension, extension. When the host gives no texts
    // for folder and base name, nothing is changed; without an extension text, `extension` keeps
    // its value and `name` is the base name.
    virtual void getFileParts(const std::u16string& path, std::u16string& folder, std::u16string& name,
                              std::u16string& extension);
};

} // namespace mmArplatform
