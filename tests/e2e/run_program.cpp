// End-to-end harness: bind, run under Wine, read the launcher's report.
#include "run_program.h"
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include "lib/bind.h"
#include "lib/file_bytes.h"

// Builds each test program's executable and runs it under Wine through a launcher, collecting the
// launcher's own status, everything printed, and the exit code parsed from the launcher's report.
// RunSource assembles source and hands the image to RunImage. RunImage binds the image into the
// engine read from the build folder, writes the result into a scratch or given directory, makes
// any relative working directory, and calls RunExe. RunExe builds one shell command and sends its
// output to a file beside the executable. ScratchDir names its directory after the running test
// and wipes it first, so it needs a current test.
std::string BuildPath(const std::string& name) { return std::string(YELTO_BUILD_DIR) + "/" + name; }

std::string ScratchDir() {
  const testing::TestInfo* t = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(t->test_suite_name()) + "." + t->name();
  // Keeps the test name a single path component, so a name such as "Suite/Case.a/1" makes no
  // nested folders.
  for (char& c : name)
    if (c == '/') c = '_';
  std::string dir = BuildPath("e2e-scratch/" + name);
  std::string cmd = "rm -rf '" + dir + "' && mkdir -p '" + dir + "'";
  if (system(cmd.c_str()) != 0) ADD_FAILURE() << "cannot make " << dir;
  return dir;
}

// Single quotes make the shell take spaces and other special characters literally.
static std::string Quote(const std::string& s) { return "'" + s + "'"; }

ProgramRun RunExe(const std::string& exePath, const std::vector<std::string>& args,
                  const std::string& env, const std::string& launcher, const std::string& workDir,
                  const std::string& input, const std::string& desktop) {
  // An empty workDir leaves the command in the test process's own directory.
  std::string cd = workDir.empty() ? std::string() : "cd " + Quote(workDir) + " && ";
  std::string cmd = cd + env + " " + Quote(std::string(YELTO_SOURCE_DIR) + "/scripts/wine-run.sh") + " " +
                    (desktop.empty() ? "" : "explorer " + Quote("/desktop=" + desktop + ",1024x768") + " ") +
                    Quote(BuildPath(launcher)) + " " + Quote(exePath);
  for (const std::string& a : args) cmd += " " + Quote(a);
  // Output goes to a file, not a pipe: Wine's background processes inherit
  // the descriptors and would hold a pipe open long after the program ended.
  std::string outPath = exePath + ".out";
  // Without input, a program reading standard input sees its end at once.
  std::string inPath = "/dev/null";
  if (!input.empty()) {
    inPath = exePath + ".in";
    if (!WriteFileBytes(inPath, std::vector<uint8_t>(input.begin(), input.end())))
      ADD_FAILURE() << "cannot write " << inPath;
  }
  cmd += " >" + Quote(outPath) + " 2>&1 <" + Quote(inPath);
  ProgramRun run;
  int status = system(cmd.c_str());
  // The shell could not start, so the run stays unstarted with LauncherCode -1.
  if (status == -1) return run;
  // A launcher killed by a signal leaves LauncherCode at -1.
  if (WIFEXITED(status)) run.LauncherCode = WEXITSTATUS(status);
  std::vector<uint8_t> bytes;
  ReadFileBytes(outPath, bytes);
  run.Output.assign(bytes.begin(), bytes.end());
  // The last report counts; 10 skips "exit code ", so "exit code 107" gives 107.
  size_t at = run.Output.rfind("exit code ");
  if (at != std::string::npos) {
    run.Started = true;
    run.ExitCode = (uint32_t)strtoul(run.Output.c_str() + at + 10, nullptr, 10);
  }
  return run;
}

std::string AlsaCaptureEnv(const std::string& dir) {
  std::string config = dir + "/asound.conf";
  // The null slave discards sound, while the file plugin appends the raw stream to capture.raw.
  std::string text = "pcm.!default { type file slave.pcm { type null } file \"" + dir +
                     "/capture.raw\" format \"raw\" truncate false }\n";
  if (!WriteFileBytes(config, std::vector<uint8_t>(text.begin(), text.end()))) ADD_FAILURE() << "cannot write " << config;
  return "ALSA_CONFIG_PATH=" + Quote(config);
}

ProgramRun RunImage(const std::vector<uint8_t>& image, const RunOptions& options) {
  std::vector<uint8_t> engineBytes, bound;
  // An empty or relative WorkDir puts the executable in a fresh scratch directory; an absolute one
  // takes it as given.
  std::string error, dir = options.WorkDir.empty() || options.WorkDir[0] != '/' ? ScratchDir() : options.WorkDir;
  if (!ReadFileBytes(BuildPath(options.Engine), engineBytes)) {
    ADD_FAILURE() << "cannot read " << options.Engine;
    return ProgramRun();
  }
  if (!BindImage(engineBytes, image, bound, error)) {
    ADD_FAILURE() << "bind failed: " << error;
    return ProgramRun();
  }
  std::string exe = dir + "/" + options.ExeName;
  if (!WriteFileBytes(exe, bound)) ADD_FAILURE() << "cannot write " << exe;
  std::string work = options.WorkDir;
  // A relative name becomes a folder inside dir; an empty name stays empty so RunExe changes no
  // directory.
  if (!work.empty() && work[0] != '/') {
    work = dir + "/" + work;
    if (system(("mkdir -p " + Quote(work)).c_str()) != 0) ADD_FAILURE() << "cannot make " << work;
  }
  ProgramRun run = RunExe(exe, options.Args, options.Env, options.Launcher, work, options.Stdin, options.Desktop);
  run.WorkDir = work;
  return run;
}

ProgramRun RunSource(const std::string& source, const RunOptions& options) {
  std::string error;
  std::vector<uint8_t> image = AssembleOrEmpty(source, &error);
  // EXPECT rather than ASSERT, since a gtest ASSERT can only return from a void function.
  EXPECT_FALSE(image.empty()) << error;
  if (image.empty()) return ProgramRun();
  return RunImage(image, options);
}
