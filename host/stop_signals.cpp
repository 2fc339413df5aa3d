#include "host/stop_signals.h"

#include <atomic>
#include <csignal>

namespace host {
namespace {

std::atomic<bool> g_stop_requested{false};

extern "C" void OnStopSignal(int signal_number) {
  g_stop_requested.store(true);
  std::signal(signal_number, SIG_DFL);
}

}  // namespace

void CatchStopSignals() {
  g_stop_requested.store(false);
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

void RestoreStopSignals() {
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
}

bool StopRequested() { return g_stop_requested.load(); }

}  // namespace host
