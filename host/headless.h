#pragma once
// The headless runner: the null host's program time, input fed from a script, shots
// and tones recorded. Program time moves only while the program waits (a poll moves
// it by the null host's step, a delay by its length, a tone by its length), so a run
// is deterministic: the same script on the same files gives the same bytes.
//
// The run ends as if the window were closed (status 0) once the script has run out:
// every action applied and its last wait over, also in the middle of a delay. Without
// a script it ends once the start-up is over, at the first poll of the mouse while the
// driver's pointer shows (the program waits for a press in its main loop), or after 60 s of
// program time if that never comes (a screen that waits for a key).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/options.h"
#include "host/run.h"
#include "host/script.h"
#include "pc/host.h"
#include "pc/machine.h"
#include "pc/notes.h"

namespace host {

class HeadlessHost : public pc::NullHost {
 public:
  static constexpr int64_t kNoScriptLimit_us = 60LL * 1000000;

  // Without a script the run ends once the program is ready for input.
  HeadlessHost(double start_s, std::optional<Script> script);

  void Waiting(pc::WaitKind kind, double delay_s, pc::InputSink& input, const pc::FrameSource& frame) override;
  void Sound(uint32_t hz, uint32_t steps) override;

  // Shots that could not be written, one line each.
  const std::vector<std::string>& errors() const { return errors_; }
  int64_t elapsed_us() const { return elapsed_us_; }

 private:
  void Step(int64_t us, pc::InputSink& input, const pc::FrameSource& frame);
  // Program time moves on by `us`, for the PC's clock and the run's count alike.
  void MoveOn(int64_t us);
  // Applies the actions that are due; most polls find none, and pass by at once.
  void ApplyDue(pc::InputSink& input, const pc::FrameSource& frame) {
    if (elapsed_us_ >= next_action_us_) ApplyActions(input, frame);
  }
  void ApplyActions(pc::InputSink& input, const pc::FrameSource& frame);
  // When the next action of the script is due; never without one.
  int64_t NextActionUs() const;
  // Keeps when the next action is due, and the first moment at which a step must stop
  // for an action, the end of the script or the limit of a run without one.
  void SetNextAction();
  bool RunIsOver(pc::WaitKind kind, const pc::FrameSource& frame) const;
  // Every action applied and the script's last wait over.
  bool ScriptIsOver() const;

  std::optional<Script> script_;
  size_t next_ = 0;
  uint8_t buttons_ = 0;
  int64_t elapsed_us_ = 0;
  int64_t next_action_us_ = 0;
  int64_t next_stop_us_ = 0;
  std::vector<std::string> errors_;
};

struct HeadlessResult {
  int status = 0;
  std::vector<pc::Tone> tones;
  ScreenImage screen;               // what showed when the run ended
  std::vector<std::string> errors;  // shots that could not be written
  int64_t program_time_us = 0;
};

// Runs a program (the real one by default) on a fresh machine; script may be null.
// The result holds the last screen only with keep_screen.
HeadlessResult RunHeadlessMachine(const pc::MachineConfig& config, double clock_s, const Script* script,
                                  const ProgramEntry& program = {}, bool keep_screen = true);

// Parses a script text (relative shot paths from base_dir) and runs it; a bad script
// gives status 2 and its error line in errors.
HeadlessResult RunScriptText(std::string_view text, const std::filesystem::path& base_dir,
                             const pc::MachineConfig& config, double clock_s = 12 * 3600.0,
                             const ProgramEntry& program = {});

// The whole headless run of the command line: runs, writes --screenshot and --tones,
// reports failures to write on stderr (status 2 then) and returns the exit status.
int RunHeadless(const Options& options, const ProgramEntry& program = {});

}  // namespace host
