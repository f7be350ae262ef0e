// Writes the benchmark inputs.
//
//   gen_arxml synthetic <out.arxml> [megabytes]
//       An AUTOSAR 4.0 file (schema AUTOSAR_4-0-3.xsd) of about that size (default 100): nested
//       AR-PACKAGES of units, SW base types, compu methods, data constraints, record layouts, data
//       types, sender-receiver interfaces and constants (arrays, records with constant references,
//       application values: curves with an axis, matrices, value blocks of grouped values), each
//       with UUID, LONG-NAME, DESC, CATEGORY and ADMIN-DATA. Deterministic: the same size gives the
//       same bytes.
//   gen_arxml packages <out.arxml> [megabytes]
//       A package-dense AUTOSAR 4.0 file (schema AUTOSAR_4-0-3.xsd) of about that size (default 50):
//       groups of 100 packages under top packages, every package (groups too) with UUID, LONG-NAME,
//       DESC, CATEGORY and ADMIN-DATA/SDGS/SDG/SD and nothing else, so that import builds an object
//       for every element it reads (about 500 bytes and 8 objects a package). Deterministic.
//   gen_arxml packages3 <out.arxml> [megabytes]
//       The package-dense file in the AUTOSAR 3.2.1 schema (AUTOSAR_3-2-1.xsd): the same packages and
//       the same content, under TOP-LEVEL-PACKAGES and SUB-PACKAGES, for the 2.x/3.x reader against
//       the AUTOSAR 4.0 reader. Deterministic.
//   gen_arxml package-units <out.arxml> [megabytes]
//       The package-dense file with two units in every package of a group, each with UUID,
//       DISPLAY-NAME, factor and offset (all of which import and export carry today): the packages
//       hold elements the export writes, so its export writes every package. Deterministic.
//   gen_arxml data-types <out.arxml> [megabytes]
//       An AUTOSAR 4.0 file (schema AUTOSAR_4-0-3.xsd) of about that size (default 100) of data
//       types: per top package SW base types, linear and text-table compu methods, data
//       constraints, implementation data types (values, type references, records with value,
//       referring and array elements, arrays of records), application primitive types, lookup
//       tables (curves, maps with a grouped axis) and common axes, application arrays and records,
//       and one mapping set that maps every primitive application type and lookup table.
//       Deterministic.
//   gen_arxml components <out.arxml> [megabytes]
//       An AUTOSAR 4.0 file (schema AUTOSAR_4-0-3.xsd) of about that size (default 100) of
//       components: per top package the interfaces of every kind, atomic components of five kinds
//       and a parameter component with ports of every interface kind and the com specs, data
//       filters and annotations of those ports, and a composition of them with assembly and
//       delegation connectors. Deterministic.
//   gen_arxml ar3-types <out.arxml> [megabytes]
//       An AUTOSAR 3.2.1 file (schema AUTOSAR_3-2-1.xsd) of about that size (default 100) for the
//       2.x/3.x reader: per top package units and physical dimensions, rational and text-table
//       compu methods, every 3.x type kind (half of the integer types naming a compu method) and
//       constants of scalars, arrays of records and constant references, each element with UUID,
//       LONG-NAME and DESC. Deterministic.
//   gen_arxml variants <out.arxml> [megabytes]
//       An AUTOSAR 4.0 file (schema AUTOSAR_4-0-3.xsd) of about that size (default 100) of variant
//       handling: per top package system constants, value sets of numbers and formulas, predefined
//       variants, and components with variation points on their ports and variation point proxies
//       in their behaviours. Deterministic.
//   gen_arxml proxies <out.arxml> <count>
//       One component whose behaviour holds <count> variation point proxies. Deterministic.
//   gen_arxml events <out.arxml> [megabytes]
//       An AUTOSAR 4.0 file (schema AUTOSAR_4-0-3.xsd) of about that size (default 100) of behaviours
//       rich in RTE events: per top package the interfaces the events name and components whose
//       behaviours hold runnables and events of seven kinds, each with two disabled modes and
//       its instance reference. Deterministic.
//   gen_arxml events-one <out.arxml> <count>
//       One component whose behaviour holds <count> events. Deterministic.
//   gen_arxml accesses <out.arxml> [megabytes]
//       The same interfaces and components, whose behaviours hold runnables with access points of
//       every kind (data read, receive, send and write accesses, mode access and switch points,
//       parameter accesses, inter-runnable variable reads and writes, server call points), about
//       100 MB (valid against 4.0.3). Deterministic.
//   gen_arxml accesses-one <out.arxml> <count>
//       One component whose runnables hold <count> access points. Deterministic.
//   gen_arxml repeat <in.arxml> <out.arxml> <count>
//       The AR-PACKAGES (or, of a 2.x/3.x file, TOP-LEVEL-PACKAGES) of <in> repeated <count> times
//       under one root. Each copy's top-level
//       packages get the suffix _001, _002, ..., the absolute references into them are renamed
//       alike, and UUIDs are altered per copy, so the result stays one consistent model. At most
//       4095 copies of a file with UUIDs (the copy number takes the first three hex digits of a UUID).
#include <expat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Buffered writer that the generators share by reference. The operators append to fBuf, and the
// string forms then let check() hand the buffer to the file once it holds kFlush bytes. A failed
// open, write or close prints the system's message and ends the process with 1, so the generators
// need no error handling of their own. The object has to be destroyed before the program ends,
// because its destructor writes what is still buffered.
class Output {
public:
    // An existing file is cut to zero length here, so callers check their arguments before they
    // create an Output. Binary mode keeps "\n" as one byte on Windows too, which the promise of
    // equal bytes for equal sizes depends on. Past this constructor fFile is never null.
    explicit Output(const std::string& path) : fFile(std::fopen(path.c_str(), "wb")) {
        if (!fFile) {
            std::perror(path.c_str());
            std::exit(1);
        }
        // The extra 4096 bytes leave room for the piece that crosses the threshold, so the string
        // normally keeps its allocation for the whole run. A larger piece, such as a long slice
        // from repeat(), just makes it grow.
        fBuf.reserve(kFlush + 4096);
    }
    // Writes the last, partly filled buffer. The result of fclose counts as well, because the C
    // library may hold data back until then and a full disk can show up only here; the exit code 1
    // keeps a cut-off file from passing as a good one.
    ~Output() {
        flush();
        if (std::fclose(fFile) != 0) {
            std::perror("close");
            std::exit(1);
        }
    }
    Output& operator<<(const std::string& s) {
        fBuf += s;
        check();
        return *this;
    }
    Output& operator<<(const char* s) {
        fBuf += s;
        check();
        return *this;
    }
    // Single characters and numbers skip check(). They are a few bytes long and the next string
    // that follows runs the test, so the buffer passes the threshold only slightly.
    Output& operator<<(char c) {
        fBuf.push_back(c);
        return *this;
    }
    // Takes 64-bit unsigned values only in practice. An int converts equally well to char and to
    // this type, so passing one is ambiguous and does not compile; that is why the generators wrap
    // their numbers in std::to_string.
    Output& operator<<(std::uint64_t v) {
        fBuf += std::to_string(v);
        return *this;
    }
    // For slices of a larger text, which need not end in a zero byte. The slice goes through the
    // buffer whatever its length, so the order with the operators' output is kept.
    void write(const char* data, std::size_t n) {
        fBuf.append(data, n);
        check();
    }
    // Bytes produced so far, whether they have reached the file or not. The generators compare
    // this with their target size, so where they stop does not depend on when the buffer was last
    // flushed.
    std::uint64_t written() const { return fWritten + fBuf.size(); }

private:
    // One MiB. It is the level that triggers a flush, not an upper bound: the buffer is tested
    // after a piece was appended and so may hold more.
    static constexpr std::size_t kFlush = 1 << 20;
    void check() {
        if (fBuf.size() >= kFlush) flush();
    }
    // An empty buffer makes no fwrite call, which matters when the destructor runs right after a
    // flush. The size moves to fWritten in the same step that clears the buffer, so written()
    // gives the same number before and after.
    void flush() {
        if (!fBuf.empty() && std::fwrite(fBuf.data(), 1, fBuf.size(), fFile) != fBuf.size()) {
            std::perror("write");
            std::exit(1);
        }
        fWritten += fBuf.size();
        fBuf.clear();
    }
    std::FILE* fFile;
    std::string fBuf;
    std::uint64_t fWritten = 0;
};

// SplitMix64 with a fixed seed: deterministic UUIDs and variations.
struct Random {
    // Each Random object starts from this same state, and each generator owns one, so a run
    // depends on its arguments alone. Another seed, or one more or one fewer draw anywhere,
    // changes the UUIDs that follow in the output.
    std::uint64_t state = 0x5EEDC0DE2024ULL;
    // Steps the state by a constant and returns a scrambled copy of it; the state itself never
    // sees the scrambling. The additions and products wrap at 64 bits, which is well defined for
    // unsigned types and part of the algorithm.
    std::uint64_t next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
};

std::string uuid(Random& rnd) {
    // Two draws for each UUID. Declarators in one declaration are evaluated from left to right, so
    // the first draw is always the high half; as two arguments of one call their order would be up
    // to the compiler.
    std::uint64_t hi = rnd.next(), lo = rnd.next();
    // Bits 12 to 15 of the high half print as the first digit of the third group. Low bits of
    // 0xABCD become 0x4BCD, so that group reads 4bcd.
    hi = (hi & ~0xF000ULL) | 0x4000ULL;                       // version 4
    // Only the top two bits of the low half are replaced, by binary 10, so the fourth group starts
    // with 8, 9, a or b. A group of 0xF123 becomes 0xB123.
    lo = (lo & ~(0xC000ULL << 48)) | (0x8000ULL << 48);       // RFC 4122 variant
    // The text has 32 digits and 4 hyphens; with the closing zero byte that makes 37 characters,
    // so nothing is cut.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(hi >> 32),
                  static_cast<unsigned>((hi >> 16) & 0xFFFF), static_cast<unsigned>(hi & 0xFFFF),
                  static_cast<unsigned>(lo >> 48), static_cast<unsigned long long>(lo & 0xFFFFFFFFFFFFULL));
    return buf;
}

// What a schema names differently in the frame of a file: its namespace and schema file, and the
// wrappers of the top packages and of the packages in a package.
struct Schema {
    // Both the default namespace of the root element and the first half of its xsi:schemaLocation
    // pair; the two must agree for a validator to find the schema.
    const char* ns;
    const char* xsd;
    // The closing tags are built from these same two fields in Packages, so a wrapper name needs
    // to be changed in one place only. The other generators spell their closing tags out.
    const char* topPackages;
    const char* subPackages;
};
// In the 4.0 schema packages nest under the same wrapper name at each depth, so both wrapper
// fields hold the same text; the 3.2.1 entry below has two different names.
const Schema kSchema4{"http://autosar.org/schema/r4.0", "AUTOSAR_4-0-3.xsd", "AR-PACKAGES", "AR-PACKAGES"};
const Schema kSchema3{"http://autosar.org/3.2.1", "AUTOSAR_3-2-1.xsd", "TOP-LEVEL-PACKAGES", "SUB-PACKAGES"};

// The XML declaration, the AUTOSAR root of the schema (4.0.3 unless given) and the opening wrapper
// of the top packages.
void prologue(Output& out, const char* indent, const Schema& schema = kSchema4) {
    // Leaves two elements open, the root and the wrapper of the top packages. Each generator has
    // to close them in that order at the end of its run(). The indent applies to the wrapper's
    // line only: Packages passes an empty one and saves bytes, the others pass two spaces.
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<AUTOSAR xmlns=\""
        << schema.ns
        << "\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xsi:schemaLocation=\""
        << schema.ns << " " << schema.xsd << "\">\n"
        << indent << "<" << schema.topPackages << ">\n";
}

// Two spaces a level, so level 4 gives eight. The level must not be negative: the cast would turn
// it into a huge count and the string constructor would throw.
std::string indent(int level) { return std::string(static_cast<std::size_t>(level) * 2, ' '); }

// Generator of the broad benchmark file. run() opens a top package and calls one member function
// per family through kFamilies, 40 times each with a rising index. Names consist of a prefix and
// that index, so a reference can be written by putting a path together, without a table of what
// exists: data type 7 of Bench_0 names /Bench_0/CompuMethods/CM_7. This holds as long as the
// package names in kFamilies and those in the paths agree.
class Synthetic {
public:
    Synthetic(Output& out, std::uint64_t targetBytes) : fOut(out), fTarget(targetBytes) {}

    // The size is looked at only between top packages, so the file ends with the first complete
    // top package that reaches the target and is somewhat larger than asked for. The test for top
    // == 0 gives even a tiny target one full package.
    void run() {
        prologue(fOut, "  ");
        // Top packages of four sub-packages each, one per element family, until the size is reached.
        for (std::uint64_t top = 0; top == 0 || fOut.written() < fTarget; ++top) {
            // First step of the absolute paths below this package. It goes to each element
            // function as an argument, since the class keeps no current package.
            const std::string topName = "Bench_" + std::to_string(top);
            openPackage(2, topName, "Benchmark package " + std::to_string(top));
            fOut << indent(4) << "<AR-PACKAGES>\n";
            for (const Family& family : kFamilies) {
                openPackage(5, family.package, std::string(family.package) + " of " + topName);
                fOut << indent(7) << "<ELEMENTS>\n";
                // Calls the family's member function through its pointer. The order of families
                // and indices is also the order of the random draws and serial numbers, so
                // reordering kFamilies changes those values and not just the position of the
                // elements.
                for (int i = 0; i < kPerPackage; ++i) (this->*family.element)(8, topName, i);
                fOut << indent(7) << "</ELEMENTS>\n";
                closePackage(5);
            }
            fOut << indent(4) << "</AR-PACKAGES>\n";
            closePackage(2);
        }
        fOut << "  </AR-PACKAGES>\n</AUTOSAR>\n";
    }

private:
    // One count for all families. References pair elements by equal index, so CM_39 can count on a
    // Unit_39; a smaller count for a single family would leave references into it without a
    // target.
    static constexpr int kPerPackage = 40;

    // Writes the start tag and the documentation that the elements have in common, and leaves the
    // element open: the caller adds its own content and the end tag. The children come in the
    // order the schema asks for, so new ones have to be placed with care. Name and text are
    // written as they are and must hold no characters that XML reserves.
    void identifiableHead(int level, const std::string& tag, const std::string& name, const std::string& text,
                          const char* category) {
        const std::string in = indent(level);
        fOut << in << '<' << tag << " UUID=\"" << uuid(fRnd) << "\">\n";
        fOut << in << "  <SHORT-NAME>" << name << "</SHORT-NAME>\n";
        fOut << in << "  <LONG-NAME>\n" << in << "    <L-4 L=\"EN\">" << text << "</L-4>\n" << in << "  </LONG-NAME>\n";
        // The entities make the reader decode text as well as copy it: the paragraph reads "... &
        // kept small <417>." after decoding. The number is random, which makes the texts differ,
        // and costs one draw on top of the two for the UUID.
        fOut << in << "  <DESC>\n"
             << in << "    <L-2 L=\"EN\">" << text << ": generated for the reader benchmark &amp; kept small &lt;"
             << std::to_string(fRnd.next() % 1000) << "&gt;.</L-2>\n"
             << in << "  </DESC>\n";
        // A null category means that the element gets no CATEGORY at all, as for units,
        // constraints and interfaces.
        if (category) fOut << in << "  <CATEGORY>" << category << "</CATEGORY>\n";
        fOut << in << "  <ADMIN-DATA>\n" << in << "    <SDGS>\n" << in << "      <SDG GID=\"Bench\">\n";
        fOut << in << "        <SD GID=\"Origin\">gen_arxml</SD>\n";
        // The serial runs through the whole file and is never reset at a package, so it tells
        // elements of the same name in different top packages apart.
        fOut << in << "        <SD GID=\"Serial\">" << std::to_string(fSerial++) << "</SD>\n";
        fOut << in << "      </SDG>\n" << in << "    </SDGS>\n" << in << "  </ADMIN-DATA>\n";
    }

    // Opens a package in the documented form of any other element. Whatever is written next
    // belongs to it until closePackage() is called with the same level.
    void openPackage(int level, const std::string& name, const std::string& text) {
        identifiableHead(level, "AR-PACKAGE", name, text, "STANDARD");
    }
    void closePackage(int level) { fOut << indent(level) << "</AR-PACKAGE>\n"; }

    // One package per element family under each top package, in this order.
    struct Family {
        const char* package;
        // The function gets the indentation level, the top package's name for its references, and
        // the index. Functions without references, unit() and baseType(), leave the name unused
        // but need the same signature to fit in the table.
        void (Synthetic::*element)(int level, const std::string& top, int i);
    };
    // The bound has to stand here: run() loops over the array before the compiler has seen its
    // definition and needs a complete type for that. Adding a family means changing this number as
    // well as the table.
    static const Family kFamilies[8];

    // Factors cycle through 1 to 7; Unit_9 gets 1 + 9 % 7 = 3. A unit refers to nothing, and compu
    // methods, constraints, data types and constants refer to it.
    void unit(int level, const std::string&, int i) {
        const std::string in = indent(level);
        const std::string n = std::to_string(i);
        identifiableHead(level, "UNIT", "Unit_" + n, "Unit " + n, nullptr);
        fOut << in << "  <DISPLAY-NAME>u" << n << "</DISPLAY-NAME>\n";
        fOut << in << "  <FACTOR-SI-TO-UNIT>" << std::to_string(1 + i % 7) << "</FACTOR-SI-TO-UNIT>\n";
        fOut << in << "  <OFFSET-SI-TO-UNIT>0</OFFSET-SI-TO-UNIT>\n";
        fOut << in << "</UNIT>\n";
    }

    // One linear scale with the numerator i % 13 + 0.125 x over the denominator 1. For i = 14 the
    // offset is 1, so the internal value 8 stands for the physical value 2. The valid internal
    // range grows with the index, from 0 to 255 + i.
    void compuMethod(int level, const std::string& top, int i) {
        const std::string in = indent(level);
        const std::string n = std::to_string(i);
        identifiableHead(level, "COMPU-METHOD", "CM_" + n, "Linear scaling " + n, "LINEAR");
        fOut << in << "  <UNIT-REF DEST=\"UNIT\">/" << top << "/Units/Unit_" << n << "</UNIT-REF>\n";
        fOut << in << "  <COMPU-INTERNAL-TO-PHYS>\n" << in << "    <COMPU-SCALES>\n" << in << "      <COMPU-SCALE>\n";
        fOut << in << "        <LOWER-LIMIT INTERVAL-TYPE=\"CLOSED\">0</LOWER-LIMIT>\n";
        fOut << in << "        <UPPER-LIMIT INTERVAL-TYPE=\"CLOSED\">" << std::to_string(255 + i) << "</UPPER-LIMIT>\n";
        fOut << in << "        <COMPU-RATIONAL-COEFFS>\n";
        fOut << in << "          <COMPU-NUMERATOR>\n" << in << "            <V>" << std::to_string(i % 13)
             << "</V>\n" << in << "            <V>0.125</V>\n" << in << "          </COMPU-NUMERATOR>\n";
        fOut << in << "          <COMPU-DENOMINATOR>\n" << in << "            <V>1</V>\n" << in
             << "          </COMPU-DENOMINATOR>\n";
        fOut << in << "        </COMPU-RATIONAL-COEFFS>\n";
        fOut << in << "      </COMPU-SCALE>\n" << in << "    </COMPU-SCALES>\n" << in << "  </COMPU-INTERNAL-TO-PHYS>\n";
        fOut << in << "</COMPU-METHOD>\n";
    }

    // Name shared by baseType(), which defines it, and recordLayout(), which refers to it. Index 5
    // is odd and has 5 % 4 = 1, which gives sint16_5. The trailing index is needed because the
    // first part repeats after four types.
    static std::string baseTypeName(int i) {
        return (i % 2 ? "sint" : "uint") + std::to_string(8 << (i % 4)) + "_" + std::to_string(i);
    }

    void baseType(int level, const std::string&, int i) {
        const std::string in = indent(level);
        // The same expression as in baseTypeName(): sizes run through 8, 16, 32 and 64. Whoever
        // changes one has to change the other, or the size in a name no longer matches
        // BASE-TYPE-SIZE.
        const int bits = 8 << (i % 4);
        const std::string name = baseTypeName(i);
        identifiableHead(level, "SW-BASE-TYPE", name, "Base type " + name, "FIXED_LENGTH");
        fOut << in << "  <BASE-TYPE-SIZE>" << std::to_string(bits) << "</BASE-TYPE-SIZE>\n";
        fOut << in << "  <BASE-TYPE-ENCODING>" << (i % 2 ? "2C" : "NONE") << "</BASE-TYPE-ENCODING>\n";
        fOut << in << "  <NATIVE-DECLARATION>" << (i % 2 ? "signed " : "unsigned ") << (bits > 16 ? "long" : "char")
             << "</NATIVE-DECLARATION>\n";
        fOut << in << "</SW-BASE-TYPE>\n";
    }

    // Gives the reader several spellings of a limit: negative fractions, hexadecimal numbers and
    // the three interval types. For i = 5 the physical range is -5.5 to 105, both closed, and the
    // internal one runs from 0 to 0x15, open at the top.
    void dataConstr(int level, const std::string& top, int i) {
        const std::string in = indent(level);
        const std::string n = std::to_string(i);
        identifiableHead(level, "DATA-CONSTR", "DC_" + n, "Range " + n, nullptr);
        fOut << in << "  <DATA-CONSTR-RULES>\n" << in << "    <DATA-CONSTR-RULE>\n";
        fOut << in << "      <PHYS-CONSTRS>\n";
        fOut << in << "        <LOWER-LIMIT INTERVAL-TYPE=\"CLOSED\">-" << n << ".5</LOWER-LIMIT>\n";
        // The end of the attribute and of the tag is part of both alternatives, so the number
        // follows directly. Every third constraint, starting with index 0, is marked INFINITE and
        // still carries a number as its text.
        fOut << in << "        <UPPER-LIMIT INTERVAL-TYPE=\"" << (i % 3 ? "CLOSED\">" : "INFINITE\">")
             << std::to_string(100 + i) << "</UPPER-LIMIT>\n";
        fOut << in << "        <UNIT-REF DEST=\"UNIT\">/" << top << "/Units/Unit_" << n << "</UNIT-REF>\n";
        fOut << in << "      </PHYS-CONSTRS>\n";
        fOut << in << "      <INTERNAL-CONSTRS>\n";
        fOut << in << "        <LOWER-LIMIT>0</LOWER-LIMIT>\n";
        // The two decimal digits from 10 to 99 are placed after "0x" unchanged and so read as
        // hexadecimal: "0x15" for i = 5 is 21. Each of these digit pairs is valid in both bases.
        fOut << in << "        <UPPER-LIMIT INTERVAL-TYPE=\"OPEN\">0x" << std::to_string(10 + i % 90) << "</UPPER-LIMIT>\n";
        fOut << in << "      </INTERNAL-CONSTRS>\n";
        fOut << in << "    </DATA-CONSTR-RULE>\n" << in << "  </DATA-CONSTR-RULES>\n";
        fOut << in << "</DATA-CONSTR>\n";
    }

    // A layout of one group holding an axis value, a table value and a nested group.
    void recordLayout(int level, const std::string& top, int i) {
        const std::string in = indent(level);
        const std::string n = std::to_string(i);
        // The reference repeats the name through baseTypeName() and not by hand, so it follows
        // when the naming there changes.
        const std::string baseType = "/" + top + "/BaseTypes/" + baseTypeName(i);
        identifiableHead(level, "SW-RECORD-LAYOUT", "RL_" + n, "Record layout " + n, nullptr);
        const std::string g = in + "  ";
        fOut << g << "<SW-RECORD-LAYOUT-GROUP>\n";
        fOut << g << "  <SHORT-LABEL>Curve_" << n << "</SHORT-LABEL>\n" << g << "  <CATEGORY>CURVE</CATEGORY>\n";
        fOut << g << "  <SW-RECORD-LAYOUT-GROUP-AXIS>1</SW-RECORD-LAYOUT-GROUP-AXIS>\n";
        fOut << g << "  <SW-RECORD-LAYOUT-GROUP-INDEX>X</SW-RECORD-LAYOUT-GROUP-INDEX>\n";
        fOut << g << "  <SW-RECORD-LAYOUT-GROUP-FROM>1</SW-RECORD-LAYOUT-GROUP-FROM>\n";
        fOut << g << "  <SW-RECORD-LAYOUT-GROUP-TO>-1</SW-RECORD-LAYOUT-GROUP-TO>\n";
        // Two entries that differ in label and property alone and share the base type. The inner
        // group below has an entry without a base type, so both forms occur in each layout.
        for (const char* prop : {"VALUE", "COUNT"}) {
            fOut << g << "  <SW-RECORD-LAYOUT-V>\n" << g << "    <SHORT-LABEL>" << prop << "</SHORT-LABEL>\n";
            fOut << g << "    <BASE-TYPE-REF DEST=\"SW-BASE-TYPE\">" << baseType << "</BASE-TYPE-REF>\n";
            fOut << g << "    <SW-RECORD-LAYOUT-V-AXIS>1</SW-RECORD-LAYOUT-V-AXIS>\n";
            fOut << g << "    <SW-RECORD-LAYOUT-V-PROP>" << prop << "</SW-RECORD-LAYOUT-V-PROP>\n";
            fOut << g << "    <SW-RECORD-LAYOUT-V-INDEX>X</SW-RECORD-LAYOUT-V-INDEX>\n";
            fOut << g << "  </SW-RECORD-LAYOUT-V>\n";
        }
        // A group inside a group: the reader has to handle the same tag at two depths here and
        // must not take the inner end tag for the outer one.
        fOut << g << "  <SW-RECORD-LAYOUT-GROUP>\n" << g << "    <SHORT-LABEL>Inner</SHORT-LABEL>\n";
        fOut << g << "    <SW-RECORD-LAYOUT-V>\n" << g << "      <SHORT-LABEL>Value</SHORT-LABEL>\n";
        fOut << g << "      <SW-RECORD-LAYOUT-V-PROP>VALUE</SW-RECORD-LAYOUT-V-PROP>\n";
        fOut << g << "    </SW-RECORD-LAYOUT-V>\n" << g << "  </SW-RECORD-LAYOUT-GROUP>\n";
        fOut << g << "</SW-RECORD-LAYOUT-GROUP>\n";
        fOut << in << "</SW-RECORD-LAYOUT>\n";
    }

    // A primitive type that names the compu method and the unit of its own index. CM_n names the
    // same Unit_n, so type and scaling agree on the unit.
    void dataType(int level, const std::string& top, int i) {
        const std::string in = indent(level);
        const std::string n = std::to_string(i);
        identifiableHead(level, "APPLICATION-PRIMITIVE-DATA-TYPE", "ADT_" + n, "Application type " + n, "VALUE");
        fOut << in << "  <SW-DATA-DEF-PROPS>\n" << in << "    <SW-DATA-DEF-PROPS-VARIANTS>\n" << in
             << "      <SW-DATA-DEF-PROPS-CONDITIONAL>\n";
        fOut << in << "        <SW-CALIBRATION-ACCESS>READ-ONLY</SW-CALIBRATION-ACCESS>\n";
        fOut << in << "        <COMPU-METHOD-REF DEST=\"COMPU-METHOD\">/" << top << "/CompuMethods/CM_" << n
             << "</COMPU-METHOD-REF>\n";
        fOut << in << "        <UNIT-REF DEST=\"UNIT\">/" << top << "/Units/Unit_" << n << "</UNIT-REF>\n";
        fOut << in << "      </SW-DATA-DEF-PROPS-CONDITIONAL>\n" << in << "    </SW-DATA-DEF-PROPS-VARIANTS>\n"
             << in << "  </SW-DATA-DEF-PROPS>\n";
        fOut << in << "</APPLICATION-PRIMITIVE-DATA-TYPE>\n";
    }

    // Two data elements with their own UUIDs but only a name and a type, without the long
    // documentation of the other elements. Their types are those of this index and the next.
    void interface(int level, const std::string& top, int i) {
        const std::string in = indent(level);
        const std::string n = std::to_string(i);
        identifiableHead(level, "SENDER-RECEIVER-INTERFACE", "SRI_" + n, "Interface " + n, nullptr);
        fOut << in << "  <IS-SERVICE>false</IS-SERVICE>\n";
        fOut << in << "  <DATA-ELEMENTS>\n";
        for (int d = 0; d < 2; ++d) {
            const std::string dn = std::to_string(d);
            fOut << in << "    <VARIABLE-DATA-PROTOTYPE UUID=\"" << uuid(fRnd) << "\">\n";
            fOut << in << "      <SHORT-NAME>DE_" << dn << "</SHORT-NAME>\n";
            // The remainder keeps the second element's type inside the package: interface 39
            // refers to ADT_39 and, as 40 % 40 is 0, to ADT_0.
            fOut << in << "      <TYPE-TREF DEST=\"APPLICATION-PRIMITIVE-DATA-TYPE\">/" << top << "/DataTypes/ADT_"
                 << std::to_string((i + d) % kPerPackage) << "</TYPE-TREF>\n";
            fOut << in << "    </VARIABLE-DATA-PROTOTYPE>\n";
        }
        fOut << in << "  </DATA-ELEMENTS>\n";
        fOut << in << "</SENDER-RECEIVER-INTERFACE>\n";
    }

    // The constants cycle through an array (with a nested array), a record (with references to
    // constants of the package and a text) and three application values: a curve with its axis, a
    // 2x3 matrix and a value block of grouped values.
    void constant(int level, const std::string& top, int i) {
        const std::string in = indent(level);
        const std::string n = std::to_string(i);
        identifiableHead(level, "CONSTANT-SPECIFICATION", "C_" + n, "Constant " + n, nullptr);
        // Indentation of the value itself, two levels below the constant. The helpers below
        // capture it, and number() takes its own indentation because it also writes values nested
        // in arrays and records.
        const std::string v = in + "    ";
        fOut << in << "  <VALUE-SPEC>\n";
        // Writes one number; an empty label drops the SHORT-LABEL element. The value is passed as
        // text, which lets the same helper write "true", "0.25" and whole numbers.
        const auto number = [&](const std::string& at, const std::string& label, const std::string& value) {
            fOut << at << "<NUMERICAL-VALUE-SPECIFICATION>\n";
            if (!label.empty()) fOut << at << "  <SHORT-LABEL>" << label << "</SHORT-LABEL>\n";
            fOut << at << "  <VALUE>" << value << "</VALUE>\n" << at << "</NUMERICAL-VALUE-SPECIFICATION>\n";
        };
        // Writes an application value for the constant's own unit. Axis and sizes are left out
        // when empty, so a curve gets an axis and no array size, and a matrix the reverse. The
        // three lists arrive as finished V or VG elements and are copied without escaping.
        const auto application = [&](const char* category, const std::string& axis, const std::string& sizes,
                                     const std::string& values) {
            fOut << v << "<APPLICATION-VALUE-SPECIFICATION>\n" << v << "  <SHORT-LABEL>A_" << n << "</SHORT-LABEL>\n";
            fOut << v << "  <CATEGORY>" << category << "</CATEGORY>\n";
            if (!axis.empty())
                fOut << v << "  <SW-AXIS-CONTS>\n" << v << "    <SW-AXIS-CONT>\n" << v << "      <SW-VALUES-PHYS>"
                     << axis << "</SW-VALUES-PHYS>\n" << v << "    </SW-AXIS-CONT>\n" << v << "  </SW-AXIS-CONTS>\n";
            fOut << v << "  <SW-VALUE-CONT>\n";
            fOut << v << "    <UNIT-REF DEST=\"UNIT\">/" << top << "/Units/Unit_" << n << "</UNIT-REF>\n";
            if (!sizes.empty()) fOut << v << "    <SW-ARRAYSIZE>" << sizes << "</SW-ARRAYSIZE>\n";
            fOut << v << "    <SW-VALUES-PHYS>" << values << "</SW-VALUES-PHYS>\n";
            fOut << v << "  </SW-VALUE-CONT>\n" << v << "</APPLICATION-VALUE-SPECIFICATION>\n";
        };
        // With 40 constants in a package each of the five forms comes up eight times. Names depend
        // on the index alone, so a reference need not know which form its target has.
        switch (i % 5) {
        case 0:
            fOut << v << "<ARRAY-VALUE-SPECIFICATION>\n" << v << "  <SHORT-LABEL>Array_" << n << "</SHORT-LABEL>\n"
                 << v << "  <ELEMENTS>\n";
            // Multiples of the index: constant 5 holds 0, 5, 10 and 15. The inner array after them
            // shows the reader an array as an element among plain numbers.
            for (int e = 0; e < 4; ++e) number(v + "    ", "", std::to_string(e * i));
            fOut << v << "    <ARRAY-VALUE-SPECIFICATION>\n" << v << "      <ELEMENTS>\n";
            number(v + "        ", "Inner", "true");
            number(v + "        ", "", "0.25");
            fOut << v << "      </ELEMENTS>\n" << v << "    </ARRAY-VALUE-SPECIFICATION>\n";
            fOut << v << "  </ELEMENTS>\n" << v << "</ARRAY-VALUE-SPECIFICATION>\n";
            break;
        case 1:
            fOut << v << "<RECORD-VALUE-SPECIFICATION>\n"
                 << v << "  <SHORT-LABEL>Record_" << n << "</SHORT-LABEL>\n"
                 << v << "  <FIELDS>\n";
            number(v + "    ", "Field", std::to_string(i));
            // Targets are found by index, four and five further on, modulo the package size.
            // Record 1 names C_5 and C_6, that is, one of them lies later in the same package than
            // its reference; for record 36 the remainder leads back to C_0 and C_1.
            for (int r = 0; r < 2; ++r)
                fOut << v << "    <CONSTANT-REFERENCE>\n"
                     << v << "      <SHORT-LABEL>Ref_" << std::to_string(r) << "</SHORT-LABEL>\n"
                     << v << "      <CONSTANT-REF DEST=\"CONSTANT-SPECIFICATION\">/" << top << "/Constants/C_"
                     << std::to_string((i + 4 + r) % kPerPackage) << "</CONSTANT-REF>\n"
                     << v << "    </CONSTANT-REFERENCE>\n";
            fOut << v << "    <TEXT-VALUE-SPECIFICATION>\n"
                 << v << "      <VALUE>Text_" << n << "</VALUE>\n"
                 << v << "    </TEXT-VALUE-SPECIFICATION>\n";
            fOut << v << "  </FIELDS>\n" << v << "</RECORD-VALUE-SPECIFICATION>\n";
            break;
        case 2:
            // Four axis points go with four values. The index takes the place of the first value,
            // which keeps the constants from being identical.
            application("CURVE", "<V>0</V><V>10</V><V>20</V><V>30</V>", "",
                        "<V>" + n + "</V><V>1.5</V><V>2.5</V><V>-3</V>");
            break;
        case 3:
            // The sizes 2 and 3 call for six values in the flat list; a change of either must
            // change the number of values too.
            application("ARRAY", "", "<V>2</V><V>3</V>", "<V>1</V><V>2</V><V>3</V><V>4</V><V>5</V><V>" + n + "</V>");
            break;
        default:
            // Here the rows are explicit: two VG groups of two values each, in step with the sizes
            // 2 and 2.
            application("VAL_BLK", "", "<V>2</V><V>2</V>",
                        "<VG><V>1</V><V>2</V></VG><VG><V>3</V><V>" + n + "</V></VG>");
            break;
        }
        fOut << in << "  </VALUE-SPEC>\n";
        fOut << in << "</CONSTANT-SPECIFICATION>\n";
    }

    Output& fOut;
    // Size in bytes that run() aims for; it is a lower bound for the body of the file, not a
    // limit.
    std::uint64_t fTarget;
    // Drawn from by uuid() and by the descriptions, in the order in which elements are written.
    Random fRnd;
    std::uint64_t fSerial = 0;
};

// Packages only, eight objects each: the package, its long and overview texts with one entry each,
// the admin data, the special data group and its one special data value.
const Synthetic::Family Synthetic::kFamilies[] = {
    {"Units", &Synthetic::unit},
    {"BaseTypes", &Synthetic::baseType},
    {"CompuMethods", &Synthetic::compuMethod},
    {"DataConstrs", &Synthetic::dataConstr},
    {"RecordLayouts", &Synthetic::recordLayout},
    {"DataTypes", &Synthetic::dataType},
    {"Interfaces", &Synthetic::interface},
    {"Constants", &Synthetic::constant},
};

// Generator for files that consist of packages. A group is itself a package; head() opens it, then
// 100 packages are written inside its wrapper, optionally with units. The schema decides only on
// the frame and the two wrapper names, so the 4.0 and the 3.2.1 files have the same packages with
// the same UUIDs in the same order, up to the point where their sizes end them.
class Packages {
public:
    // `units`: every package of a group holds this many units.
    Packages(Output& out, std::uint64_t targetBytes, int units = 0, const Schema& schema = kSchema4)
        : fOut(out), fTarget(targetBytes), fUnits(units), fSchema(schema) {}

    void run() {
        prologue(fOut, "", fSchema);
        // The size is tested once per group, so the output grows in steps of 101 packages: the
        // group and the 100 it holds. At least one group is written.
        for (std::uint64_t group = 0; group == 0 || fOut.written() < fTarget; ++group) {
            const std::string groupName = "Group_" + std::to_string(group);
            head(groupName, "Package group " + std::to_string(group));
            // The group stays open from head() above until the line after the loop, where the
            // wrapper is closed first and then the package.
            fOut << "<" << fSchema.subPackages << ">\n";
            for (int i = 0; i < kPerGroup; ++i) {
                head("Pkg_" + std::to_string(i), "Package " + std::to_string(i) + " of " + groupName);
                // Called between head() and the end tag, so the units belong to the package just
                // opened. The group packages themselves get none.
                if (fUnits > 0) units();
                fOut << "</AR-PACKAGE>\n";
            }
            fOut << "</" << fSchema.subPackages << ">\n</AR-PACKAGE>\n";
        }
        fOut << "</" << fSchema.topPackages << ">\n</AUTOSAR>\n";
        // The count goes to standard error, apart from the generated file, and includes the
        // groups: a file of one group reports 101.
        std::cerr << fPackages << " packages\n";
    }

private:
    static constexpr int kPerGroup = 100;

    // Opens a package and leaves it open, without line indentation and with short forms on one
    // line, which keeps the markup small in proportion to the number of objects. Callers write the
    // end tag.
    void head(const std::string& name, const std::string& text) {
        // Counted before it is used, so serial numbers start at 1, and units() later finds the
        // number of the package it is filling.
        ++fPackages;
        fOut << "<AR-PACKAGE UUID=\"" << uuid(fRnd) << "\">\n";
        fOut << " <SHORT-NAME>" << name << "</SHORT-NAME>\n";
        fOut << " <LONG-NAME><L-4 L=\"EN\">" << text << "</L-4></LONG-NAME>\n";
        fOut << " <DESC><L-2 L=\"EN\">" << text << ", one of many &amp; small.</L-2></DESC>\n";
        fOut << " <CATEGORY>STANDARD</CATEGORY>\n";
        fOut << " <ADMIN-DATA><SDGS><SDG GID=\"Bench\"><SD GID=\"Serial\">" << std::to_string(fPackages)
             << "</SD></SDG></SDGS></ADMIN-DATA>\n";
    }

    void units() {
        fOut << " <ELEMENTS>\n";
        for (int u = 0; u < fUnits; ++u) {
            // The display name joins the running package number with the unit's index and is
            // therefore unique in the file. In the first group the group is package 1 and Pkg_0 is
            // package 2, whose units show u2_0 and u2_1. The short name needs to be unique in its
            // package only.
            const std::string n = std::to_string(fPackages) + "_" + std::to_string(u);
            fOut << "  <UNIT UUID=\"" << uuid(fRnd) << "\"><SHORT-NAME>Unit_" << std::to_string(u) << "</SHORT-NAME>";
            fOut << "<DISPLAY-NAME>u" << n << "</DISPLAY-NAME><FACTOR-SI-TO-UNIT>" << std::to_string(1 + u % 7)
                 << "</FACTOR-SI-TO-UNIT><OFFSET-SI-TO-UNIT>0</OFFSET-SI-TO-UNIT></UNIT>\n";
        }
        fOut << " </ELEMENTS>\n";
    }

    Output& fOut;
    std::uint64_t fTarget;
    int fUnits;
    // A reference, not a copy, so the schema passed in has to outlive the generator. The two
    // schema constants of this file live as long as the program does.
    const Schema& fSchema;
    Random fRnd;
    std::uint64_t fPackages = 0;
};

// ---- ar3-types -----------------------------------------------------------------------------

// Data types in the AUTOSAR 3.2.1 schema, for the 2.x/3.x reader: per top package (TOP-LEVEL-PACKAGES,
// then SUB-PACKAGES) units with their physical dimensions, text-table and rational compu methods,
// every type kind (integer types, half of them naming a compu method, real, boolean, opaque, array
// and record types) and constants of records and arrays of literals of every kind, each element
// with UUID, LONG-NAME and DESC.
class Ar3Types {
public:
    Ar3Types(Output& out, std::uint64_t targetBytes) : fOut(out), fTarget(targetBytes) {}

    // Same stopping rule as in the other generators: complete top packages until the size is
    // reached, and never fewer than one. The four families are called by name here, in the order
    // in which they appear in the file.
    void run() {
        prologue(fOut, "  ", kSchema3);
        for (std::uint64_t top = 0; top == 0 || fOut.written() < fTarget; ++top) {
            // Holds the leading slash, as the start of the paths that path() builds; the package's
            // own name is the same text without its first character. It must be set before open(),
            // whose description mentions it.
            fTop = "/Types3_" + std::to_string(top);
            open(2, "AR-PACKAGE", fTop.substr(1));
            fOut << indent(3) << "<SUB-PACKAGES>\n";
            family("Units", &Ar3Types::units);
            family("CompuMethods", &Ar3Types::compuMethods);
            family("DataTypes", &Ar3Types::dataTypes);
            family("Constants", &Ar3Types::constants);
            fOut << indent(3) << "</SUB-PACKAGES>\n" << indent(2) << "</AR-PACKAGE>\n";
        }
        fOut << "  </TOP-LEVEL-PACKAGES>\n</AUTOSAR>\n";
    }

private:
    static constexpr int kPerPackage = 40;

    // Wraps one family in a package of the given name. The names passed in run() come back as
    // string literals in the calls of path(), and the references resolve only while both agree.
    void family(const char* name, void (Ar3Types::*elements)()) {
        open(4, "AR-PACKAGE", name);
        fOut << indent(5) << "<ELEMENTS>\n";
        (this->*elements)();
        fOut << indent(5) << "</ELEMENTS>\n" << indent(4) << "</AR-PACKAGE>\n";
    }

    // The start of an identifiable with its documentation.
    void open(int level, const char* tag, const std::string& name) {
        // Writes the whole head on one line and leaves the element open for close(). Name and
        // current top package serve as the text of the documentation, so no text has to be passed
        // in.
        fOut << indent(level) << "<" << tag << " UUID=\"" << uuid(fRnd) << "\"><SHORT-NAME>" << name
             << "</SHORT-NAME><LONG-NAME><L-4 L=\"EN\">" << name << " long name</L-4></LONG-NAME>"
             << "<DESC><L-2 L=\"EN\">The " << name << " of " << fTop << ", for the benchmark.</L-2></DESC>\n";
    }
    void close(int level, const char* tag) { fOut << indent(level) << "</" << tag << ">\n"; }
    // Absolute path of an element of this top package, such as /Types3_0/Units/Unit_3. Nothing
    // tests that the target exists; that follows from equal index ranges in the families.
    std::string path(const char* family, const std::string& name) const { return fTop + "/" + family + "/" + name; }

    // Forty pairs in one package: a dimension and directly after it the unit that refers to it.
    // Dimension 5 gets length 2, mass 1 and time -2, and Unit_5 has factor 6 and offset 0.
    void units() {
        for (int i = 0; i < kPerPackage; ++i) {
            const std::string n = std::to_string(i);
            open(6, "PHYSICAL-DIMENSION", "Dim_" + n);
            fOut << indent(7) << "<LENGTH-EXP>" << std::to_string(i % 3) << "</LENGTH-EXP><MASS-EXP>" << std::to_string(i % 2)
                 << "</MASS-EXP><TIME-EXP>-" << std::to_string(1 + i % 2) << "</TIME-EXP>\n";
            close(6, "PHYSICAL-DIMENSION");
            open(6, "UNIT", "Unit_" + n);
            fOut << indent(7) << "<DISPLAY-NAME>u" << n << "</DISPLAY-NAME><FACTOR-SI-TO-UNIT>" << std::to_string(1 + i % 7)
                 << "</FACTOR-SI-TO-UNIT><OFFSET-SI-TO-UNIT>" << std::to_string(i % 5) << "</OFFSET-SI-TO-UNIT>"
                 << "<PHYSICAL-DIMENSION-REF DEST=\"PHYSICAL-DIMENSION\">" << path("Units", "Dim_" + n)
                 << "</PHYSICAL-DIMENSION-REF>\n";
            close(6, "UNIT");
        }
    }

    // Two methods for each index, so the package holds 80. Linear_10 has the coefficients 1 and
    // 0.2 over 1, and refers to Unit_10; the tables carry no unit.
    void compuMethods() {
        for (int i = 0; i < kPerPackage; ++i) {
            const std::string n = std::to_string(i);
            open(6, "COMPU-METHOD", "Linear_" + n);
            fOut << indent(7) << "<UNIT-REF DEST=\"UNIT\">" << path("Units", "Unit_" + n) << "</UNIT-REF>\n"
                 << indent(7) << "<COMPU-INTERNAL-TO-PHYS><COMPU-SCALES><COMPU-SCALE><COMPU-RATIONAL-COEFFS>"
                 << "<COMPU-NUMERATOR><V>" << std::to_string(i % 9) << "</V><V>0." << std::to_string(1 + i % 9) << "</V></COMPU-NUMERATOR>"
                 << "<COMPU-DENOMINATOR><V>1</V></COMPU-DENOMINATOR></COMPU-RATIONAL-COEFFS></COMPU-SCALE>"
                 << "</COMPU-SCALES></COMPU-INTERNAL-TO-PHYS>\n";
            close(6, "COMPU-METHOD");
            open(6, "COMPU-METHOD", "Table_" + n);
            fOut << indent(7) << "<COMPU-INTERNAL-TO-PHYS><COMPU-SCALES>\n";
            // Each scale covers a single value, with equal lower and upper limits, and maps it to
            // one text: the value 2 reads Table_3_2 in table 3.
            for (int v = 0; v < 4; ++v)
                fOut << indent(8) << "<COMPU-SCALE><LOWER-LIMIT>" << std::to_string(v) << "</LOWER-LIMIT><UPPER-LIMIT>" << std::to_string(v)
                     << "</UPPER-LIMIT><COMPU-CONST><VT>Table_" << n << "_" << std::to_string(v) << "</VT></COMPU-CONST></COMPU-SCALE>\n";
            fOut << indent(7) << "</COMPU-SCALES></COMPU-INTERNAL-TO-PHYS>\n";
            close(6, "COMPU-METHOD");
        }
    }

    // Writes six types for each index: integer, real, boolean, opaque, record and array. Record n
    // consists of integers of type Int_n, and array n of records of type Record_n, so a chain of
    // three references hangs on each index.
    void dataTypes() {
        for (int i = 0; i < kPerPackage; ++i) {
            const std::string n = std::to_string(i);
            // Half the integer types name a compu method, alternately rational and text-table.
            open(6, "INTEGER-TYPE", "Int_" + n);
            // Index 0 names Linear_0, 2 names Table_2, 4 names Linear_4, and odd indices name no
            // method. The prefixes have to match the names given in compuMethods().
            if (i % 2 == 0)
                fOut << indent(7) << "<SW-DATA-DEF-PROPS><COMPU-METHOD-REF DEST=\"COMPU-METHOD\">"
                     << path("CompuMethods", (i % 4 == 0 ? "Linear_" : "Table_") + n)
                     << "</COMPU-METHOD-REF></SW-DATA-DEF-PROPS>\n";
            // Every third type has the signed range -128 to 127, the others 0 to 65535. The
            // literals in constants() reach 41 at most and so fit in either.
            fOut << indent(7) << "<LOWER-LIMIT INTERVAL-TYPE=\"CLOSED\">" << (i % 3 == 0 ? "-128" : "0")
                 << "</LOWER-LIMIT><UPPER-LIMIT INTERVAL-TYPE=\"CLOSED\">" << (i % 3 == 0 ? "127" : "65535")
                 << "</UPPER-LIMIT>\n";
            close(6, "INTEGER-TYPE");
            open(6, "REAL-TYPE", "Real_" + n);
            fOut << indent(7) << "<LOWER-LIMIT INTERVAL-TYPE=\"CLOSED\">-1000.5</LOWER-LIMIT>"
                 << "<UPPER-LIMIT INTERVAL-TYPE=\"CLOSED\">1000.5</UPPER-LIMIT>"
                 << "<ALLOW-NAN>false</ALLOW-NAN><ENCODING>DOUBLE</ENCODING>\n";
            close(6, "REAL-TYPE");
            // A boolean type has nothing beyond its name and documentation, so it is closed at
            // once.
            open(6, "BOOLEAN-TYPE", "Bool_" + n);
            close(6, "BOOLEAN-TYPE");
            open(6, "OPAQUE-TYPE", "Opaque_" + n);
            fOut << indent(7) << "<NUMBER-OF-BITS>" << std::to_string(8 * (1 + i % 4)) << "</NUMBER-OF-BITS>\n";
            close(6, "OPAQUE-TYPE");
            open(6, "RECORD-TYPE", "Record_" + n);
            fOut << indent(7) << "<ELEMENTS>\n";
            // The fields get a UUID each but no texts. The record literals in constants() repeat
            // the names A, B and C in this order.
            for (const char* field : {"A", "B", "C"})
                fOut << indent(8) << "<RECORD-ELEMENT UUID=\"" << uuid(fRnd) << "\"><SHORT-NAME>" << field
                     << "</SHORT-NAME><TYPE-TREF DEST=\"INTEGER-TYPE\">" << path("DataTypes", "Int_" + n)
                     << "</TYPE-TREF></RECORD-ELEMENT>\n";
            fOut << indent(7) << "</ELEMENTS>\n";
            close(6, "RECORD-TYPE");
            open(6, "ARRAY-TYPE", "Array_" + n);
            // The maximum of 3 belongs with the three record values that constants() writes for
            // this type; the two numbers have to change together.
            fOut << indent(7) << "<ELEMENT UUID=\"" << uuid(fRnd) << "\"><SHORT-NAME>Element</SHORT-NAME>"
                 << "<TYPE-TREF DEST=\"RECORD-TYPE\">" << path("DataTypes", "Record_" + n) << "</TYPE-TREF>"
                 << "<MAX-NUMBER-OF-ELEMENTS>3</MAX-NUMBER-OF-ELEMENTS></ELEMENT>\n";
            close(6, "ARRAY-TYPE");
        }
    }

    // A literal in the 3.x form names its type itself. The tag of the literal and the kind of the
    // type are separate arguments, and the caller has to pass a pair that fits, such as
    // REAL-LITERAL with REAL-TYPE.
    void literal(int level, const char* tag, const std::string& name, const char* type, const std::string& typeName,
                 const std::string& value) {
        fOut << indent(level) << "<" << tag << "><SHORT-NAME>" << name << "</SHORT-NAME><TYPE-TREF DEST=\"" << type
             << "\">" << path("DataTypes", typeName) << "</TYPE-TREF><VALUE>" << value << "</VALUE></" << tag << ">\n";
    }

    void constants() {
        for (int i = 0; i < kPerPackage; ++i) {
            const std::string n = std::to_string(i);
            open(6, "CONSTANT-SPECIFICATION", "Scalar_" + n);
            fOut << indent(7) << "<VALUE>\n";
            // The parity of the index picks tag, kind, type name and value in four separate
            // conditions, which have to stay in step: odd constants are the real 12.5, even ones
            // the boolean true.
            literal(8, i % 2 ? "REAL-LITERAL" : "BOOLEAN-LITERAL", "Scalar_" + n, i % 2 ? "REAL-TYPE" : "BOOLEAN-TYPE",
                    (i % 2 ? "Real_" : "Bool_") + n, i % 2 ? "12.5" : "true");
            fOut << indent(7) << "</VALUE>\n";
            close(6, "CONSTANT-SPECIFICATION");
            // An array of three records of three integer literals.
            open(6, "CONSTANT-SPECIFICATION", "Records_" + n);
            fOut << indent(7) << "<VALUE><ARRAY-SPECIFICATION><SHORT-NAME>Records_" << n
                 << "</SHORT-NAME><TYPE-TREF DEST=\"ARRAY-TYPE\">" << path("DataTypes", "Array_" + n)
                 << "</TYPE-TREF><ELEMENTS>\n";
            for (int r = 0; r < 3; ++r) {
                fOut << indent(8) << "<RECORD-SPECIFICATION><SHORT-NAME>Record_" << std::to_string(r)
                     << "</SHORT-NAME><TYPE-TREF DEST=\"RECORD-TYPE\">" << path("DataTypes", "Record_" + n)
                     << "</TYPE-TREF><ELEMENTS>\n";
                // Values depend on constant and record, not on the field: in constant 7 the third
                // record holds 9 three times.
                for (const char* field : {"A", "B", "C"})
                    literal(9, "INTEGER-LITERAL", field, "INTEGER-TYPE", "Int_" + n, std::to_string((i + r) % 100));
                fOut << indent(8) << "</ELEMENTS></RECORD-SPECIFICATION>\n";
            }
            fOut << indent(7) << "</ELEMENTS></ARRAY-SPECIFICATION></VALUE>\n";
            close(6, "CONSTANT-SPECIFICATION");
            // The constant named by a reference.
            open(6, "CONSTANT-SPECIFICATION", "Reference_" + n);
            fOut << indent(7) << "<VALUE><CONSTANT-REFERENCE><SHORT-NAME>Reference_" << n
                 << "</SHORT-NAME><CONSTANT-REF DEST=\"CONSTANT-SPECIFICATION\">" << path("Constants", "Scalar_" + n)
                 << "</CONSTANT-REF></CONSTANT-REFERENCE></VALUE>\n";
            close(6, "CONSTANT-SPECIFICATION");
        }
    }

    Output& fOut;
    std::uint64_t fTarget;
    // Current top package with its leading slash; run() sets it before any element is written.
    std::string fTop;
    Random fRnd;
};

// ---- variants ------------------------------------------------------------------------------

// Variant handling: per top package system constants, value sets (numbers and formulas with
// SYSC-REFs), predefined variants, and components whose ports carry variation points with a
// condition and whose behaviours carry variation point proxies (conditions and value accesses).
// With proxiesInOne > 0 instead: one component whose behaviour holds that many proxies.
class Variants {
public:
    // The byte target has no effect when proxiesInOne is positive, so the caller passes 0 for it
    // then.
    Variants(Output& out, std::uint64_t targetBytes, int proxiesInOne = 0)
        : fOut(out), fTarget(targetBytes), fProxiesInOne(proxiesInOne) {}

    // Two layouts in one function. A positive proxy count writes one package with the constants
    // and one component, and the loop below, whose condition asks for a count of 0, is skipped;
    // otherwise that loop fills packages up to the size. Both leave the prologue's elements to be
    // closed by the last line.
    void run() {
        prologue(fOut, "  ");
        if (fProxiesInOne > 0) {
            fTop = "Var_0";
            head(2, "AR-PACKAGE", fTop);
            fOut << indent(3) << "<ELEMENTS>\n";
            // Constants are needed here as well, since the formulas of the proxies refer to them.
            // Value sets and predefined variants are left out, as nothing in this layout names
            // them.
            constants(4);
            // Zero ports: the component then has no PORTS wrapper, and its behaviour holds the
            // requested number of proxies.
            interfaceAndComponent(4, 0, 0, fProxiesInOne);
            fOut << indent(3) << "</ELEMENTS>\n" << indent(2) << "</AR-PACKAGE>\n";
        }
        for (std::uint64_t top = 0; fProxiesInOne == 0 && (top == 0 || fOut.written() < fTarget); ++top) {
            fTop = "Var_" + std::to_string(top);
            head(2, "AR-PACKAGE", fTop);
            fOut << indent(3) << "<ELEMENTS>\n";
            constants(4);
            for (int set = 0; set < kSets; ++set) valueSet(4, set);
            for (int variant = 0; variant < kSets; ++variant) predefinedVariant(4, variant);
            for (int c = 0; c < kComponents; ++c) interfaceAndComponent(4, c, kPorts, kProxies);
            fOut << indent(3) << "</ELEMENTS>\n" << indent(2) << "</AR-PACKAGE>\n";
        }
        fOut << "  </AR-PACKAGES>\n</AUTOSAR>\n";
    }

private:
    // Divisor in constant(), so it bounds the indices that formulas can name, and also the number
    // of constants written. Both uses have to stay on the same number for the references to
    // resolve.
    static constexpr int kConstants = 40;
    // Serves for the value sets and for the predefined variants, which refer to all sets of their
    // package.
    static constexpr int kSets = 4;
    static constexpr int kComponents = 4;
    static constexpr int kPorts = 20;
    static constexpr int kProxies = 20;

    void head(int level, const char* tag, const std::string& name) {
        const std::string in = indent(level);
        fOut << in << '<' << tag << " UUID=\"" << uuid(fRnd) << "\">\n" << in << "  <SHORT-NAME>" << name
             << "</SHORT-NAME>\n";
    }
    // Takes any number, also a raw random one, and folds it into the constants that exist: 83
    // becomes /Var_0/SC_3 in the first package.
    std::string constant(std::uint64_t i) const { return "/" + fTop + "/SC_" + std::to_string(i % kConstants); }
    std::string syscRef(std::uint64_t i) const {
        return "<SYSC-REF DEST=\"SW-SYSTEMCONST\">" + constant(i) + "</SYSC-REF>";
    }
    // A formula of two system constants, with text before, between and after them.
    std::string formula() {
        // The draws are made in two named steps so that their order is certain. The first serves
        // twice: for a = 83 the constant is SC_3 and the bound 83 % 9 = 2, so the formula starts
        // with (SC_3 >= 2). The comparison and the "and" signs are written as entities, because
        // the text goes into XML as it is.
        const std::uint64_t a = fRnd.next(), b = fRnd.next();
        return "(" + syscRef(a) + " &gt;= " + std::to_string(a % 9) + ") &amp;&amp; " + syscRef(b) + " != 0";
    }

    void constants(int level) {
        for (int i = 0; i < kConstants; ++i) {
            head(level, "SW-SYSTEMCONST", "SC_" + std::to_string(i));
            fOut << indent(level + 1) << "<DESC>\n"
                 << indent(level + 2) << "<L-2 L=\"EN\">System constant " << std::to_string(i) << "</L-2>\n"
                 << indent(level + 1) << "</DESC>\n";
            fOut << indent(level) << "</SW-SYSTEMCONST>\n";
        }
    }

    // Gives each constant of the package a value. The sets have the same shape but differ in
    // content, since the numbers and formulas come from the running random sequence.
    void valueSet(int level, int set) {
        const std::string in = indent(level);
        head(level, "SW-SYSTEMCONSTANT-VALUE-SET", "Set_" + std::to_string(set));
        fOut << in << "  <SW-SYSTEMCONSTANT-VALUES>\n";
        for (int i = 0; i < kConstants; ++i) {
            fOut << in << "    <SW-SYSTEMCONST-VALUE>\n"
                 << in << "      <SW-SYSTEMCONST-REF DEST=\"SW-SYSTEMCONST\">" << constant(static_cast<std::uint64_t>(i))
                 << "</SW-SYSTEMCONST-REF>\n";
            // Constants of even index get a plain number from 0 to 999, those of odd index a
            // formula. The reader so meets VALUE elements both with pure text and with references
            // mixed into the text.
            if (i % 2 == 0)
                fOut << in << "      <VALUE>" << std::to_string(fRnd.next() % 1000) << "</VALUE>\n";
            else
                fOut << in << "      <VALUE>" << formula() << "</VALUE>\n";
            fOut << in << "    </SW-SYSTEMCONST-VALUE>\n";
        }
        fOut << in << "  </SW-SYSTEMCONSTANT-VALUES>\n" << in << "</SW-SYSTEMCONSTANT-VALUE-SET>\n";
    }

    // Variants form a chain: each includes the one before it, and the first includes none, so the
    // inclusion cannot run in a circle. Variant 3 reaches 2, 1 and 0.
    void predefinedVariant(int level, int variant) {
        const std::string in = indent(level);
        head(level, "PREDEFINED-VARIANT", "Variant_" + std::to_string(variant));
        if (variant > 0)
            fOut << in << "  <INCLUDED-VARIANT-REFS>\n"
                 << in << "    <INCLUDED-VARIANT-REF DEST=\"PREDEFINED-VARIANT\">/" << fTop << "/Variant_"
                 << std::to_string(variant - 1) << "</INCLUDED-VARIANT-REF>\n"
                 << in << "  </INCLUDED-VARIANT-REFS>\n";
        fOut << in << "  <SW-SYSTEMCONSTANT-VALUE-SET-REFS>\n";
        // Refers to the sets by name; the loop bound is the one run() uses when it writes them, so
        // no set is missing.
        for (int set = 0; set < kSets; ++set)
            fOut << in << "    <SW-SYSTEMCONSTANT-VALUE-SET-REF DEST=\"SW-SYSTEMCONSTANT-VALUE-SET\">/" << fTop
                 << "/Set_" << std::to_string(set) << "</SW-SYSTEMCONSTANT-VALUE-SET-REF>\n";
        fOut << in << "  </SW-SYSTEMCONSTANT-VALUE-SET-REFS>\n" << in << "</PREDEFINED-VARIANT>\n";
    }

    // Writes an interface and a component that provides it on its ports, then one behaviour with
    // the proxies. Interface and component take the same number c, which makes the interface's
    // path known to each port.
    void interfaceAndComponent(int level, int c, int ports, int proxies) {
        const std::string in = indent(level);
        const std::string n = std::to_string(c);
        head(level, "SENDER-RECEIVER-INTERFACE", "If_" + n);
        fOut << in << "  <IS-SERVICE>false</IS-SERVICE>\n" << in << "</SENDER-RECEIVER-INTERFACE>\n";
        head(level, "APPLICATION-SW-COMPONENT-TYPE", "Swc_" + n);
        // An empty wrapper is avoided when there are no ports; the end tag further down stands
        // under the same condition.
        if (ports > 0) fOut << in << "  <PORTS>\n";
        for (int p = 0; p < ports; ++p) {
            head(level + 2, "P-PORT-PROTOTYPE", "Port_" + std::to_string(p));
            fOut << in << "      <VARIATION-POINT>\n";
            // Only ports of even number label their variation point, so a file holds points with
            // and without a SHORT-LABEL.
            if (p % 2 == 0) fOut << in << "        <SHORT-LABEL>Vp_" << std::to_string(p) << "</SHORT-LABEL>\n";
            fOut << in << "        <SW-SYSCOND BINDING-TIME=\"PRE-COMPILE-TIME\">" << formula() << "</SW-SYSCOND>\n"
                 << in << "      </VARIATION-POINT>\n"
                 << in << "      <PROVIDED-INTERFACE-TREF DEST=\"SENDER-RECEIVER-INTERFACE\">/" << fTop << "/If_" << n
                 << "</PROVIDED-INTERFACE-TREF>\n"
                 << in << "    </P-PORT-PROTOTYPE>\n";
        }
        if (ports > 0) fOut << in << "  </PORTS>\n";
        fOut << in << "  <INTERNAL-BEHAVIORS>\n";
        head(level + 2, "SWC-INTERNAL-BEHAVIOR", "Ib_" + n);
        fOut << in << "      <VARIATION-POINT-PROXYS>\n";
        for (int x = 0; x < proxies; ++x) {
            head(level + 4, "VARIATION-POINT-PROXY", "Proxy_" + std::to_string(x));
            // Proxies alternate: even numbers carry a condition over two constants, odd ones a
            // value computed from one. An odd proxy therefore uses one random draw for its content
            // and an even one two.
            if (x % 2 == 0)
                fOut << in << "          <CONDITION-ACCESS BINDING-TIME=\"PRE-COMPILE-TIME\">" << formula()
                     << "</CONDITION-ACCESS>\n";
            else
                fOut << in << "          <VALUE-ACCESS>\n"
                     << in << "            <INTEGER-VALUE-VARIATION-POINT BINDING-TIME=\"PRE-COMPILE-TIME\">2 * "
                     << syscRef(fRnd.next()) << "</INTEGER-VALUE-VARIATION-POINT>\n"
                     << in << "          </VALUE-ACCESS>\n";
            fOut << in << "        </VARIATION-POINT-PROXY>\n";
        }
        fOut << in << "      </VARIATION-POINT-PROXYS>\n"
             << in << "    </SWC-INTERNAL-BEHAVIOR>\n"
             << in << "  </INTERNAL-BEHAVIORS>\n"
             << in << "</APPLICATION-SW-COMPONENT-TYPE>\n";
    }

    Output& fOut;
    std::uint64_t fTarget;
    int fProxiesInOne;
    // Name of the current top package without a slash, unlike the field of the same name in
    // Ar3Types; the places that build paths put the slash in front.
    std::string fTop;
    Random fRnd;
};

// ---- events --------------------------------------------------------------------------------

// Behaviours rich in RTE events: per top package the interfaces a behaviour's events name (sender-
// receiver, client-server, mode switch with its mode declaration group, trigger) and components
// whose behaviours hold runnables and events of the seven kinds both the 4.0.3 schema and the reader
// know, each with two disabled modes (the modes cycle) and the runnable it starts. With
// eventsInOne > 0 instead: one component whose behaviour holds that many events. With accesses, the
// behaviours hold runnables with access points of every kind instead of events (the count is then
// that of the access points).
class Events {
public:
    // A positive eventsInOne asks for a single component and makes the byte target irrelevant. The
    // flag for accesses is independent of it, so there are four combinations of size and content,
    // and main() offers each as a mode of its own.
    Events(Output& out, std::uint64_t targetBytes, int eventsInOne = 0, bool accesses = false)
        : fOut(out), fTarget(targetBytes), fEventsInOne(eventsInOne), fAccesses(accesses) {}

    void run() {
        prologue(fOut, "  ");
        // The first round always runs. In the single-component layout the second part of the
        // condition is false from the start, so it ends after that round.
        for (std::uint64_t top = 0; top == 0 || (fEventsInOne == 0 && fOut.written() < fTarget); ++top) {
            fTop = "Ev_" + std::to_string(top);
            head(2, "AR-PACKAGE", fTop);
            fOut << indent(3) << "<ELEMENTS>\n";
            // The interfaces come first in the package, before the components that refer to them,
            // and there is one set of them for each top package.
            interfaces(4);
            if (fEventsInOne > 0)
                component(4, 0, fEventsInOne);
            else
                for (int c = 0; c < kComponents; ++c) component(4, c, fAccesses ? kAccesses : kEvents);
            fOut << indent(3) << "</ELEMENTS>\n" << indent(2) << "</AR-PACKAGE>\n";
        }
        fOut << "  </AR-PACKAGES>\n</AUTOSAR>\n";
    }

private:
    static constexpr int kComponents = 8;
    // Eight entries in the table of kinds go into 160 twenty times, so a component has 20 events
    // per entry.
    static constexpr int kEvents = 160;
    static constexpr int kRunnables = 8;
    // Number of modes declared in interfaces() and divisor in modeRefs(), which keeps mode
    // references within the declared ones.
    static constexpr int kModes = 16;
    static constexpr int kAccesses = 220;  // per component in the access-rich file
    // Size of the wrapper table in accessBehaviour() and number of cases in access(). A further
    // kind has to be added in these places at the same position, since the number is all that
    // links them; 220 accesses give 20 of each.
    static constexpr int kAccessKinds = 11;

    // Opens an element with UUID and name only. Callers add the content and end it with close() at
    // the same level and with the same tag.
    void head(int level, const char* tag, const std::string& name) {
        const std::string in = indent(level);
        fOut << in << '<' << tag << " UUID=\"" << uuid(fRnd) << "\">\n" << in << "  <SHORT-NAME>" << name
             << "</SHORT-NAME>\n";
    }
    void close(int level, const char* tag) { fOut << indent(level) << "</" << tag << ">\n"; }
    void ref(int level, const char* tag, const char* dest, const std::string& path) {
        fOut << indent(level) << '<' << tag << " DEST=\"" << dest << "\">" << path << "</" << tag << ">\n";
    }
    // Path below the current top package. The argument may go deeper than one name, as in
    // at("If_Sr/d") for the data element inside the interface.
    std::string at(const std::string& name) const { return "/" + fTop + "/" + name; }

    // Writes one interface of each kind plus the mode declaration group. The short names given
    // here, such as If_Sr, d, op, mg and Mdg, are repeated as literals in component(), event() and
    // the access functions; renaming one here breaks references there.
    void interfaces(int level) {
        head(level, "SENDER-RECEIVER-INTERFACE", "If_Sr");
        fOut << indent(level + 1) << "<IS-SERVICE>false</IS-SERVICE>\n" << indent(level + 1) << "<DATA-ELEMENTS>\n";
        head(level + 2, "VARIABLE-DATA-PROTOTYPE", "d");
        close(level + 2, "VARIABLE-DATA-PROTOTYPE");
        fOut << indent(level + 1) << "</DATA-ELEMENTS>\n";
        close(level, "SENDER-RECEIVER-INTERFACE");
        head(level, "CLIENT-SERVER-INTERFACE", "If_Cs");
        fOut << indent(level + 1) << "<IS-SERVICE>false</IS-SERVICE>\n" << indent(level + 1) << "<OPERATIONS>\n";
        head(level + 2, "CLIENT-SERVER-OPERATION", "op");
        close(level + 2, "CLIENT-SERVER-OPERATION");
        fOut << indent(level + 1) << "</OPERATIONS>\n";
        close(level, "CLIENT-SERVER-INTERFACE");
        head(level, "MODE-DECLARATION-GROUP", "Mdg");
        fOut << indent(level + 1) << "<MODE-DECLARATIONS>\n";
        for (int m = 0; m < kModes; ++m) {
            head(level + 2, "MODE-DECLARATION", "m" + std::to_string(m));
            close(level + 2, "MODE-DECLARATION");
        }
        fOut << indent(level + 1) << "</MODE-DECLARATIONS>\n";
        close(level, "MODE-DECLARATION-GROUP");
        head(level, "MODE-SWITCH-INTERFACE", "If_Ms");
        fOut << indent(level + 1) << "<IS-SERVICE>false</IS-SERVICE>\n";
        // The mode group is a direct child of the interface, without a list wrapper around it, so
        // it stands one level higher than the data elements and operations above.
        head(level + 1, "MODE-GROUP", "mg");
        ref(level + 2, "TYPE-TREF", "MODE-DECLARATION-GROUP", at("Mdg"));
        close(level + 1, "MODE-GROUP");
        close(level, "MODE-SWITCH-INTERFACE");
        head(level, "PARAMETER-INTERFACE", "If_Pi");
        fOut << indent(level + 1) << "<IS-SERVICE>false</IS-SERVICE>\n" << indent(level + 1) << "<PARAMETERS>\n";
        head(level + 2, "PARAMETER-DATA-PROTOTYPE", "p");
        close(level + 2, "PARAMETER-DATA-PROTOTYPE");
        fOut << indent(level + 1) << "</PARAMETERS>\n";
        close(level, "PARAMETER-INTERFACE");
        head(level, "TRIGGER-INTERFACE", "If_Tr");
        fOut << indent(level + 1) << "<TRIGGERS>\n";
        head(level + 2, "TRIGGER", "t");
        close(level + 2, "TRIGGER");
        fOut << indent(level + 1) << "</TRIGGERS>\n";
        close(level, "TRIGGER-INTERFACE");
    }

    // The direction decides on the tag of the port and on that of its interface reference, and one
    // flag sets both so that they cannot disagree.
    void port(int level, bool provided, const std::string& name, const char* dest, const std::string& iface) {
        const char* tag = provided ? "P-PORT-PROTOTYPE" : "R-PORT-PROTOTYPE";
        head(level, tag, name);
        ref(level + 1, provided ? "PROVIDED-INTERFACE-TREF" : "REQUIRED-INTERFACE-TREF", dest, at(iface));
        close(level, tag);
    }

    // Writes the three steps that lead to a mode: the component's port, the mode group of the
    // interface, and the declaration. Any non-negative number will do as the mode; 18 comes out as
    // m2.
    void modeRefs(int level, const std::string& swc, int mode) {
        ref(level, "CONTEXT-PORT-REF", "R-PORT-PROTOTYPE", swc + "/rMs");
        ref(level, "CONTEXT-MODE-DECLARATION-GROUP-PROTOTYPE-REF", "MODE-DECLARATION-GROUP-PROTOTYPE", at("If_Ms/mg"));
        ref(level, "TARGET-MODE-DECLARATION-REF", "MODE-DECLARATION", at("Mdg/m" + std::to_string(mode % kModes)));
    }

    // The event's kind follows its number; its disabled modes and runnable cycle.
    void event(int level, const std::string& swc, int e) {
        // The 4.0.3 schema has no INIT-EVENT: a second timing event stands in its place.
        static const char* const kKinds[] = {"TIMING-EVENT",          "TIMING-EVENT",
                                             "OPERATION-INVOKED-EVENT", "DATA-RECEIVED-EVENT",
                                             "DATA-RECEIVE-ERROR-EVENT", "DATA-SEND-COMPLETED-EVENT",
                                             "SWC-MODE-SWITCH-EVENT",  "EXTERNAL-TRIGGER-OCCURRED-EVENT"};
        // The divisor is the length of the table above. It equals kRunnables as well, so an
        // event's kind and the number of its runnable coincide: event 13 is of kind 5 and starts
        // Run_5, and so does each other event of that kind.
        const int kind = e % 8;
        const char* tag = kKinds[kind];
        const std::string in = indent(level);
        const std::string runnable = swc + "/Ib/Run_" + std::to_string(e % kRunnables);
        head(level, tag, "Ev_" + std::to_string(e));
        fOut << in << "  <DISABLED-MODE-IREFS>\n";
        for (int d = 0; d < 2; ++d) {
            fOut << in << "    <DISABLED-MODE-IREF>\n";
            // The mode moves on by one with every round of eight events. Event 13 is in round 1
            // and is disabled in m1 and m2; the second mode overlaps the first of the next round.
            modeRefs(level + 3, swc, e / 8 + d);
            fOut << in << "    </DISABLED-MODE-IREF>\n";
        }
        fOut << in << "  </DISABLED-MODE-IREFS>\n";
        ref(level + 1, "START-ON-EVENT-REF", "RUNNABLE-ENTITY", runnable);
        switch (kind) {
        case 0:
        case 1:
            fOut << in << "  <PERIOD>0.01</PERIOD>\n";
            break;
        case 2:
            fOut << in << "  <OPERATION-IREF>\n";
            // The context is a port of the component, the target an operation of the interface and
            // not of the port: the port's type links the two. The other instance references here
            // follow the same pattern.
            ref(level + 2, "CONTEXT-P-PORT-REF", "P-PORT-PROTOTYPE", swc + "/pCs");
            ref(level + 2, "TARGET-PROVIDED-OPERATION-REF", "CLIENT-SERVER-OPERATION", at("If_Cs/op"));
            fOut << in << "  </OPERATION-IREF>\n";
            break;
        case 3:
        case 4:
            fOut << in << "  <DATA-IREF>\n";
            ref(level + 2, "CONTEXT-R-PORT-REF", "R-PORT-PROTOTYPE", swc + "/rSr");
            ref(level + 2, "TARGET-DATA-ELEMENT-REF", "VARIABLE-DATA-PROTOTYPE", at("If_Sr/d"));
            fOut << in << "  </DATA-IREF>\n";
            break;
        case 5:
            // Points to the access named "send" that component() writes into each runnable of an
            // event-rich behaviour. The name must stay the same in both places.
            ref(level + 1, "EVENT-SOURCE-REF", "VARIABLE-ACCESS", runnable + "/send");
            break;
        case 6:
            fOut << in << "  <ACTIVATION>ON-ENTRY</ACTIVATION>\n" << in << "  <MODE-IREFS>\n" << in << "    <MODE-IREF>\n";
            // The offset of 5 keeps the mode that triggers the event apart from its two disabled
            // ones, which lie 0 and 1 above the round: for event 14 they are m1 and m2, and it
            // triggers on m6.
            modeRefs(level + 3, swc, e / 8 + 5);
            fOut << in << "    </MODE-IREF>\n" << in << "  </MODE-IREFS>\n";
            break;
        case 7:
            fOut << in << "  <TRIGGER-IREF>\n";
            ref(level + 2, "CONTEXT-R-PORT-REF", "R-PORT-PROTOTYPE", swc + "/rTr");
            ref(level + 2, "TARGET-TRIGGER-REF", "TRIGGER", at("If_Tr/t"));
            fOut << in << "  </TRIGGER-IREF>\n";
            break;
        default:
            break;
        }
        close(level, tag);
    }

    // The last parameter is the number of events or, with fAccesses set, of access points. Ports
    // are the same in both cases, so some of them go unused in each; their names are the ones that
    // the instance references spell out.
    void component(int level, int c, int events) {
        const std::string name = "Swc_" + std::to_string(c);
        const std::string swc = at(name);
        head(level, "APPLICATION-SW-COMPONENT-TYPE", name);
        fOut << indent(level + 1) << "<PORTS>\n";
        port(level + 2, false, "rSr", "SENDER-RECEIVER-INTERFACE", "If_Sr");
        port(level + 2, true, "pSr", "SENDER-RECEIVER-INTERFACE", "If_Sr");
        port(level + 2, true, "pCs", "CLIENT-SERVER-INTERFACE", "If_Cs");
        port(level + 2, false, "rMs", "MODE-SWITCH-INTERFACE", "If_Ms");
        port(level + 2, false, "rTr", "TRIGGER-INTERFACE", "If_Tr");
        port(level + 2, false, "rCs", "CLIENT-SERVER-INTERFACE", "If_Cs");
        port(level + 2, true, "pMs", "MODE-SWITCH-INTERFACE", "If_Ms");
        port(level + 2, false, "rPi", "PARAMETER-INTERFACE", "If_Pi");
        fOut << indent(level + 1) << "</PORTS>\n" << indent(level + 1) << "<INTERNAL-BEHAVIORS>\n";
        head(level + 2, "SWC-INTERNAL-BEHAVIOR", "Ib");
        // This branch finishes the component by itself, so a change to the closing tags at the end
        // of the function has to be made here too.
        if (fAccesses) {
            accessBehaviour(level + 3, swc, events);
            close(level + 2, "SWC-INTERNAL-BEHAVIOR");
            fOut << indent(level + 1) << "</INTERNAL-BEHAVIORS>\n";
            close(level, "APPLICATION-SW-COMPONENT-TYPE");
            return;
        }
        fOut << indent(level + 3) << "<EVENTS>\n";
        // Events are written before the runnables, so their references to runnables and send
        // points run forward in the file and can be resolved only once the rest has been read.
        for (int e = 0; e < events; ++e) event(level + 4, swc, e);
        fOut << indent(level + 3) << "</EVENTS>\n" << indent(level + 3) << "<RUNNABLES>\n";
        // The number of runnables does not follow the number of events: even one event comes with
        // all eight, which keeps any e % kRunnables valid.
        for (int r = 0; r < kRunnables; ++r) {
            const std::string in = indent(level + 4);
            head(level + 4, "RUNNABLE-ENTITY", "Run_" + std::to_string(r));
            fOut << in << "  <DATA-SEND-POINTS>\n";
            head(level + 6, "VARIABLE-ACCESS", "send");
            fOut << in << "      <ACCESSED-VARIABLE>\n" << in << "        <AUTOSAR-VARIABLE-IREF>\n";
            ref(level + 9, "PORT-PROTOTYPE-REF", "P-PORT-PROTOTYPE", swc + "/pSr");
            ref(level + 9, "TARGET-DATA-PROTOTYPE-REF", "VARIABLE-DATA-PROTOTYPE", at("If_Sr/d"));
            fOut << in << "        </AUTOSAR-VARIABLE-IREF>\n" << in << "      </ACCESSED-VARIABLE>\n";
            close(level + 6, "VARIABLE-ACCESS");
            // The component's name goes into the symbol and tells the runnables of the components
            // in one package apart, as in Swc_2_Run_3.
            fOut << in << "  </DATA-SEND-POINTS>\n" << in << "  <SYMBOL>" << name << "_Run_" << std::to_string(r) << "</SYMBOL>\n";
            close(level + 4, "RUNNABLE-ENTITY");
        }
        fOut << indent(level + 3) << "</RUNNABLES>\n";
        close(level + 2, "SWC-INTERNAL-BEHAVIOR");
        fOut << indent(level + 1) << "</INTERNAL-BEHAVIORS>\n";
        close(level, "APPLICATION-SW-COMPONENT-TYPE");
    }

    // An access to the data element of If_Sr through a port. The kind of the port is passed along
    // with its path and must fit it: rSr is a required port, pSr a provided one.
    void variableAccess(int level, const std::string& name, const std::string& port, const char* dest) {
        head(level, "VARIABLE-ACCESS", name);
        fOut << indent(level + 1) << "<ACCESSED-VARIABLE>\n" << indent(level + 2) << "<AUTOSAR-VARIABLE-IREF>\n";
        ref(level + 3, "PORT-PROTOTYPE-REF", dest, port);
        ref(level + 3, "TARGET-DATA-PROTOTYPE-REF", "VARIABLE-DATA-PROTOTYPE", at("If_Sr/d"));
        fOut << indent(level + 2) << "</AUTOSAR-VARIABLE-IREF>\n" << indent(level + 1) << "</ACCESSED-VARIABLE>\n";
        close(level, "VARIABLE-ACCESS");
    }

    // One access of the kind (in the schema's order of the runnable's wrappers), named x<n>.
    void access(int level, const std::string& swc, int kind, int n) {
        const std::string name = "x" + std::to_string(n);
        const std::string in = indent(level);
        // Cases that share a body differ in the wrapper around them, which accessBehaviour()
        // writes; the element inside is the same. The numbers are the positions in kWrappers
        // there.
        switch (kind) {
        case 0: // DATA-READ-ACCESSS
        case 1: // DATA-RECEIVE-POINT-BY-ARGUMENTS
        case 2: // DATA-RECEIVE-POINT-BY-VALUES
            // The three reading kinds go through the required port; the two sending kinds below
            // use the provided one.
            variableAccess(level, name, swc + "/rSr", "R-PORT-PROTOTYPE");
            break;
        case 3: // DATA-SEND-POINTS
        case 4: // DATA-WRITE-ACCESSS
            variableAccess(level, name, swc + "/pSr", "P-PORT-PROTOTYPE");
            break;
        case 5: // MODE-ACCESS-POINTS
            // This element has neither name nor UUID, so the name made above is not used and the
            // access can be told from its position only.
            fOut << in << "<MODE-ACCESS-POINT>\n" << in << "  <MODE-GROUP-IREF>\n"
                 << in << "    <R-MODE-GROUP-IN-ATOMIC-SWC-INSTANCE-REF>\n";
            ref(level + 3, "CONTEXT-R-PORT-REF", "R-PORT-PROTOTYPE", swc + "/rMs");
            ref(level + 3, "TARGET-MODE-GROUP-REF", "MODE-DECLARATION-GROUP-PROTOTYPE", at("If_Ms/mg"));
            fOut << in << "    </R-MODE-GROUP-IN-ATOMIC-SWC-INSTANCE-REF>\n" << in << "  </MODE-GROUP-IREF>\n"
                 << in << "</MODE-ACCESS-POINT>\n";
            break;
        case 6: // MODE-SWITCH-POINTS
            // The counterpart of the access point above on the provided port pMs; it is named, so
            // it goes through head() and close().
            head(level, "MODE-SWITCH-POINT", name);
            fOut << in << "  <MODE-GROUP-IREF>\n";
            ref(level + 2, "CONTEXT-P-PORT-REF", "P-PORT-PROTOTYPE", swc + "/pMs");
            ref(level + 2, "TARGET-MODE-GROUP-REF", "MODE-DECLARATION-GROUP-PROTOTYPE", at("If_Ms/mg"));
            fOut << in << "  </MODE-GROUP-IREF>\n";
            close(level, "MODE-SWITCH-POINT");
            break;
        case 7: // PARAMETER-ACCESSS
            head(level, "PARAMETER-ACCESS", name);
            fOut << in << "  <ACCESSED-PARAMETER>\n" << in << "    <AUTOSAR-PARAMETER-IREF>\n";
            ref(level + 3, "PORT-PROTOTYPE-REF", "R-PORT-PROTOTYPE", swc + "/rPi");
            ref(level + 3, "TARGET-DATA-PROTOTYPE-REF", "PARAMETER-DATA-PROTOTYPE", at("If_Pi/p"));
            fOut << in << "    </AUTOSAR-PARAMETER-IREF>\n" << in << "  </ACCESSED-PARAMETER>\n";
            close(level, "PARAMETER-ACCESS");
            break;
        case 8: // READ-LOCAL-VARIABLES
        case 10: // WRITTEN-LOCAL-VARIABLES
            head(level, "VARIABLE-ACCESS", name);
            fOut << in << "  <ACCESSED-VARIABLE>\n";
            // The variable belongs to the behaviour itself, so one direct reference is enough and
            // no port is involved. accessBehaviour() writes it under the name irv, in the
            // behaviour named Ib.
            ref(level + 2, "LOCAL-VARIABLE-REF", "VARIABLE-DATA-PROTOTYPE", swc + "/Ib/irv");
            fOut << in << "  </ACCESSED-VARIABLE>\n";
            close(level, "VARIABLE-ACCESS");
            break;
        case 9: // SERVER-CALL-POINTS
            // Calls through the required port rCs, whereas an operation-invoked event of the
            // event-rich files names the provided port pCs.
            head(level, "SYNCHRONOUS-SERVER-CALL-POINT", name);
            fOut << in << "  <OPERATION-IREF>\n";
            ref(level + 2, "CONTEXT-R-PORT-REF", "R-PORT-PROTOTYPE", swc + "/rCs");
            ref(level + 2, "TARGET-REQUIRED-OPERATION-REF", "CLIENT-SERVER-OPERATION", at("If_Cs/op"));
            fOut << in << "  </OPERATION-IREF>\n" << in << "  <TIMEOUT>0.5</TIMEOUT>\n";
            close(level, "SYNCHRONOUS-SERVER-CALL-POINT");
            break;
        default:
            break;
        }
    }

    // A behaviour with an inter-runnable variable and runnables that share the accesses: each
    // runnable's wrappers in the schema's order, every kind about as often.
    void accessBehaviour(int level, const std::string& swc, int accesses) {
        static const char* const kWrappers[kAccessKinds] = {
            "DATA-READ-ACCESSS",  "DATA-RECEIVE-POINT-BY-ARGUMENTS", "DATA-RECEIVE-POINT-BY-VALUES",
            "DATA-SEND-POINTS",   "DATA-WRITE-ACCESSS",              "MODE-ACCESS-POINTS",
            "MODE-SWITCH-POINTS", "PARAMETER-ACCESSS",               "READ-LOCAL-VARIABLES",
            "SERVER-CALL-POINTS", "WRITTEN-LOCAL-VARIABLES"};
        fOut << indent(level) << "<EXPLICIT-INTER-RUNNABLE-VARIABLES>\n";
        head(level + 1, "VARIABLE-DATA-PROTOTYPE", "irv");
        close(level + 1, "VARIABLE-DATA-PROTOTYPE");
        fOut << indent(level) << "</EXPLICIT-INTER-RUNNABLE-VARIABLES>\n" << indent(level) << "<RUNNABLES>\n";
        // Rounded up, so that eight runnables suffice for any count. For 220 it is 227 / 8 = 28:
        // seven runnables take 28 accesses each and the last takes the remaining 24.
        const int perRunnable = (accesses + kRunnables - 1) / kRunnables;
        int n = 0;
        // The second condition ends the loop early for small counts: 3 accesses give one to each
        // of three runnables, and the other five are not written.
        for (int r = 0; r < kRunnables && n < accesses; ++r) {
            const int first = n;
            const int last = std::min(accesses, first + perRunnable);
            head(level + 1, "RUNNABLE-ENTITY", "Run_" + std::to_string(r));
            // Goes by kind on the outside because a runnable may have each wrapper once, in table
            // order, while the kinds of consecutive accesses change from number to number. Numbers
            // 0 to 27 put 0, 11 and 22 into the first wrapper and 6 and 17 into the seventh.
            for (int kind = 0; kind < kAccessKinds; ++kind) {
                // The accesses of the runnable whose number gives this kind.
                int count = 0;
                // Counted first, since the wrapper's start tag must not be written when nothing
                // goes inside. The comparison adds 1 or 0.
                for (int i = first; i < last; ++i) count += i % kAccessKinds == kind;
                if (count == 0) continue;
                fOut << indent(level + 2) << '<' << kWrappers[kind] << ">\n";
                for (int i = first; i < last; ++i)
                    if (i % kAccessKinds == kind) access(level + 3, swc, kind, i);
                fOut << indent(level + 2) << "</" << kWrappers[kind] << ">\n";
            }
            // The next runnable continues where this one ended, so the names x0, x1 and so on are
            // unique in the component and not just in the runnable.
            n = last;
            close(level + 1, "RUNNABLE-ENTITY");
        }
        fOut << indent(level) << "</RUNNABLES>\n";
    }

    Output& fOut;
    std::uint64_t fTarget;
    int fEventsInOne;
    bool fAccesses;
    std::string fTop;
    Random fRnd;
};

// ---- repeat -------------------------------------------------------------------------------

struct Scan {
    // The callbacks receive only the Scan, and need the parser from it to ask for the current byte
    // position.
    XML_Parser parser = nullptr;
    // Tags of the open elements from the root down. Its size is the depth, which the callbacks use
    // to tell the top level from packages nested deeper.
    std::vector<std::string> stack;
    std::size_t innerBegin = 0, innerEnd = 0; // content of the root's AR-PACKAGES
    // True from the start tag of a top package's SHORT-NAME up to the next start or end tag;
    // scanChars() collects text only in that time.
    bool inTopShortName = false;
    struct Name {
        // Position and length of the name in the raw file, where it is to be replaced, whereas the
        // text below is what expat decoded.
        std::size_t off, len;
        std::string text;
    };
    // One entry for each top package in file order. The last entry is the one being filled while
    // inTopShortName is true.
    std::vector<Name> topNames;
};

// The root's wrapper of the top-level packages: AR-PACKAGES (4.0) or TOP-LEVEL-PACKAGES (2.x/3.x).
bool isTopPackages(const std::string& tag) { return tag == "AR-PACKAGES" || tag == "TOP-LEVEL-PACKAGES"; }

void XMLCALL scanStart(void* data, const XML_Char* name, const XML_Char**) {
    Scan* s = static_cast<Scan*>(data);
    // Pushed before the tests, so the depth already includes this element: the root has depth 1
    // and its package wrapper depth 2.
    s->stack.emplace_back(name);
    // Position plus length of the start tag is the first byte of the content. A wrapper tag of 13
    // bytes at offset 200 makes innerBegin 213.
    if (s->stack.size() == 2 && isTopPackages(s->stack[1]))
        s->innerBegin = static_cast<std::size_t>(XML_GetCurrentByteIndex(s->parser) + XML_GetCurrentByteCount(s->parser));
    // Depth 4 admits the names of packages directly under the root's wrapper and shuts out those
    // of subpackages and elements, which lie deeper. Assigning the result, true or false, also
    // ends collection at any other start tag.
    s->inTopShortName = s->stack.size() == 4 && isTopPackages(s->stack[1]) && s->stack[2] == "AR-PACKAGE" &&
                        s->stack[3] == "SHORT-NAME";
    // The name starts behind its tag. Length and text are unknown until the characters and the end
    // tag have come, so they start as 0 and empty.
    if (s->inTopShortName)
        s->topNames.push_back(
            {static_cast<std::size_t>(XML_GetCurrentByteIndex(s->parser) + XML_GetCurrentByteCount(s->parser)), 0, {}});
}

void XMLCALL scanEnd(void* data, const XML_Char*) {
    Scan* s = static_cast<Scan*>(data);
    // Runs before the stack is popped, since the depth must still count the element that ends. At
    // an end tag the position is that of its "<", the first byte after the content.
    if (s->stack.size() == 2 && isTopPackages(s->stack[1]))
        s->innerEnd = static_cast<std::size_t>(XML_GetCurrentByteIndex(s->parser));
    if (s->inTopShortName) {
        Scan::Name& n = s->topNames.back();
        // Measured in raw bytes, from the end of the start tag to the start of the end tag, which
        // is the exact range to replace.
        n.len = static_cast<std::size_t>(XML_GetCurrentByteIndex(s->parser)) - n.off;
    }
    s->inTopShortName = false;
    s->stack.pop_back();
}

void XMLCALL scanChars(void* data, const XML_Char* text, int len) {
    Scan* s = static_cast<Scan*>(data);
    // Appends, because expat may deliver the text of one element in several calls.
    if (s->inTopShortName) s->topNames.back().text.append(text, static_cast<std::size_t>(len));
}

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Works on the bytes of the input and not on a parsed model: expat only supplies the positions of
// the package list and of the top names, text searches find the references and UUIDs, and each
// copy is the original content with those places edited. Everything else, layout and comments
// included, is copied as it is. Returns 0, or 1 after a message.
int repeat(const std::string& in, const std::string& outPath, int count) {
    // Binary, so that the offsets expat reports are also indices into the string read here.
    std::ifstream f(in, std::ios::binary);
    if (!f) {
        std::perror(in.c_str());
        return 1;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    const std::string src = ss.str();

    Scan scan;
    scan.parser = XML_ParserCreate(nullptr);
    XML_SetUserData(scan.parser, &scan);
    XML_SetElementHandler(scan.parser, &scanStart, &scanEnd);
    XML_SetCharacterDataHandler(scan.parser, &scanChars);
    // The whole text goes in with one call that is marked as the last, so expat also reports a
    // document that stops too early, and its byte positions count from the start of src.
    if (XML_Parse(scan.parser, src.data(), static_cast<int>(src.size()), XML_TRUE) != XML_STATUS_OK) {
        std::cerr << in << ":" << XML_GetCurrentLineNumber(scan.parser) << ": "
                  << XML_ErrorString(XML_GetErrorCode(scan.parser)) << "\n";
        return 1;
    }
    XML_ParserFree(scan.parser);
    // Both ends stay 0 when the wrapper does not occur, so this one comparison catches a missing
    // wrapper and an empty one. Without a top name the copies would clash.
    if (scan.innerEnd <= scan.innerBegin || scan.topNames.empty()) {
        std::cerr << in << ": no top-level AR-PACKAGES or TOP-LEVEL-PACKAGES found\n";
        return 1;
    }

    // Edits applied to every copy, in file order: what to replace and how (0 name, 1 reference
    // to a top package, 2 UUID value).
    struct Edit {
        std::size_t off, len;
        int kind;
    };
    std::vector<Edit> edits;
    for (const Scan::Name& n : scan.topNames) {
        // The name itself, at the raw position that the scan noted.
        edits.push_back({n.off, n.len, 0});
        // The leading ">" ties the match to the start of an element's text, where an absolute path
        // begins; the same path in the middle of a sentence stays as it is.
        const std::string ref = ">/" + n.text;
        for (std::size_t p = src.find(ref, scan.innerBegin); p != std::string::npos && p < scan.innerEnd;
             p = src.find(ref, p + 1)) {
            // The character after the name must end this step of the path. Without the test the
            // name Bench_1 would also match in /Bench_10/Units, and the suffix would land inside
            // the longer name.
            const char after = src[p + ref.size()];
            // Two bytes further on, behind ">/", so that only the name is replaced and the markup
            // stays.
            if (after == '/' || after == '<') edits.push_back({p + 2, n.text.size(), 1});
        }
    }
    // The space in front keeps attributes whose names merely end in UUID from matching.
    const std::string uuidAttr = " UUID=\"";
    for (std::size_t p = src.find(uuidAttr, scan.innerBegin); p != std::string::npos && p < scan.innerEnd;
         p = src.find(uuidAttr, p + 1)) {
        const std::size_t v = p + uuidAttr.size();
        const std::size_t e = src.find('"', v);
        // The range between the quotes, without them; v is the first byte of the value and e the
        // closing quote.
        edits.push_back({v, e - v, 2});
    }
    // The three kinds were collected one after another, but the copy loop moves through the text
    // once and needs rising offsets. Ranges must not overlap either, and they do not: names,
    // reference texts and attribute values are different places in the file.
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.off < b.off; });
    // A UUID's copy number takes three hex digits; a file without UUIDs repeats any number of times.
    const bool hasUuids = std::any_of(edits.begin(), edits.end(), [](const Edit& e) { return e.kind == 2; });
    // 0xfff is 4095, the largest number of three hexadecimal digits. Copy 4096 would print as 1000
    // and make the UUID one character longer.
    if (hasUuids && count > 0xfff) {
        std::cerr << in << ": at most 4095 copies of a file with UUIDs\n";
        return 1;
    }

    // Created after the checks, so an input that cannot be used leaves an existing output file
    // alone.
    Output out(outPath);
    // All up to and including the wrapper's start tag, once for the whole file; the tail after the
    // loop is its counterpart.
    out.write(src.data(), scan.innerBegin);
    char suffix[16];
    // Counting starts at 1 and the first copy is renamed too, so no package keeps its original
    // name. Each copy goes back to innerBegin and applies the same edits to the unchanged source.
    for (int copy = 1; copy <= count; ++copy) {
        // Three digits are the minimum width, not the limit: copy 7 gives _007 and copy 1000 gives
        // _1000. Even the longest int fits in the 16 bytes.
        std::snprintf(suffix, sizeof suffix, "_%03d", copy);
        std::size_t pos = scan.innerBegin;
        for (const Edit& e : edits) {
            // The stretch between the previous edit and this one is copied untouched. Its length
            // cannot be negative, as the edits are sorted and apart from each other.
            out.write(src.data() + pos, e.off - pos);
            std::string value = src.substr(e.off, e.len);
            if (e.kind == 2) {
                // A UUID keeps its form: the first three hex digits carry the copy number.
                if (value.size() >= 3 && isHex(value[0]) && isHex(value[1]) && isHex(value[2])) {
                    char hex[16];
                    std::snprintf(hex, sizeof hex, "%03x", copy);
                    // Copy 26 prints as 01a, so a UUID starting with abcdef12 becomes 01adef12.
                    // The length stays the same, and the digits for version and variant lie
                    // further right and are not touched.
                    value.replace(0, 3, hex);
                } else {
                    // A value that does not start with three hexadecimal digits is not a UUID in
                    // the usual form; it gets the suffix of the names and is distinct for each
                    // copy in that way.
                    value += suffix;
                }
            } else {
                value += suffix;
            }
            out << value;
            // Skips the original text by its old length; the new value may be longer.
            pos = e.off + e.len;
        }
        out.write(src.data() + pos, scan.innerEnd - pos);
    }
    // The wrapper's end tag and the rest of the document, from the first byte after the package
    // list.
    out.write(src.data() + scan.innerEnd, src.size() - scan.innerEnd);
    return 0;
}

// The frame of the generators whose elements refer to one another by paths below their top
// package: top packages "<prefix>N", each of one package per element family of the generator
// (`Derived::kFamilies`, in order), until the size is reached; and the writing of identifiables,
// references and SW-DATA-DEF-PROPS.
template <class Derived>
class TopPackages {
public:
    // One entry of the derived class's table. Unlike in Synthetic the function gets no index: it
    // writes all elements of its family in one call and loops itself.
    struct Family {
        const char* package;
        void (Derived::*elements)(int level);
    };

    // Needs from the derived class a static kFamilies array and the member functions in it, found
    // at compile time without virtual calls. The body is compiled only where run() is used, when
    // the derived class is complete.
    void run() {
        prologue(fOut, "  ");
        for (std::uint64_t top = 0; top == 0 || fOut.written() < fTarget; ++top) {
            // Set before anything else in the round, because path() reads it and the family
            // functions below build their references with path().
            fTop = fPrefix + std::to_string(top);
            open(2, "AR-PACKAGE", fTop, fWhat + " " + std::to_string(top));
            fOut << indent(4) << "<AR-PACKAGES>\n";
            for (const Family& family : Derived::kFamilies) {
                open(5, "AR-PACKAGE", family.package, std::string(family.package) + " of " + fTop);
                fOut << indent(7) << "<ELEMENTS>\n";
                (static_cast<Derived*>(this)->*family.elements)(8);
                fOut << indent(7) << "</ELEMENTS>\n" << indent(5) << "</AR-PACKAGE>\n";
            }
            fOut << indent(4) << "</AR-PACKAGES>\n" << indent(2) << "</AR-PACKAGE>\n";
        }
        fOut << "  </AR-PACKAGES>\n</AUTOSAR>\n";
    }

protected:
    // Protected, since the frame is of no use without a derived class. Prefix and description are
    // copied into strings, whereas the output is held by reference and must outlive the generator.
    TopPackages(Output& out, std::uint64_t targetBytes, const char* prefix, const char* what)
        : fOut(out), fTarget(targetBytes), fPrefix(prefix), fWhat(what) {}

    // An identifiable's start with UUID, SHORT-NAME, DESC (when there is a text) and CATEGORY.
    void open(int level, const char* tag, const std::string& name, const std::string& text = std::string(),
              const char* category = nullptr) {
        // The end tag is the caller's job. An empty text leaves out DESC and a null category
        // leaves out CATEGORY, so a call with a tag and a name writes the shortest form.
        const std::string in = indent(level);
        fOut << in << '<' << tag << " UUID=\"" << uuid(fRnd) << "\">\n";
        fOut << in << "  <SHORT-NAME>" << name << "</SHORT-NAME>\n";
        if (!text.empty())
            fOut << in << "  <DESC>\n" << in << "    <L-2 L=\"EN\">" << text << "</L-2>\n" << in << "  </DESC>\n";
        if (category) fOut << in << "  <CATEGORY>" << category << "</CATEGORY>\n";
    }
    // The package has to be one of the names in the derived class's kFamilies, as run() names the
    // packages by them. The second part may hold further steps: "SR_0/d0" leads to a data element
    // inside an interface.
    std::string path(const char* package, const std::string& name) const {
        return "/" + fTop + "/" + package + "/" + name;
    }
    // Takes finished indentation, for callers that hold a string, above all the bodies passed to
    // props(); the overload below takes a level and comes down to this one.
    void ref(const std::string& in, const char* tag, const char* dest, const std::string& target) {
        fOut << in << '<' << tag << " DEST=\"" << dest << "\">" << target << "</" << tag << ">\n";
    }
    void ref(int level, const char* tag, const char* dest, const std::string& target) {
        ref(indent(level), tag, dest, target);
    }
    // SW-DATA-DEF-PROPS with its variant wrappers around what `body` writes at the given level.
    template <typename Body>
    void props(int level, Body body) {
        const std::string in = indent(level);
        fOut << in << "<SW-DATA-DEF-PROPS>\n" << in << "  <SW-DATA-DEF-PROPS-VARIANTS>\n" << in
             << "    <SW-DATA-DEF-PROPS-CONDITIONAL>\n";
        // The body gets a string and not a level, and runs once, right here. Lambdas may therefore
        // capture the caller's locals by reference.
        body(indent(level + 3));
        fOut << in << "    </SW-DATA-DEF-PROPS-CONDITIONAL>\n" << in << "  </SW-DATA-DEF-PROPS-VARIANTS>\n" << in
             << "</SW-DATA-DEF-PROPS>\n";
    }

    Output& fOut;
    std::uint64_t fTarget;
    Random fRnd;
    // Name of the current top package without a slash; path() adds it.
    std::string fTop;

private:
    std::string fPrefix;
    std::string fWhat;
};

// Data types: under each top package, SW base types of the platform types, compu methods (linear
// scalings and text tables), data constraints, implementation data types (values with base type,
// compu method and constraint, type references, records of four elements, arrays of records and
// arrays of values), application primitive types and a mapping set that maps each of them to an
// implementation type. Every identifiable has UUID, SHORT-NAME and DESC. Deterministic.
class DataTypes : public TopPackages<DataTypes> {
public:
    // The prefix gives top packages named DT_0, DT_1 and so on; the second text starts their
    // descriptions.
    DataTypes(Output& out, std::uint64_t targetBytes) : TopPackages(out, targetBytes, "DT_", "Data types") {}


private:
    // Common to the families that number their elements, so equal indices can refer to each other.
    // Base types and mapping sets do not depend on it for their number.
    static constexpr int kPerPackage = 50;
    struct Platform {
        const char* name;
        int bits;
        const char* encoding;
    };
    // The order matters: integer() takes the first six entries by i % 6, so the integers have to
    // stay in front and a new one needs a new divisor there.
    static constexpr Platform kPlatform[] = {{"uint8", 8, "NONE"},     {"uint16", 16, "NONE"}, {"uint32", 32, "NONE"},
                                             {"sint8", 8, "2C"},       {"sint16", 16, "2C"},   {"sint32", 32, "2C"},
                                             {"float32", 32, "IEEE754"}, {"boolean", 8, "BOOLEAN"}};
    // The integer platform types the values use.
    static const Platform& integer(int i) { return kPlatform[i % 6]; }

    // The frame reads the private table kFamilies of this class, which friendship allows.
    friend class TopPackages<DataTypes>;
    static const Family kFamilies[6];

    // The eight platform types once per top package, named without an index; other families refer
    // to them by platform name.
    void baseTypes(int level) {
        const std::string in = indent(level);
        for (const Platform& p : kPlatform) {
            open(level, "SW-BASE-TYPE", p.name, std::string("Base type ") + p.name, "FIXED_LENGTH");
            fOut << in << "  <BASE-TYPE-SIZE>" << std::to_string(p.bits) << "</BASE-TYPE-SIZE>\n";
            fOut << in << "  <BASE-TYPE-ENCODING>" << p.encoding << "</BASE-TYPE-ENCODING>\n";
            fOut << in << "  <NATIVE-DECLARATION>" << p.name << "</NATIVE-DECLARATION>\n";
            fOut << in << "</SW-BASE-TYPE>\n";
        }
    }

    // A scaling and a text table for each index, 100 methods in all. Lin_43 has the coefficients
    // -3 and 0.250 over 1: 43 % 40 is 3, and 125 * (1 + 43 % 7) is 250.
    void compuMethods(int level) {
        const std::string in = indent(level);
        for (int i = 0; i < kPerPackage; ++i) {
            const std::string n = std::to_string(i);
            open(level, "COMPU-METHOD", "Lin_" + n, "Linear scaling " + n, "LINEAR");
            fOut << in << "  <COMPU-INTERNAL-TO-PHYS>\n" << in << "    <COMPU-SCALES>\n" << in << "      <COMPU-SCALE>\n";
            fOut << in << "        <COMPU-RATIONAL-COEFFS>\n";
            fOut << in << "          <COMPU-NUMERATOR>\n" << in << "            <V>-" << std::to_string(i % 40)
                 << "</V>\n" << in << "            <V>0." << std::to_string(125 * (1 + i % 7)) << "</V>\n"
                 << in << "          </COMPU-NUMERATOR>\n";
            fOut << in << "          <COMPU-DENOMINATOR>\n" << in << "            <V>1</V>\n" << in
                 << "          </COMPU-DENOMINATOR>\n";
            fOut << in << "        </COMPU-RATIONAL-COEFFS>\n";
            fOut << in << "      </COMPU-SCALE>\n" << in << "    </COMPU-SCALES>\n" << in
                 << "  </COMPU-INTERNAL-TO-PHYS>\n";
            fOut << in << "</COMPU-METHOD>\n";
            open(level, "COMPU-METHOD", "Tab_" + n, "Text table " + n, "TEXTTABLE");
            fOut << in << "  <COMPU-INTERNAL-TO-PHYS>\n" << in << "    <COMPU-SCALES>\n";
            // Four scales of one value each; the text carries table and value, as in State3_2, and
            // is unique in the package.
            for (int v = 0; v < 4; ++v) {
                const std::string value = std::to_string(v);
                fOut << in << "      <COMPU-SCALE>\n";
                fOut << in << "        <LOWER-LIMIT INTERVAL-TYPE=\"CLOSED\">" << value << "</LOWER-LIMIT>\n";
                fOut << in << "        <UPPER-LIMIT INTERVAL-TYPE=\"CLOSED\">" << value << "</UPPER-LIMIT>\n";
                fOut << in << "        <COMPU-CONST>\n" << in << "          <VT>State" << n << "_" << value
                     << "</VT>\n" << in << "        </COMPU-CONST>\n";
                fOut << in << "      </COMPU-SCALE>\n";
            }
            fOut << in << "    </COMPU-SCALES>\n" << in << "  </COMPU-INTERNAL-TO-PHYS>\n";
            fOut << in << "</COMPU-METHOD>\n";
        }
    }

    // Closed internal ranges from 0 to 100 + i. Value type and application type of the same index
    // share one constraint.
    void dataConstrs(int level) {
        const std::string in = indent(level);
        for (int i = 0; i < kPerPackage; ++i) {
            const std::string n = std::to_string(i);
            open(level, "DATA-CONSTR", "DC_" + n, "Range " + n);
            fOut << in << "  <DATA-CONSTR-RULES>\n" << in << "    <DATA-CONSTR-RULE>\n";
            fOut << in << "      <INTERNAL-CONSTRS>\n";
            fOut << in << "        <LOWER-LIMIT INTERVAL-TYPE=\"CLOSED\">0</LOWER-LIMIT>\n";
            fOut << in << "        <UPPER-LIMIT INTERVAL-TYPE=\"CLOSED\">" << std::to_string(100 + i)
                 << "</UPPER-LIMIT>\n";
            fOut << in << "      </INTERNAL-CONSTRS>\n";
            fOut << in << "    </DATA-CONSTR-RULE>\n" << in << "  </DATA-CONSTR-RULES>\n";
            fOut << in << "</DATA-CONSTR>\n";
        }
    }

    void element(int level, const std::string& name, const char* category, const std::string& arraySize) {
        // Only the start of the element: the caller adds properties or sub-elements and writes the
        // end tag. An empty array size leaves ARRAY-SIZE out.
        open(level, "IMPLEMENTATION-DATA-TYPE-ELEMENT", name, "Element " + name, category);
        if (!arraySize.empty()) fOut << indent(level) << "  <ARRAY-SIZE>" << arraySize << "</ARRAY-SIZE>\n";
    }

    // Writes four types for each index that build on each other: A refers to S, S to V and R, and
    // R to V, which rests on a base type. The references go in this direction only, so they cannot
    // form a circle.
    void implementationTypes(int level) {
        const std::string in = indent(level);
        const char* impl = "IMPLEMENTATION-DATA-TYPE";
        for (int i = 0; i < kPerPackage; ++i) {
            const std::string n = std::to_string(i);
            const Platform& p = integer(i);
            // A value: base type, a compu method (scaled, a text table or none) and a constraint.
            open(level, impl, "V_" + n, "Value " + n, "VALUE");
            props(level + 1, [&](const std::string& at) {
                ref(at, "BASE-TYPE-REF", "SW-BASE-TYPE", path("BaseTypes", p.name));
                // Index remainder 0 names no compu method, 1 the scaling, 2 the text table. V_4 is
                // a sint16 with Lin_4 and DC_4. applicationTypes() repeats the rule, and both have
                // to agree for the mapping to fit.
                if (i % 3 == 1) ref(at, "COMPU-METHOD-REF", "COMPU-METHOD", path("CompuMethods", "Lin_" + n));
                if (i % 3 == 2) ref(at, "COMPU-METHOD-REF", "COMPU-METHOD", path("CompuMethods", "Tab_" + n));
                ref(at, "DATA-CONSTR-REF", "DATA-CONSTR", path("DataConstrs", "DC_" + n));
            });
            fOut << in << "</" << impl << ">\n";
            // A type that refers to the value.
            open(level, impl, "R_" + n, "Reference " + n, "TYPE_REFERENCE");
            props(level + 1, [&](const std::string& at) {
                ref(at, "IMPLEMENTATION-DATA-TYPE-REF", impl, path("ImplementationDataTypes", "V_" + n));
            });
            fOut << in << "</" << impl << ">\n";
            // A record: a value element, two referring elements and an array of values.
            open(level, impl, "S_" + n, "Record " + n, "STRUCTURE");
            fOut << in << "  <SUB-ELEMENTS>\n";
            // Level of the record's and the array's elements, one below SUB-ELEMENTS.
            const int e = level + 2;
            element(e, "raw", "VALUE", "");
            props(e + 1, [&](const std::string& at) { ref(at, "BASE-TYPE-REF", "SW-BASE-TYPE", path("BaseTypes", p.name)); });
            fOut << indent(e) << "</IMPLEMENTATION-DATA-TYPE-ELEMENT>\n";
            // The first element refers to the value of this index, the second to the reference
            // type of the next one; record 49 wraps around to R_0.
            for (int r = 0; r < 2; ++r) {
                element(e, "ref" + std::to_string(r), "TYPE_REFERENCE", "");
                props(e + 1, [&](const std::string& at) {
                    ref(at, "IMPLEMENTATION-DATA-TYPE-REF", impl,
                        path("ImplementationDataTypes", (r ? "R_" : "V_") + std::to_string((i + r) % kPerPackage)));
                });
                fOut << indent(e) << "</IMPLEMENTATION-DATA-TYPE-ELEMENT>\n";
            }
            element(e, "samples", "ARRAY", "");
            fOut << indent(e) << "  <SUB-ELEMENTS>\n";
            // The size stands on the element inside the array and not on the array, so "samples"
            // itself is opened with an empty size. Lengths run from 4 to 8.
            element(e + 2, "sample", "VALUE", std::to_string(4 + i % 5));
            props(e + 3, [&](const std::string& at) { ref(at, "BASE-TYPE-REF", "SW-BASE-TYPE", path("BaseTypes", "uint16")); });
            fOut << indent(e + 2) << "</IMPLEMENTATION-DATA-TYPE-ELEMENT>\n";
            fOut << indent(e) << "  </SUB-ELEMENTS>\n" << indent(e) << "</IMPLEMENTATION-DATA-TYPE-ELEMENT>\n";
            fOut << in << "  </SUB-ELEMENTS>\n" << in << "</" << impl << ">\n";
            // An array of records.
            open(level, impl, "A_" + n, "Array " + n, "ARRAY");
            fOut << in << "  <SUB-ELEMENTS>\n";
            // The array holds 2 to 8 records of its own index. Here too the single element carries
            // the size.
            element(e, "item", "TYPE_REFERENCE", std::to_string(2 + i % 7));
            props(e + 1, [&](const std::string& at) {
                ref(at, "IMPLEMENTATION-DATA-TYPE-REF", impl, path("ImplementationDataTypes", "S_" + n));
            });
            fOut << indent(e) << "</IMPLEMENTATION-DATA-TYPE-ELEMENT>\n";
            fOut << in << "  </SUB-ELEMENTS>\n" << in << "</" << impl << ">\n";
        }
    }

    // Application types with the compu method and constraint of the value they are mapped to.
    void applicationTypes(int level) {
        // Three passes over the indices, all into the one package: primitive types, then lookup
        // tables, then arrays with records. References among them therefore name
        // ApplicationDataTypes as their package.
        const std::string in = indent(level);
        for (int i = 0; i < kPerPackage; ++i) {
            const std::string n = std::to_string(i);
            open(level, "APPLICATION-PRIMITIVE-DATA-TYPE", "P_" + n, "Application type " + n, "VALUE");
            props(level + 1, [&](const std::string& at) {
                // Same choice as for V_n in implementationTypes(), so a primitive type and the
                // type it is mapped to name the same method and the same constraint.
                if (i % 3) ref(at, "COMPU-METHOD-REF", "COMPU-METHOD", path("CompuMethods", (i % 3 == 1 ? "Lin_" : "Tab_") + n));
                ref(at, "DATA-CONSTR-REF", "DATA-CONSTR", path("DataConstrs", "DC_" + n));
            });
            fOut << in << "</APPLICATION-PRIMITIVE-DATA-TYPE>\n";
        }
        for (int i = 0; i < kPerPackage; ++i) lookupTables(level, i);
        for (int i = 0; i < kPerPackage; ++i) {
            const std::string n = std::to_string(i);
            // An array of the primitive type and a record of the primitive type and the array.
            open(level, "APPLICATION-ARRAY-DATA-TYPE", "Arr_" + n, "Application array " + n, "ARRAY");
            open(level + 1, "ELEMENT", "e", "Element of Arr_" + n, "VALUE");
            // Arr_n holds P_n, and Rec_n below holds P_n and Arr_n, so one record reaches its
            // primitive type by two routes.
            ref(in + "    ", "TYPE-TREF", "APPLICATION-PRIMITIVE-DATA-TYPE", path("ApplicationDataTypes", "P_" + n));
            fOut << in << "    <ARRAY-SIZE-SEMANTICS>FIXED-SIZE</ARRAY-SIZE-SEMANTICS>\n";
            fOut << in << "    <MAX-NUMBER-OF-ELEMENTS>" << std::to_string(2 + i % 6) << "</MAX-NUMBER-OF-ELEMENTS>\n";
            fOut << in << "  </ELEMENT>\n" << in << "</APPLICATION-ARRAY-DATA-TYPE>\n";
            open(level, "APPLICATION-RECORD-DATA-TYPE", "Rec_" + n, "Application record " + n, "STRUCTURE");
            fOut << in << "  <ELEMENTS>\n";
            open(level + 2, "APPLICATION-RECORD-ELEMENT", "value", "Value of Rec_" + n, "VALUE");
            ref(in + "      ", "TYPE-TREF", "APPLICATION-PRIMITIVE-DATA-TYPE", path("ApplicationDataTypes", "P_" + n));
            fOut << in << "    </APPLICATION-RECORD-ELEMENT>\n";
            open(level + 2, "APPLICATION-RECORD-ELEMENT", "values", "Values of Rec_" + n, "ARRAY");
            ref(in + "      ", "TYPE-TREF", "APPLICATION-ARRAY-DATA-TYPE", path("ApplicationDataTypes", "Arr_" + n));
            fOut << in << "    </APPLICATION-RECORD-ELEMENT>\n";
            fOut << in << "  </ELEMENTS>\n" << in << "</APPLICATION-RECORD-DATA-TYPE>\n";
        }
    }

    // A curve with one individual axis, a common axis and a map with an individual axis and a
    // grouped axis on that common axis; the axes and values are scaled by the linear compu method.
    void lookupTables(int level, int i) {
        const std::string in = indent(level);
        const std::string n = std::to_string(i);
        // The tables always take the linear method, whatever the remainder rule for values says.
        const std::string method = path("CompuMethods", "Lin_" + n);
        // The axis has index 1 in each use, also in the map, where the grouped axis below is
        // number 2.
        const auto individual = [&](const std::string& at, int points) {
            fOut << at << "<SW-CALPRM-AXIS>\n" << at << "  <SW-AXIS-INDEX>1</SW-AXIS-INDEX>\n";
            fOut << at << "  <CATEGORY>STD_AXIS</CATEGORY>\n" << at << "  <SW-AXIS-INDIVIDUAL>\n";
            ref(at + "    ", "COMPU-METHOD-REF", "COMPU-METHOD", method);
            fOut << at << "    <SW-MAX-AXIS-POINTS>" << std::to_string(points) << "</SW-MAX-AXIS-POINTS>\n";
            fOut << at << "  </SW-AXIS-INDIVIDUAL>\n" << at << "</SW-CALPRM-AXIS>\n";
        };
        // Writes one type of the given name prefix and category. The number of points is 4 + i %
        // 9, so index 10 has 5; the optional second axis refers to the common axis of the same
        // index and has no points of its own.
        const auto table = [&](const char* name, const char* category, bool grouped) {
            open(level, "APPLICATION-PRIMITIVE-DATA-TYPE", name + n, std::string(category) + " " + n, category);
            props(level + 1, [&](const std::string& at) {
                fOut << at << "<SW-CALPRM-AXIS-SET>\n";
                individual(at + "  ", 4 + i % 9);
                if (grouped) {
                    const std::string g = at + "  ";
                    fOut << g << "<SW-CALPRM-AXIS>\n" << g << "  <SW-AXIS-INDEX>2</SW-AXIS-INDEX>\n";
                    fOut << g << "  <CATEGORY>COM_AXIS</CATEGORY>\n" << g << "  <SW-AXIS-GROUPED>\n";
                    ref(g + "    ", "SHARED-AXIS-TYPE-REF", "APPLICATION-PRIMITIVE-DATA-TYPE",
                        path("ApplicationDataTypes", "Axis_" + n));
                    fOut << g << "  </SW-AXIS-GROUPED>\n" << g << "</SW-CALPRM-AXIS>\n";
                }
                fOut << at << "</SW-CALPRM-AXIS-SET>\n";
                ref(at, "COMPU-METHOD-REF", "COMPU-METHOD", method);
            });
            fOut << in << "</APPLICATION-PRIMITIVE-DATA-TYPE>\n";
        };
        // The common axis is written before the map that shares it, so this reference runs
        // backwards in the file.
        table("Curve_", "CURVE", false);
        table("Axis_", "COM_AXIS", false);
        table("Map_", "MAP", true);
    }

    // One set with 200 entries: 50 for the primitive types and three for each index of the lookup
    // tables. The arrays and records of the application types are not mapped.
    void mappingSets(int level) {
        const std::string in = indent(level);
        open(level, "DATA-TYPE-MAPPING-SET", "Maps", "Mapping of " + fTop);
        fOut << in << "  <DATA-TYPE-MAPS>\n";
        for (int i = 0; i < kPerPackage; ++i) {
            const std::string n = std::to_string(i);
            fOut << in << "    <DATA-TYPE-MAP>\n";
            ref(in + "      ", "APPLICATION-DATA-TYPE-REF", "APPLICATION-PRIMITIVE-DATA-TYPE",
                path("ApplicationDataTypes", "P_" + n));
            ref(in + "      ", "IMPLEMENTATION-DATA-TYPE-REF", "IMPLEMENTATION-DATA-TYPE",
                path("ImplementationDataTypes", (i % 2 ? "R_" : "V_") + n));
            fOut << in << "    </DATA-TYPE-MAP>\n";
        }
        // The curves and common axes on a value, the maps on a record (whose array element gives
        // the first axis its base type).
        for (int i = 0; i < kPerPackage; ++i) {
            const std::string n = std::to_string(i);
            for (const char* table : {"Curve_", "Axis_", "Map_"}) {
                fOut << in << "    <DATA-TYPE-MAP>\n";
                ref(in + "      ", "APPLICATION-DATA-TYPE-REF", "APPLICATION-PRIMITIVE-DATA-TYPE",
                    path("ApplicationDataTypes", table + n));
                // The first letter of the prefix picks the target, so a new prefix starting with M
                // would go to a record as well.
                ref(in + "      ", "IMPLEMENTATION-DATA-TYPE-REF", "IMPLEMENTATION-DATA-TYPE",
                    path("ImplementationDataTypes", (table[0] == 'M' ? "S_" : "V_") + n));
                fOut << in << "    </DATA-TYPE-MAP>\n";
            }
        }
        fOut << in << "  </DATA-TYPE-MAPS>\n" << in << "</DATA-TYPE-MAPPING-SET>\n";
    }
};

// The order here is the order in the file, and the names are the package names that the path()
// calls in this class spell out. The bound must be the one in the class.
const DataTypes::Family DataTypes::kFamilies[6] = {
    {"BaseTypes", &DataTypes::baseTypes},
    {"CompuMethods", &DataTypes::compuMethods},
    {"DataConstrs", &DataTypes::dataConstrs},
    {"ImplementationDataTypes", &DataTypes::implementationTypes},
    {"ApplicationDataTypes", &DataTypes::applicationTypes},
    {"DataTypeMappingSets", &DataTypes::mappingSets},
};

// Components: under each top package, SW base types and implementation types, every interface kind
// (sender-receiver with an invalidation policy, client-server with arguments and an application
// error, parameter, NV data, mode switch with its mode declaration group, trigger), atomic
// components of five kinds and a parameter component whose ports carry the com specs of their
// interface kind (sender and receiver com specs with init values, a receiver's data filter, queued
// com specs for the queued data element, client and server, parameter and NV com specs) and sender
// annotations, and a composition of prototypes of them with assembly and delegation connectors.
// Every identifiable has a UUID, the packages a DESC. Deterministic.
class Components : public TopPackages<Components> {
public:
    // Top packages are named SWC_0, SWC_1 and so on, and the descriptions start with the second
    // text.
    Components(Output& out, std::uint64_t targetBytes) : TopPackages(out, targetBytes, "SWC_", "Components") {}

private:
    // Also the distance between components that use the same interfaces, since ports() picks them
    // by i % kInterfaces; compositions() relies on this when it connects ports.
    static constexpr int kInterfaces = 8;  // of each kind, per top package
    static constexpr int kComponents = 24; // atomic components per top package
    // Component i has kind i % 5. components() uses it for the tag and compositions() for the DEST
    // of the type reference, and the two must match.
    static constexpr const char* kKinds[] = {"APPLICATION-SW-COMPONENT-TYPE", "SENSOR-ACTUATOR-SW-COMPONENT-TYPE",
                                             "COMPLEX-DEVICE-DRIVER-SW-COMPONENT-TYPE",
                                             "ECU-ABSTRACTION-SW-COMPONENT-TYPE", "SERVICE-SW-COMPONENT-TYPE"};

    void close(int level, const char* tag) { fOut << indent(level) << "</" << tag << ">\n"; }
    // The text is written without escaping, so it must hold no reserved characters; the callers
    // pass numbers, keywords and names.
    void leaf(int level, const char* tag, const std::string& text) {
        fOut << indent(level) << '<' << tag << '>' << text << "</" << tag << ">\n";
    }
    // One numeric value specification in the wrapper that the place calls for, for example
    // INIT-VALUE or RAM-BLOCK-INIT-VALUE.
    void number(int level, const char* wrapper, const std::string& value) {
        fOut << indent(level) << '<' << wrapper << ">\n";
        fOut << indent(level + 1) << "<NUMERICAL-VALUE-SPECIFICATION>\n";
        leaf(level + 2, "VALUE", value);
        fOut << indent(level + 1) << "</NUMERICAL-VALUE-SPECIFICATION>\n";
        fOut << indent(level) << "</" << wrapper << ">\n";
    }
    // A data prototype of the tag typed by the implementation type; a queued one says so.
    void prototype(int level, const char* tag, const std::string& name, const char* type, bool queued = false) {
        open(level, tag, name);
        // The policy goes with the queued com specs that ports() writes for this element. Without
        // the flag there are no properties at all.
        if (queued)
            props(level + 1, [&](const std::string& at) { fOut << at << "<SW-IMPL-POLICY>QUEUED</SW-IMPL-POLICY>\n"; });
        ref(level + 1, "TYPE-TREF", "IMPLEMENTATION-DATA-TYPE", path("Types", type));
        close(level, tag);
    }

    friend class TopPackages<Components>;
    static const Family kFamilies[4];

    // Base types and implementation types share the package Types, so the prefix T_ is needed to
    // keep uint8 and T_uint8 apart. Prototypes elsewhere name the T_ types only.
    void types(int level) {
        static const struct {
            const char* name;
            int bits;
            const char* encoding;
        } kBase[] = {{"uint8", 8, "NONE"}, {"uint16", 16, "NONE"}, {"sint32", 32, "2C"}};
        for (const auto& b : kBase) {
            open(level, "SW-BASE-TYPE", b.name);
            leaf(level + 1, "CATEGORY", "FIXED_LENGTH");
            leaf(level + 1, "BASE-TYPE-SIZE", std::to_string(b.bits));
            leaf(level + 1, "BASE-TYPE-ENCODING", b.encoding);
            leaf(level + 1, "NATIVE-DECLARATION", b.name);
            close(level, "SW-BASE-TYPE");
        }
        for (const auto& b : kBase) {
            open(level, "IMPLEMENTATION-DATA-TYPE", std::string("T_") + b.name);
            leaf(level + 1, "CATEGORY", "VALUE");
            props(level + 1,
                  [&](const std::string& at) { ref(at, "BASE-TYPE-REF", "SW-BASE-TYPE", path("Types", b.name)); });
            close(level, "IMPLEMENTATION-DATA-TYPE");
        }
    }

    // An interface of the tag with one data prototype of the type in its wrapper.
    void interfaceOfOne(int level, const char* tag, const std::string& name, const char* wrapper,
                        const char* prototypeTag, const char* prototypeName, const char* type) {
        // Serves the kinds with a single prototype in a list wrapper; the parameter and NV data
        // interfaces use it.
        open(level, tag, name);
        leaf(level + 1, "IS-SERVICE", "false");
        fOut << indent(level + 1) << '<' << wrapper << ">\n";
        prototype(level + 2, prototypeTag, prototypeName, type);
        fOut << indent(level + 1) << "</" << wrapper << ">\n";
        close(level, tag);
    }

    // Writes eight interfaces of each kind, numbered alike, so that a component can take its whole
    // set by one number. The member names in them, such as d0, d1, q, op0, p0 and n0, come back in
    // the com specs of ports().
    void interfaces(int level) {
        const int c = level + 1;
        for (int i = 0; i < kInterfaces; ++i) {
            const std::string n = std::to_string(i);
            // Sender-receiver: two plain data elements and a queued one; a policy for the first.
            open(level, "SENDER-RECEIVER-INTERFACE", "SR_" + n);
            leaf(c, "IS-SERVICE", "false");
            fOut << indent(c) << "<DATA-ELEMENTS>\n";
            prototype(c + 1, "VARIABLE-DATA-PROTOTYPE", "d0", "T_uint8");
            prototype(c + 1, "VARIABLE-DATA-PROTOTYPE", "d1", "T_uint16");
            prototype(c + 1, "VARIABLE-DATA-PROTOTYPE", "q", "T_sint32", true);
            fOut << indent(c) << "</DATA-ELEMENTS>\n";
            fOut << indent(c) << "<INVALIDATION-POLICYS>\n" << indent(c + 1) << "<INVALIDATION-POLICY>\n";
            // A path into the interface being written, to the first of its own data elements. The
            // handling alternates between REPLACE for even and KEEP for odd numbers.
            ref(c + 2, "DATA-ELEMENT-REF", "VARIABLE-DATA-PROTOTYPE", path("Interfaces", "SR_" + n + "/d0"));
            leaf(c + 2, "HANDLE-INVALID", i % 2 ? "KEEP" : "REPLACE");
            fOut << indent(c + 1) << "</INVALIDATION-POLICY>\n" << indent(c) << "</INVALIDATION-POLICYS>\n";
            close(level, "SENDER-RECEIVER-INTERFACE");
            // Client-server: two operations with an IN and an OUT argument, one application error.
            open(level, "CLIENT-SERVER-INTERFACE", "CS_" + n);
            leaf(c, "IS-SERVICE", "false");
            fOut << indent(c) << "<OPERATIONS>\n";
            for (int o = 0; o < 2; ++o) {
                const std::string op = "op" + std::to_string(o);
                open(c + 1, "CLIENT-SERVER-OPERATION", op);
                fOut << indent(c + 2) << "<ARGUMENTS>\n";
                for (const char* direction : {"IN", "OUT"}) {
                    open(c + 3, "ARGUMENT-DATA-PROTOTYPE", std::string("arg") + direction);
                    ref(c + 4, "TYPE-TREF", "IMPLEMENTATION-DATA-TYPE", path("Types", "T_uint16"));
                    leaf(c + 4, "DIRECTION", direction);
                    close(c + 3, "ARGUMENT-DATA-PROTOTYPE");
                }
                fOut << indent(c + 2) << "</ARGUMENTS>\n";
                fOut << indent(c + 2) << "<POSSIBLE-ERROR-REFS>\n";
                // Both operations name the same error, which is written after them in the same
                // interface, so this reference runs forward.
                ref(c + 3, "POSSIBLE-ERROR-REF", "APPLICATION-ERROR", path("Interfaces", "CS_" + n + "/E_NOT_OK"));
                fOut << indent(c + 2) << "</POSSIBLE-ERROR-REFS>\n";
                close(c + 1, "CLIENT-SERVER-OPERATION");
            }
            fOut << indent(c) << "</OPERATIONS>\n" << indent(c) << "<POSSIBLE-ERRORS>\n";
            open(c + 1, "APPLICATION-ERROR", "E_NOT_OK");
            leaf(c + 2, "ERROR-CODE", "1");
            close(c + 1, "APPLICATION-ERROR");
            fOut << indent(c) << "</POSSIBLE-ERRORS>\n";
            close(level, "CLIENT-SERVER-INTERFACE");
            // Parameter, NV data, mode switch (with its group) and trigger interfaces.
            interfaceOfOne(level, "PARAMETER-INTERFACE", "Par_" + n, "PARAMETERS", "PARAMETER-DATA-PROTOTYPE", "p0",
                           "T_uint16");
            interfaceOfOne(level, "NV-DATA-INTERFACE", "Nv_" + n, "NV-DATAS", "VARIABLE-DATA-PROTOTYPE", "n0",
                           "T_uint8");
            open(level, "MODE-DECLARATION-GROUP", "Modes_" + n);
            // Refers to a mode of this very group, before the modes are written; the name OFF must
            // stay among those in the loop below.
            ref(c, "INITIAL-MODE-REF", "MODE-DECLARATION", path("Interfaces", "Modes_" + n + "/OFF"));
            fOut << indent(c) << "<MODE-DECLARATIONS>\n";
            for (const char* mode : {"OFF", "ON"}) {
                open(c + 1, "MODE-DECLARATION", mode);
                close(c + 1, "MODE-DECLARATION");
            }
            fOut << indent(c) << "</MODE-DECLARATIONS>\n";
            close(level, "MODE-DECLARATION-GROUP");
            open(level, "MODE-SWITCH-INTERFACE", "Ms_" + n);
            leaf(c, "IS-SERVICE", "false");
            open(c, "MODE-GROUP", "mg");
            ref(c + 1, "TYPE-TREF", "MODE-DECLARATION-GROUP", path("Interfaces", "Modes_" + n));
            close(c, "MODE-GROUP");
            close(level, "MODE-SWITCH-INTERFACE");
            open(level, "TRIGGER-INTERFACE", "Tr_" + n);
            leaf(c, "IS-SERVICE", "false");
            fOut << indent(c) << "<TRIGGERS>\n";
            open(c + 1, "TRIGGER", "t0");
            close(c + 1, "TRIGGER");
            fOut << indent(c) << "</TRIGGERS>\n";
            close(level, "TRIGGER-INTERFACE");
        }
    }

    // A port of the tag on the interface, with the com specs `specs` writes into the wrapper.
    template <typename Specs>
    void port(int level, bool provided, const std::string& name, const char* interfaceTag, const std::string& interface,
              Specs specs, bool annotated = false) {
        // The two flags for direction and annotation are separate, but the annotation names the
        // data element d1, so it fits only ports on a sender-receiver interface. The com spec
        // wrapper is written in any case; ports without com specs must not go through this
        // function, or they would get an empty one.
        const char* tag = provided ? "P-PORT-PROTOTYPE" : "R-PORT-PROTOTYPE";
        const int c = level + 1;
        open(level, tag, name);
        if (annotated) {
            fOut << indent(c) << "<SENDER-RECEIVER-ANNOTATIONS>\n" << indent(c + 1) << "<SENDER-ANNOTATION>\n";
            leaf(c + 2, "COMPUTED", "true");
            ref(c + 2, "DATA-ELEMENT-REF", "VARIABLE-DATA-PROTOTYPE", interface + "/d1");
            leaf(c + 2, "LIMIT-KIND", "MAX");
            leaf(c + 2, "PROCESSING-KIND", "FILTERED");
            fOut << indent(c + 1) << "</SENDER-ANNOTATION>\n" << indent(c) << "</SENDER-RECEIVER-ANNOTATIONS>\n";
        }
        const char* wrapper = provided ? "PROVIDED-COM-SPECS" : "REQUIRED-COM-SPECS";
        fOut << indent(c) << '<' << wrapper << ">\n";
        // The callback receives the level for its elements and writes them before the interface
        // reference, as the schema's order wants it.
        specs(c + 1);
        fOut << indent(c) << "</" << wrapper << ">\n";
        ref(c, provided ? "PROVIDED-INTERFACE-TREF" : "REQUIRED-INTERFACE-TREF", interfaceTag, interface);
        close(level, tag);
    }

    void ports(int level, int i) {
        // Components 0, 8 and 16 share the interfaces numbered 0, and all ports of one component
        // use the same number.
        const std::string k = std::to_string(i % kInterfaces);
        const std::string sr = path("Interfaces", "SR_" + k);
        const std::string cs = path("Interfaces", "CS_" + k);
        const std::string par = path("Interfaces", "Par_" + k);
        const std::string nv = path("Interfaces", "Nv_" + k);
        const auto element = [&](int l, const std::string& name) {
            ref(l, "DATA-ELEMENT-REF", "VARIABLE-DATA-PROTOTYPE", sr + "/" + name);
        };
        port(level, true, "Out", "SENDER-RECEIVER-INTERFACE", sr, [&](int l) {
            // Plain elements get non-queued com specs and q a queued one, in line with the QUEUED
            // policy that interfaces() gives to q alone. The receiver port below keeps to the same
            // split.
            for (const char* name : {"d0", "d1"}) {
                fOut << indent(l) << "<NONQUEUED-SENDER-COM-SPEC>\n";
                element(l + 1, name);
                leaf(l + 1, "USES-END-TO-END-PROTECTION", "false");
                number(l + 1, "INIT-VALUE", std::to_string(i % 100));
                fOut << indent(l) << "</NONQUEUED-SENDER-COM-SPEC>\n";
            }
            fOut << indent(l) << "<QUEUED-SENDER-COM-SPEC>\n";
            element(l + 1, "q");
            leaf(l + 1, "USES-END-TO-END-PROTECTION", "false");
            fOut << indent(l) << "</QUEUED-SENDER-COM-SPEC>\n";
        }, true);
        port(level, false, "In", "SENDER-RECEIVER-INTERFACE", sr, [&](int l) {
            for (const char* name : {"d0", "d1"}) {
                fOut << indent(l) << "<NONQUEUED-RECEIVER-COM-SPEC>\n";
                element(l + 1, name);
                leaf(l + 1, "USES-END-TO-END-PROTECTION", "false");
                leaf(l + 1, "ALIVE-TIMEOUT", std::to_string(i % 10));
                leaf(l + 1, "ENABLE-UPDATE", i % 2 ? "true" : "false");
                fOut << indent(l + 1) << "<FILTER>\n";
                // The filter passes one value in a period. The period runs from 2 to 6, so the
                // constant offset of 1 always lies inside it.
                leaf(l + 2, "DATA-FILTER-TYPE", "ONE-EVERY-N");
                leaf(l + 2, "OFFSET", "1");
                leaf(l + 2, "PERIOD", std::to_string(2 + i % 5));
                fOut << indent(l + 1) << "</FILTER>\n";
                leaf(l + 1, "HANDLE-NEVER-RECEIVED", "false");
                number(l + 1, "INIT-VALUE", "0");
                fOut << indent(l) << "</NONQUEUED-RECEIVER-COM-SPEC>\n";
            }
            fOut << indent(l) << "<QUEUED-RECEIVER-COM-SPEC>\n";
            element(l + 1, "q");
            leaf(l + 1, "USES-END-TO-END-PROTECTION", "false");
            leaf(l + 1, "QUEUE-LENGTH", std::to_string(1 + i % 8));
            fOut << indent(l) << "</QUEUED-RECEIVER-COM-SPEC>\n";
        });
        port(level, true, "Server", "CLIENT-SERVER-INTERFACE", cs, [&](int l) {
            for (const char* op : {"op0", "op1"}) {
                fOut << indent(l) << "<SERVER-COM-SPEC>\n";
                ref(l + 1, "OPERATION-REF", "CLIENT-SERVER-OPERATION", cs + "/" + op);
                leaf(l + 1, "QUEUE-LENGTH", "2");
                fOut << indent(l) << "</SERVER-COM-SPEC>\n";
            }
        });
        port(level, false, "Client", "CLIENT-SERVER-INTERFACE", cs, [&](int l) {
            for (const char* op : {"op0", "op1"}) {
                fOut << indent(l) << "<CLIENT-COM-SPEC>\n";
                ref(l + 1, "OPERATION-REF", "CLIENT-SERVER-OPERATION", cs + "/" + op);
                fOut << indent(l) << "</CLIENT-COM-SPEC>\n";
            }
        });
        port(level, false, "Calibration", "PARAMETER-INTERFACE", par, [&](int l) {
            fOut << indent(l) << "<PARAMETER-REQUIRE-COM-SPEC>\n";
            number(l + 1, "INIT-VALUE", std::to_string(i % 50));
            ref(l + 1, "PARAMETER-REF", "PARAMETER-DATA-PROTOTYPE", par + "/p0");
            fOut << indent(l) << "</PARAMETER-REQUIRE-COM-SPEC>\n";
        });
        port(level, true, "NvOut", "NV-DATA-INTERFACE", nv, [&](int l) {
            fOut << indent(l) << "<NV-PROVIDE-COM-SPEC>\n";
            number(l + 1, "RAM-BLOCK-INIT-VALUE", "0");
            ref(l + 1, "VARIABLE-REF", "VARIABLE-DATA-PROTOTYPE", nv + "/n0");
            fOut << indent(l) << "</NV-PROVIDE-COM-SPEC>\n";
        });
        port(level, false, "NvIn", "NV-DATA-INTERFACE", nv, [&](int l) {
            fOut << indent(l) << "<NV-REQUIRE-COM-SPEC>\n";
            number(l + 1, "INIT-VALUE", "1");
            ref(l + 1, "VARIABLE-REF", "VARIABLE-DATA-PROTOTYPE", nv + "/n0");
            fOut << indent(l) << "</NV-REQUIRE-COM-SPEC>\n";
        });
        // Mode and trigger ports carry no com spec here.
        for (const bool provided : {true, false}) {
            const char* tag = provided ? "P-PORT-PROTOTYPE" : "R-PORT-PROTOTYPE";
            open(level, tag, provided ? "ModeOut" : "ModeIn");
            ref(level + 1, provided ? "PROVIDED-INTERFACE-TREF" : "REQUIRED-INTERFACE-TREF", "MODE-SWITCH-INTERFACE",
                path("Interfaces", "Ms_" + k));
            close(level, tag);
        }
        open(level, "R-PORT-PROTOTYPE", "TriggerIn");
        ref(level + 1, "REQUIRED-INTERFACE-TREF", "TRIGGER-INTERFACE", path("Interfaces", "Tr_" + k));
        close(level, "R-PORT-PROTOTYPE");
    }

    // The atomic components with a full set of ports each, then one parameter component that
    // provides p0 of the first parameter interface.
    void components(int level) {
        for (int i = 0; i < kComponents; ++i) {
            const char* kind = kKinds[i % 5];
            open(level, kind, "C_" + std::to_string(i));
            fOut << indent(level + 1) << "<PORTS>\n";
            ports(level + 2, i);
            fOut << indent(level + 1) << "</PORTS>\n";
            close(level, kind);
        }
        open(level, "PARAMETER-SW-COMPONENT-TYPE", "Params");
        fOut << indent(level + 1) << "<PORTS>\n";
        const std::string par = path("Interfaces", "Par_0");
        port(level + 2, true, "Values", "PARAMETER-INTERFACE", par, [&](int l) {
            fOut << indent(l) << "<PARAMETER-PROVIDE-COM-SPEC>\n";
            number(l + 1, "INIT-VALUE", "7");
            ref(l + 1, "PARAMETER-REF", "PARAMETER-DATA-PROTOTYPE", par + "/p0");
            fOut << indent(l) << "</PARAMETER-PROVIDE-COM-SPEC>\n";
        });
        fOut << indent(level + 1) << "</PORTS>\n";
        close(level, "PARAMETER-SW-COMPONENT-TYPE");
    }

    // One composition of a prototype per component: each component's Out feeds the next one's In,
    // and the first In and the last Out are delegated to the composition's own ports.
    void compositions(int level) {
        // Level of the composition's direct children. The composition refers to itself by path as
        // well, for its prototypes and its outer ports.
        const int c = level + 1;
        const std::string composition = path("Compositions", "Top");
        const std::string sr = path("Interfaces", "SR_0");
        open(level, "COMPOSITION-SW-COMPONENT-TYPE", "Top");
        fOut << indent(c) << "<PORTS>\n";
        for (const bool provided : {true, false}) {
            const char* tag = provided ? "P-PORT-PROTOTYPE" : "R-PORT-PROTOTYPE";
            open(c + 1, tag, provided ? "Out" : "In");
            // The outer ports use SR_0, which components 0, 8 and 16 use too; a delegation needs
            // the same interface on both sides.
            ref(c + 2, provided ? "PROVIDED-INTERFACE-TREF" : "REQUIRED-INTERFACE-TREF", "SENDER-RECEIVER-INTERFACE",
                sr);
            close(c + 1, tag);
        }
        fOut << indent(c) << "</PORTS>\n" << indent(c) << "<COMPONENTS>\n";
        for (int i = 0; i < kComponents; ++i) {
            open(c + 1, "SW-COMPONENT-PROTOTYPE", "c" + std::to_string(i));
            // Prototype c<i> is an instance of component type C_<i>, and the DEST follows the same
            // cycle of kinds as in components().
            ref(c + 2, "TYPE-TREF", kKinds[i % 5], path("Components", "C_" + std::to_string(i)));
            close(c + 1, "SW-COMPONENT-PROTOTYPE");
        }
        fOut << indent(c) << "</COMPONENTS>\n" << indent(c) << "<CONNECTORS>\n";
        // One end of a connector: the prototype in the composition as context and the port of its
        // component type as target. The target's tag tells the direction, from which the DEST is
        // derived, so callers pass the direction once.
        const auto end = [&](int l, const char* wrapper, const char* portTag, int component, const char* portName) {
            const std::string n = std::to_string(component);
            fOut << indent(l) << '<' << wrapper << ">\n";
            ref(l + 1, "CONTEXT-COMPONENT-REF", "SW-COMPONENT-PROTOTYPE", composition + "/c" + n);
            const bool provided = std::strcmp(portTag, "TARGET-P-PORT-REF") == 0;
            ref(l + 1, portTag, provided ? "P-PORT-PROTOTYPE" : "R-PORT-PROTOTYPE",
                path("Components", "C_" + n) + "/" + portName);
            fOut << indent(l) << "</" << wrapper << ">\n";
        };
        // Only components on the interface SR_0 can be connected to one another.
        for (int i = 0; i + kInterfaces < kComponents; i += kInterfaces) {
            open(c + 1, "ASSEMBLY-SW-CONNECTOR", "a" + std::to_string(i));
            end(c + 2, "PROVIDER-IREF", "TARGET-P-PORT-REF", i, "Out");
            end(c + 2, "REQUESTER-IREF", "TARGET-R-PORT-REF", i + kInterfaces, "In");
            close(c + 1, "ASSEMBLY-SW-CONNECTOR");
        }
        open(c + 1, "DELEGATION-SW-CONNECTOR", "inner");
        fOut << indent(c + 2) << "<INNER-PORT-IREF>\n";
        // The chain starts at component 0, whose In no assembly connector feeds, so it takes the
        // composition's own input.
        end(c + 3, "R-PORT-IN-COMPOSITION-INSTANCE-REF", "TARGET-R-PORT-REF", 0, "In");
        fOut << indent(c + 2) << "</INNER-PORT-IREF>\n";
        ref(c + 2, "OUTER-PORT-REF", "R-PORT-PROTOTYPE", composition + "/In");
        close(c + 1, "DELEGATION-SW-CONNECTOR");
        // Largest index that is a multiple of kInterfaces: 23 / 8 * 8 is 16 in whole numbers. This
        // is where the chain above ends, so its Out is still free for the composition's output.
        const int last = (kComponents - 1) / kInterfaces * kInterfaces;
        open(c + 1, "DELEGATION-SW-CONNECTOR", "outer");
        fOut << indent(c + 2) << "<INNER-PORT-IREF>\n";
        end(c + 3, "P-PORT-IN-COMPOSITION-INSTANCE-REF", "TARGET-P-PORT-REF", last, "Out");
        fOut << indent(c + 2) << "</INNER-PORT-IREF>\n";
        ref(c + 2, "OUTER-PORT-REF", "P-PORT-PROTOTYPE", composition + "/Out");
        close(c + 1, "DELEGATION-SW-CONNECTOR");
        fOut << indent(c) << "</CONNECTORS>\n";
        close(level, "COMPOSITION-SW-COMPONENT-TYPE");
    }
};

// Both the order in the file and the package names used by path(). Each family refers to those
// before it or to itself.
const Components::Family Components::kFamilies[4] = {
    {"Types", &Components::types},
    {"Interfaces", &Components::interfaces},
    {"Components", &Components::components},
    {"Compositions", &Components::compositions},
};

// Returns 2 so that main() can return the result directly, and so that a wrong call differs from a
// failed run, which ends with 1.
int usage() {
    std::cerr << "usage: gen_arxml synthetic <out.arxml> [megabytes]\n"
                 "       gen_arxml packages <out.arxml> [megabytes]\n"
                 "       gen_arxml packages3 <out.arxml> [megabytes]\n"
                 "       gen_arxml package-units <out.arxml> [megabytes]\n"
                 "       gen_arxml data-types <out.arxml> [megabytes]\n"
                 "       gen_arxml ar3-types <out.arxml> [megabytes]\n"
                 "       gen_arxml variants <out.arxml> [megabytes]\n"
                 "       gen_arxml proxies <out.arxml> <count>\n"
                 "       gen_arxml events <out.arxml> [megabytes]\n"
                 "       gen_arxml events-one <out.arxml> <count>\n"
                 "       gen_arxml accesses <out.arxml> [megabytes]\n"
                 "       gen_arxml accesses-one <out.arxml> <count>\n"
                 "       gen_arxml components <out.arxml> [megabytes]\n"
                 "       gen_arxml repeat <in.arxml> <out.arxml> <count>\n";
    return 2;
}

} // namespace

// Picks the generator by the first argument. Numbers are checked before the Output is created,
// because creating it empties the target file. The Output is a local of the branch, so the return
// destroys it after the generator and writes the rest of the buffer.
int main(int argc, char** argv) {
    if (argc < 3) return usage();
    const std::string mode = argv[1];
    if (mode == "synthetic") {
        const double mb = argc > 3 ? std::atof(argv[3]) : 100.0;
        // Written as a negated comparison so that it also turns away a NaN, for which any
        // comparison is false. Text that is no number gives 0 and ends here as well.
        if (!(mb > 0)) return usage();
        Output out(argv[2]);
        // Megabytes are decimal and may be fractions: 0.5 becomes a target of 500000 bytes.
        Synthetic(out, static_cast<std::uint64_t>(mb * 1e6)).run();
        return 0;
    }
    if (mode == "data-types") {
        const double mb = argc > 3 ? std::atof(argv[3]) : 100.0;
        if (!(mb > 0)) return usage();
        Output out(argv[2]);
        DataTypes(out, static_cast<std::uint64_t>(mb * 1e6)).run();
        return 0;
    }
    if (mode == "components") {
        const double mb = argc > 3 ? std::atof(argv[3]) : 100.0;
        if (!(mb > 0)) return usage();
        Output out(argv[2]);
        Components(out, static_cast<std::uint64_t>(mb * 1e6)).run();
        return 0;
    }
    if (mode == "packages" || mode == "packages3" || mode == "package-units") {
        const double mb = argc > 3 ? std::atof(argv[3]) : 50.0;
        if (!(mb > 0)) return usage();
        Output out(argv[2]);
        // Three modes differ only in units per package and in the schema. Both branches of the
        // second condition are named constants of one type, so the generator gets a reference to
        // one of them and not to a temporary.
        Packages(out, static_cast<std::uint64_t>(mb * 1e6), mode == "package-units" ? 2 : 0,
                 mode == "packages3" ? kSchema3 : kSchema4)
            .run();
        return 0;
    }
    if (mode == "ar3-types") {
        const double mb = argc > 3 ? std::atof(argv[3]) : 100.0;
        if (!(mb > 0)) return usage();
        Output out(argv[2]);
        Ar3Types(out, static_cast<std::uint64_t>(mb * 1e6)).run();
        return 0;
    }
    if (mode == "variants") {
        const double mb = argc > 3 ? std::atof(argv[3]) : 100.0;
        if (!(mb > 0)) return usage();
        Output out(argv[2]);
        Variants(out, static_cast<std::uint64_t>(mb * 1e6)).run();
        return 0;
    }
    // The count is required here, unlike the size elsewhere, so the number of arguments must match
    // exactly; otherwise none of the later tests fits and the call ends in usage().
    if (mode == "proxies" && argc == 4) {
        const int count = std::atoi(argv[3]);
        if (count < 1) return usage();
        Output out(argv[2]);
        Variants(out, 0, count).run();
        return 0;
    }
    if (mode == "events") {
        const double mb = argc > 3 ? std::atof(argv[3]) : 100.0;
        if (!(mb > 0)) return usage();
        Output out(argv[2]);
        Events(out, static_cast<std::uint64_t>(mb * 1e6)).run();
        return 0;
    }
    if (mode == "accesses") {
        const double mb = argc > 3 ? std::atof(argv[3]) : 100.0;
        if (!(mb > 0)) return usage();
        Output out(argv[2]);
        // The 0 says that there is no single-component count, so the size decides when to stop,
        // and the flag asks for access points in place of events.
        Events(out, static_cast<std::uint64_t>(mb * 1e6), 0, true).run();
        return 0;
    }
    if (mode == "accesses-one" && argc == 4) {
        const int count = std::atoi(argv[3]);
        if (count < 1) return usage();
        Output out(argv[2]);
        // The size is 0 because the count alone ends this run.
        Events(out, 0, count, true).run();
        return 0;
    }
    if (mode == "events-one" && argc == 4) {
        const int count = std::atoi(argv[3]);
        if (count < 1) return usage();
        Output out(argv[2]);
        Events(out, 0, count).run();
        return 0;
    }
    if (mode == "repeat" && argc == 5) {
        const int count = std::atoi(argv[4]);
        if (count < 1) return usage();
        // Opens its own output and reports its own errors, so its result becomes the exit code.
        return repeat(argv[2], argv[3], count);
    }
    return usage();
}
