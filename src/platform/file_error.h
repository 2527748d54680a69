#pragma once
// Why the last file operation failed, in words a person can act on ("Permission denied",
// "it is read-only", "not a regular file"). The file functions set it when they fail, as
// errno is set; a caller that reports a failure reads it at once.
#include <string>

namespace tesselin::platform {

struct FileError {
  enum class Kind {
    None,
    System,      // the system refused: code is the errno value
    NotRegular,  // a folder, a FIFO, a device: only regular files are read and written
    ReadOnly,    // the file may not be written (no write permission for the user, or mode without w)
    NulInPath,   // the path holds a NUL byte, which would cut the host path
    NotMapped,   // the path's drive letter stands for no host folder
    Busy,        // another program kept its folder locked for writing too long
  };
  Kind kind = Kind::None;
  int code = 0;
};

// The last failure told by a file function of this thread.
const FileError& LastFileError();
void SetLastFileError(FileError::Kind kind, int code = 0);
// Sets a System failure from errno (EACCES and EPERM stay the system's words).
void SetLastFileErrorFromErrno();
// The failure in words (ASCII): "Permission denied", "not a regular file", ...
std::string Describe(const FileError& error);

}  // namespace tesselin::platform
