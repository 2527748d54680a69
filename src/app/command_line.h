#pragma once
// The command-line mode: --list, --check and --save, without a window and without input.
#include <cstdio>
#include <string>
#include <vector>

#include "app/options.h"

namespace tesselin {

// Exit statuses of the program.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// Runs a command of the applied options (ApplyOptions done); out gets the results, err the
// messages. Returns the exit status.
int RunCommand(const Options& options, std::FILE* out, std::FILE* err);

// The whole command-line mode: parses, applies and runs (or prints the help). For a command
// line without a command it does nothing and sets wantsWindow.
int RunCommandLine(const std::vector<std::string>& args, std::FILE* out, std::FILE* err, bool& wantsWindow);

}  // namespace tesselin
