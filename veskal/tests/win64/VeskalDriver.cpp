// The Windows veskal command, loaded as a host would (run under wine by the tests): the argument
// checks, "unload", loading quarrin.dll from a support-package root and initialising it once, the
// root made absolute and canonical, and the errors with the ids and texts of the Linux build.
//   veskal_driver.exe WORK_FOLDER
// The command, its stand-in libraries and quarrin_ok.dll / quarrin_noexport.dll lie beside the
// driver. The roots are made in WORK_FOLDER, which is made when it does not exist; links, which a
// Windows program cannot make under wine, are made there beforehand by the test:
//   linked\bin\win64\quarrin.dll -> outside\bin\win64\quarrin.dll, alias -> outside, and
//   pkg\bin\win64\quarrin.dll -> pkg-other\bin\win64\quarrin.dll.
// Prints one line per check and exits with 1 when one failed.
#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bx/i18n.hpp"
#include "zep/zep.hpp"

namespace {

int gFailures = 0;
std::u16string gHere;  // the driver's folder
std::u16string gWork;

const wchar_t* wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }
std::string utf8(const std::u16string& text) { return bx::i18n::to_string(text); }

void expect(const std::string& what, const std::string& got, const std::string& want) {
    if (got == want) {
        std::printf("ok: %s\n", what.c_str());
        return;
    }
    ++gFailures;
    std::printf("FAIL: %s\n  got  %s\n  want %s\n", what.c_str(), got.c_str(), want.c_str());
}

// An exported function of a loaded module, or null.
template <class Function> Function entry(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

bool copyFile(const std::u16string& from, const std::u16string& to) { return CopyFileW(wide(from), wide(to), FALSE); }

// A fresh copy of the command: its loaded-library state starts empty.
class Command {
public:
    Command() {
        static int serial = 0;
        const std::u16string copy = gWork + u"\\veskal" + bx::i18n::to_ustring(std::to_string(++serial)) + u".zepw64";
        copyFile(gHere + u"\\veskal.zepw64", copy);
        // The standard search order: the stand-ins it links are found beside the driver.
        fModule = LoadLibraryExW(wide(copy), nullptr, 0);
        fEntry = entry<zepFunctionEntry>(fModule, "zepFunction");
        fVersion = entry<zepApiVersionEntry>(fModule, "zepfilerequiredapiversion");
    }
    bool loaded() const { return fEntry && fVersion; }

    // "" when the call returned; "id|text" of the error it raised.
    std::string run(std::vector<zqArray_tag*> inputs, int outputs = 0, zqArray_tag** out = nullptr) {
        std::vector<const zqArray_tag*> in(inputs.begin(), inputs.end());
        std::vector<zq::ArrayPtr> owned(inputs.begin(), inputs.end());
        zqArray_tag* slots[1] = {nullptr};
        try {
            fEntry(outputs, out ? out : slots, int(in.size()), in.data());
        } catch (const zep::HostError& e) {
            return e.id() + "|" + e.what();
        }
        return "";
    }
    std::string call(const std::u16string& root) { return run({zq::makeText(root)}); }
    zepApiVersionEntry version() const { return fVersion; }

private:
    HMODULE fModule = nullptr;
    zepFunctionEntry fEntry = nullptr;
    zepApiVersionEntry fVersion = nullptr;
};

std::u16string libraryOf(const std::u16string& root) { return root + u"\\bin\\win64\\quarrin.dll"; }

// A support-package root under the work folder holding a copy of a stand-in library.
std::u16string root(const std::u16string& name, const char16_t* library) {
    const std::u16string r = gWork + u"\\" + name;
    for (const std::u16string& folder : {r, r + u"\\bin", r + u"\\bin\\win64"}) CreateDirectoryW(wide(folder), nullptr);
    if (library) copyFile(gHere + u"\\" + library, libraryOf(r));
    return r;
}

// How often the library under the root was initialised; -1 when it is not loaded.
int initialisations(const std::u16string& root) {
    HMODULE module = GetModuleHandleW(wide(libraryOf(root)));
    if (!module) return -1;
    auto count = entry<int (*)()>(module, "fakeInitialisations");
    return count ? count() : -2;
}
std::string times(int n) { return std::to_string(n); }

const std::string kIncorrect =
    "veskal:IncorrectArguments|Incorrect arguments.  Syntax: veskal(PATH_TO_SUPPORT_PACKAGE_ROOT)";
const std::string kUnable = "veskal:UnableToUnload|Could not unload AUTOSAR support package shared objects.";
std::string loadFailure(const std::u16string& root, int code) {
    return "veskal:LoadLibraryFailure|Failed to load " + utf8(libraryOf(root)) + " (error code " +
           std::to_string(code) + ")";
}

void wrongArguments() {
    Command veskal;
    const std::u16string ok = root(u"args", u"quarrin_ok.dll");
    const struct {
        const char* what;
        std::function<std::vector<zqArray_tag*>()> inputs;
    } cases[] = {
        {"no input", [] { return std::vector<zqArray_tag*>(); }},
        {"two inputs", [&] { return std::vector<zqArray_tag*>{zq::makeText(ok), zq::makeText(ok)}; }},
        {"a number", [] { return std::vector<zqArray_tag*>{zq::makeDouble(1)}; }},
        {"a missing text", [] { return std::vector<zqArray_tag*>{zq::makeStringScalar(u"", true)}; }},
        {"an empty root", [] { return std::vector<zqArray_tag*>{zq::makeText(u"")}; }},
    };
    for (const auto& c : cases) expect(std::string("refused: ") + c.what, veskal.run(c.inputs()), kIncorrect);
    expect("nothing loaded after refused arguments", times(initialisations(ok)), "-1");
}

void loadsOnce() {
    Command veskal;
    expect("unload before a load does nothing", veskal.call(u"unload"), "");
    const std::u16string first = root(u"first", u"quarrin_ok.dll"), second = root(u"second", u"quarrin_ok.dll");
    zqArray_tag* out[1] = {nullptr};
    expect("first root loads", veskal.run({zq::makeText(first)}, 1, out), "");
    expect("no output although one was asked for", out[0] ? "an output" : "none", "none");
    expect("initialised once", times(initialisations(first)), "1");
    expect("a second root is ignored", veskal.call(second), "");
    expect("the first root again is ignored", veskal.call(first), "");
    expect("still initialised once", times(initialisations(first)), "1");
    expect("the second library is not loaded", times(initialisations(second)), "-1");
    expect("unload once loaded", veskal.call(u"unload"), kUnable);
    expect("still loaded after unload", times(initialisations(first)), "1");
}

void loadFailures() {
    Command veskal;
    // "Unload" is a root relative to the current folder (the work folder), not the command word.
    expect("Unload is a root", veskal.call(u"Unload"), loadFailure(gWork + u"\\Unload", 1));
    const std::u16string empty = root(u"empty", nullptr);
    expect("a root without the library", veskal.call(empty), loadFailure(empty, 1));
    const std::u16string noExport = root(u"noexport", u"quarrin_noexport.dll");
    expect("a library without the export", veskal.call(noExport),
           "veskal:LoadSymbolFailure|Failed to load symbol ZLInitialize_quarrin (from " + utf8(libraryOf(noExport)) +
               ")");
    const std::u16string ok = root(u"corrected", u"quarrin_ok.dll");
    expect("a corrected root loads", veskal.call(ok), "");
    expect("the corrected root is initialised", times(initialisations(ok)), "1");
}

void canonicalRoots() {
    const std::u16string ok = root(u"ok", u"quarrin_ok.dll");
    CreateDirectoryW(wide(gWork + u"\\sub"), nullptr);
    for (const char16_t* given : {u"sub\\..\\ok\\", u"sub/../ok", u".\\OK"}) {
        Command veskal;
        expect("relative root " + utf8(given), veskal.call(given), "");
    }
    // Each fresh command initialised the one library under ok (loaded once, by its canonical path).
    expect("every relative form reached the library under ok", times(initialisations(ok)), "3");
    Command veskal;
    const std::u16string missing = gWork + u"\\missing";
    expect("a root that does not exist is named as given, made absolute", veskal.call(u"sub\\..\\missing"),
           loadFailure(missing, 1));
}

void linksOutOfTheRoot() {
    const std::u16string outside = root(u"outside", u"quarrin_ok.dll"), linked = gWork + u"\\linked";
    const std::u16string sibling = root(u"pkg-other", u"quarrin_ok.dll"), pkg = gWork + u"\\pkg";
    for (const std::u16string& link : {linked, pkg})
        if (GetFileAttributesW(wide(libraryOf(link))) == INVALID_FILE_ATTRIBUTES) {
            expect("the links made by the test", "missing", "present");
            return;
        }
    Command veskal;
    expect("a library linked out of its root is refused", veskal.call(linked), loadFailure(linked, 2));
    expect("the library out of the root is not loaded", times(initialisations(outside)), "-1");
    expect("a folder beside the root whose name starts with the root's is outside it", veskal.call(pkg),
           loadFailure(pkg, 2));
    expect("the library beside the root is not loaded", times(initialisations(sibling)), "-1");
    expect("a root that is itself a link is resolved first", veskal.call(gWork + u"\\alias"), "");
    expect("so the library under it is loaded", times(initialisations(outside)), "1");
}

void version() {
    Command veskal;
    std::int32_t release = 0, flags = 0;
    veskal.version()(&release, &flags);
    expect("host release", std::to_string(release), std::to_string(kZepHostRelease));
    expect("interface flags", std::to_string(flags), std::to_string(0x08000000));
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: veskal_driver WORK_FOLDER\n");
        return 2;
    }
    std::vector<wchar_t> module(MAX_PATH * 4);
    const DWORD length = GetModuleFileNameW(nullptr, module.data(), static_cast<DWORD>(module.size()));
    gHere.assign(reinterpret_cast<const char16_t*>(module.data()), length);
    gHere.erase(gHere.find_last_of(u'\\'));
    gWork = reinterpret_cast<const char16_t*>(argv[1]);
    CreateDirectoryW(wide(gWork), nullptr);
    if (!SetCurrentDirectoryW(wide(gWork))) {
        std::fprintf(stderr, "cannot make the work folder %s\n", utf8(gWork).c_str());
        return 2;
    }
    if (!Command().loaded()) {
        std::fprintf(stderr, "cannot load veskal.zepw64 from %s\n", utf8(gHere).c_str());
        return 2;
    }
    for (void (*group)() : {wrongArguments, loadsOnce, loadFailures, canonicalRoots, linksOutOfTheRoot, version}) group();
    std::printf(gFailures ? "%d checks failed\n" : "all checks passed\n", gFailures);
    return gFailures ? 1 : 0;
}
