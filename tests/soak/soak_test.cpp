// The soak test: thousands of random user actions on the whole program, each checked
// against the model of what the user asked for, some of the file operations killed on
// their way. MORVANTE_SOAK_ACTIONS sets the number of actions (the short run by
// default), MORVANTE_SOAK_SEED the seed, MORVANTE_SOAK_KILL_PERCENT the share of file
// operations killed.
#include "tests/soak/soak.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

constexpr uint64_t kDefaultSeed = 20261221;
constexpr int kShortRun = 1000;

uint64_t FromEnvironment(const char* name, uint64_t fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 0) : fallback;
}

TEST(Soak, RandomActionsChangeOnlyWhatTheUserAskedForAndKeepMemoryFlat) {
  soak::SoakOptions options;
  options.seed = FromEnvironment("MORVANTE_SOAK_SEED", kDefaultSeed);
  options.actions = static_cast<int>(FromEnvironment("MORVANTE_SOAK_ACTIONS", kShortRun));
  options.killPercent = static_cast<int>(FromEnvironment("MORVANTE_SOAK_KILL_PERCENT", uint64_t(options.killPercent)));
  const auto start = std::chrono::steady_clock::now();
  const soak::SoakReport report = soak::RunSoak(options);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::cout << "soak: seed " << options.seed << ", " << report.actions << " actions checked in " << seconds << " s ("
            << report.programSeconds << " s of program time), " << report.kills << " of them killed\n";
  for (const auto& [outcome, count] : report.outcomes) std::cout << "  " << count << " x " << outcome << "\n";
  const double perAction = soak::HeapGrowthPerAction(report.heap);
  const double growth = perAction * (report.heap.empty() ? 0 : report.heap.back().action - report.heap.front().action);
  if (!report.heap.empty()) {
    std::cout << "  heap " << report.heap.front().bytes << " -> " << report.heap.back().bytes << " bytes, files "
              << report.heap.front().files << " -> " << report.heap.back().files << "; growth " << perAction
              << " bytes an action, " << growth << " bytes over the run\n";
  }

  ASSERT_TRUE(report.failure.empty()) << report.failure << "rerun with MORVANTE_SOAK_SEED=" << options.seed
                                      << " MORVANTE_SOAK_ACTIONS=" << options.actions;
  EXPECT_EQ(report.actions, options.actions);
  // The kills came about: the run made file operations, and some of them were killed.
  if (options.killPercent > 0 && options.actions >= kShortRun) {
    EXPECT_GT(report.kills, 0);
  }
  // Memory stays flat. The DOS keeps, for the run, the DOS name it gave each host name
  // it has seen (so that a name never changes while the program runs), and a rename
  // is how new host names come about: up to 256 bytes each are allowed for that.
  // Beyond it, 64 KiB: a leak of one small block (16 bytes) an action passes that in
  // a run of 4,000 actions; the full run of 20,000 finds 2 bytes an action.
  const auto renames = report.outcomes.count("rename") ? report.outcomes.at("rename") : 0;
  EXPECT_LT(growth, 64 * 1024 + 256.0 * renames) << "the heap grows by " << perAction << " bytes an action";
}

// The checks see what no action asked for: each tampering is reported at the next
// check, with the seed.
TEST(Soak, ReportsWhatNoActionAskedFor) {
  using Tamper = soak::SoakOptions::Tamper;
  const struct {
    Tamper tamper;
    std::string expected;
  } kCases[] = {
      {Tamper::kRemoveAFile, "lost: C:\\"},
      {Tamper::kChangeAFile, "changed: C:\\"},
      {Tamper::kWriteAboveTheDrives, "created outside the drives"},
      {Tamper::kLeaveAPartFile, "left behind: "},
  };
  for (const auto& c : kCases) {
    soak::SoakOptions options;
    options.seed = 7;
    options.actions = 40;
    options.tamper = c.tamper;
    options.tamperAfter = 20;
    const soak::SoakReport report = soak::RunSoak(options);
    EXPECT_EQ(report.actions, 21);
    EXPECT_NE(report.failure.find("seed 7, action 21"), std::string::npos) << report.failure;
    EXPECT_NE(report.failure.find(c.expected), std::string::npos) << report.failure;
  }
}

// A kill that leaves a file of its operation neither whole old nor whole new is
// reported, with the seed and the killed action's number.
TEST(Soak, ReportsAKillThatLeavesAFileHalfWritten) {
  soak::SoakOptions options;
  options.seed = 7;
  options.actions = 400;
  options.killPercent = 100;
  options.tamper = soak::SoakOptions::Tamper::kHalveAFileAtAKill;
  options.tamperAfter = -1;
  const soak::SoakReport report = soak::RunSoak(options);
  EXPECT_EQ(report.kills, 0);
  EXPECT_NE(report.failure.find("seed 7, action " + std::to_string(report.actions) + ": "), std::string::npos)
      << report.failure;
  EXPECT_NE(report.failure.find("left the disk in none of the states it may leave"), std::string::npos)
      << report.failure;
}

}  // namespace
