#include "host/run.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "host/outputs.h"
#include "host/recorder.h"
#include "morvante/morvante.h"

namespace host {
namespace {
// Set once by main before any run; read by every run after.
bool teardown_at_exit = false;
}  // namespace

void LeaveTeardownToExit() { teardown_at_exit = true; }

void EndProcess(int status) {
  std::fflush(nullptr);
  std::_Exit(status);
}

int RunProgram(platform::Platform& pf, const ProgramEntry& program) {
  try {
    if (program) {
      program(pf);
    } else {
      morvante::RunMorvante(pf);
    }
  } catch (const pc::PowerOff& off) {
    return off.status;
  }
  return 0;
}

RunResult RunOnHost(pc::Host& host, const pc::MachineConfig& config, const ProgramEntry& program,
                    bool keep_screen) {
  ToneRecorder recorder(host);
  auto owned = std::make_unique<pc::Machine>(recorder, config);
  pc::Machine& machine = *owned;
  platform::Platform pf(machine);
  RunResult result;
  result.status = RunProgram(pf, program);
  result.tones = recorder.tones();
  // The machine ends here, so its framebuffer can be handed over rather than copied.
  if (keep_screen) result.screen.indices = machine.TakeComposed(result.screen.colours);
  // Taking the PC down costs a short run about a twentieth of its CPU; the exit does
  // the same at once. Nothing of it is left to save: DOS writes through to the host.
  if (teardown_at_exit) static_cast<void>(owned.release());
  return result;
}

int FinishRun(const Options& options, int status, const ScreenImage& screen,
              const std::vector<pc::Tone>& tones, std::vector<std::string> errors) {
  if (!options.screenshot.empty()) {
    if (std::string e = WriteScreenshot(options.screenshot, screen); !e.empty()) errors.push_back(e);
  }
  if (!options.tones.empty()) {
    if (std::string e = WriteTones(options.tones, tones); !e.empty()) errors.push_back(e);
  }
  for (const std::string& e : errors) std::fprintf(stderr, "morvante: %s\n", e.c_str());
  return errors.empty() ? status : 2;
}

}  // namespace host
