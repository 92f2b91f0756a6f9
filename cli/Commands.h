#pragma once
// The tool's commands and its entry point. Each command lives in its own file (NewCommand.cpp,
// CheckCommand.cpp, ...) and is registered in the table of Commands.cpp.
//
// To add a command: write `int RunFooCommand(const QStringList&, const tCliStreams&)` in
// cli/FooCommand.cpp, declare it below, add the file to velaquin_cli_lib in cli/CMakeLists.txt
// and one line to the command table in Commands.cpp.

#include <QStringList>

#include <span>

#include "CommandLine.h"

// `arguments` starts with the command's name; the result is the exit code (tExitCode).
using tCommandFunction = int (*)(const QStringList& arguments, const tCliStreams& streams);

struct tCommand {
  const char* Name;
  const char* Summary;  // one line for the tool's --help
  tCommandFunction Run;
};

// The registered commands, in the order the tool's --help lists them.
std::span<const tCommand> Commands();

// Runs the tool: `arguments` are the command-line arguments without the program name.
int RunCli(const QStringList& arguments, const tCliStreams& streams);

int RunNewCommand(const QStringList& arguments, const tCliStreams& streams);
int RunCheckCommand(const QStringList& arguments, const tCliStreams& streams);
int RunConvertCommand(const QStringList& arguments, const tCliStreams& streams);
int RunReportCommand(const QStringList& arguments, const tCliStreams& streams);
int RunSimulateCommand(const QStringList& arguments, const tCliStreams& streams);
int RunRenderCommand(const QStringList& arguments, const tCliStreams& streams);
int RunPolarCommand(const QStringList& arguments, const tCliStreams& streams);
int RunPlanCommand(const QStringList& arguments, const tCliStreams& streams);
