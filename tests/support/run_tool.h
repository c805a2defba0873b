/*
 * Forks a child whose stdout and stderr go to two files in the given folder, waits for it to end,
 * then reads the files into the result and removes them.
 */
#pragma once

// Runs a program of the build with its output captured, for the tool tests.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/file_test_support.h"

namespace ordax::test {

struct ToolRun {
  int Status = -1;
  std::string Out, Err;
};

inline ToolRun RunTool(const std::string& program, const ScratchFolder& dir,
                       std::vector<std::string> args) {
  // The names are fixed, so two runs at the same time must not share a folder.
  const std::string out = dir / "tool.out", err = dir / "tool.err";
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(o, 1);
    ::dup2(e, 2);
    // The program's name goes in before the pointers are taken, because the insert moves the
    // strings.
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ToolRun r;
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A program that could not be run gives 127, one ended by a signal -1.
  r.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.Out = ReadBytes(out);
  r.Err = ReadBytes(err);
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return r;
}

}  // namespace ordax::test
