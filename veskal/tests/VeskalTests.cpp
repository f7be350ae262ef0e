// The veskal command, dlopened as a host would: argument checks, "unload", loading a library from a
// support-package root and running its initialisation once, the root kept absolute, canonical and
// around the library, and the errors with their ids and texts.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "dalv/KVXClassInfo.hpp"
#include "zep/zep.hpp"

namespace fs = std::filesystem;

namespace {

// A fresh copy of the command: its loaded-library state starts empty.
class Command {
public:
    explicit Command(const fs::path& folder) {
        static int serial = 0;
        const fs::path copy = folder / ("veskal" + std::to_string(++serial) + ".zepa64");
        fs::copy_file(VESKAL_COMMAND, copy, fs::copy_options::overwrite_existing);
        fHandle = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!fHandle) throw std::runtime_error(dlerror());
        fEntry = reinterpret_cast<zepFunctionEntry>(dlsym(fHandle, "zepFunction"));
        fVersion = reinterpret_cast<zepApiVersionEntry>(dlsym(fHandle, "zepfilerequiredapiversion"));
    }
    ~Command() { dlclose(fHandle); }

    // "" when the call returned; "id|text" of the error it raised.
    std::string run(std::vector<zqArray_tag*> inputs, int outputs = 0, zqArray_tag** out = nullptr) {
        std::vector<const zqArray_tag*> in(inputs.begin(), inputs.end());
        std::vector<zq::ArrayPtr> owned(inputs.begin(), inputs.end());
        zqArray_tag* slots[1] = {nullptr};
        std::string result;
        try {
            fEntry(outputs, out ? out : slots, int(in.size()), in.data());
        } catch (const zep::HostError& e) {
            result = e.id() + "|" + e.what();
        }
        return result;
    }
    std::string call(const std::string& root) {
        std::vector<zqArray_tag*> in{zq::makeText(root)};
        return run(in);
    }
    zepApiVersionEntry version() const { return fVersion; }

private:
    void* fHandle = nullptr;
    zepFunctionEntry fEntry = nullptr;
    zepApiVersionEntry fVersion = nullptr;
};

const std::string kIncorrect =
    "veskal:IncorrectArguments|Incorrect arguments.  Syntax: veskal(PATH_TO_SUPPORT_PACKAGE_ROOT)";

class Veskal : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("veskal_tests_" + std::to_string(getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // A support-package root holding a copy of the library under bin/tulvi64.
    std::string root(const char* name, const char* library) {
        const fs::path r = folder / name;
        fs::create_directories(r / "bin" / "tulvi64");
        fs::copy_file(library, r / "bin" / "tulvi64" / "libqzquarrin.so");
        return r.string();
    }
    static std::string libraryOf(const std::string& root) { return root + "/bin/tulvi64/libqzquarrin.so"; }
    // How often the library under the root was initialised (it is loaded by then).
    static int initialisations(const std::string& root) {
        void* handle = dlopen(libraryOf(root).c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
        if (!handle) return -1;
        const int count = reinterpret_cast<int (*)()>(dlsym(handle, "fakeInitialisations"))();
        dlclose(handle);
        return count;
    }

    fs::path folder;
};

TEST_F(Veskal, WrongArgumentsAreRefusedAndLoadNothing) {
    Command veskal(folder);
    const std::string ok = root("ok", FAKE_OK);
    EXPECT_EQ(veskal.run(std::vector<zqArray_tag*>()), kIncorrect);
    EXPECT_EQ(veskal.run({zq::makeText(ok), zq::makeText(ok)}), kIncorrect);
    EXPECT_EQ(veskal.run({zq::makeDouble(1)}), kIncorrect);
    EXPECT_EQ(veskal.run({zq::makeStringScalar(u"", true)}), kIncorrect);
    EXPECT_EQ(veskal.call(""), kIncorrect);  // an empty root would load from the current directory
    EXPECT_EQ(initialisations(ok), -1);
}

TEST_F(Veskal, LoadsOnceAndIgnoresLaterRoots) {
    Command veskal(folder);
    EXPECT_EQ(veskal.call("unload"), "");  // nothing loaded yet: nothing to do
    const std::string first = root("first", FAKE_OK), second = root("second", FAKE_OK);
    zqArray_tag* out[1] = {nullptr};
    EXPECT_EQ(veskal.run({zq::makeText(first)}, 1, out), "");
    EXPECT_EQ(out[0], nullptr);  // no outputs, even when asked for
    EXPECT_EQ(initialisations(first), 1);
    EXPECT_EQ(veskal.call(second), "");
    EXPECT_EQ(veskal.call(first), "");
    EXPECT_EQ(initialisations(first), 1);
    EXPECT_EQ(initialisations(second), -1);
    EXPECT_EQ(veskal.call("unload"), "veskal:UnableToUnload|Could not unload AUTOSAR support package shared objects.");
    EXPECT_EQ(initialisations(first), 1);
}

TEST_F(Veskal, LoadFailuresNameThePathAndLeaveNothingLoaded) {
    Command veskal(folder);
    // "Unload" is a root (relative to the current folder), not the command word.
    EXPECT_EQ(veskal.call("Unload"),
              "veskal:LoadLibraryFailure|Failed to load " + fs::current_path().string() +
                  "/Unload/bin/tulvi64/libqzquarrin.so (error code 1)");
    const fs::path empty = folder / "empty";
    fs::create_directories(empty);
    EXPECT_EQ(veskal.call(empty.string()),
              "veskal:LoadLibraryFailure|Failed to load " + libraryOf(empty.string()) + " (error code 1)");
    const std::string noExport = root("noexport", FAKE_NOEXPORT);
    EXPECT_EQ(veskal.call(noExport), "veskal:LoadSymbolFailure|Failed to load symbol ZLInitialize_quarrin (from " +
                                        libraryOf(noExport) + ")");
    // A corrected root works afterwards.
    const std::string ok = root("ok", FAKE_OK);
    EXPECT_EQ(veskal.call(ok), "");
    EXPECT_EQ(initialisations(ok), 1);
}

TEST_F(Veskal, RootIsMadeAbsoluteAndCanonical) {
    Command veskal(folder);
    const std::string ok = root("ok", FAKE_OK);
    fs::create_directories(folder / "sub");
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    const std::string result = veskal.call("sub/../ok/");
    fs::current_path(previous);
    EXPECT_EQ(result, "");
    EXPECT_EQ(initialisations(ok), 1);
}

TEST_F(Veskal, LibraryLinkedOutOfTheRootIsRefused) {
    Command veskal(folder);
    // A root whose library links to another folder; a folder beside the root whose name starts with
    // the root's is outside it too.
    const struct {
        const char* root;
        const char* target;
    } cases[] = {{"linked", "outside"}, {"pkg", "pkg-other"}};
    for (const auto& c : cases) {
        const std::string target = root(c.target, FAKE_OK);
        const fs::path r = folder / c.root;
        fs::create_directories(r / "bin" / "tulvi64");
        fs::create_symlink(libraryOf(target), r / "bin" / "tulvi64" / "libqzquarrin.so");
        EXPECT_EQ(veskal.call(r.string()),
                  "veskal:LoadLibraryFailure|Failed to load " + libraryOf(r.string()) + " (error code 2)");
        EXPECT_EQ(initialisations(target), -1) << c.target;
    }
    const std::string outside = (folder / "outside").string();
    // A root that is itself a link is resolved first, so its library lies inside.
    fs::create_directory_symlink(outside, folder / "alias");
    EXPECT_EQ(veskal.call((folder / "alias").string()), "");
    EXPECT_EQ(initialisations(outside), 1);
}

TEST_F(Veskal, FailedInitialisationIsRetriedOnTheNextCall) {
    Command veskal(folder);
    const std::string throws = root("throws", FAKE_THROWS);
    try {
        veskal.call(throws);
        FAIL() << "the initialisation's exception did not reach the host";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "initialisation failed");
    }
    EXPECT_EQ(veskal.call(throws), "");
    EXPECT_EQ(initialisations(throws), 2);
    EXPECT_EQ(veskal.call(throws), "");
    EXPECT_EQ(initialisations(throws), 2);
}

TEST_F(Veskal, DeclaresTheInterfaceItWasBuiltAgainst) {
    Command veskal(folder);
    std::int32_t release = 0, flags = 0;
    veskal.version()(&release, &flags);
    EXPECT_EQ(release, kZepHostRelease);
    EXPECT_EQ(flags, 0x08000000);
}

TEST_F(Veskal, LoadsTheBuiltLibraryWhichRegistersItsClasses) {
    Command veskal(folder);
    dalv::testing::createPackage("Velmora.metamodel.arplatform");
    EXPECT_EQ(veskal.call(SUPPORT_ROOT), "");
    auto* package = dalv::KVXPackage::getPackage(dalv::KVXNameID("Velmora.metamodel.arplatform"));
    EXPECT_EQ(package->classNames(),
              (std::vector<std::string>{"ArxmlImporter", "ArxmlExporter", "ModelFinder", "ElementMatcher", "Comparator",
                                        "Modification", "ModificationSequence"}));
}

} // namespace
