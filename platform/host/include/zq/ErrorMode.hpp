#pragma once
// The host's error mode: one process-wide value, 0 at start. Its meaning is the host's; queries set
// it for their duration and restore it afterwards.

namespace matrix {

enum ErrorMode : int { ErrorModeDefault = 0 };

ErrorMode getErrorMode();
void setErrorMode(ErrorMode mode);
inline void setErrorMode(int mode) { setErrorMode(static_cast<ErrorMode>(mode)); }

} // namespace matrix
