/*
 * Keeps one failure record for each thread and puts it into words. A setter replaces the record
 * whole and success does not reset it, so it tells something only right after a call that failed.
 */
#include "platform/file_error.h"

#include <cerrno>
#include <cstring>

namespace tesselin::platform {

namespace {
thread_local FileError last;
}

const FileError& LastFileError() { return last; }

void SetLastFileError(FileError::Kind kind, int code) { last = FileError{kind, code}; }

// Call it before anything else that may change errno, such as a close on the way out.
void SetLastFileErrorFromErrno() { SetLastFileError(FileError::Kind::System, errno); }

std::string Describe(const FileError& error) {
  switch (error.kind) {
    case FileError::Kind::None:
      return "no error";
    case FileError::Kind::System:
      return error.code ? std::strerror(error.code) : "failed";
    case FileError::Kind::NotRegular:
      return "not a regular file";
    case FileError::Kind::ReadOnly:
      return "it is read-only";
    case FileError::Kind::NulInPath:
      return "the path holds a NUL byte";
    case FileError::Kind::NotMapped:
      return "its drive is not mapped";
    case FileError::Kind::Busy:
      return "another program is writing in its folder";
  }
  return "failed";
}

}  // namespace tesselin::platform
