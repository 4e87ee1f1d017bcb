#pragma once
// A file written for the designer, put in place in one
// step: written beside its name and renamed over it, so that a failure
// half-way leaves what had the name before (maybe the designer's own file);
// a device or a pipe is written into, a directory or a socket refused
// (WriteFileBeside).
#include <string>
#include <string_view>

namespace qrk {

// The empty string when text is in place; else why not.
std::string WriteFileInPlace(const std::string& name, std::string_view text);
// Whether a file could be written there (not over a directory), found by
// making and removing the file that is written beside it, a device or a
// pipe left unopened; the empty string when it could.
std::string CheckWritable(const std::string& name);
// The exit status of a command that could not write name: 2 when name is
// no file to write at all (a directory, a socket), else 1.
int WriteFailureStatus(const std::string& name);

}  // namespace qrk
