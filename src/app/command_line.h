#pragma once
// The command-line mode: --list, --check, --save and --diff, without a window and without input.
#include <cstdio>
#include <optional>

#include "app/options.h"

namespace tesselin {

// Exit statuses of the program.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;
// --diff answers as diff does: 0 nothing would change, 1 something would, 2 trouble.
inline constexpr int kExitDiffTrouble = 2;

// The parsed command line made to take effect (ApplyOptions; the help needs none), or
// nothing when it is wrong: err is told why, and the program ends with kExitUsage.
std::optional<Options> TakeOptions(ParsedOptions parsed, std::FILE* err);

// Runs the command of taken options (or prints the help); out gets the results, err the
// messages. Returns the exit status.
int RunCommand(const Options& options, std::FILE* out, std::FILE* err);

}  // namespace tesselin
