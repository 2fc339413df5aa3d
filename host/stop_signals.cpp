#include "host/stop_signals.h"

#include <atomic>
#include <csignal>

namespace host {
namespace {

constexpr int kStopSignals[] = {SIGHUP, SIGINT, SIGTERM};
constexpr int kCount = sizeof(kStopSignals) / sizeof(kStopSignals[0]);

std::atomic<bool> g_stop_requested{false};
struct sigaction g_before[kCount];
bool g_caught = false;

// The first of the signals only asks for the stop; it leaves all of them at their
// default action, so that the next one ends the process.
extern "C" void OnStopSignal(int) {
  g_stop_requested.store(true);
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  for (const int s : kStopSignals) sigaction(s, &fallback, nullptr);
}

}  // namespace

void CatchStopSignals() {
  if (g_caught) RestoreStopSignals();
  g_stop_requested.store(false);
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (const int s : kStopSignals) sigaddset(&action.sa_mask, s);
  for (int i = 0; i < kCount; ++i) {
    sigaction(kStopSignals[i], nullptr, &g_before[i]);
    // A hangup that the user asked to ignore (nohup) stays ignored. Ctrl+C is caught
    // all the same: a shell ignores it for the jobs it starts in the background.
    if (kStopSignals[i] == SIGHUP && g_before[i].sa_handler == SIG_IGN) continue;
    sigaction(kStopSignals[i], &action, nullptr);
  }
  g_caught = true;
}

void RestoreStopSignals() {
  if (!g_caught) return;
  for (int i = 0; i < kCount; ++i) sigaction(kStopSignals[i], &g_before[i], nullptr);
  g_caught = false;
  g_stop_requested.store(false);
}

bool StopRequested() { return g_stop_requested.load(); }

}  // namespace host
