#include "host/headless.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "host/outputs.h"
#include "host/stop_signals.h"

namespace host {
namespace {

constexpr int64_t kPollStep_us = static_cast<int64_t>(pc::NullHost::kPollStep_s * 1e6);

}  // namespace

HeadlessHost::HeadlessHost(double start_s, std::optional<Script> script)
    : pc::NullHost(start_s), script_(std::move(script)) {
  SetNextAction();
}

void HeadlessHost::SetNextAction() {
  next_action_us_ = NextActionUs();
  next_stop_us_ = script_ ? std::min(next_action_us_, script_->end_us) : kNoScriptLimit_us;
}

int64_t HeadlessHost::NextActionUs() const {
  return script_ && next_ < script_->actions.size() ? script_->actions[next_].at_us
                                                     : std::numeric_limits<int64_t>::max();
}

void HeadlessHost::Waiting(pc::WaitKind kind, double delay_s, pc::InputSink& input, const pc::FrameSource& frame) {
  if (StopRequested()) throw pc::PowerOff::Closed();
  ApplyDue(input, frame);
  if (RunIsOver(kind, frame)) throw pc::PowerOff::Closed();
  // A delay lasts its length; every other wait, and a delay of no length, is one poll
  // step, so that a program that waits always moves time on.
  int64_t step_us = kPollStep_us;
  if (kind == pc::WaitKind::kDelay && std::isfinite(delay_s) && delay_s > 0) {
    step_us = delay_s >= 86400.0 ? 86400LL * 1000000 : std::max<int64_t>(1, std::llround(delay_s * 1e6));
  }
  Step(step_us, input, frame);
}

// Moves program time on, stopping at each scripted moment on the way so that input
// and shots land exactly when they are due, even inside a long delay. The end of the
// script is such a moment too: the run ends there, as a window closed in the middle of
// a pause ends it at once; so does a stop signal at any of those moments.
void HeadlessHost::Step(int64_t us, pc::InputSink& input, const pc::FrameSource& frame) {
  // Most steps, every poll's among them, end before the next such moment (or the limit
  // of a run without a script): time moves on, and nothing else is due.
  if (us < next_stop_us_ - elapsed_us_) {
    MoveOn(us);
    if (StopRequested()) throw pc::PowerOff::Closed();
    return;
  }
  while (us > 0) {
    int64_t chunk = us;
    // A script's next such moment, kept up to date as its actions are applied.
    if (script_ && next_stop_us_ > elapsed_us_) chunk = std::min(chunk, next_stop_us_ - elapsed_us_);
    MoveOn(chunk);
    us -= chunk;
    if (StopRequested()) throw pc::PowerOff::Closed();
    ApplyDue(input, frame);
    if (ScriptIsOver()) throw pc::PowerOff::Closed();
  }
}

void HeadlessHost::Sound(uint32_t, uint32_t steps) {
  MoveOn(static_cast<int64_t>(steps) * 2500);
}

void HeadlessHost::MoveOn(int64_t us) {
  AdvanceUs(us);
  elapsed_us_ += us;
}

void HeadlessHost::ApplyActions(pc::InputSink& input, const pc::FrameSource& frame) {
  if (!script_) return;
  while (next_ < script_->actions.size() && script_->actions[next_].at_us <= elapsed_us_) {
    const ScriptAction& a = script_->actions[next_++];
    switch (a.kind) {
      case ScriptAction::Kind::kMove:
        input.MouseMoved(a.x, a.y);
        break;
      case ScriptAction::Kind::kDown:
        buttons_ |= a.buttons;
        input.MouseButtons(buttons_);
        break;
      case ScriptAction::Kind::kUp:
        buttons_ &= static_cast<uint8_t>(~a.buttons);
        input.MouseButtons(buttons_);
        break;
      case ScriptAction::Kind::kKey:
        input.KeyPressed(a.character, a.scan_code);
        break;
      case ScriptAction::Kind::kShot: {
        const std::string error = WriteScreenshot(a.path, ComposeScreen(frame));
        if (!error.empty()) errors_.push_back("shot on line " + std::to_string(a.line) + ": " + error);
        break;
      }
    }
  }
  SetNextAction();
}

bool HeadlessHost::ScriptIsOver() const {
  return script_ && next_ >= script_->actions.size() && elapsed_us_ >= script_->end_us;
}

bool HeadlessHost::RunIsOver(pc::WaitKind kind, const pc::FrameSource& frame) const {
  if (script_) return ScriptIsOver();
  if (elapsed_us_ >= kNoScriptLimit_us) return true;
  return kind == pc::WaitKind::kMouse && frame.PointerVisible();
}

HeadlessResult RunHeadlessMachine(const pc::MachineConfig& config, double clock_s, const Script* script,
                                  const ProgramEntry& program, bool keep_screen) {
  HeadlessHost host(clock_s, script != nullptr ? std::optional<Script>(*script) : std::nullopt);
  RunResult run = RunOnHost(host, config, program, keep_screen);
  HeadlessResult result;
  result.status = run.status;
  result.tones = std::move(run.tones);
  result.screen = std::move(run.screen);
  result.errors = host.errors();
  result.program_time_us = host.elapsed_us();
  return result;
}

HeadlessResult RunScriptText(std::string_view text, const std::filesystem::path& base_dir,
                             const pc::MachineConfig& config, double clock_s, const ProgramEntry& program) {
  const ScriptParse parse = ParseScript(text, base_dir);
  if (!parse.ok()) {
    HeadlessResult bad;
    bad.status = 2;
    bad.errors.push_back("line " + std::to_string(parse.error_line) + ": " + parse.error);
    return bad;
  }
  return RunHeadlessMachine(config, clock_s, &parse.script, program);
}

int RunHeadless(const Options& options, const ProgramEntry& program) {
  // SIGHUP, SIGTERM and Ctrl+C end the run as the end of its script does, at the
  // program's next wait; the outputs are written as after any other end.
  HeadlessResult result;
  {
    const CaughtStopSignals caught;
    result = RunHeadlessMachine(options.machine, options.clock_s, options.has_script ? &options.script : nullptr,
                                program, !options.screenshot.empty());
  }
  return FinishRun(options, result.status, result.screen, result.tones, result.errors);
}

}  // namespace host
