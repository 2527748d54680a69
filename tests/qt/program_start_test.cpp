// The program as a user starts it, without a display or with options it does not know.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

struct ProgramRun {
  int status;
  std::string output;
};

// Runs the program through the shell with the display variables removed, and extra
// settings in front (such as DISPLAY=:97).
ProgramRun Start(const std::string& environment, const std::string& args) {
  std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + environment +
                        " '" TESSELIN_PROGRAM "' " + args + " 2>&1 </dev/null";
  ProgramRun run{-1, ""};
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

TEST(ProgramStart, WithoutADisplayItSaysSoAndNamesTheCommandLineMode) {
  // No display at all, and a display nobody serves (the toolkit would abort).
  for (const char* environment : {"", "DISPLAY=:97", "QT_QPA_PLATFORM=xcb DISPLAY=:97"}) {
    ProgramRun run = Start(environment, "--settings /dev/null/none.ini");
    EXPECT_EQ(run.status, 1) << environment << "\n" << run.output;
    EXPECT_NE(run.output.find("tesselin: no display"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("tesselin --list, --check or --save"), std::string::npos) << run.output;
  }
}

TEST(ProgramStart, UnknownSingleDashOptionsAreAWrongCommandLine) {
  for (const char* args : {"-bogus", "-platform", "-h-x", "stray"}) {
    ProgramRun run = Start("DISPLAY=:97", args);
    EXPECT_EQ(run.status, 2) << args << "\n" << run.output;
    EXPECT_NE(run.output.find("Try 'tesselin --help'."), std::string::npos) << run.output;
  }
}

}  // namespace
