#pragma once
// What each user action asks for, worked out from the screen state the program shows
// (each pane's path and page, and the model's own list of its icons) and the disk
// model: which loop the program is in afterwards (the main screen, delete mode, rename
// mode, the rename form, the overwrite prompt) and what changes on disk, on success
// and on failure alike (a read-only drive or file, too little space, a name DOS
// refuses or that exists: nothing changes). A press that no region of the loop takes
// leaves the button held while the loop polls on, so a drag from there acts where it
// goes: the model follows the pointer to the drop point then.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "state/pane.h"
#include "tests/soak/disk_model.h"

namespace soak {

enum class Where { kMain, kDelete, kRename, kForm, kPrompt, kColour, kHelpMenu, kHelpTopic };
const char* WhereName(Where w);

struct Point {
  int x = 0, y = 0;
};
// The pointer where the mouse driver keeps it on the main screen.
Point Clamped(Point p);

// A file operation that an action makes, for a kill on its way: the names it touches
// (a pane path and a DOS name) and each state, whole, that it may leave them in; the
// disk model holds the one of the operation completed.
struct InFlight {
  struct Name {
    std::string dir, name;
  };
  struct State {
    std::string label;
    std::vector<std::optional<Node>> nodes;  // for each name: what it holds, or no file
  };
  std::string what;
  std::vector<Name> names;
  std::vector<State> states;
  // The directories in which it makes a file (where a kill may leave the hidden file
  // of an unfinished create).
  std::vector<std::string> makesIn;
  // It puts a file in the place of one that holds other bytes.
  bool replacesOtherBytes = false;

  // The state `s` in `disk`.
  void Apply(DiskModel& disk, size_t s) const;
};

class UserModel {
 public:
  explicit UserModel(DiskModel& disk) : disk_(disk) {}

  Where where() const { return where_; }
  // The background colour the user chose (15 until a SAVE or a step).
  int16_t colour() const { return colour_; }
  // What the last action came to, for the run's tally: "copy", "delete refused", ...
  const std::string& outcome() const { return outcome_; }

  // A press of button (1 left, 2 right) at p, let go at once (click) or held, moved to
  // drop and let go there (drag), with the panes as the program shows them.
  void Press(Point p, int button, bool drag, Point drop, const std::array<morvante::Pane, 2>& panes);
  // Keys typed; in the rename form they edit the name, elsewhere they wait unread.
  void Keys(const std::vector<uint8_t>& characters);

  // True for a press that would end the program from the main screen.
  bool IsExit(Point p) const;
  // True once the last action ended the program; StartedAgain is the next start: the
  // main screen, the colour from the settings file.
  bool exited() const { return exited_; }
  void StartedAgain();
  // The file operation of the last action, or null when it made none.
  const InFlight* inFlight() const { return inFlight_ ? &*inFlight_ : nullptr; }
  // The last action's operation was killed on its way and left the state named
  // `found`, which the disk model holds now; the program starts again.
  void KilledOnTheWay(const std::string& found);

 private:
  // Each returns true when its loop takes the press (it waits for the release or leaves
  // the loop), false when the loop polls on with the button held.
  bool At(Point p, int button, bool drag, Point drop, const std::array<morvante::Pane, 2>& panes);
  bool MainPress(Point p, int button, bool drag, Point drop, const std::array<morvante::Pane, 2>& panes);
  void Drag(int side, Point press, Point drop, int button, const std::array<morvante::Pane, 2>& panes);
  bool Answer(Point p, int button);
  bool DeletePress(Point p, int button, const std::array<morvante::Pane, 2>& panes);
  bool RenamePress(Point p, int button, const std::array<morvante::Pane, 2>& panes);
  bool ColourPress(Point p, int button);
  bool HelpMenuPress(Point p, int button);
  bool HelpTopicPress(Point p, int button);
  // The DOS name of the icon under p in the side's grid, or "" for none.
  std::string IconAt(int side, Point p, const morvante::Pane& pane);
  // CopyIntoPlace and, for a move, the source's deletion.
  void Transfer(const std::string& from, const std::string& name, const std::string& to, bool replace, bool move);
  void Rename(const std::string& dir, const std::string& name, const std::string& typed);

  DiskModel& disk_;
  Where where_ = Where::kMain;
  std::string outcome_;
  // The overwrite prompt's drag, and the rename form's icon and text.
  struct {
    std::string from, name, to;
    bool move = false;
  } prompt_;
  struct {
    std::string dir, name, typed;
  } form_;
  int16_t colour_ = 15, colourOnEntry_ = 15;
  bool exited_ = false;
  std::optional<InFlight> inFlight_;
  // Keys typed outside the form since the last form opened (which empties the queue).
  size_t unreadKeys_ = 0;
};

}  // namespace soak
