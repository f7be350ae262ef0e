/*
 * Runs prompt lines one at a time. Each line is parsed and evaluated in a single left-to-right
 * pass with no syntax tree, so an inner call has already taken effect when a later part of the
 * line turns out to be wrong. Errors are thrown from the depth where they occur, and runLine turns
 * them into one printed line. Values are shared owners of host arrays, kept in the variable map
 * between lines and dropped when a run ends. Loaded commands and the numbers given to displayed
 * objects last as long as the host object.
 */
#include "ScriptHost.hpp"

#include <dlfcn.h>

#include <charconv>
#include <cstdio>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "Krel/Domain.hpp"
#include "Krel/Exception.hpp"
#include "Krel/Sequence.hpp"
#include "Krel/UserMessage.hpp"
#include "bx/i18n.hpp"
#include "dalv/KrelScriptClasses.hpp"
#include "dalv/host.hpp"
#include "zep/zep.hpp"

namespace scripthost {

using namespace matrix::detail::noninlined::zq_array_api;
using Member = dalv::host::Member;

namespace {

// The package the host defines for the library, before any library is initialised.
constexpr const char* kLibraryPackage = "Velmora.metamodel.arplatform";

// Takes over the array: the last Value that shares it calls zqDestroyArray. Wrap a raw pointer
// only once, because two separate Values over one pointer would destroy it twice.
Value own(zqArray_tag* array) { return Value(array, zqDestroyArray); }

// The user messages of the library (import problems and the like) go to standard error as
// "[FILE:LINE: ]error|warning: ID: TEXT", beside the prompt's own output.
class ErrorStreamMessages : public Krel::UserMessage::MessageStream {
public:
    void addMessage(const Krel::UserMessage& m) override {
        std::string line;
        // The line number is written only together with a file name and only when it is not zero,
        // so the prefix is "f:12: ", "f: " or nothing.
        if (!m.getFile().empty()) line += m.getFile() + (m.getLine() ? ":" + std::to_string(m.getLine()) : "") + ": ";
        line += m.getType() == Krel::UserMessage::Error ? "error: " : "warning: ";
        std::fprintf(stderr, "%s%s: %s\n", line.c_str(), m.getClassifier().c_str(), m.getText().to_string().c_str());
    }
};

// Being noreturn lets value-returning functions end in a call to fail without a return after it.
[[noreturn]] void fail(const std::string& text) { throw std::runtime_error(text); }

// Undoes what Parser::string does, so shown text can be typed back: a"b is shown as "a\"b". Other
// characters, line breaks included, pass through unchanged.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + '"';
}

// Without a precision, to_chars writes the shortest text that reads back as the same double,
// whatever the locale: 0.1 gives 0.1 and 2.0 gives 2. NaN and the infinities are handled first to
// get the prompt's spelling. The buffer is not null-terminated, hence the end pointer.
std::string numberText(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Inf" : "-Inf";
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

} // namespace

// ---- lines and expressions ----

struct ScriptHost::Parser {
    // A reference, so the line must outlive the parser.
    const std::string& text;
    // Zero-based offset of the next unread character; messages add one to give a column.
    std::size_t at = 0;

    void skip() {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r')) ++at;
    }
    // Skips blanks even when the answer is no, so a failed peek or accept can still move `at`,
    // though never past anything but blanks.
    bool peek(char c) {
        skip();
        return at < text.size() && text[at] == c;
    }
    bool accept(char c) {
        if (!peek(c)) return false;
        ++at;
        return true;
    }
    void expect(char c) {
        if (!accept(c)) fail(std::string("Parse error: expected '") + c + "' at column " + std::to_string(at + 1));
    }
    bool atEnd() {
        skip();
        return at >= text.size();
    }
    bool identifierNext() {
        skip();
        // The cast matters for bytes above 127: a negative char passed to isalpha is undefined
        // behaviour.
        return at < text.size() && (std::isalpha(static_cast<unsigned char>(text[at])) || text[at] == '_');
    }
    std::string identifier() {
        if (!identifierNext()) fail("Parse error: expected a name at column " + std::to_string(at + 1));
        const std::size_t start = at;
        while (at < text.size() && (std::isalnum(static_cast<unsigned char>(text[at])) || text[at] == '_')) ++at;
        return text.substr(start, at - start);
    }
    // Decides from at most two characters, so 5, -5, .5 and -.5 count as numbers while -x does
    // not. A bare "-." also passes here and is then refused by number().
    bool numberNext() {
        skip();
        if (at >= text.size()) return false;
        const char c = text[at];
        const char n = at + 1 < text.size() ? text[at + 1] : '\0';
        return std::isdigit(static_cast<unsigned char>(c)) || ((c == '-' || c == '.') && (std::isdigit(static_cast<unsigned char>(n)) || n == '.'));
    }
    // strtod stops by itself at the first character that does not fit, and the string's
    // terminating null bounds it at the end of the line. Exponents are therefore accepted: 1e3
    // reads as 1000 and moves `at` by three.
    double number() {
        const char* begin = text.c_str() + at;
        char* end = nullptr;
        const double v = std::strtod(begin, &end);
        if (end == begin) fail("Parse error: bad number at column " + std::to_string(at + 1));
        at += static_cast<std::size_t>(end - begin);
        return v;
    }
    std::string string() {
        expect('"');
        std::string out;
        while (at < text.size() && text[at] != '"') {
            if (text[at] == '\\' && at + 1 < text.size() && (text[at + 1] == '"' || text[at + 1] == '\\')) ++at;
            out += text[at++];
        }
        if (at >= text.size()) fail("Parse error: unterminated text");
        ++at;
        return out;
    }
};

ScriptHost::ScriptHost(Options options) : fOptions(std::move(options)) {
    // Static because only its address is handed over: it has to stay valid after the constructor
    // returns, and all hosts share it.
    static ErrorStreamMessages messages;
    krelSetMessageStream(&messages);
    dalv::krel::registerScriptClasses();
    dalv::testing::createPackage(kLibraryPackage);
}

// Releases the values while the other members still exist, rather than in the middle of member
// destruction.
ScriptHost::~ScriptHost() { fVariables.clear(); }

// The result shares the stored array. After run() there is nothing to find, since it clears the
// variables; the lookup is of use after runLine.
Value ScriptHost::variable(const std::string& name) const {
    auto it = fVariables.find(name);
    return it == fVariables.end() ? Value() : it->second;
}

bool ScriptHost::run(std::istream& in, std::ostream& out) {
    bool ok = true;
    // runLine stands to the left of && so that it is called even when ok is already false; the
    // other way round, the first failure would skip the remaining lines.
    std::string line;
    while (std::getline(in, line)) ok = runLine(line, out) && ok;
    fVariables.clear();
    return ok;
}

bool ScriptHost::runLine(const std::string& line, std::ostream& out) {
    if (fOptions.echo) out << ">> " << line << '\n';
    Parser p{line};
    if (p.atEnd() || p.peek('#')) return true;
    try {
        // `clear NAME` and `NAME = EXPR` start with a name; anything else is an expression.
        const std::size_t start = p.at;
        // Reads one name on trial. With `a.b(1)` it reads a, sees no "=", and moves back to start
        // so that evaluate meets the whole expression. `clear` is a command only when another name
        // follows, so `clear = 3` assigns a variable of that name. Clearing an unknown name is not
        // an error.
        std::string target;
        if (p.identifierNext()) {
            const std::string first = p.identifier();
            if (first == "clear" && p.identifierNext()) {
                const std::string name = p.identifier();
                if (!p.atEnd()) fail("Parse error: unexpected text after the name");
                fVariables.erase(name);
                return true;
            }
            if (p.peek('=')) {
                p.accept('=');
                target = first;
            } else {
                p.at = start;
            }
        }
        Value value = evaluate(p);
        if (!p.atEnd()) fail("Parse error: unexpected text at column " + std::to_string(p.at + 1));
        // A null value means a call that gave no output. As a statement that is fine: nothing is
        // printed and ans keeps its old value. There is nothing to assign, though, so `x = f()`
        // fails.
        if (!value) {
            if (!target.empty()) fail("Too many output arguments.");
            return true;
        }
        // Only lines without a target print: `5` shows "ans = 5" and sets ans, `x = 5` stays
        // silent.
        if (target.empty()) {
            target = "ans";
            out << "ans = " << show(value) << '\n';
        }
        // Comes last, so a line that fails leaves the variables as they were. The array is shared,
        // not copied: after `b = a` both names hold the same one.
        fVariables[target] = value;
        return true;
    } catch (const zep::HostError& e) {
        out << "error: " << (e.id().empty() ? "" : e.id() + ": ") << e.what() << '\n';
    } catch (const Krel::Exception& e) {
        out << "error: " << e.getMessage() << '\n';
    } catch (const std::exception& e) {
        out << "error: " << e.what() << '\n';
    }
    return false;
}

// Reads one operand and then any number of .method(...) suffixes, calling itself for array
// elements and arguments. `f(1).g(2)` calls callNamed("f", {1}) and passes its result to
// callMethod as the self of g. The returned Value is null when the last call gave no output.
Value ScriptHost::evaluate(Parser& p) {
    Value value;
    if (p.peek('"')) {
        value = own(zqTextArray(p.string().c_str()));
    } else if (p.numberNext()) {
        value = own(zq::makeDouble(p.number()));
    } else if (p.accept('[')) {
        std::vector<Value> items;
        if (!p.accept(']')) {
            do items.push_back(evaluate(p));
            while (p.accept(','));
            p.expect(']');
        }
        // `[]` has no element to take a class from and becomes a 0-by-0 double.
        if (items.empty()) {
            value = own(zq::makeDouble(0, 0, {}));
        } else {
            std::vector<zq::ObjectElement> elements;
            for (const Value& item : items) {
                // Only the first element of each item is taken. The null test on item covers a
                // call without output, as in `[f()]`.
                dalv::KVXInterface* object = item ? dalv::omGetArrayElement(item.get(), 0) : nullptr;
                if (!object) fail("Array elements must be script objects.");
                zq::ObjectElement element;
                // The new array shares ownership of the object instead of copying it, so the
                // object lives on after the variable it came from is cleared.
                element.payload = object->shared_from_this();
                elements.push_back(std::move(element));
            }
            value = own(zq::makeObjectArray(std::move(elements)));
        }
    } else {
        std::string name = p.identifier();
        // The order sets precedence: the two literals first, then variables, then everything
        // callable. While a variable A exists, `A.B(1)` is therefore a method call on its value
        // and not a call of a function named A.B.
        if (name == "true" || name == "false") {
            value = own(zq::makeLogical(name == "true"));
        } else if (fVariables.count(name)) {
            value = fVariables[name];
        } else {
            while (p.peek('.')) {
                p.accept('.');
                name += "." + p.identifier();
            }
            // A bare name that is not a variable must be a call, so a misspelt variable is
            // reported as an undefined function.
            if (!p.accept('(')) fail("Undefined function '" + name + "'");
            std::vector<Value> args;
            if (!p.accept(')')) {
                do args.push_back(evaluate(p));
                while (p.accept(','));
                p.expect(')');
            }
            value = callNamed(name, std::move(args));
        }
    }
    while (p.accept('.')) {
        const std::string method = p.identifier();
        p.expect('(');
        std::vector<Value> args;
        if (!p.accept(')')) {
            do args.push_back(evaluate(p));
            while (p.accept(','));
            p.expect(')');
        }
        // The arguments have already been evaluated here, so their calls have taken effect even if
        // this fails.
        if (!value) fail("Undefined function '" + method + "'");
        value = callMethod(value, method, std::move(args));
    }
    return value;
}

namespace {

// The pointers are borrowed: the Values must stay alive and unchanged until the call using them
// returns. A null Value becomes a null pointer in the same position.
std::vector<const zqArray_tag*> raw(const std::vector<Value>& values) {
    std::vector<const zqArray_tag*> out;
    for (const Value& v : values) out.push_back(v.get());
    return out;
}

Value callMember(Member& member, const std::vector<Value>& inputs) {
    auto in = raw(inputs);
    zqArray_tag* result = dalv::host::call(member, int(in.size()), in.data());
    return result ? own(result) : Value();
}

} // namespace

// Tries class constructor, package function, method of a class, then command. The first kind that
// knows the name decides: a class whose constructors do not fit the arguments is an error, not a
// reason to try the next kind. Only names without a dot can be commands.
Value ScriptHost::callNamed(const std::string& name, std::vector<Value> args) {
    auto in = raw(args);
    if (const auto* members = dalv::host::membersOf(name)) {
        Member* constructor = dalv::host::choose(*members, Member::Kind::Constructor, "", int(in.size()), in.data());
        if (!constructor) fail("No constructor with matching signature found for class '" + name + "'.");
        return own(dalv::host::construct(name, *constructor, int(in.size()), in.data()));
    }
    if (Member* function = dalv::host::findFunction(name)) {
        // choose works on a list, so the single function is wrapped in one just to have its
        // signature checked against the arguments.
        std::vector<Member*> one{function};
        if (!dalv::host::choose(one, Member::Kind::Function, function->getName(), int(in.size()), in.data()))
            fail("Invalid arguments for function '" + name + "'.");
        return callMember(*function, args);
    }
    const auto dot = name.rfind('.');
    if (dot != std::string::npos) {
        // Splits at the last dot: A.B.C gives class A.B and method C.
        const std::string cls = name.substr(0, dot), method = name.substr(dot + 1);
        if (const auto* members = dalv::host::membersOf(cls)) {
            Member* member = dalv::host::choose(*members, Member::Kind::Method, method, int(in.size()), in.data());
            if (member) return callMember(*member, args);
            // Nothing fitted; this loop only picks the message, telling a wrong signature from an
            // unknown name.
            for (const Member* m : *members)
                if (m->getName() == method)
                    fail("No method '" + method + "' with matching signature found for class '" + cls + "'.");
        }
    } else {
        return callCommand(name, args);
    }
    fail("Undefined function '" + name + "'");
}

Value ScriptHost::callMethod(const Value& self, const std::string& method, std::vector<Value> args) {
    dalv::KVXInterface* object = dalv::omGetArrayElement(self.get(), 0);
    const auto* members = object ? dalv::host::membersOf(object->getClassName()) : nullptr;
    if (!members) fail("Undefined function '" + method + "'");
    // Self becomes the first input, so `x.f(1)` is matched as f with the inputs x and 1. This has
    // to come before raw(), which copies the pointers as they stand.
    args.insert(args.begin(), self);
    auto in = raw(args);
    Member* member = dalv::host::choose(*members, Member::Kind::Method, method, int(in.size()), in.data());
    if (member) return callMember(*member, args);
    for (const Member* m : *members)
        if (m->getName() == method)
            fail("No method '" + method + "' with matching signature found for class '" + object->getClassName() +
                 "'.");
    fail("Undefined function '" + method + "'");
}

// Searches the folders in the order given and keeps the first entry found, so later calls skip the
// search. A library that loads but lacks the entry symbol is passed over and the next folder is
// tried. Failures are not remembered, so a later line searches again.
Value ScriptHost::callCommand(const std::string& name, const std::vector<Value>& args) {
    auto found = fCommands.find(name);
    if (found == fCommands.end()) {
        void* entry = nullptr;
        for (const std::string& folder : fOptions.commandFolders) {
            const std::string path = folder + "/" + name + ".zepa64";
            // RTLD_NOW makes unresolved symbols fail here instead of during a call, and RTLD_LOCAL
            // keeps the library's symbols out of the resolution of later ones. The handle stays
            // open because the cached entry points into the library.
            if (void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
                entry = dlsym(handle, "zepFunction");
                if (entry) break;
            }
        }
        if (!entry) fail("Undefined function '" + name + "'");
        found = fCommands.emplace(name, entry).first;
    }
    auto in = raw(args);
    // Zero outputs are requested, but one slot is still passed: an array left in it becomes the
    // value of the call, otherwise the call has none.
    zqArray_tag* out[1] = {nullptr};
    reinterpret_cast<zepFunctionEntry>(found->second)(0, out, int(in.size()), in.data());
    return out[0] ? own(out[0]) : Value();
}

// ---- what a value looks like ----

std::string ScriptHost::numberOf(const void* scriptObject) {
    const auto* object = static_cast<const dalv::KVXInterface*>(scriptObject);
    // emplace leaves a known serial alone, so an object keeps its first number. Serials 40, 12, 40
    // shown in that order give 1, 2, 1.
    auto it = fNumbers.emplace(object->serial(), fNumbers.size() + 1).first;
    return std::to_string(it->second);
}

namespace {

std::string nameOf(const Krel::ClassObject& object) {
    const Krel::ImmutableProperty name = object.getMetaClass().getProperty("Name");
    // Both checks come before the name is read. A Name that is set but empty still returns a pair
    // of quotes, which detailOf can tell from no name at all.
    if (!name.isValid() || !object.isSet(name)) return std::string();
    return quoted(Krel::getName(object).to_string());
}

std::string valueText(const Krel::ValueObject& value) {
    if (value.getType().getQualifiedName() == "Krel.String") return quoted(value.toString().to_string());
    return value.toString().to_string();
}

// What follows an object's head: its Name, a value, a property's name or a class's script name.
std::string detailOf(Krel::Interface* record) {
    // The kind decides which wrapper may be put round the record, so a new kind needs its own
    // case; until then only its head is shown.
    switch (record->kind) {
    case Krel::Interface::ObjectKind: {
        const std::string name = nameOf(Krel::ClassObject(record, Krel::Deviant()));
        return name.empty() ? name : " " + name;
    }
    case Krel::Interface::ValueKind:
        return " " + valueText(Krel::ValueObject(Krel::Object(record, Krel::Deviant())));
    case Krel::Interface::PropertyKind:
        return " " + quoted(Krel::ImmutableProperty(record, Krel::Deviant()).getName().to_string());
    case Krel::Interface::TypeKind:
        return " " + quoted(Krel::ImmutableClass(record, Krel::Deviant()).getQualifiedName().to_string());
    default:
        return std::string();
    }
}

} // namespace

// Builds the head, such as <Krel.SequenceOfString #2>, and adds what the native record allows. For
// a sequence this is its length and one indented line per element, counted from 1.
std::string ScriptHost::showObject(const zqArray_tag* array, std::size_t index) {
    dalv::KVXInterface* object = dalv::omGetArrayElement(array, index);
    if (!object) return "<none>";
    std::string out = "<" + object->getClassName() + " #" + numberOf(object) + ">";
    if (!object->getNative()) return out + " null";
    if (!object->isFrameworkBinding()) return out;
    // This cast relies on the two returns above: the native pointer is treated as a Krel record
    // only when it is set and the object is a framework binding.
    auto* record = static_cast<Krel::Interface*>(object->getNative());
    if (record->kind != Krel::Interface::SequenceKind) return out + detailOf(record);
    const std::size_t size = Krel::internal::seqSize(record);
    out += " [" + std::to_string(size) + "]";
    // The script class name selects the element type with which the sequence is read below.
    const bool texts = object->getClassName() == "Krel.SequenceOfString";
    const bool properties = object->getClassName().find("Property") != std::string::npos;
    for (std::size_t i = 0; i < size; ++i) {
        out += "\n  " + std::to_string(i + 1) + ": ";
        if (texts) {
            out += quoted(Krel::Sequence<Krel::String>(record, Krel::Deviant()).at(i).to_string());
        } else if (properties) {
            const auto p = Krel::Sequence<Krel::ImmutableProperty>(record, Krel::Deviant()).at(i);
            out += "Krel.ImmutableProperty " + quoted(p.getName().to_string());
        } else {
            const Krel::Object element = Krel::Sequence<Krel::Object>(record, Krel::Deviant()).at(i);
            Krel::Interface* e = element.getInterface();
            // Elements are described straight from their records, so they get no # number and use
            // none up.
            out += e ? Krel::DeviantRegistry::getScriptClassName(e, false).to_string() + detailOf(e) : "null";
        }
    }
    return out;
}

std::string ScriptHost::show(const Value& value) {
    const zqArray_tag* a = value.get();
    // Every element counts, whatever the shape, so a 2-by-3 array is shown as one flat list of
    // six.
    const std::size_t count = zqRowCount(a) * zqColumnCount(a);
    switch (zqClassOf(a)) {
    case zqClass::Char:
    case zqClass::String:
        return quoted(bx::i18n::to_string(matrix::textOf(a)));
    case zqClass::Object: {
        if (count == 1) return showObject(a, 0);
        std::string out = "[";
        for (std::size_t i = 0; i < count; ++i) out += (i ? ", " : "") + showObject(a, i);
        return out + "]";
    }
    case zqClass::Logical:
    case zqClass::Double:
    case zqClass::UInt32: {
        // Without this, a count of 0 would skip the loop and both brackets and show nothing.
        if (count == 0) return "[]";
        std::string out = count > 1 ? "[" : "";
        for (std::size_t i = 0; i < count; ++i) {
            if (i) out += ", ";
            // Finds the data by trying the accessors in turn, relying on null from one that does
            // not fit the array's class.
            if (const std::uint8_t* l = zqLogicalData(a)) out += l[i] ? "true" : "false";
            else if (const double* d = zqDoubleData(a)) out += numberText(d[i]);
            else out += std::to_string(zqUInt32Data(a)[i]);
        }
        return count > 1 ? out + "]" : out;
    }
    default:
        return "<value>";
    }
}

} // namespace scripthost
