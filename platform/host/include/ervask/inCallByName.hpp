#pragma once
// Calls of host functions by name.
//
// Every name is looked up in a registry that starts with the default host functions (see
// DefaultHostFunctions below); a program or a test can replace one. A host function fills the
// output slots it answers; a slot it leaves alone stays null (a "missing output"). A failing host
// function throws; the exception reaches the caller of inCallByName unchanged.
#include <functional>
#include <string>
#include <vector>

struct zqArray_tag;

// Calls `functionName` with `inputCount` input arrays (owned by the caller, not changed) and fills
// `outputs[0 .. outputCount)` with new arrays owned by the caller. The slots are set to null first.
// When the function throws, the outputs it made are destroyed, the slots are null again and the
// exception goes on. An unknown name throws std::runtime_error("Undefined function '<name>'").
void inCallByName(int outputCount, zqArray_tag** outputs, int inputCount, zqArray_tag** inputs,
                  const char* functionName);

namespace zq {

using HostFunction =
    std::function<void(int outputCount, zqArray_tag** outputs, int inputCount, zqArray_tag** inputs)>;

// Registers `function` under `name`, replacing what was there (an empty function removes the
// name), and returns the previous function (empty when there was none).
HostFunction registerHostFunction(const std::string& name, HostFunction function);
bool hasHostFunction(const std::string& name);

// The names of the functions that are registered from the start. Without a real host they answer
// as a stand-alone program would:
//   "productInfo"(key)                    -> struct {Name: key, Version, Release, Date} of this build
//   "currentTime"()                       -> the local time as a day number (days since year 0,
//                                            the fraction is the time of day)
//   "timeVector"(day number)              -> 1 x 6 double [year month day hour minute second]
//   "formatTime"(date vector, pattern)    -> the pattern's tokens dddd ddd dd mmmm mmm mm yyyy YYYY
//                                            yy YY HH MM SS replaced; other characters kept
//   "modelParam"(model, parameter)        -> throws: no model is loaded in a stand-alone program
//   "arxml.util.swVersionOfModel"(text)   -> 1 x 3 double of the first three numbers of the text
//                                            ("1.5" gives 1 5 0); throws when it holds no number
//   "ravik.internal.buildInfoStore"(...)  -> throws: no build information without a host
//   "Velmora.Model.checksumOf"(model)     -> throws: the model is not loaded
//   "splitPath"(path)                     -> folder (before the last "/"), base name (up to its last
//                                            "."), extension ("." and what follows, or empty)
std::vector<std::string> defaultHostFunctionNames();

namespace testing {
// Replaces one function for a test (an empty function removes it).
void setHostFunction(const std::string& name, HostFunction function);
// Restores the registry to exactly the default functions.
void resetHostFunctions();
} // namespace testing

} // namespace zq
