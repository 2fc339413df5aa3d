#include "tests/soak/soak.h"

#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

#include "morvante/handlers.h"
#include "morvante/morvante.h"
#include "panes/records.h"
#include "platform/platform.h"
#include "screentext/layout.h"
#include "tests/soak/heap_count.h"
#include "tests/soak/kill.h"
#include "tests/soak/soak_host.h"
#include "tests/soak/tree.h"
#include "tests/soak/user_model.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_pc.h"

// The run: the program's own start-up and main loop on the test thread, the host
// calling back at every settled moment. There the soak checks the last action (the
// loop the program is in, the disk against the model, each pane's icon list against
// the model's), then draws the next action, tells the model and queues its input.
// Some of the actions that make a file operation are killed at one of its host calls:
// the machine goes down there, the disk must hold one of the states the operation may
// leave, whole, and the program starts again on it.
namespace soak {
namespace {

namespace fs = std::filesystem;
using morvante::LayoutOf;
namespace buttons = morvante::buttons;
namespace rows = morvante::rows;

pc::MachineConfig ConfigOf(const DiskModel& disk, KillSwitch& kills) {
  pc::MachineConfig config;
  config.dos.faults = &kills;
  for (const DriveModel& d : disk.drives) {
    pc::DriveMapping m;
    m.letter = d.letter;
    m.directory = d.root;
    m.read_only = d.readOnly;
    m.free_bytes = d.freeBytes;
    config.dos.drives.push_back(m);
  }
  return config;
}

class Run {
 public:
  Run(const SoakOptions& options, SoakReport& report, const fs::path& base)
      : options_(options), report_(report), rng_(options.seed), disk_(MakeTree(rng_, base)), model_(disk_) {
    host_.onSettled = [this](pc::WaitKind kind) { Settled(kind); };
  }

  // One start of the program after another: the exit area ends one, and so does a
  // kill, and the next starts on the same drives, as a user starts it again.
  void Go() {
    for (;;) {
      session_.reset();
      descriptors_ = OpenDescriptors();
      session_ = std::make_unique<Session>(host_, ConfigOf(disk_, kills_));
      try {
        morvante::StartUp(program());
        morvante::MainLoop(program(), session_->handlers);
      } catch (const pc::PowerOff& off) {
        if (off.status == 0 && model_.exited()) {
          model_.StartedAgain();
          disk_.FreshRunNames();
          continue;
        }
        if (off.status == SoakHost::kHung)
          Fail("the program did not come back to a loop that waits for the user");
        else if (off.status != SoakHost::kEnded && off.status != SoakHost::kFailed)
          Fail("the program ended with status " + std::to_string(off.status));
      } catch (const Kill& kill) {
        // The machine goes down with its files as the kill found them. Every host
        // call closes what it opened for itself also when the kill throws out of it,
        // so nothing of the killed start stays open (no hidden file stays locked).
        session_.reset();
        for (const int fd : OpenDescriptors())
          if (!descriptors_.count(fd)) {
            Fail("the killed start left descriptor " + std::to_string(fd) + " open");
            break;
          }
        if (AfterKill(kill)) {
          disk_.FreshRunNames();
          kills_.Revive();
          host_.Drop();
          continue;
        }
      }
      break;
    }
    report_.programSeconds = host_.Elapsed();
  }

 private:
  void Fail(const std::string& what) {
    if (!report_.failure.empty()) return;
    std::ostringstream out;
    out << "seed " << options_.seed << ", action " << report_.actions << ": " << what << "\nlast actions:\n";
    for (const std::string& line : log_) out << "  " << line << "\n";
    report_.failure = out.str();
  }

  // After a kill in the last action's file operation: the disk must hold one of the
  // states the operation may leave, and apart from its names nothing else may have
  // changed. The state found is the model's from now on. False after a failure.
  bool AfterKill(const Kill& kill) {
    const InFlight& flight = *model_.inFlight();
    if (options_.tamper == SoakOptions::Tamper::kHalveAFileAtAKill && report_.kills == 0) HalveAFile(flight);
    // Hidden files of unfinished creates may stand where the operation makes files.
    std::set<fs::path> mayHoldParts = mayHoldParts_;
    for (const std::string& dir : flight.makesIn) mayHoldParts.insert(disk_.HostDir(dir));
    // States may hold the same bytes (a copy over a file of the same bytes, a SAVE of
    // the colour saved before): the found one is named by all that fit.
    std::string found, label;
    std::optional<DiskModel> adopted;
    for (size_t s = 0; s < flight.states.size(); ++s) {
      DiskModel state = disk_;
      flight.Apply(state, s);
      const std::string diff = state.Diff(mayHoldParts);
      if (!diff.empty()) {
        found += "against \"" + flight.states[s].label + "\":\n" + diff;
        continue;
      }
      label += (label.empty() ? "" : " or ") + flight.states[s].label;
      if (!adopted) adopted = std::move(state);
    }
    const std::string at = "killed at host call " + std::to_string(kill.number) + " (" + ChangeName(kill.call) + ")";
    if (!log_.empty()) log_.back() += "; " + at + ": " + (adopted ? label : "no state fits");
    if (adopted) {
      disk_ = std::move(*adopted);
      mayHoldParts_ = std::move(mayHoldParts);
      model_.KilledOnTheWay(label);
      ++report_.kills;
      killedLast_ = true;
      return true;
    }
    ++report_.actions;
    Fail(flight.what + " " + at + " left the disk in none of the states it may leave:\n" + found);
    return false;
  }

  void Settled(pc::WaitKind kind) {
    if (started_) Check(kind);
    if (!report_.failure.empty()) throw pc::PowerOff{SoakHost::kFailed};
    started_ = true;
    if (report_.actions == options_.tamperAfter) Tamper();
    const int warmUp = options_.actions / 10;
    const int every = std::max(1, (options_.actions - warmUp) / 200);
    if (report_.actions >= warmUp && (report_.actions - warmUp) % every == 0) {
      report_.heap.push_back(
          {report_.actions, static_cast<double>(disk_.FileCount()), static_cast<double>(LiveHeapBytes())});
    }
    if (report_.actions >= options_.actions) throw pc::PowerOff{SoakHost::kEnded};
    Next();
  }

  void Check(pc::WaitKind kind) {
    ++report_.actions;
    ++report_.outcomes[model_.outcome()];
    const bool form = kind == pc::WaitKind::kKeyboard;
    if (form != (model_.where() == Where::kForm)) {
      Fail(std::string("the program waits for ") + (form ? "keys" : "the mouse") + ", the model expected " +
           WhereName(model_.where()));
      return;
    }
    if (program().backgroundColour != model_.colour()) {
      Fail("the background colour is " + std::to_string(program().backgroundColour) + ", the user chose " +
           std::to_string(model_.colour()));
      return;
    }
    // The directories the program has read since its start hold no hidden files of
    // creates any more: the panes' and those of a file operation it made.
    for (int side = 1; side <= 2; ++side) mayHoldParts_.erase(disk_.HostDir(program().pane(side).path));
    if (const InFlight* flight = model_.inFlight(); flight != nullptr && !killedLast_) {
      for (const InFlight::Name& n : flight->names) mayHoldParts_.erase(disk_.HostDir(n.dir));
      int& calls = callsOf_[flight->what];
      calls = std::max(calls, kills_.calls());
    }
    if (const std::string diff = disk_.Diff(mayHoldParts_); !diff.empty()) {
      Fail("the disk is not what the actions asked for:\n" + diff);
      return;
    }
    for (int side = 1; side <= 2; ++side) {
      const morvante::Pane& pane = program().pane(side);
      // The page is a whole page, and one that shows icons when there are any.
      if (pane.iconPage % 32 != 0 || (pane.iconPage > 0 && pane.iconPage >= pane.iconCount)) {
        Fail("pane " + std::to_string(side) + " shows page " + std::to_string(pane.iconPage) + " of " +
             std::to_string(pane.iconCount) + " icons");
        return;
      }
      const std::vector<std::string> expected = disk_.IconNames(pane.path);
      std::vector<std::string> shown;
      if (pane.noIcons == 0)
        for (int i = 0; i < pane.iconCount; ++i)
          shown.push_back(morvante::TrimSpaces(pane.iconNames[static_cast<size_t>(i)]));
      if (shown != expected) {
        std::ostringstream out;
        out << "pane " << side << " on " << pane.path << " lists " << shown.size() << " icons, the disk holds "
            << expected.size() << ":";
        for (const auto& n : shown) out << " " << n;
        out << " /";
        for (const auto& n : expected) out << " " << n;
        Fail(out.str());
        return;
      }
    }
  }

  // What no action asked for, done to the host behind the program's back.
  void Tamper() {
    const DriveModel& c = *disk_.Drive('C');
    const fs::path first = c.root / c.tree.children.begin()->second.host;
    switch (options_.tamper) {
      case SoakOptions::Tamper::kNone:
        return;
      case SoakOptions::Tamper::kRemoveAFile:
        fs::remove(first);
        return;
      case SoakOptions::Tamper::kChangeAFile:
        std::ofstream(first, std::ios::binary | std::ios::app) << "x";
        return;
      case SoakOptions::Tamper::kWriteAboveTheDrives:
        std::ofstream(disk_.base / "STRAY.ICO") << "x";
        return;
      case SoakOptions::Tamper::kLeaveAPartFile:
        std::ofstream(disk_.HostDir(program().pane(1).path) / ".morvante-00c0ffee00c0ffee.part") << "x";
        return;
      case SoakOptions::Tamper::kHalveAFileAtAKill:
        return;
    }
  }

  // A file of the operation's names cut to half the bytes of one of its states.
  void HalveAFile(const InFlight& flight) {
    for (size_t i = 0; i < flight.names.size(); ++i) {
      for (const InFlight::State& state : flight.states) {
        const std::optional<Node>& node = state.nodes[i];
        if (!node || node->content.size() < 2) continue;
        const fs::path file = disk_.HostDir(flight.names[i].dir) / node->host;
        fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << node->content.substr(0, node->content.size() / 2);
        return;
      }
    }
  }

  // Input ---------------------------------------------------------------------------

  double Start() const { return host_.Elapsed() + 0.01; }
  void Move(double t, Point p) { host_.Add({.at_s = t, .kind = SoakHost::Input::kMove, .x = p.x, .y = p.y}); }
  void Buttons(double t, int bits) {
    host_.Add({.at_s = t, .kind = SoakHost::Input::kButtons, .bits = static_cast<uint8_t>(bits)});
  }

  void Click(Point p, int button) {
    Describe() << "click " << (button == 1 ? "left" : "right") << " (" << p.x << "," << p.y << ")";
    model_.Press(p, button, false, p, program().panes);
    const double t = Start();
    Move(t, p);
    Buttons(t, button);
    Buttons(t + 0.05, 0);
  }

  void Drag(Point from, Point to, int button) {
    Describe() << "drag " << (button == 1 ? "left" : "right") << " (" << from.x << "," << from.y << ")->(" << to.x
               << "," << to.y << ")";
    model_.Press(from, button, true, to, program().panes);
    const double t = Start();
    Move(t, from);
    Buttons(t, button);
    Move(t + 0.4, to);
    Buttons(t + 0.7, 0);
  }

  void Type(const std::vector<uint8_t>& keys) {
    std::ostringstream& d = Describe();
    d << "keys";
    for (uint8_t k : keys) d << " " << int{k};
    model_.Keys(keys);
    double t = Start();
    for (size_t i = 0; i < keys.size(); ++i, t += 0.1) {
      SoakHost::Input in{.at_s = t, .kind = SoakHost::Input::kKey, .character = keys[i]};
      if (keys[i] == 0 && i + 1 < keys.size()) in.scan = keys[++i];
      host_.Add(in);
    }
  }

  std::ostringstream& Describe() {
    line_.str("");
    const auto& l = program().pane(1);
    const auto& r = program().pane(2);
    line_ << "#" << report_.actions + 1 << " in " << WhereName(model_.where()) << " [" << l.path << " p" << l.iconPage
          << " | " << r.path << " p" << r.iconPage << "]: ";
    return line_;
  }
  void Logged() {
    line_ << " -> " << WhereName(model_.where()) << ", " << model_.outcome();
    log_.push_back(line_.str());
    if (log_.size() > 16) log_.pop_front();
  }

  // Points ----------------------------------------------------------------------------

  Point Anywhere() { return {rng_.Between(0, 639), rng_.Between(0, 479)}; }
  Point In(int x1, int x2, int y1, int y2) { return {rng_.Between(x1, x2), rng_.Between(y1, y2)}; }
  // A point in a cell of the side's grid, mostly one that holds an icon.
  Point Cell(int side) {
    const morvante::Pane& pane = program().pane(side);
    const int onPage = std::clamp(pane.iconCount - pane.iconPage, 1, 32);
    const int cell = rng_.Chance(85) ? rng_.Between(1, onPage) : rng_.Between(1, 32);
    const int column = (cell - 1) % 4, row = (cell - 1) / 4;
    const int x0 = LayoutOf(side).firstCellX + rows::kIconColumnPitch * column;
    const int y0 = rows::kIconCellRows.lo + rows::kIconRowPitch * row;
    return In(x0, x0 + rows::kIconColumnPitch - 1, std::max<int>(y0, rows::kDragRows.lo), y0 + rows::kIconRowPitch - 1);
  }
  Point Button(morvante::Span ys) { return In(buttons::kColumn.lo, buttons::kColumn.hi, ys.lo, ys.hi); }
  // Drive letters, directory names and page buttons, to walk the tree.
  Point Navigation() {
    const auto& l = LayoutOf(rng_.Between(1, 2));
    switch (rng_.Between(0, 3)) {
      case 0:
        return In(l.driveHit.lo, l.driveHit.hi, 25, 94);
      case 1:
        return In(l.dirHit.lo, l.dirHit.hi, 25, 94);
      case 2:
        return In(l.pageUpHit.lo, l.pageUpHit.hi, rows::kPageButtons.lo, rows::kPageButtons.hi);
      default:
        return In(l.pageDownHit.lo, l.pageDownHit.hi, rows::kPageButtons.lo, rows::kPageButtons.hi);
    }
  }
  // Anywhere but the exit area, which would end the run.
  Point Safe() {
    Point p = Anywhere();
    while (model_.IsExit(p)) p = Anywhere();
    return p;
  }
  int AnyButton() { return rng_.Chance(4) ? 3 : rng_.Chance(50) ? 1 : 2; }
  // A point on or next to an edge of an icon area, of its grid or of its drag presses.
  Point Edge() {
    const auto& l = LayoutOf(rng_.Between(1, 2));
    const std::vector<int> xs{l.iconArea.lo - 1, l.iconArea.lo,     l.dragHit.lo - 1,
                              l.dragHit.lo,      l.dragHit.hi,      l.dragHit.hi + 1,
                              l.iconArea.hi,     l.iconArea.hi + 1, l.firstCellX + 4 * 76 - 1};
    const std::vector<int> ys{rows::kIconCellRows.lo - 1, rows::kIconCellRows.lo, rows::kDragRows.lo - 1,
                              rows::kDragRows.lo,         rows::kIconArea.hi,     rows::kIconArea.hi + 1};
    Point p = In(l.iconArea.lo, l.iconArea.hi, rows::kDragRows.lo, rows::kIconArea.hi);
    if (rng_.Chance(60)) p.x = rng_.Pick(xs);
    if (rng_.Chance(60)) p.y = rng_.Pick(ys);
    return p;
  }

  std::vector<uint8_t> Keys(bool naming) {
    static const std::string kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static const std::string kOdd = ":;<=>?@ .*~[]+,/\\|\"'!#$%&()-^_`{}";
    std::vector<uint8_t> keys;
    const int n = rng_.Between(1, naming ? 9 : 4);
    for (int i = 0; i < n; ++i) {
      const int r = rng_.Between(1, 100);
      if (r <= 70)
        keys.push_back(static_cast<uint8_t>(kLetters[static_cast<size_t>(rng_.Between(0, 61))]));
      else if (r <= 80)
        keys.push_back(static_cast<uint8_t>(kOdd[static_cast<size_t>(rng_.Between(0, 33))]));
      else if (r <= 88)
        keys.push_back(8);
      else if (r <= 92)
        keys.insert(keys.end(), {0, static_cast<uint8_t>(rng_.Chance(50) ? 0x48 : 0x3B)});
      else
        keys.push_back(static_cast<uint8_t>(rng_.Chance(50) ? 9 : 200));
    }
    if (naming && rng_.Chance(75)) keys.push_back(rng_.Chance(85) ? 13 : 27);
    return keys;
  }

  // Actions ---------------------------------------------------------------------------

  void Next() {
    Plan();
    // A file operation is killed at one of the host calls that one of its kind made
    // before (the first of each kind goes whole, and counts them). One that puts a
    // file in the place of another of other bytes, rare and the longest way through
    // the host, is killed three times as often.
    int killAt = 0;
    const InFlight* flight = model_.inFlight();
    if (flight != nullptr) {
      const auto known = callsOf_.find(flight->what);
      const int percent = std::min(100, options_.killPercent * (flight->replacesOtherBytes ? 3 : 1));
      if (known != callsOf_.end() && known->second > 0 && rng_.Chance(percent)) killAt = rng_.Between(1, known->second);
    }
    kills_.Arm(killAt);
    killedLast_ = false;
  }

  void Plan() {
    const int r = rng_.Between(1, 100);
    switch (model_.where()) {
      case Where::kMain:
        if (r <= 35) {
          const int side = rng_.Between(1, 2);
          const Point to = rng_.Chance(75) ? Cell(3 - side) : rng_.Chance(50) ? Edge() : Safe();
          Drag(rng_.Chance(90) ? Cell(side) : Edge(), to, AnyButton());
        } else if (r <= 40)
          Drag(Safe(), Safe(), AnyButton());
        else if (r <= 62)
          Click(Safe(), AnyButton());
        else if (r <= 82)
          Click(Navigation(), AnyButton());
        else if (r <= 86)
          Click(Button(buttons::kDelete), AnyButton());
        else if (r <= 90)
          Click(Button(buttons::kRename), AnyButton());
        else if (r <= 93)
          Click(Button(buttons::kBackground), AnyButton());
        else if (r <= 96)
          Click(Button(buttons::kHelp), AnyButton());
        else if (r <= 99 || rng_.Chance(80))
          Type(Keys(false));
        else
          Click(In(buttons::kColumn.lo, buttons::kColumn.hi, 25, buttons::kExit.hi), AnyButton());
        break;
      case Where::kColour:
        if (r <= 25)
          Click(In(280, 301, 75, 87), 1);
        else if (r <= 45)
          Click(In(330, 351, 75, 87), 1);
        else if (r <= 58)
          Click(In(280, 351, 35, 47), AnyButton());
        else if (r <= 73)
          Click(In(280, 351, 55, 67), AnyButton());
        else if (r <= 88)
          Click(Safe(), AnyButton());
        else
          Drag(Safe(), Safe(), AnyButton());
        break;
      case Where::kHelpMenu:
        if (r <= 50)
          Click(In(268, 370, 12, 94), AnyButton());
        else if (r <= 80)
          Click(Safe(), AnyButton());
        else
          Drag(Safe(), Safe(), AnyButton());
        break;
      case Where::kHelpTopic:
        if (r <= 50)
          Click(In(288, 350, 100, 113), AnyButton());
        else if (r <= 80)
          Click(Safe(), AnyButton());
        else if (r <= 90)
          Drag(Safe(), Safe(), AnyButton());
        else
          Type(Keys(false));
        break;
      case Where::kDelete:
        if (r <= 20)
          Click(rng_.Chance(90) ? Cell(rng_.Between(1, 2)) : Edge(), 1);
        else if (r <= 45)
          Click(Safe(), AnyButton());
        else if (r <= 55)
          Drag(Cell(rng_.Between(1, 2)), Safe(), AnyButton());
        else if (r <= 90)
          Click(In(280, 351, 70, 92), AnyButton());
        else
          Type(Keys(false));
        break;
      case Where::kRename:
        if (r <= 45)
          Click(Cell(rng_.Between(1, 2)), 1);
        else if (r <= 65)
          Click(Safe(), AnyButton());
        else if (r <= 75)
          Drag(Cell(rng_.Between(1, 2)), Safe(), AnyButton());
        else if (r <= 90)
          Click(In(280, 351, 80, 92), AnyButton());
        else
          Type(Keys(false));
        break;
      case Where::kForm:
        if (r <= 90)
          Type(Keys(true));
        else
          Click(Safe(), AnyButton());
        break;
      case Where::kPrompt:
        if (r <= 40)
          Click(In(308, 328, 276, 290), 1);
        else if (r <= 70)
          Click(In(308, 328, 295, 309), 1);
        else
          Click(Safe(), AnyButton());
        break;
    }
    Logged();
  }

  // The PC and the program of one start.
  struct Session {
    Session(SoakHost& host, const pc::MachineConfig& config)
        : machine(host, config), pf(machine), program(pf), handlers(program) {}
    pc::Machine machine;
    platform::Platform pf;
    morvante::Program program;
    morvante::ProgramHandlers handlers;
  };
  morvante::Program& program() { return session_->program; }

  const SoakOptions& options_;
  SoakReport& report_;
  Rng rng_;
  DiskModel disk_;
  UserModel model_;
  SoakHost host_;
  KillSwitch kills_;
  // The most host calls an operation of each kind ("copy", "move over a file", ...) made.
  std::map<std::string, int> callsOf_;
  bool killedLast_ = false;
  // The host directories where kills may have left hidden files of creates, which
  // the program has not listed since.
  std::set<fs::path> mayHoldParts_;
  // The descriptors the process held before this start.
  std::set<int> descriptors_;
  std::unique_ptr<Session> session_;
  bool started_ = false;
  std::ostringstream line_;
  std::deque<std::string> log_;
};

}  // namespace

double HeapGrowthPerAction(const std::vector<SoakReport::HeapSample>& samples) {
  // The normal equations of bytes = a + b files + c action, solved by Cramer's rule on
  // values centred on their means.
  const double n = static_cast<double>(samples.size());
  if (n < 3) return 0;
  double mf = 0, ma = 0, mb = 0;
  for (const auto& s : samples) mf += s.files / n, ma += s.action / n, mb += s.bytes / n;
  double ff = 0, aa = 0, fa = 0, fb = 0, ab = 0;
  for (const auto& s : samples) {
    const double f = s.files - mf, a = s.action - ma, b = s.bytes - mb;
    ff += f * f, aa += a * a, fa += f * a, fb += f * b, ab += a * b;
  }
  const double det = ff * aa - fa * fa;
  if (aa == 0) return 0;
  if (det == 0) return ab / aa;  // the number of files never changed
  return (ff * ab - fa * fb) / det;
}

SoakReport RunSoak(const SoakOptions& options) {
  SoakReport report;
  testing_support::TempDir base;
  Run run(options, report, base.path());
  run.Go();
  return report;
}

}  // namespace soak
