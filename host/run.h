#pragma once
// The run both front ends share: a fresh PC on the front end's host, the program on it
// until it ends (by itself, or because the host ends the run), and what the run leaves:
// the exit status, the tones played and the screen as it showed at the end. Then the
// end of a run of the command line: the --screenshot and --tones files.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/options.h"
#include "host/outputs.h"
#include "pc/host.h"
#include "pc/machine.h"
#include "pc/notes.h"
#include "platform/platform.h"

namespace host {

using ProgramEntry = std::function<void(platform::Platform&)>;

struct RunResult {
  int status = 0;
  std::vector<pc::Tone> tones;  // every tone and silence played, in order
  ScreenImage screen;  // what showed when the run ended, if asked for
};

// Runs a program (the real one when program is empty) until it ends; returns its exit
// status.
int RunProgram(platform::Platform& pf, const ProgramEntry& program);

// Starts a PC with config on host, runs the program (the real one when program is
// empty) on it and collects what the run leaves; the screen only with keep_screen,
// since composing it costs a run without --screenshot as much as a short run itself.
RunResult RunOnHost(pc::Host& host, const pc::MachineConfig& config, const ProgramEntry& program,
                    bool keep_screen = true);

// For a process that ends when its run ends (the command line's): each run's PC is
// left to the process's exit instead of being taken down piece by piece (its memory,
// its directory views, its host files: all the process's own, which the exit frees
// and closes at once). The process must then end with EndProcess.
void LeaveTeardownToExit();
// Flushes standard output and ends the process with status, without destructors.
[[noreturn]] void EndProcess(int status);

// The end of a run of the command line: writes --screenshot and --tones, reports each
// failure to write them, and the errors given, in one line on stderr, and returns the
// program's status, or 2 after any failure.
int FinishRun(const Options& options, int status, const ScreenImage& screen,
              const std::vector<pc::Tone>& tones, std::vector<std::string> errors = {});

}  // namespace host
