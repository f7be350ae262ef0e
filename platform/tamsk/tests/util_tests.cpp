/*
 * Pins down the small helpers of the library one by one: URIs, tokenizer, UUIDs, reference
 * counter, deferred deletion, value texts, locations and digests. Most tests compare against fixed
 * results, often as a table whose rows run through one loop. Two of them work on state that
 * outlives the test, the UUID source and the shared deleter, so the order of steps inside them
 * matters.
 */
#include "Tamsk/AtomicCounter.hpp"
#include "Tamsk/BasicStringTokenizer.hpp"
#include "Tamsk/Location.hpp"
#include "Tamsk/MessageDigest.hpp"
#include "Tamsk/ModuleObjectDeleter.hpp"
#include "Tamsk/TypeInfo.hpp"
#include "Tamsk/UUID.hpp"
#include "Tamsk/Uri.hpp"
#include "Tamsk/XmlConstants.hpp"

#include "bx/i18n.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

TEST(Uri, FromLocalFileOrUriTable) {
    struct Case { std::string in; std::string out; };
    const Case cases[] = {
        {"", ""},
        {"file:///a/b.arxml", "file:///a/b.arxml"},
        {"http://host/x y", "http://host/x y"},
        {"a+b.c-d:rest", "a+b.c-d:rest"},
        {"/a/b c.arxml", "file:///a/b%20c.arxml"},
        {"/t/\xc3\xa9#1%.arxml", "file:///t/%C3%A9%231%25.arxml"},
        {"/x/A-z_0.9~", "file:///x/A-z_0.9~"},
        {"/x/./y/../z", "file:///x/./y/../z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        const Tamsk::Uri uri = Tamsk::Uri::fromLocalFileOrUri(c.in);
        EXPECT_EQ(uri.toString(), c.out);
        EXPECT_EQ(uri.isValid(), !c.out.empty());
        // The UTF-16 overload has to agree with the UTF-8 one on each row.
        EXPECT_EQ(Tamsk::Uri::fromLocalFileOrUri(bx::i18n::to_ustring(c.in)).toString(), c.out);
    }
    EXPECT_EQ(Tamsk::Uri::fromLocalFileOrUri(u"/t/\u00e9").toString(), "file:///t/%C3%A9");
}

TEST(Uri, RelativePathsAreMadeAbsoluteAndOneLetterSchemesArePaths) {
    char cwd[PATH_MAX];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    const Tamsk::Uri rel = Tamsk::Uri::fromLocalFile(std::string("sub/x.arxml"));
    EXPECT_EQ(rel, Tamsk::Uri::fromLocalFile(std::string(cwd) + "/sub/x.arxml"));
    EXPECT_EQ(rel.toString().rfind("file:///", 0), 0u);
    // A single letter before the colon is not taken for a scheme, so "C:x.arxml" is a relative
    // path: it is put under the working directory and its colon is encoded as %3A.
    const Tamsk::Uri drive = Tamsk::Uri::fromLocalFileOrUri(std::string("C:x.arxml"));
    EXPECT_EQ(drive, Tamsk::Uri::fromLocalFile(std::string(cwd) + "/C:x.arxml"));
    EXPECT_NE(drive.toString().find("C%3Ax.arxml"), std::string::npos);
    EXPECT_FALSE(Tamsk::Uri::fromLocalFile(std::u16string()).isValid());
}

TEST(StringTokenizer, RunsOfDelimitersGiveNoEmptyTokens) {
    struct Case { std::u16string text, delims; std::vector<std::u16string> tokens; };
    // Delimiters at either end give no token, and each character of the delimiter text separates
    // by itself, as "/." does in "a.b/c". Without delimiters the whole text is one token.
    const Case cases[] = {
        {u"a//b", u"/", {u"a", u"b"}},
        {u"/", u"/", {}},
        {u"", u"/", {}},
        {u"/AUTOSAR/Pkg/Elem/", u"/", {u"AUTOSAR", u"Pkg", u"Elem"}},
        {u"a.b/c", u"/.", {u"a", u"b", u"c"}},
        {u"abc", u"", {u"abc"}},
    };
    for (const Case& c : cases) {
        Tamsk::BasicStringTokenizer t(c.text, c.delims);
        EXPECT_EQ(t.remainingTokens(), c.tokens);
        // remainingTokens() uses the tokens up. Asking once more gives an empty text, not an
        // exception.
        EXPECT_FALSE(t.hasMoreTokens());
        EXPECT_EQ(t.nextToken(), u"");
    }
    Tamsk::BasicStringTokenizer t(u"x/y", u"/");
    EXPECT_EQ(t.nextTokenView(), u"x");
    EXPECT_TRUE(t.hasMoreTokens());
    EXPECT_EQ(t.nextToken(), u"y");
}

// Lower-case 8-4-4-4-12 hex, version 4, RFC 4122 variant.
bool isVersion4Text(const std::string& s) {
    if (s.size() != 36) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // The groups of 8, 4, 4 and 4 digits put the dashes at 8, 8+1+4=13, 18 and 23; 32 digits
        // and 4 dashes make the length of 36.
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const bool hex = (s[i] >= '0' && s[i] <= '9') || (s[i] >= 'a' && s[i] <= 'f');
        if (dash ? s[i] != '-' : !hex) return false;
    }
    // Character 14 opens the third group and is the version. Character 19 opens the fourth, and
    // the variant bits 10 at its top leave only 8, 9, a and b.
    return s[14] == '4' && std::string("89ab").find(s[19]) != std::string::npos;
}

TEST(Uuid, RandomUuidsAreVersion4LowerCase) {
    const std::string a = Tamsk::UUID::createRandomUuid().toString();
    const std::string b = Tamsk::UUID::createRandomUuid().toString();
    EXPECT_TRUE(isVersion4Text(a)) << a;
    EXPECT_TRUE(isVersion4Text(b)) << b;
    EXPECT_NE(a, b);
}

TEST(Uuid, TestSourceGivesFixedUuids) {
    Tamsk::testing::setUuidSource([] {
        Tamsk::UUID::Bytes bytes;
        // The source gives the bytes 00 to 0f. Version and variant are still set on top of them:
        // byte 6 turns from 06 into 46 and byte 8 from 08 into 88, as the expected text shows.
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i);
        return bytes;
    });
    EXPECT_EQ(Tamsk::UUID::createRandomUuid().toString(), "00010203-0405-4607-8809-0a0b0c0d0e0f");
    EXPECT_EQ(Tamsk::UUID::createRandomUuid().toUString(), u"00010203-0405-4607-8809-0a0b0c0d0e0f");
    // The source stays set beyond this test, so it has to be reset here or later UUIDs would all
    // be the same. Null brings the random ones back.
    Tamsk::testing::setUuidSource(nullptr);
    EXPECT_NE(Tamsk::UUID::createRandomUuid().toString(), "00010203-0405-4607-8809-0a0b0c0d0e0f");
    EXPECT_EQ(Tamsk::UUID().toString(), "00000000-0000-0000-0000-000000000000");
}

TEST(AtomicCounter, DerefTellsWhenTheLastReferenceGoes) {
    Tamsk::AtomicCounter c(1);
    c.ref();
    EXPECT_TRUE(c == 2);
    // deref() returns whether references are left: 2 to 1 gives true, 1 to 0 gives false, which is
    // the caller's sign to delete the object.
    EXPECT_TRUE(c.deref());
    EXPECT_FALSE(c.deref());
    EXPECT_TRUE(c == 0);
    c = 5;
    EXPECT_TRUE(c != 4);
    EXPECT_EQ(static_cast<int>(c), 5);
    Tamsk::AtomicCounter d;
    EXPECT_TRUE(d == 0);
}

// Stands outside the test so that the captureless deleting function can record the values it is
// given.
std::vector<int> gDeleted;

TEST(ModuleObjectDeleter, DeletesNewestFirstOnce) {
    auto& deleter = Tamsk::ModuleObjectDeleter::instance();
    for (int i = 1; i <= 3; ++i)
        deleter.add(new int(i), [](void* p) {
            gDeleted.push_back(*static_cast<int*>(p));
            delete static_cast<int*>(p);
        });
    // Added without a deleting function, so the deleter has to derive one from the type. It leaves
    // no trace in gDeleted, which therefore holds just the three numbers.
    deleter.add(new std::string("typed"));
    deleter.deleteAll();
    EXPECT_EQ(gDeleted, (std::vector<int>{3, 2, 1}));
    // The list was emptied by the first call. A second deletion of the same objects would lengthen
    // gDeleted, or crash.
    deleter.deleteAll();
    EXPECT_EQ(gDeleted.size(), 3u);
}

TEST(TypeInfo, ConvertsValuesToText) {
    const Tamsk::TypeInfo info(Tamsk::TypeInfo::Boolean, "Krel.Boolean");
    EXPECT_EQ(info.convertToString(true), "true");
    EXPECT_EQ(info.convertToString(false), "false");
    EXPECT_EQ(info.name(), "Krel.Boolean");
    EXPECT_EQ(Tamsk::TypeInfo::convertToString(std::int64_t(-42)), "-42");
    // The text is the short form, not the 0.10000000000000001 that 17 digits would give.
    EXPECT_EQ(Tamsk::TypeInfo::convertToString(0.1), "0.1");
    EXPECT_EQ(Tamsk::TypeInfo::convertToString(1e20), "1e+20");
}

TEST(Location, DefaultIsEmptyAndCopiesShareTheName) {
    const Tamsk::Location none;
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(none.getFileName(), "");
    EXPECT_EQ(none.getLine(), 0u);
    EXPECT_EQ(none.getColumn(), 0u);
    const Tamsk::Location a("f.arxml", 3, 4);
    Tamsk::Location b = a;
    b.setLine(5);
    EXPECT_EQ(a.getLine(), 3u);
    // Comparing addresses shows that the copy refers to the same name string, while the line set
    // on b leaves a at 3.
    EXPECT_EQ(&a.getFileName(), &b.getFileName());
    // One given part is enough: a line without a name, or a name without a line, already makes a
    // location that is not empty.
    EXPECT_FALSE(Tamsk::Location("", 1).isEmpty());
    EXPECT_FALSE(Tamsk::Location("f", 0).isEmpty());
}

TEST(XmlConstants, NullNamespaceIsEmpty) {
    EXPECT_TRUE(std::u16string(Tamsk::XmlConstants::NULL_NS_URI).empty());
    EXPECT_EQ(std::u16string_view(Tamsk::XmlConstants::XSI_NS_URI), u"http://www.w3.org/2001/XMLSchema-instance");
}

TEST(MessageDigest, Md5OfKnownText) {
    Tamsk::MessageDigest md(Tamsk::MessageDigest::MD5);
    md.addData("a");
    md.addData("bc");
    const std::vector<std::uint8_t> r = md.result();
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    for (std::uint8_t b : r) {
        // High half of the byte first, then the low half: 0x90 becomes "90".
        hex.push_back(kHex[b >> 4]);
        hex.push_back(kHex[b & 0xF]);
    }
    EXPECT_EQ(hex, "900150983cd24fb0d6963f7d28e17f72");
}

// Every algorithm, fed in pieces with a result taken half way (the digest is fed further after
// it), and in one piece through digestOf: the known digests of "abc" and of the empty text.
TEST(MessageDigest, EveryAlgorithmFedInPiecesAndAtOnce) {
    struct Case {
        Tamsk::MessageDigest::Algorithm algorithm;
        const char* empty;
        const char* abc;
    };
    const Case cases[] = {
        {Tamsk::MessageDigest::MD5, "d41d8cd98f00b204e9800998ecf8427e", "900150983cd24fb0d6963f7d28e17f72"},
        {Tamsk::MessageDigest::SHA1, "da39a3ee5e6b4b0d3255bfef95601890afd80709", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {Tamsk::MessageDigest::SHA256, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855",
         "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    };
    const auto hexOf = [](const std::uint8_t* bytes, std::size_t n) {
        static const char kHex[] = "0123456789abcdef";
        std::string hex;
        for (std::size_t i = 0; i < n; ++i) {
            hex.push_back(kHex[bytes[i] >> 4]);
            hex.push_back(kHex[bytes[i] & 0xF]);
        }
        return hex;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.abc);
        Tamsk::MessageDigest md(c.algorithm);
        // A result taken before any data is the digest of the empty text, and taking it must not
        // disturb what is added afterwards.
        const std::vector<std::uint8_t> before = md.result();
        EXPECT_EQ(hexOf(before.data(), before.size()), c.empty);
        md.addData("a");
        (void)md.result();
        md.addData("bc");
        const std::vector<std::uint8_t> after = md.result();
        EXPECT_EQ(hexOf(after.data(), after.size()), c.abc);
        // The buffer has room for the longest digest, and the returned count tells how much of it
        // was filled: 16 bytes for MD5, 20 for SHA1, 32 for SHA256.
        std::uint8_t out[Tamsk::MessageDigest::kMaxSize];
        const std::size_t n = Tamsk::MessageDigest::digestOf(c.algorithm, "abc", 3, out);
        EXPECT_EQ(hexOf(out, n), c.abc);
    }
    std::uint8_t out[Tamsk::MessageDigest::kMaxSize];
    // No algorithm has the number 0 (a number the enumeration can hold, unlike a larger one).
    EXPECT_THROW(Tamsk::MessageDigest::digestOf(static_cast<Tamsk::MessageDigest::Algorithm>(0), "abc", 3, out),
                 std::runtime_error);
    EXPECT_THROW(Tamsk::MessageDigest(static_cast<Tamsk::MessageDigest::Algorithm>(0)), std::runtime_error);
}

} // namespace
