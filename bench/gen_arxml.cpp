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
//   gen_arxml package-units <out.arxml> [megabytes]
//       The package-dense file with two units in every package of a group, each with UUID,
//       DISPLAY-NAME, factor and offset (all of which import and export carry today): the packages
//       hold elements the export writes, so its export writes every package. Deterministic.
//   gen_arxml data-types <out.arxml> [megabytes]
//       An AUTOSAR 4.0 file (schema AUTOSAR_4-0-3.xsd) of about that size (default 100) of data
//       types: per top package SW base types, linear and text-table compu methods, data
//       constraints, implementation data types (values, type references, records with value,
//       referring and array elements, arrays of records), application primitive types and one
//       mapping set that maps every application type. Deterministic.
//   gen_arxml variants <out.arxml> [megabytes]
//       An AUTOSAR 4.0 file (schema AUTOSAR_4-0-3.xsd) of about that size (default 100) of variant
//       handling: per top package system constants, value sets of numbers and formulas, predefined
//       variants, and components with variation points on their ports and variation point proxies
//       in their behaviours. Deterministic.
//   gen_arxml proxies <out.arxml> <count>
//       One component whose behaviour holds <count> variation point proxies. Deterministic.
//   gen_arxml repeat <in.arxml> <out.arxml> <count>
//       The AR-PACKAGES of <in> repeated <count> times under one root. Each copy's top-level
//       packages get the suffix _001, _002, ..., the absolute references into them are renamed
//       alike, and UUIDs are altered per copy, so the result stays one consistent model.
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

class Output {
public:
    explicit Output(const std::string& path) : fFile(std::fopen(path.c_str(), "wb")) {
        if (!fFile) {
            std::perror(path.c_str());
            std::exit(1);
        }
        fBuf.reserve(kFlush + 4096);
    }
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
    Output& operator<<(char c) {
        fBuf.push_back(c);
        return *this;
    }
    Output& operator<<(std::uint64_t v) {
        fBuf += std::to_string(v);
        return *this;
    }
    void write(const char* data, std::size_t n) {
        fBuf.append(data, n);
        check();
    }
    std::uint64_t written() const { return fWritten + fBuf.size(); }

private:
    static constexpr std::size_t kFlush = 1 << 20;
    void check() {
        if (fBuf.size() >= kFlush) flush();
    }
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
    std::uint64_t state = 0x5EEDC0DE2024ULL;
    std::uint64_t next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
};

std::string uuid(Random& rnd) {
    std::uint64_t hi = rnd.next(), lo = rnd.next();
    hi = (hi & ~0xF000ULL) | 0x4000ULL;                       // version 4
    lo = (lo & ~(0xC000ULL << 48)) | (0x8000ULL << 48);       // RFC 4122 variant
    char buf[40];
    std::snprintf(buf, sizeof buf, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(hi >> 32),
                  static_cast<unsigned>((hi >> 16) & 0xFFFF), static_cast<unsigned>(hi & 0xFFFF),
                  static_cast<unsigned>(lo >> 48), static_cast<unsigned long long>(lo & 0xFFFFFFFFFFFFULL));
    return buf;
}

// The XML declaration, the AUTOSAR root of schema 4.0.3 and the opening AR-PACKAGES.
void prologue(Output& out, const char* indent) {
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<AUTOSAR xmlns=\"http://autosar.org/schema/r4.0\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xsi:schemaLocation=\"http://autosar.org/schema/r4.0 AUTOSAR_4-0-3.xsd\">\n"
        << indent << "<AR-PACKAGES>\n";
}

std::string indent(int level) { return std::string(static_cast<std::size_t>(level) * 2, ' '); }

class Synthetic {
public:
    Synthetic(Output& out, std::uint64_t targetBytes) : fOut(out), fTarget(targetBytes) {}

    void run() {
        prologue(fOut, "  ");
        // Top packages of four sub-packages each, one per element family, until the size is reached.
        for (std::uint64_t top = 0; top == 0 || fOut.written() < fTarget; ++top) {
            const std::string topName = "Bench_" + std::to_string(top);
            openPackage(2, topName, "Benchmark package " + std::to_string(top));
            fOut << indent(4) << "<AR-PACKAGES>\n";
            for (const Family& family : kFamilies) {
                openPackage(5, family.package, std::string(family.package) + " of " + topName);
                fOut << indent(7) << "<ELEMENTS>\n";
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
    static constexpr int kPerPackage = 40;

    void identifiableHead(int level, const std::string& tag, const std::string& name, const std::string& text,
                          const char* category) {
        const std::string in = indent(level);
        fOut << in << '<' << tag << " UUID=\"" << uuid(fRnd) << "\">\n";
        fOut << in << "  <SHORT-NAME>" << name << "</SHORT-NAME>\n";
        fOut << in << "  <LONG-NAME>\n" << in << "    <L-4 L=\"EN\">" << text << "</L-4>\n" << in << "  </LONG-NAME>\n";
        fOut << in << "  <DESC>\n"
             << in << "    <L-2 L=\"EN\">" << text << ": generated for the reader benchmark &amp; kept small &lt;"
             << std::to_string(fRnd.next() % 1000) << "&gt;.</L-2>\n"
             << in << "  </DESC>\n";
        if (category) fOut << in << "  <CATEGORY>" << category << "</CATEGORY>\n";
        fOut << in << "  <ADMIN-DATA>\n" << in << "    <SDGS>\n" << in << "      <SDG GID=\"Bench\">\n";
        fOut << in << "        <SD GID=\"Origin\">gen_arxml</SD>\n";
        fOut << in << "        <SD GID=\"Serial\">" << std::to_string(fSerial++) << "</SD>\n";
        fOut << in << "      </SDG>\n" << in << "    </SDGS>\n" << in << "  </ADMIN-DATA>\n";
    }

    void openPackage(int level, const std::string& name, const std::string& text) {
        identifiableHead(level, "AR-PACKAGE", name, text, "STANDARD");
    }
    void closePackage(int level) { fOut << indent(level) << "</AR-PACKAGE>\n"; }

    // One package per element family under each top package, in this order.
    struct Family {
        const char* package;
        void (Synthetic::*element)(int level, const std::string& top, int i);
    };
    static const Family kFamilies[8];

    void unit(int level, const std::string&, int i) {
        const std::string in = indent(level);
        const std::string n = std::to_string(i);
        identifiableHead(level, "UNIT", "Unit_" + n, "Unit " + n, nullptr);
        fOut << in << "  <DISPLAY-NAME>u" << n << "</DISPLAY-NAME>\n";
        fOut << in << "  <FACTOR-SI-TO-UNIT>" << std::to_string(1 + i % 7) << "</FACTOR-SI-TO-UNIT>\n";
        fOut << in << "  <OFFSET-SI-TO-UNIT>0</OFFSET-SI-TO-UNIT>\n";
        fOut << in << "</UNIT>\n";
    }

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

    static std::string baseTypeName(int i) {
        return (i % 2 ? "sint" : "uint") + std::to_string(8 << (i % 4)) + "_" + std::to_string(i);
    }

    void baseType(int level, const std::string&, int i) {
        const std::string in = indent(level);
        const int bits = 8 << (i % 4);
        const std::string name = baseTypeName(i);
        identifiableHead(level, "SW-BASE-TYPE", name, "Base type " + name, "FIXED_LENGTH");
        fOut << in << "  <BASE-TYPE-SIZE>" << std::to_string(bits) << "</BASE-TYPE-SIZE>\n";
        fOut << in << "  <BASE-TYPE-ENCODING>" << (i % 2 ? "2C" : "NONE") << "</BASE-TYPE-ENCODING>\n";
        fOut << in << "  <NATIVE-DECLARATION>" << (i % 2 ? "signed " : "unsigned ") << (bits > 16 ? "long" : "char")
             << "</NATIVE-DECLARATION>\n";
        fOut << in << "</SW-BASE-TYPE>\n";
    }

    void dataConstr(int level, const std::string& top, int i) {
        const std::string in = indent(level);
        const std::string n = std::to_string(i);
        identifiableHead(level, "DATA-CONSTR", "DC_" + n, "Range " + n, nullptr);
        fOut << in << "  <DATA-CONSTR-RULES>\n" << in << "    <DATA-CONSTR-RULE>\n";
        fOut << in << "      <PHYS-CONSTRS>\n";
        fOut << in << "        <LOWER-LIMIT INTERVAL-TYPE=\"CLOSED\">-" << n << ".5</LOWER-LIMIT>\n";
        fOut << in << "        <UPPER-LIMIT INTERVAL-TYPE=\"" << (i % 3 ? "CLOSED\">" : "INFINITE\">")
             << std::to_string(100 + i) << "</UPPER-LIMIT>\n";
        fOut << in << "        <UNIT-REF DEST=\"UNIT\">/" << top << "/Units/Unit_" << n << "</UNIT-REF>\n";
        fOut << in << "      </PHYS-CONSTRS>\n";
        fOut << in << "      <INTERNAL-CONSTRS>\n";
        fOut << in << "        <LOWER-LIMIT>0</LOWER-LIMIT>\n";
        fOut << in << "        <UPPER-LIMIT INTERVAL-TYPE=\"OPEN\">0x" << std::to_string(10 + i % 90) << "</UPPER-LIMIT>\n";
        fOut << in << "      </INTERNAL-CONSTRS>\n";
        fOut << in << "    </DATA-CONSTR-RULE>\n" << in << "  </DATA-CONSTR-RULES>\n";
        fOut << in << "</DATA-CONSTR>\n";
    }

    // A layout of one group holding an axis value, a table value and a nested group.
    void recordLayout(int level, const std::string& top, int i) {
        const std::string in = indent(level);
        const std::string n = std::to_string(i);
        const std::string baseType = "/" + top + "/BaseTypes/" + baseTypeName(i);
        identifiableHead(level, "SW-RECORD-LAYOUT", "RL_" + n, "Record layout " + n, nullptr);
        const std::string g = in + "  ";
        fOut << g << "<SW-RECORD-LAYOUT-GROUP>\n";
        fOut << g << "  <SHORT-LABEL>Curve_" << n << "</SHORT-LABEL>\n" << g << "  <CATEGORY>CURVE</CATEGORY>\n";
        fOut << g << "  <SW-RECORD-LAYOUT-GROUP-AXIS>1</SW-RECORD-LAYOUT-GROUP-AXIS>\n";
        fOut << g << "  <SW-RECORD-LAYOUT-GROUP-INDEX>X</SW-RECORD-LAYOUT-GROUP-INDEX>\n";
        fOut << g << "  <SW-RECORD-LAYOUT-GROUP-FROM>1</SW-RECORD-LAYOUT-GROUP-FROM>\n";
        fOut << g << "  <SW-RECORD-LAYOUT-GROUP-TO>-1</SW-RECORD-LAYOUT-GROUP-TO>\n";
        for (const char* prop : {"VALUE", "COUNT"}) {
            fOut << g << "  <SW-RECORD-LAYOUT-V>\n" << g << "    <SHORT-LABEL>" << prop << "</SHORT-LABEL>\n";
            fOut << g << "    <BASE-TYPE-REF DEST=\"SW-BASE-TYPE\">" << baseType << "</BASE-TYPE-REF>\n";
            fOut << g << "    <SW-RECORD-LAYOUT-V-AXIS>1</SW-RECORD-LAYOUT-V-AXIS>\n";
            fOut << g << "    <SW-RECORD-LAYOUT-V-PROP>" << prop << "</SW-RECORD-LAYOUT-V-PROP>\n";
            fOut << g << "    <SW-RECORD-LAYOUT-V-INDEX>X</SW-RECORD-LAYOUT-V-INDEX>\n";
            fOut << g << "  </SW-RECORD-LAYOUT-V>\n";
        }
        fOut << g << "  <SW-RECORD-LAYOUT-GROUP>\n" << g << "    <SHORT-LABEL>Inner</SHORT-LABEL>\n";
        fOut << g << "    <SW-RECORD-LAYOUT-V>\n" << g << "      <SHORT-LABEL>Value</SHORT-LABEL>\n";
        fOut << g << "      <SW-RECORD-LAYOUT-V-PROP>VALUE</SW-RECORD-LAYOUT-V-PROP>\n";
        fOut << g << "    </SW-RECORD-LAYOUT-V>\n" << g << "  </SW-RECORD-LAYOUT-GROUP>\n";
        fOut << g << "</SW-RECORD-LAYOUT-GROUP>\n";
        fOut << in << "</SW-RECORD-LAYOUT>\n";
    }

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
        const std::string v = in + "    ";
        fOut << in << "  <VALUE-SPEC>\n";
        const auto number = [&](const std::string& at, const std::string& label, const std::string& value) {
            fOut << at << "<NUMERICAL-VALUE-SPECIFICATION>\n";
            if (!label.empty()) fOut << at << "  <SHORT-LABEL>" << label << "</SHORT-LABEL>\n";
            fOut << at << "  <VALUE>" << value << "</VALUE>\n" << at << "</NUMERICAL-VALUE-SPECIFICATION>\n";
        };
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
        switch (i % 5) {
        case 0:
            fOut << v << "<ARRAY-VALUE-SPECIFICATION>\n" << v << "  <SHORT-LABEL>Array_" << n << "</SHORT-LABEL>\n"
                 << v << "  <ELEMENTS>\n";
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
            application("CURVE", "<V>0</V><V>10</V><V>20</V><V>30</V>", "",
                        "<V>" + n + "</V><V>1.5</V><V>2.5</V><V>-3</V>");
            break;
        case 3:
            application("ARRAY", "", "<V>2</V><V>3</V>", "<V>1</V><V>2</V><V>3</V><V>4</V><V>5</V><V>" + n + "</V>");
            break;
        default:
            application("VAL_BLK", "", "<V>2</V><V>2</V>",
                        "<VG><V>1</V><V>2</V></VG><VG><V>3</V><V>" + n + "</V></VG>");
            break;
        }
        fOut << in << "  </VALUE-SPEC>\n";
        fOut << in << "</CONSTANT-SPECIFICATION>\n";
    }

    Output& fOut;
    std::uint64_t fTarget;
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

class Packages {
public:
    // `units`: every package of a group holds this many units.
    Packages(Output& out, std::uint64_t targetBytes, int units = 0)
        : fOut(out), fTarget(targetBytes), fUnits(units) {}

    void run() {
        prologue(fOut, "");
        for (std::uint64_t group = 0; group == 0 || fOut.written() < fTarget; ++group) {
            const std::string groupName = "Group_" + std::to_string(group);
            head(groupName, "Package group " + std::to_string(group));
            fOut << "<AR-PACKAGES>\n";
            for (int i = 0; i < kPerGroup; ++i) {
                head("Pkg_" + std::to_string(i), "Package " + std::to_string(i) + " of " + groupName);
                if (fUnits > 0) units();
                fOut << "</AR-PACKAGE>\n";
            }
            fOut << "</AR-PACKAGES>\n</AR-PACKAGE>\n";
        }
        fOut << "</AR-PACKAGES>\n</AUTOSAR>\n";
        std::cerr << fPackages << " packages\n";
    }

private:
    static constexpr int kPerGroup = 100;

    void head(const std::string& name, const std::string& text) {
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
    Random fRnd;
    std::uint64_t fPackages = 0;
};

// ---- variants ------------------------------------------------------------------------------

// Variant handling: per top package system constants, value sets (numbers and formulas with
// SYSC-REFs), predefined variants, and components whose ports carry variation points with a
// condition and whose behaviours carry variation point proxies (conditions and value accesses).
// With proxiesInOne > 0 instead: one component whose behaviour holds that many proxies.
class Variants {
public:
    Variants(Output& out, std::uint64_t targetBytes, int proxiesInOne = 0)
        : fOut(out), fTarget(targetBytes), fProxiesInOne(proxiesInOne) {}

    void run() {
        prologue(fOut, "  ");
        if (fProxiesInOne > 0) {
            fTop = "Var_0";
            head(2, "AR-PACKAGE", fTop);
            fOut << indent(3) << "<ELEMENTS>\n";
            constants(4);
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
    static constexpr int kConstants = 40;
    static constexpr int kSets = 4;
    static constexpr int kComponents = 4;
    static constexpr int kPorts = 20;
    static constexpr int kProxies = 20;

    void head(int level, const char* tag, const std::string& name) {
        const std::string in = indent(level);
        fOut << in << '<' << tag << " UUID=\"" << uuid(fRnd) << "\">\n" << in << "  <SHORT-NAME>" << name
             << "</SHORT-NAME>\n";
    }
    std::string constant(std::uint64_t i) const { return "/" + fTop + "/SC_" + std::to_string(i % kConstants); }
    std::string syscRef(std::uint64_t i) const {
        return "<SYSC-REF DEST=\"SW-SYSTEMCONST\">" + constant(i) + "</SYSC-REF>";
    }
    // A formula of two system constants, with text before, between and after them.
    std::string formula() {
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

    void valueSet(int level, int set) {
        const std::string in = indent(level);
        head(level, "SW-SYSTEMCONSTANT-VALUE-SET", "Set_" + std::to_string(set));
        fOut << in << "  <SW-SYSTEMCONSTANT-VALUES>\n";
        for (int i = 0; i < kConstants; ++i) {
            fOut << in << "    <SW-SYSTEMCONST-VALUE>\n"
                 << in << "      <SW-SYSTEMCONST-REF DEST=\"SW-SYSTEMCONST\">" << constant(static_cast<std::uint64_t>(i))
                 << "</SW-SYSTEMCONST-REF>\n";
            if (i % 2 == 0)
                fOut << in << "      <VALUE>" << std::to_string(fRnd.next() % 1000) << "</VALUE>\n";
            else
                fOut << in << "      <VALUE>" << formula() << "</VALUE>\n";
            fOut << in << "    </SW-SYSTEMCONST-VALUE>\n";
        }
        fOut << in << "  </SW-SYSTEMCONSTANT-VALUES>\n" << in << "</SW-SYSTEMCONSTANT-VALUE-SET>\n";
    }

    void predefinedVariant(int level, int variant) {
        const std::string in = indent(level);
        head(level, "PREDEFINED-VARIANT", "Variant_" + std::to_string(variant));
        if (variant > 0)
            fOut << in << "  <INCLUDED-VARIANT-REFS>\n"
                 << in << "    <INCLUDED-VARIANT-REF DEST=\"PREDEFINED-VARIANT\">/" << fTop << "/Variant_"
                 << std::to_string(variant - 1) << "</INCLUDED-VARIANT-REF>\n"
                 << in << "  </INCLUDED-VARIANT-REFS>\n";
        fOut << in << "  <SW-SYSTEMCONSTANT-VALUE-SET-REFS>\n";
        for (int set = 0; set < kSets; ++set)
            fOut << in << "    <SW-SYSTEMCONSTANT-VALUE-SET-REF DEST=\"SW-SYSTEMCONSTANT-VALUE-SET\">/" << fTop
                 << "/Set_" << std::to_string(set) << "</SW-SYSTEMCONSTANT-VALUE-SET-REF>\n";
        fOut << in << "  </SW-SYSTEMCONSTANT-VALUE-SET-REFS>\n" << in << "</PREDEFINED-VARIANT>\n";
    }

    void interfaceAndComponent(int level, int c, int ports, int proxies) {
        const std::string in = indent(level);
        const std::string n = std::to_string(c);
        head(level, "SENDER-RECEIVER-INTERFACE", "If_" + n);
        fOut << in << "  <IS-SERVICE>false</IS-SERVICE>\n" << in << "</SENDER-RECEIVER-INTERFACE>\n";
        head(level, "APPLICATION-SW-COMPONENT-TYPE", "Swc_" + n);
        if (ports > 0) fOut << in << "  <PORTS>\n";
        for (int p = 0; p < ports; ++p) {
            head(level + 2, "P-PORT-PROTOTYPE", "Port_" + std::to_string(p));
            fOut << in << "      <VARIATION-POINT>\n";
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
    std::string fTop;
    Random fRnd;
};

// ---- repeat -------------------------------------------------------------------------------

struct Scan {
    XML_Parser parser = nullptr;
    std::vector<std::string> stack;
    std::size_t innerBegin = 0, innerEnd = 0; // content of the root's AR-PACKAGES
    bool inTopShortName = false;
    struct Name {
        std::size_t off, len;
        std::string text;
    };
    std::vector<Name> topNames;
};

void XMLCALL scanStart(void* data, const XML_Char* name, const XML_Char**) {
    Scan* s = static_cast<Scan*>(data);
    s->stack.emplace_back(name);
    if (s->stack.size() == 2 && s->stack[1] == "AR-PACKAGES")
        s->innerBegin = static_cast<std::size_t>(XML_GetCurrentByteIndex(s->parser) + XML_GetCurrentByteCount(s->parser));
    s->inTopShortName = s->stack.size() == 4 && s->stack[1] == "AR-PACKAGES" && s->stack[2] == "AR-PACKAGE" &&
                        s->stack[3] == "SHORT-NAME";
    if (s->inTopShortName)
        s->topNames.push_back(
            {static_cast<std::size_t>(XML_GetCurrentByteIndex(s->parser) + XML_GetCurrentByteCount(s->parser)), 0, {}});
}

void XMLCALL scanEnd(void* data, const XML_Char*) {
    Scan* s = static_cast<Scan*>(data);
    if (s->stack.size() == 2 && s->stack[1] == "AR-PACKAGES")
        s->innerEnd = static_cast<std::size_t>(XML_GetCurrentByteIndex(s->parser));
    if (s->inTopShortName) {
        Scan::Name& n = s->topNames.back();
        n.len = static_cast<std::size_t>(XML_GetCurrentByteIndex(s->parser)) - n.off;
    }
    s->inTopShortName = false;
    s->stack.pop_back();
}

void XMLCALL scanChars(void* data, const XML_Char* text, int len) {
    Scan* s = static_cast<Scan*>(data);
    if (s->inTopShortName) s->topNames.back().text.append(text, static_cast<std::size_t>(len));
}

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

int repeat(const std::string& in, const std::string& outPath, int count) {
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
    if (XML_Parse(scan.parser, src.data(), static_cast<int>(src.size()), XML_TRUE) != XML_STATUS_OK) {
        std::cerr << in << ":" << XML_GetCurrentLineNumber(scan.parser) << ": "
                  << XML_ErrorString(XML_GetErrorCode(scan.parser)) << "\n";
        return 1;
    }
    XML_ParserFree(scan.parser);
    if (scan.innerEnd <= scan.innerBegin || scan.topNames.empty()) {
        std::cerr << in << ": no top-level AR-PACKAGES found\n";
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
        edits.push_back({n.off, n.len, 0});
        const std::string ref = ">/" + n.text;
        for (std::size_t p = src.find(ref, scan.innerBegin); p != std::string::npos && p < scan.innerEnd;
             p = src.find(ref, p + 1)) {
            const char after = src[p + ref.size()];
            if (after == '/' || after == '<') edits.push_back({p + 2, n.text.size(), 1});
        }
    }
    const std::string uuidAttr = " UUID=\"";
    for (std::size_t p = src.find(uuidAttr, scan.innerBegin); p != std::string::npos && p < scan.innerEnd;
         p = src.find(uuidAttr, p + 1)) {
        const std::size_t v = p + uuidAttr.size();
        const std::size_t e = src.find('"', v);
        edits.push_back({v, e - v, 2});
    }
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.off < b.off; });

    Output out(outPath);
    out.write(src.data(), scan.innerBegin);
    char suffix[16];
    for (int copy = 1; copy <= count; ++copy) {
        std::snprintf(suffix, sizeof suffix, "_%03d", copy);
        std::size_t pos = scan.innerBegin;
        for (const Edit& e : edits) {
            out.write(src.data() + pos, e.off - pos);
            std::string value = src.substr(e.off, e.len);
            if (e.kind == 2) {
                // A UUID keeps its form: the first three hex digits carry the copy number.
                if (value.size() >= 3 && isHex(value[0]) && isHex(value[1]) && isHex(value[2])) {
                    char hex[16];
                    std::snprintf(hex, sizeof hex, "%03x", copy);
                    value.replace(0, 3, hex);
                } else {
                    value += suffix;
                }
            } else {
                value += suffix;
            }
            out << value;
            pos = e.off + e.len;
        }
        out.write(src.data() + pos, scan.innerEnd - pos);
    }
    out.write(src.data() + scan.innerEnd, src.size() - scan.innerEnd);
    return 0;
}

// Data types: under each top package, SW base types of the platform types, compu methods (linear
// scalings and text tables), data constraints, implementation data types (values with base type,
// compu method and constraint, type references, records of four elements, arrays of records and
// arrays of values), application primitive types and a mapping set that maps each of them to an
// implementation type. Every identifiable has UUID, SHORT-NAME and DESC. Deterministic.
class DataTypes {
public:
    DataTypes(Output& out, std::uint64_t targetBytes) : fOut(out), fTarget(targetBytes) {}

    void run() {
        prologue(fOut, "  ");
        for (std::uint64_t top = 0; top == 0 || fOut.written() < fTarget; ++top) {
            fTop = "DT_" + std::to_string(top);
            open(2, "AR-PACKAGE", fTop, "Data types " + std::to_string(top));
            fOut << indent(4) << "<AR-PACKAGES>\n";
            for (const Family& family : kFamilies) {
                open(5, "AR-PACKAGE", family.package, std::string(family.package) + " of " + fTop);
                fOut << indent(7) << "<ELEMENTS>\n";
                (this->*family.elements)(8);
                fOut << indent(7) << "</ELEMENTS>\n" << indent(5) << "</AR-PACKAGE>\n";
            }
            fOut << indent(4) << "</AR-PACKAGES>\n" << indent(2) << "</AR-PACKAGE>\n";
        }
        fOut << "  </AR-PACKAGES>\n</AUTOSAR>\n";
    }

private:
    static constexpr int kPerPackage = 50;
    struct Platform {
        const char* name;
        int bits;
        const char* encoding;
    };
    static constexpr Platform kPlatform[] = {{"uint8", 8, "NONE"},     {"uint16", 16, "NONE"}, {"uint32", 32, "NONE"},
                                             {"sint8", 8, "2C"},       {"sint16", 16, "2C"},   {"sint32", 32, "2C"},
                                             {"float32", 32, "IEEE754"}, {"boolean", 8, "BOOLEAN"}};
    // The integer platform types the values use.
    static const Platform& integer(int i) { return kPlatform[i % 6]; }

    void open(int level, const char* tag, const std::string& name, const std::string& text,
              const char* category = nullptr) {
        const std::string in = indent(level);
        fOut << in << '<' << tag << " UUID=\"" << uuid(fRnd) << "\">\n";
        fOut << in << "  <SHORT-NAME>" << name << "</SHORT-NAME>\n";
        fOut << in << "  <DESC>\n" << in << "    <L-2 L=\"EN\">" << text << "</L-2>\n" << in << "  </DESC>\n";
        if (category) fOut << in << "  <CATEGORY>" << category << "</CATEGORY>\n";
    }
    std::string path(const char* package, const std::string& name) const {
        return "/" + fTop + "/" + package + "/" + name;
    }
    void ref(const std::string& in, const char* tag, const char* dest, const std::string& target) {
        fOut << in << '<' << tag << " DEST=\"" << dest << "\">" << target << "</" << tag << ">\n";
    }
    // SW-DATA-DEF-PROPS with its variant wrappers around what `body` writes at the given level.
    template <typename Body>
    void props(int level, Body body) {
        const std::string in = indent(level);
        fOut << in << "<SW-DATA-DEF-PROPS>\n" << in << "  <SW-DATA-DEF-PROPS-VARIANTS>\n" << in
             << "    <SW-DATA-DEF-PROPS-CONDITIONAL>\n";
        body(indent(level + 3));
        fOut << in << "    </SW-DATA-DEF-PROPS-CONDITIONAL>\n" << in << "  </SW-DATA-DEF-PROPS-VARIANTS>\n" << in
             << "</SW-DATA-DEF-PROPS>\n";
    }

    struct Family {
        const char* package;
        void (DataTypes::*elements)(int level);
    };
    static const Family kFamilies[6];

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
        open(level, "IMPLEMENTATION-DATA-TYPE-ELEMENT", name, "Element " + name, category);
        if (!arraySize.empty()) fOut << indent(level) << "  <ARRAY-SIZE>" << arraySize << "</ARRAY-SIZE>\n";
    }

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
            const int e = level + 2;
            element(e, "raw", "VALUE", "");
            props(e + 1, [&](const std::string& at) { ref(at, "BASE-TYPE-REF", "SW-BASE-TYPE", path("BaseTypes", p.name)); });
            fOut << indent(e) << "</IMPLEMENTATION-DATA-TYPE-ELEMENT>\n";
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
            element(e + 2, "sample", "VALUE", std::to_string(4 + i % 5));
            props(e + 3, [&](const std::string& at) { ref(at, "BASE-TYPE-REF", "SW-BASE-TYPE", path("BaseTypes", "uint16")); });
            fOut << indent(e + 2) << "</IMPLEMENTATION-DATA-TYPE-ELEMENT>\n";
            fOut << indent(e) << "  </SUB-ELEMENTS>\n" << indent(e) << "</IMPLEMENTATION-DATA-TYPE-ELEMENT>\n";
            fOut << in << "  </SUB-ELEMENTS>\n" << in << "</" << impl << ">\n";
            // An array of records.
            open(level, impl, "A_" + n, "Array " + n, "ARRAY");
            fOut << in << "  <SUB-ELEMENTS>\n";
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
        const std::string in = indent(level);
        for (int i = 0; i < kPerPackage; ++i) {
            const std::string n = std::to_string(i);
            open(level, "APPLICATION-PRIMITIVE-DATA-TYPE", "P_" + n, "Application type " + n, "VALUE");
            props(level + 1, [&](const std::string& at) {
                if (i % 3) ref(at, "COMPU-METHOD-REF", "COMPU-METHOD", path("CompuMethods", (i % 3 == 1 ? "Lin_" : "Tab_") + n));
                ref(at, "DATA-CONSTR-REF", "DATA-CONSTR", path("DataConstrs", "DC_" + n));
            });
            fOut << in << "</APPLICATION-PRIMITIVE-DATA-TYPE>\n";
        }
    }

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
        fOut << in << "  </DATA-TYPE-MAPS>\n" << in << "</DATA-TYPE-MAPPING-SET>\n";
    }

    Output& fOut;
    std::uint64_t fTarget;
    Random fRnd;
    std::string fTop;
};

const DataTypes::Family DataTypes::kFamilies[6] = {
    {"BaseTypes", &DataTypes::baseTypes},
    {"CompuMethods", &DataTypes::compuMethods},
    {"DataConstrs", &DataTypes::dataConstrs},
    {"ImplementationDataTypes", &DataTypes::implementationTypes},
    {"ApplicationDataTypes", &DataTypes::applicationTypes},
    {"DataTypeMappingSets", &DataTypes::mappingSets},
};

int usage() {
    std::cerr << "usage: gen_arxml synthetic <out.arxml> [megabytes]\n"
                 "       gen_arxml packages <out.arxml> [megabytes]\n"
                 "       gen_arxml package-units <out.arxml> [megabytes]\n"
                 "       gen_arxml data-types <out.arxml> [megabytes]\n"
                 "       gen_arxml variants <out.arxml> [megabytes]\n"
                 "       gen_arxml proxies <out.arxml> <count>\n"
                 "       gen_arxml repeat <in.arxml> <out.arxml> <count>\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    const std::string mode = argv[1];
    if (mode == "synthetic") {
        const double mb = argc > 3 ? std::atof(argv[3]) : 100.0;
        if (!(mb > 0)) return usage();
        Output out(argv[2]);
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
    if (mode == "packages" || mode == "package-units") {
        const double mb = argc > 3 ? std::atof(argv[3]) : 50.0;
        if (!(mb > 0)) return usage();
        Output out(argv[2]);
        Packages(out, static_cast<std::uint64_t>(mb * 1e6), mode == "packages" ? 0 : 2).run();
        return 0;
    }
    if (mode == "variants") {
        const double mb = argc > 3 ? std::atof(argv[3]) : 100.0;
        if (!(mb > 0)) return usage();
        Output out(argv[2]);
        Variants(out, static_cast<std::uint64_t>(mb * 1e6)).run();
        return 0;
    }
    if (mode == "proxies" && argc == 4) {
        const int count = std::atoi(argv[3]);
        if (count < 1) return usage();
        Output out(argv[2]);
        Variants(out, 0, count).run();
        return 0;
    }
    if (mode == "repeat" && argc == 5) {
        const int count = std::atoi(argv[4]);
        if (count < 1 || count > 999) return usage();
        return repeat(argv[2], argv[3], count);
    }
    return usage();
}
