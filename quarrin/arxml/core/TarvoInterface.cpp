// Host queries: each calls host functions by name under the error-mode guard and reads the kinds
// of the answers; host arrays live in shared holders, so they are destroyed on every exit.
#include "quarrin/arxml/TarvoInterface.hpp"

#include "arxml/core/yvsvErrorMode.hpp"

#include "Krel/String.hpp"
#include "bx/i18n.hpp"
#include "ervask/inCallByName.hpp"
#include "kp/kp.hpp"
#include "yv/yvsvServices.hpp"
#include "zq/Array.hpp"

#include <boost/bind/bind.hpp>

#include <initializer_list>
#include <locale>
#include <sstream>

namespace mmArplatform {

namespace zqapi = matrix::detail::noninlined::zq_array_api;

// ---- yvsvErrorMode ------------------------------------------------------------------------------

yvsvErrorMode::yvsvErrorMode(int mode) {
    // A shared_ptr made from a null pointer and a deleter still calls that deleter when its last
    // owner goes, so the null only carries the call of reset(). The deleter keeps this object's
    // address, so the guard has to stay where it was made.
    resetHolder = boost::shared_ptr<void>(static_cast<void*>(nullptr), boost::bind(&yvsvErrorMode::reset, this));
    warningContext = kpWarningContext();
    // The old mode is read before the new one is set; read afterwards, it would be the guard's own
    // mode, and reset() would restore nothing.
    const matrix::ErrorMode previous = matrix::getErrorMode();
    matrix::setErrorMode(mode);
    savedErrorMode = previous;
    // The state is kept before the warning is switched off, so that reset() switches it on again
    // only where it was on.
    warningWasOn = kpWarningModeIsOn(warningContext, 3);
    kpSetWarningModeTo(warningContext, 3, 0);
}

// The holder goes first, while the saved state is still there.
yvsvErrorMode::~yvsvErrorMode() { resetHolder.reset(); }

// Guards nest: an inner one finds the outer one's mode and silenced warning, puts those back at
// its end, and the outer one then restores the first state.
void yvsvErrorMode::reset() {
    if (warningWasOn) kpSetWarningModeTo(warningContext, 3, 1);
    matrix::setErrorMode(savedErrorMode);
}

// ---- host calls ---------------------------------------------------------------------------------

namespace {

using ArrayGroup = boost::shared_ptr<zqArray_tag*>;

ArrayGroup makeGroup(std::size_t count) {
    // The parentheses zero the slots, so one not filled yet is null and not garbage. A count of 0
    // still allocates one slot, which gives the host a real pointer, while the destroyer gets the
    // true count.
    return ArrayGroup(new zqArray_tag*[count ? count : 1](), yvsvZqArrayDestroyer(count));
}

// The inputs are made one by one into their group, so that a failing maker leaves nothing behind.
class HostCall {
public:
    HostCall(const char* function, std::initializer_list<std::u16string> textInputs, int outputCount)
        : fInputs(makeGroup(textInputs.size())), fOutputs(makeGroup(static_cast<std::size_t>(outputCount))),
          fInputCount(static_cast<int>(textInputs.size())), fOutputCount(outputCount), fFunction(function) {
        int i = 0;
        // Slots follow the order of the list, which is the argument order of the host function.
        // The text passes as a plain pointer, so it ends at its first null character.
        for (const std::u16string& text : textInputs) fInputs.get()[i++] = zqapi::zqTextArray16(text.c_str());
    }
    // A call whose one input is an array made before (it moves into this call's input group).
    HostCall(const char* function, zqArray_tag* input, int outputCount)
        : fInputs(makeGroup(1)), fOutputs(makeGroup(static_cast<std::size_t>(outputCount))), fInputCount(1),
          fOutputCount(outputCount), fFunction(function) {
        fInputs.get()[0] = input;
    }
    // Swaps a placeholder input for a ready array. The old array is destroyed here and the new one
    // belongs to the group, so callers pass an array that nobody else destroys. The index is not
    // checked.
    void setInput(int index, zqArray_tag* input) {
        zqDestroyArray(fInputs.get()[index]);
        fInputs.get()[index] = input;
    }

    void run() { inCallByName(fOutputCount, fOutputs.get(), fInputCount, fInputs.get(), fFunction); }
    // The array stays owned by this call: the pointer is good only while the HostCall lives and
    // the output is not released.
    zqArray_tag* output(int index) const { return fOutputs.get()[index]; }
    // Takes an output out of this call (for use as the input of another).
    zqArray_tag* releaseOutput(int index) {
        zqArray_tag* a = fOutputs.get()[index];
        // Without the null, the group would destroy an array that now belongs to the receiver.
        fOutputs.get()[index] = nullptr;
        return a;
    }

private:
    ArrayGroup fInputs;
    ArrayGroup fOutputs;
    int fInputCount;
    int fOutputCount;
    // Only the pointer is kept, so the name must outlive the call; the callers here pass literals.
    const char* fFunction;
};

// A null array has no class, so a missing output or field fails these checks like one of the wrong
// type.
bool isClass(const zqArray_tag* a, zqClass cls) { return a && zqapi::zqClassOf(a) == cls; }
bool isText(const zqArray_tag* a) { return isClass(a, zqClass::Char); }
bool isStructOrObject(const zqArray_tag* a) { return isClass(a, zqClass::Struct) || isClass(a, zqClass::Object); }

// The values of a 4 x 1 uint32 checksum, in decimal, separated by blanks.
std::u16string checksumText(const zqArray_tag* checksum) {
    // Reads four values unchecked: callers first make sure of uint32 and 4 x 1. The values 7, 0,
    // 12, 5 give "7 0 12 5".
    const std::uint32_t* v = zqapi::zqUInt32Data(checksum);
    std::string text;
    for (int i = 0; i < 4; ++i) {
        if (i) text += ' ';
        text += std::to_string(v[i]);
    }
    return bx::i18n::to_ustring(text);
}

// A 1 x 4 row is refused too, though it also holds four values. The array must not be null;
// callers test its class first.
bool isFourByOne(const zqArray_tag* a) { return zqapi::zqRowCount(a) == 4 && zqapi::zqColumnCount(a) == 1; }

} // namespace

// ---- Version ------------------------------------------------------------------------------------

std::u16string Version::toString() const {
    if (!isValid) return u"Invalid " + product + u" version";
    return name + u" " + version + u" " + release + u" " + date;
}

// ---- TarvoInterface -----------------------------------------------------------------------------

TarvoInterface::~TarvoInterface() = default;

Version TarvoInterface::getVer(const Krel::String& product) {
    // Declared before the call, the guard is destroyed after it, so the host arrays go while the
    // guarded mode still holds.
    yvsvErrorMode guard(1);
    HostCall call("productInfo", {product.str()}, 1);
    call.run();
    Version answer;
    // Set before any check, so that toString() of an invalid answer can still name the product.
    answer.product = product.str();
    const zqArray_tag* info = call.output(0);
    if (!isStructOrObject(info)) return answer;
    const zqArray_tag* name = zqapi::zqFieldOf(info, 0, "Name");
    const zqArray_tag* version = zqapi::zqFieldOf(info, 0, "Version");
    const zqArray_tag* release = zqapi::zqFieldOf(info, 0, "Release");
    const zqArray_tag* date = zqapi::zqFieldOf(info, 0, "Date");
    // All four fields or none: one that is missing or not text leaves the answer invalid and the
    // other fields unset.
    if (isText(name) && isText(version) && isText(release) && isText(date)) {
        answer.name = matrix::textOf(name);
        answer.version = matrix::textOf(version);
        answer.release = matrix::textOf(release);
        answer.date = matrix::textOf(date);
        answer.isValid = true;
    }
    return answer;
}

std::u16string TarvoInterface::getDate() {
    yvsvErrorMode guard(1);
    // The empty braces choose the constructor with the text list, so this call has no inputs.
    HostCall now("currentTime", {}, 1);
    now.run();
    if (!isClass(now.output(0), zqClass::Double)) return u"Bad time";

    // The time array moves from the first call into this one, which destroys it as its input.
    HostCall vector("timeVector", now.releaseOutput(0), 1);
    vector.run();
    const zqArray_tag* dateVector = vector.output(0);
    if (!isClass(dateVector, zqClass::Double) || zqapi::zqRowCount(dateVector) != 1 ||
        zqapi::zqColumnCount(dateVector) != 6)
        return u"Bad time vector";

    // The first text only holds slot 0 until setInput puts the date vector there.
    HostCall day("formatTime", {std::u16string(), u"ddd"}, 1);
    // A copy, because `vector` still owns the date vector and each formatting call destroys its
    // own inputs.
    day.setInput(0, zqDuplicateArray(dateVector));
    day.run();
    HostCall rest("formatTime", {std::u16string(), u"mmm dd HH:MM:SS YYYY"}, 1);
    rest.setInput(0, zqDuplicateArray(dateVector));
    rest.run();
    return matrix::textOf(day.output(0)) + u" " + matrix::textOf(rest.output(0));
}

bool TarvoInterface::isModelLoaded(const std::u16string& model) {
    yvsvErrorMode guard(1);
    try {
        HostCall call("modelParam", {model, u"Handle"}, 1);
        call.run();
        return isClass(call.output(0), zqClass::Double);
    } catch (...) {
        // Any exception counts as not loaded, whatever its cause.
        return false;
    }
}

// Unlike isModelLoaded, this lets an exception from the host call pass to the caller; the fallback
// text covers only an answer that is not text.
std::u16string TarvoInterface::getModelVersion(const std::u16string& model) {
    yvsvErrorMode guard(1);
    HostCall call("modelParam", {model, u"ModelVersion"}, 1);
    call.run();
    if (isText(call.output(0))) return matrix::textOf(call.output(0));
    return u"Invalid model version";
}

std::u16string TarvoInterface::getSwVersionFromModelVersion(const std::u16string& modelVersion) {
    yvsvErrorMode guard(1);
    HostCall call("arxml.util.swVersionOfModel", {modelVersion}, 1);
    call.run();
    const zqArray_tag* answer = call.output(0);
    // Fewer than three numbers cannot make a version.
    if (!isClass(answer, zqClass::Double) || zqapi::zqRowCount(answer) * zqapi::zqColumnCount(answer) < 3)
        return u"Could not retrieve SwVersion";
    const double* v = zqapi::zqDoubleData(answer);
    std::ostringstream text;
    // The classic locale keeps a global locale from adding its own decimal or grouping signs. The
    // values 7, 10, 0 give "7.10.0"; values after the third are ignored.
    text.imbue(std::locale::classic());
    text << v[0] << '.' << v[1] << '.' << v[2];
    const std::string narrow = text.str();
    // Widening one character at a time is enough, since the number text is plain ASCII.
    return std::u16string(narrow.begin(), narrow.end());
}

std::u16string TarvoInterface::getModelChecksum(const std::u16string& model) {
    yvsvErrorMode guard(1);
    try {
        HostCall call("ravik.internal.buildInfoStore", {u"load", u"binfo", model, u"NONE"}, 1);
        call.run();
        const zqArray_tag* info = call.output(0);
        if (!isStructOrObject(info)) return u"Could not retrieve binfo.tvo";
        const zqArray_tag* checksum = zqapi::zqFieldOf(info, 0, "checkSum");
        if (!isClass(checksum, zqClass::UInt32)) return u"Invalid model checksum in binfo.tvo (not uint32)";
        if (!isFourByOne(checksum)) return u"Invalid model checksum in binfo.tvo (bad dimensions)";
        return checksumText(checksum);
    } catch (...) {
        // Only an exception leads here; an answer of the wrong shape has already returned its own
        // message. The call in the try block is gone by now, but this function's guard still holds
        // around the inner one.
        return getModelChecksumNotInBuild(model);
    }
}

std::u16string TarvoInterface::getModelChecksumNotInBuild(const std::u16string& model) {
    yvsvErrorMode guard(1);
    HostCall call("Velmora.Model.checksumOf", {model}, 1);
    call.run();
    const zqArray_tag* checksum = call.output(0);
    if (!isClass(checksum, zqClass::UInt32)) return u"Invalid model checksum (not uint32)";
    if (!isFourByOne(checksum)) return u"Invalid model checksum (bad dimensions)";
    return checksumText(checksum);
}

void TarvoInterface::getFileParts(const std::u16string& path, std::u16string& folder, std::u16string& name,
                                  std::u16string& extension) {
    yvsvErrorMode guard(1);
    HostCall call("splitPath", {path}, 3);
    call.run();
    // Without a folder and a name as text, the three results keep what the caller had in them.
    if (!isText(call.output(0)) || !isText(call.output(1))) return;
    folder = matrix::textOf(call.output(0));
    if (isText(call.output(2))) {
        extension = matrix::textOf(call.output(2));
        // The name includes the extension, joined as the host gives it: "b" and ".txt" make
        // "b.txt". If the extension is not text, the caller's `extension` stays unchanged.
        name = matrix::textOf(call.output(1)) + extension;
    } else {
        name = matrix::textOf(call.output(1));
    }
}

} // namespace mmArplatform
