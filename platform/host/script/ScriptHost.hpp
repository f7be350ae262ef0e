#pragma once
// The script prompt of the host: runs lines as a user would type them at the host's prompt, with
// the script classes and package functions registered in the class-object system and commands
// (NAME.zepa64) loaded from the folders given. A library is known only through the commands that
// load it (veskal).
//
// A line is `NAME = EXPR`, `EXPR`, `clear NAME`, blank, or `# comment`. EXPR:
//   "text" (escapes \" and \\), a number, true, false, [] and [E, ...], NAME,
//   A.B.C(ARGS) (constructor, package function, static method, method with its self first, or a
//   command), and EXPR.method(ARGS) (EXPR is the first input).
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "zq/Array.hpp"

namespace scripthost {

using Value = std::shared_ptr<zqArray_tag>;

struct Options {
    std::vector<std::string> commandFolders;
    bool echo = false;
};

class ScriptHost {
public:
    explicit ScriptHost(Options options);
    ~ScriptHost();
    ScriptHost(const ScriptHost&) = delete;
    ScriptHost& operator=(const ScriptHost&) = delete;

    // Runs every line in order; false when a line failed (the next line still runs).
    bool run(std::istream& in, std::ostream& out);
    // One line; false when it failed (the error is printed).
    bool runLine(const std::string& line, std::ostream& out);
    // The value of a variable; null when there is none.
    Value variable(const std::string& name) const;

private:
    struct Parser;
    Value evaluate(Parser& parser);
    Value callNamed(const std::string& name, std::vector<Value> args);
    Value callMethod(const Value& self, const std::string& method, std::vector<Value> args);
    Value callCommand(const std::string& name, const std::vector<Value>& args);
    std::string show(const Value& value);
    std::string showObject(const zqArray_tag* array, std::size_t index);
    std::string numberOf(const void* scriptObject);

    Options fOptions;
    std::map<std::string, Value> fVariables;
    std::map<std::uint64_t, std::size_t> fNumbers;  // script object serial -> its number
    std::map<std::string, void*> fCommands;         // loaded command entries by name
};

} // namespace scripthost
