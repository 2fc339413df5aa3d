// --trash on host directories: a delete (41h), and a create over a file (3Ch, 40h,
// 3Eh), put the file that goes into the desktop's trash can, in the layout every Linux
// desktop shares (files/ and info/NAME.trashinfo), in the home trash
// (XDG_DATA_HOME, here a temporary directory on the drive's file system) or, on
// another file system, in the trash at its top directory; without the setting, or on
// a memory drive, files go for good as they always did.
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include <gtest/gtest.h>

#include "pc/dos/host_drive.h"
#include "pc/dos/host_trash.h"
#include "tests/dos/dos_calls.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

using dos_test::DosCalls;
using dos_test::Hd;
using testing_support::ReadFile;
using testing_support::TempDir;

// XDG_DATA_HOME on a temporary directory for as long as it lives, so that no test
// touches the trash of the user who runs it.
class TrashHome {
 public:
  explicit TrashHome(const fs::path& at = {}) : path_(at.empty() ? dir_.path() : at) {
    if (const char* old = std::getenv("XDG_DATA_HOME")) old_ = old;
    setenv("XDG_DATA_HOME", path_.c_str(), 1);
  }
  ~TrashHome() {
    if (old_)
      setenv("XDG_DATA_HOME", old_->c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
  }
  TrashHome(const TrashHome&) = delete;
  TrashHome& operator=(const TrashHome&) = delete;
  fs::path trash() const { return path_ / "Trash"; }

 private:
  TempDir dir_;
  fs::path path_;
  std::optional<std::string> old_;
};

pc::MachineConfig TrashConfig(const fs::path& dir, bool trash = true) {
  pc::MachineConfig config = dos_test::Config({Hd('C', dir)});
  config.dos.trash = trash;
  return config;
}

// The files in a trash's files/, name -> bytes.
std::map<std::string, std::string> Trashed(const fs::path& trash) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(trash / "files", ec)) files[e.path().filename()] = ReadFile(e.path());
  return files;
}

struct Info {
  std::string path, date;
  bool valid = false;
};

// An info file read as a trash can reads it: its group, then Path and DeletionDate.
Info ReadInfo(const fs::path& trash, const std::string& name) {
  std::istringstream in(ReadFile(trash / "info" / (name + ".trashinfo")));
  Info info;
  std::string line;
  if (!std::getline(in, line) || line != "[Trash Info]") return info;
  while (std::getline(in, line)) {
    if (line.rfind("Path=", 0) == 0) info.path = line.substr(5);
    if (line.rfind("DeletionDate=", 0) == 0) info.date = line.substr(13);
  }
  info.valid = !info.path.empty() && !info.date.empty();
  return info;
}

// The local time an info file's DeletionDate names, or -1 when it is not of the form
// YYYY-MM-DDThh:mm:ss.
time_t DeletionTime(const std::string& date) {
  // Digits where the form has them, and its separators, at the form's places.
  const std::string form = "dddd-dd-ddTdd:dd:dd";
  if (date.size() != form.size()) return -1;
  for (size_t i = 0; i < form.size(); ++i)
    if (form[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(date[i])) : date[i] != form[i]) return -1;
  tm local{};
  if (strptime(date.c_str(), "%Y-%m-%dT%H:%M:%S", &local) == nullptr) return -1;
  local.tm_isdst = -1;
  return mktime(&local);
}

// The temporary directories' paths need no escaping, so that a test can write the
// escaped Path it expects as the canonical directory and an escaped tail.
std::string Canonical(const fs::path& dir) {
  const std::string path = fs::canonical(dir).string();
  EXPECT_EQ(path.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789/._-"),
            std::string::npos)
      << path;
  return path;
}

struct DeleteCase {
  const char* host;     // the file, relative to the drive's directory
  const char* dos;      // the name DOS deletes it by
  const char* escaped;  // its Path's tail after the drive's directory
};

const DeleteCase kDeletes[] = {
    {"A.ICO", "C:\\A.ICO", "A.ICO"},
    {"SUB/B.ICO", "C:\\SUB\\B.ICO", "SUB/B.ICO"},
    {"My Icon 100%.ico", "C:\\MYICON~1.ICO", "My%20Icon%20100%25.ico"},
    {"caf\xC3\xA9 #1.ico", "C:\\CAF#1~1.ICO", "caf%C3%A9%20%231.ico"},
};

class TrashedDelete : public testing::TestWithParam<DeleteCase> {};

TEST_P(TrashedDelete, MovesTheFileIntoTheTrashWithItsInfo) {
  const DeleteCase& c = GetParam();
  TempDir dir;
  TrashHome home;
  dir.Write(c.host, "the icon's bytes");
  DosCalls dos(TrashConfig(dir.path()));
  const time_t before = std::time(nullptr);
  ASSERT_EQ(DosCalls::Err(dos.Delete(c.dos)), 0);
  const time_t after = std::time(nullptr);

  EXPECT_FALSE(fs::exists(dir.path() / c.host));
  const std::string name = fs::path(c.host).filename();
  EXPECT_EQ(Trashed(home.trash()), (std::map<std::string, std::string>{{name, "the icon's bytes"}}));
  const Info info = ReadInfo(home.trash(), name);
  ASSERT_TRUE(info.valid);
  EXPECT_EQ(info.path, Canonical(dir.path()) + "/" + c.escaped);
  const time_t deleted = DeletionTime(info.date);
  EXPECT_GE(deleted, before - 1) << info.date;
  EXPECT_LE(deleted, after + 1) << info.date;
  // The trash's directories are the user's alone.
  for (const fs::path& made : {home.trash(), home.trash() / "files", home.trash() / "info"})
    EXPECT_EQ(fs::status(made).permissions(), fs::perms::owner_all) << made;
  // DOS no longer shows it.
  EXPECT_EQ(DosCalls::Err(dos.Open(c.dos, 0)), 2);
}

INSTANTIATE_TEST_SUITE_P(Names, TrashedDelete, testing::ValuesIn(kDeletes));

TEST(Trash, ANameTakenInTheTrashGivesTheFileAnotherOne) {
  // What may stand under the name already: a file trashed before, an info file that a
  // stop left without its file, a file without its info file; each stays as it is.
  struct Taken {
    const char* what;
    bool file, info;
  };
  for (const Taken& t : {Taken{"a file trashed before", true, true}, Taken{"an info file alone", false, true},
                         Taken{"a file alone", true, false}}) {
    SCOPED_TRACE(t.what);
    TempDir dir;
    TrashHome home;
    fs::create_directories(home.trash() / "files");
    fs::create_directories(home.trash() / "info");
    if (t.file) std::ofstream(home.trash() / "files" / "A.ICO") << "before";
    if (t.info) std::ofstream(home.trash() / "info" / "A.ICO.trashinfo") << "[Trash Info]\nPath=/x/A.ICO\n";
    dir.Write("A.ICO", "now");
    DosCalls dos(TrashConfig(dir.path()));
    ASSERT_EQ(DosCalls::Err(dos.Delete("C:\\A.ICO")), 0);
    EXPECT_EQ(ReadFile(home.trash() / "files" / "A.2.ICO"), "now");
    EXPECT_EQ(ReadInfo(home.trash(), "A.2.ICO").path, Canonical(dir.path()) + "/A.ICO");
    EXPECT_EQ(fs::exists(home.trash() / "files" / "A.ICO"), t.file);
    if (t.file) {
      EXPECT_EQ(ReadFile(home.trash() / "files" / "A.ICO"), "before");
    }
    EXPECT_EQ(ReadInfo(home.trash(), "A.ICO").path, t.info ? "/x/A.ICO" : "");
  }
}

TEST(Trash, TwoDeletesOfOneNameGetTwoTrashNames) {
  TempDir dir;
  TrashHome home;
  DosCalls dos(TrashConfig(dir.path()));
  for (const char* bytes : {"first", "second", "third"}) {
    dir.Write("A.ICO", bytes);
    ASSERT_EQ(DosCalls::Err(dos.Delete("C:\\A.ICO")), 0);
  }
  EXPECT_EQ(Trashed(home.trash()),
            (std::map<std::string, std::string>{{"A.ICO", "first"}, {"A.2.ICO", "second"}, {"A.3.ICO", "third"}}));
  for (const char* name : {"A.ICO", "A.2.ICO", "A.3.ICO"})
    EXPECT_EQ(ReadInfo(home.trash(), name).path, Canonical(dir.path()) + "/A.ICO") << name;
}

// A create over a file, through DOS: the name holds the new bytes, the old file is in
// the trash under the name it had, with one name only (no second name left beside the
// new file), and no hidden file is left.
TEST(Trash, ACreateOverAFilePutsTheOldOneInTheTrash) {
  struct Replace {
    const char* dos;       // the name created
    const char* replaced;  // the host file it replaces
  };
  for (const Replace& r : {Replace{"C:\\A.ICO", "A.ICO"}, Replace{"C:\\L.ICO", "A.ICO"},
                           Replace{"C:\\MYICON~1.ICO", "My Icon.ico"}}) {
    SCOPED_TRACE(r.dos);
    TempDir dir;
    TrashHome home;
    dir.Write(r.replaced, "old bytes");
    ASSERT_EQ(symlink("A.ICO", (dir.path() / "L.ICO").c_str()), 0);
    DosCalls dos(TrashConfig(dir.path()));
    const pc::Regs created = dos.Create(r.dos);
    ASSERT_FALSE(created.carry());
    dos.Write(created.ax, "new bytes");
    ASSERT_EQ(DosCalls::Err(dos.Close(created.ax)), 0);

    EXPECT_EQ(ReadFile(dir.path() / r.replaced), "new bytes");
    EXPECT_TRUE(fs::is_symlink(dir.path() / "L.ICO"));
    EXPECT_EQ(Trashed(home.trash()), (std::map<std::string, std::string>{{r.replaced, "old bytes"}}));
    EXPECT_EQ(fs::hard_link_count(home.trash() / "files" / r.replaced), 1u);
    EXPECT_EQ(ReadInfo(home.trash(), r.replaced).path,
              Canonical(dir.path()) + "/" + pc::dos::EscapeTrashPath(r.replaced));
    size_t entries = 0;
    for (const auto& e : fs::directory_iterator(dir.path())) {
      EXPECT_FALSE(pc::dos::IsHiddenFileName(e.path().filename().string())) << e.path();
      ++entries;
    }
    EXPECT_EQ(entries, 2u);
  }
}

// Without the setting, and on a drive handed over whole (a memory drive), a delete and
// a create over a file leave nothing anywhere: the trash is not even made.
TEST(Trash, WithoutTheSettingFilesGoForGood) {
  TempDir dir;
  TrashHome home;
  dir.Write("A.ICO", "a");
  dir.Write("B.ICO", "b");
  DosCalls dos(TrashConfig(dir.path(), false));
  ASSERT_EQ(DosCalls::Err(dos.Delete("C:\\A.ICO")), 0);
  const pc::Regs created = dos.Create("C:\\B.ICO");
  ASSERT_FALSE(created.carry());
  dos.Write(created.ax, "new");
  ASSERT_EQ(DosCalls::Err(dos.Close(created.ax)), 0);
  EXPECT_FALSE(fs::exists(dir.path() / "A.ICO"));
  EXPECT_EQ(ReadFile(dir.path() / "B.ICO"), "new");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
  EXPECT_FALSE(fs::exists(home.trash()));

  dos_test::MemoryDir memory;
  memory.Write("A.ICO", "a");
  pc::MachineConfig config = dos_test::InMemory({Hd('C', memory.drive)});
  config.dos.trash = true;
  DosCalls on_memory(std::move(config));
  ASSERT_EQ(DosCalls::Err(on_memory.Delete("C:\\A.ICO")), 0);
  EXPECT_FALSE(memory.Exists("A.ICO"));
  EXPECT_FALSE(fs::exists(home.trash()));
}

// A trash step that the host refuses (the hook answers an errno): the info file that
// cannot be written means no trash, and the file goes for good, as on a file system
// without one; a file that cannot be moved in goes for good, its info file taken back;
// an old file that cannot be linked in before the exchange is moved in after it.
TEST(Trash, ARefusedStepFallsBackWithoutLosingTheNewFile) {
  struct Refusal : pc::dos::HostFaults {
    int refuse = 0;  // the number of the kTrash call to refuse, from 1
    int seen = 0;
    int Before(pc::dos::HostChange call) override {
      return call == pc::dos::HostChange::kTrash && ++seen == refuse ? EPERM : kProceed;
    }
  };
  struct Case {
    const char* what;
    bool replace;  // a create over A.ICO, else a delete of it
    int refuse;    // 1: the info file, 2: the move or the link
    bool trashed;  // the old bytes end in the trash
  };
  for (const Case& c : {Case{"delete, no info file", false, 1, false}, Case{"delete, no move", false, 2, false},
                        Case{"replace, no info file", true, 1, false}, Case{"replace, no link", true, 2, true}}) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    TrashHome home;
    fs::create_directories(home.trash() / "files");
    fs::create_directories(home.trash() / "info");
    dir.Write("A.ICO", "old");
    Refusal refusal;
    refusal.refuse = c.refuse;
    pc::MachineConfig config = TrashConfig(dir.path());
    config.dos.faults = &refusal;
    DosCalls dos(std::move(config));
    if (c.replace) {
      const pc::Regs created = dos.Create("C:\\A.ICO");
      ASSERT_FALSE(created.carry());
      dos.Write(created.ax, "new");
      ASSERT_EQ(DosCalls::Err(dos.Close(created.ax)), 0);
      EXPECT_EQ(ReadFile(dir.path() / "A.ICO"), "new");
    } else {
      ASSERT_EQ(DosCalls::Err(dos.Delete("C:\\A.ICO")), 0);
      EXPECT_FALSE(fs::exists(dir.path() / "A.ICO"));
    }
    EXPECT_GE(refusal.seen, c.refuse);
    using Bytes = std::map<std::string, std::string>;
    EXPECT_EQ(Trashed(home.trash()), (c.trashed ? Bytes{{"A.ICO", "old"}} : Bytes()));
    EXPECT_EQ(ReadInfo(home.trash(), "A.ICO").valid, c.trashed);
    EXPECT_EQ(std::distance(fs::directory_iterator(home.trash() / "info"), fs::directory_iterator()),
              c.trashed ? 1 : 0);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), c.replace ? 1 : 0);
  }
}

// A file in the trash itself has nowhere else to go, also when XDG_DATA_HOME reaches
// the trash through a link.
TEST(Trash, AFileInTheTrashGoesForGood) {
  for (const bool through_link : {false, true}) {
    SCOPED_TRACE(through_link ? "through a link" : "direct");
    TempDir data;
    const fs::path link = data.path() / "link";
    fs::create_directory(data.path() / "real");
    fs::create_directory_symlink("real", link);
    TrashHome home(through_link ? link : data.path() / "real");
    fs::create_directories(home.trash() / "files");
    fs::create_directories(home.trash() / "info");
    std::ofstream(home.trash() / "files" / "A.ICO") << "trashed";
    DosCalls dos(TrashConfig(data.path() / "real" / "Trash" / "files"));
    ASSERT_EQ(DosCalls::Err(dos.Delete("C:\\A.ICO")), 0);
    EXPECT_TRUE(fs::is_empty(home.trash() / "files"));
    EXPECT_TRUE(fs::is_empty(home.trash() / "info"));
  }
}

// A tmpfs of its own, for a file system other than the home trash's; none when the
// host does not let the tests mount one.
class OwnFileSystem {
 public:
  OwnFileSystem() : top_(base_.path() / "top") {
    fs::create_directory(top_);
    mounted_ = mount("morvante-test", top_.c_str(), "tmpfs", 0, "size=4m,mode=0755") == 0;
  }
  ~OwnFileSystem() {
    if (mounted_) umount2(top_.c_str(), MNT_DETACH);
  }
  OwnFileSystem(const OwnFileSystem&) = delete;
  OwnFileSystem& operator=(const OwnFileSystem&) = delete;
  bool mounted() const { return mounted_; }
  const fs::path& top() const { return top_; }

 private:
  TempDir base_;
  fs::path top_;
  bool mounted_ = false;
};

struct TopCase {
  const char* what;
  // What stands at the top directory before: "" nothing, "sticky" a .Trash with the
  // sticky bit, "plain" one without, "link" a link to a sticky one, "blocked" a file
  // named .Trash-UID.
  std::string before;
  std::string trash;  // the trash used, relative to the top directory; "" for none
};

const TopCase kTops[] = {
    {"nothing there: .Trash-UID is made", "", ".Trash-UID"},
    {"a .Trash with the sticky bit", "sticky", ".Trash/UID"},
    {"a .Trash without the sticky bit", "plain", ".Trash-UID"},
    {"a .Trash that is a link", "link", ".Trash-UID"},
    {"no trash can be made: deleted as without", "blocked", ""},
};

std::string WithUid(std::string text) {
  const size_t at = text.find("UID");
  if (at != std::string::npos) text.replace(at, 3, std::to_string(getuid()));
  return text;
}

class TopDirectoryTrash : public testing::TestWithParam<TopCase> {};

TEST_P(TopDirectoryTrash, TakesFilesOfAnotherFileSystem) {
  const TopCase& c = GetParam();
  OwnFileSystem other;
  if (!other.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
  TrashHome home;  // on the temporary directory's file system, not the tmpfs
  const fs::path top = other.top();
  if (c.before == "sticky" || c.before == "link") {
    fs::create_directory(top / (c.before == "link" ? "shared" : ".Trash"));
    fs::permissions(top / (c.before == "link" ? "shared" : ".Trash"), fs::perms(01777));
    if (c.before == "link") fs::create_directory_symlink("shared", top / ".Trash");
  }
  if (c.before == "plain") fs::create_directory(top / ".Trash");
  if (c.before == "blocked") std::ofstream(top / WithUid(".Trash-UID")) << "in the way";
  fs::create_directories(top / "drive" / "SUB");
  std::ofstream(top / "drive" / "SUB" / "A.ICO") << "deleted";
  std::ofstream(top / "drive" / "B.ICO") << "old";

  DosCalls dos(TrashConfig(top / "drive"));
  ASSERT_EQ(DosCalls::Err(dos.Delete("C:\\SUB\\A.ICO")), 0);
  const pc::Regs created = dos.Create("C:\\B.ICO");
  ASSERT_FALSE(created.carry());
  dos.Write(created.ax, "new");
  ASSERT_EQ(DosCalls::Err(dos.Close(created.ax)), 0);

  EXPECT_FALSE(fs::exists(top / "drive" / "SUB" / "A.ICO"));
  EXPECT_EQ(ReadFile(top / "drive" / "B.ICO"), "new");
  EXPECT_FALSE(fs::exists(home.trash()));
  if (c.trash.empty()) {
    EXPECT_EQ(ReadFile(top / WithUid(".Trash-UID")), "in the way");
    EXPECT_FALSE(fs::exists(top / ".Trash"));
    return;
  }
  const fs::path trash = top / WithUid(c.trash);
  EXPECT_EQ(Trashed(trash), (std::map<std::string, std::string>{{"A.ICO", "deleted"}, {"B.ICO", "old"}}));
  // Path is relative to the top directory.
  EXPECT_EQ(ReadInfo(trash, "A.ICO").path, "drive/SUB/A.ICO");
  EXPECT_EQ(ReadInfo(trash, "B.ICO").path, "drive/B.ICO");
  EXPECT_NE(DeletionTime(ReadInfo(trash, "A.ICO").date), -1);
  EXPECT_EQ(fs::status(trash).permissions(), fs::perms::owner_all);
  // A .Trash that may not be used is left as it is.
  if (c.before == "plain") {
    EXPECT_TRUE(fs::is_empty(top / ".Trash"));
  }
  if (c.before == "link") {
    EXPECT_TRUE(fs::is_empty(top / "shared"));
  }
}

INSTANTIATE_TEST_SUITE_P(Tops, TopDirectoryTrash, testing::ValuesIn(kTops));

// The names a trash gives and the Path it writes, for the rules a trash can reads.
TEST(Trash, NamesAndPaths) {
  EXPECT_EQ(pc::dos::TrashName("A.ICO", 1), "A.ICO");
  EXPECT_EQ(pc::dos::TrashName("A.ICO", 2), "A.2.ICO");
  EXPECT_EQ(pc::dos::TrashName(".hidden", 3), ".hidden.3");
  EXPECT_EQ(pc::dos::TrashName("README", 2), "README.2");
  // A long name is cut so that its info file's name fits, at a character's start:
  // 245 bytes at most, here 237 of the stem (the next would split an "é"), ".12", ".ico".
  EXPECT_EQ(pc::dos::TrashName(std::string(237, 'x') + "\xC3\xA9\xC3\xA9.ico", 12), std::string(237, 'x') + ".12.ico");
  EXPECT_EQ(pc::dos::TrashName(std::string(300, 'y'), 1), std::string(245, 'y'));
  EXPECT_EQ(pc::dos::EscapeTrashPath("/a b/100%/x+y/é~(1)!*'"), "/a%20b/100%25/x%2By/%C3%A9~(1)!*'");
  EXPECT_EQ(pc::dos::TrashInfoText("/d/A B", 0).substr(0, 33), "[Trash Info]\nPath=/d/A%20B\nDeleti");
}

}  // namespace
