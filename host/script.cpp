/*
 * Turns the text of a script into a list of timed input actions, or into the number and error of
 * the first bad line. ParseScript cuts the text into lines and hands each to ParseLine, which
 * checks the arguments of a command before it calls the Builder. The Builder keeps a clock in
 * microseconds: an action is stamped with the clock as it stands, and only a wait moves it on.
 * Waits are never negative, so the actions come out in order of time without sorting.
 */
#include "host/script.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "host/keys.h"

namespace host {
namespace {

// Added after each key, the last included: "type ab" at time 0 puts the keys at 0 and 50000 and
// leaves the clock at 100000.
constexpr int64_t kKeyGap_us = 50000;
constexpr const char* kTooLong = "the script runs longer than an hour of program time";

std::string TooManyActions() { return "the script has more than " + std::to_string(kMaxScriptActions) + " actions"; }
std::string LineTooLong() { return "the line is longer than " + std::to_string(kMaxScriptLine) + " characters"; }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The words are views into s, so the text behind it must outlive them. Runs of blanks give no
// empty words.
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && IsBlank(s[i])) ++i;
    size_t j = i;
    while (j < s.size() && !IsBlank(s[j])) ++j;
    if (j > i) words.push_back(s.substr(i, j - i));
    i = j;
  }
  return words;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The whole word must be a number that fits 16 bits with a sign: "-5" passes, while "12x", "+5"
// and "40000" do not.
std::optional<int> Coordinate(std::string_view word) {
  int value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || end != word.data() + word.size() || value < -32768 || value > 32767) return std::nullopt;
  return value;
}

// A length of time in seconds: a plain decimal number, 0 or more.
std::optional<int64_t> Seconds(std::string_view word) {
  // With the character check below, this also shuts out forms that from_chars takes for a double,
  // such as "1e3", "inf" and "nan".
  if (word.empty() || word.front() == '+' || word.front() == '-') return std::nullopt;
  for (char c : word) {
    if (!(c == '.' || (c >= '0' && c <= '9'))) return std::nullopt;
  }
  double value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) return std::nullopt;
  // Cut to one microsecond past the limit before the conversion, since a huge value would not fit
  // int64_t. The sum still trips TooLong, so the caller reports the script as too long rather than
  // the number as wrong.
  if (value > static_cast<double>(kMaxScript_us) / 1e6) return kMaxScript_us + 1;
  return std::llround(value * 1e6);
}

// The bits are those of ScriptAction::buttons, so "both" is 1 | 2 = 3. Commands that take a single
// button refuse 3 themselves.
std::optional<uint8_t> Buttons(std::string_view word) {
  const std::string w = Lower(word);
  if (w == "left") return 1;
  if (w == "right") return 2;
  if (w == "both") return 3;
  return std::nullopt;
}

// Builds the actions of one script, line by line, keeping the time.
class Builder {
 public:
  explicit Builder(const std::filesystem::path& base) : base_(base) {}

  void Move(int x, int y) {
    ScriptAction a = At(ScriptAction::Kind::kMove);
    a.x = x;
    a.y = y;
    script_.actions.push_back(a);
  }
  void Buttons(ScriptAction::Kind kind, uint8_t bits) {
    ScriptAction a = At(kind);
    a.buttons = bits;
    script_.actions.push_back(a);
  }
  void Key(PcKey key) {
    ScriptAction a = At(ScriptAction::Kind::kKey);
    a.character = key.character;
    a.scan_code = key.scan_code;
    script_.actions.push_back(a);
    Wait(kKeyGap_us);
  }
  void Shot(std::string_view file) {
    ScriptAction a = At(ScriptAction::Kind::kShot);
    // An absolute file replaces base_ altogether. The path is normalised as text only, without a
    // look at the disk.
    a.path = (base_ / std::filesystem::path(std::string(file))).lexically_normal();
    script_.actions.push_back(a);
  }
  void Wait(int64_t us) { now_us_ += us; }
  void Line(int number) { line_ = number; }
  // A script of exactly the limit still passes.
  bool TooLong() const { return now_us_ > kMaxScript_us; }
  bool TooMany() const { return script_.actions.size() > kMaxScriptActions; }

  // Moves the script out, so the builder is not to be used afterwards. The clock goes into end_us,
  // which keeps a wait after the last action.
  Script Finish() {
    script_.end_us = now_us_;
    return std::move(script_);
  }

 private:
  ScriptAction At(ScriptAction::Kind kind) const {
    ScriptAction a;
    a.kind = kind;
    a.at_us = now_us_;
    a.line = line_;
    return a;
  }

  std::filesystem::path base_;
  Script script_;
  int64_t now_us_ = 0;
  int line_ = 0;
};

// Parses one line into the builder; returns the error, or "" when the line is good.
std::string ParseLine(std::string_view line, Builder& b) {
  const std::string_view trimmed = Trim(line);
  if (trimmed.empty() || trimmed.front() == '#') return "";

  size_t word_end = 0;
  while (word_end < trimmed.size() && !IsBlank(trimmed[word_end])) ++word_end;
  const std::string command = Lower(trimmed.substr(0, word_end));

  if (command == "type") {
    // The rest of the line after the one blank that ends the word, exactly as written.
    std::string_view text = line.substr(line.find_first_not_of(" \t"));
    // The text starts where trimmed does, so word_end fits here too, but its trailing blanks are
    // kept. "type  a" with two blanks loses five characters and types " a"; a bare "type" is
    // shorter than that, hence the min.
    text.remove_prefix(std::min(text.size(), word_end + 1));
    if (text.empty()) return "type needs the text to type";
    // All characters are looked up before the first key is added, so a bad one leaves the builder
    // as it was.
    std::vector<PcKey> keys;
    for (char c : text) {
      const auto key = KeyForCharacter(c);
      if (!key) return "type: only printable ASCII characters can be typed";
      keys.push_back(*key);
    }
    for (const PcKey& k : keys) b.Key(k);
    // Typing takes program time too: the hour holds for it as for every command.
    if (b.TooLong()) return kTooLong;
    return b.TooMany() ? TooManyActions() : "";
  }

  std::string_view rest = trimmed.substr(word_end);
  // Only what follows the command word is searched: "wait 1 #x" waits one second, but "wait#x" is
  // an unknown command.
  if (const size_t hash = rest.find('#'); hash != std::string_view::npos) rest = rest.substr(0, hash);
  const std::vector<std::string_view> args = Words(rest);
  const auto wrong = [&](const char* usage) { return std::string("expected \"") + usage + "\""; };

  if (command == "move") {
    if (args.size() != 2) return wrong("move X Y");
    const auto x = Coordinate(args[0]), y = Coordinate(args[1]);
    if (!x || !y) return wrong("move X Y") + " with whole numbers";
    b.Move(*x, *y);
  } else if (command == "down") {
    const auto bits = args.size() == 1 ? Buttons(args[0]) : std::nullopt;
    if (!bits) return wrong("down left|right|both");
    b.Buttons(ScriptAction::Kind::kDown, *bits);
  } else if (command == "up") {
    const auto bits = args.empty() ? std::optional<uint8_t>(3) : args.size() == 1 ? Buttons(args[0]) : std::nullopt;
    if (!bits) return wrong("up [left|right|both]");
    b.Buttons(ScriptAction::Kind::kUp, *bits);
  } else if (command == "wait") {
    const auto us = args.size() == 1 ? Seconds(args[0]) : std::nullopt;
    if (!us) return wrong("wait S") + " with S a number of seconds";
    b.Wait(*us);
  } else if (command == "click") {
    const auto bits = args.size() == 2 ? std::optional<uint8_t>(1) : args.size() == 3 ? Buttons(args[2]) : std::nullopt;
    const auto x = args.size() >= 2 ? Coordinate(args[0]) : std::nullopt;
    const auto y = args.size() >= 2 ? Coordinate(args[1]) : std::nullopt;
    // Buttons accepts "both", which a click does not, so 3 is refused here. The bits default to 1,
    // the left button.
    if (!bits || *bits == 3 || !x || !y) return wrong("click X Y [left|right]");
    b.Move(*x, *y);
    b.Buttons(ScriptAction::Kind::kDown, *bits);
    b.Wait(50000);
    b.Buttons(ScriptAction::Kind::kUp, *bits);
    b.Wait(600000);
  } else if (command == "drag") {
    const auto bits = args.size() == 4 ? std::optional<uint8_t>(1) : args.size() == 5 ? Buttons(args[4]) : std::nullopt;
    std::optional<int> c[4];
    // With fewer than four arguments nothing is read and the coordinates stay empty, which the
    // next check turns into the usage error.
    for (size_t i = 0; i < 4 && args.size() >= 4; ++i) c[i] = Coordinate(args[i]);
    if (!bits || *bits == 3 || !c[0] || !c[1] || !c[2] || !c[3]) return wrong("drag X1 Y1 X2 Y2 [left|right]");
    b.Move(*c[0], *c[1]);
    b.Buttons(ScriptAction::Kind::kDown, *bits);
    b.Wait(400000);
    // The pointer moves while the button is still down. From time 0 the press is at 0, this move
    // at 400000 and the release at 700000, and the clock ends at 2200000.
    b.Move(*c[2], *c[3]);
    b.Wait(300000);
    b.Buttons(ScriptAction::Kind::kUp, *bits);
    b.Wait(1500000);
  } else if (command == "key") {
    const auto key = args.size() == 1 ? KeyForName(args[0]) : std::nullopt;
    if (!key) return wrong("key NAME") + " with NAME one of enter, esc, backspace, tab, space, up, down, left, right, f1 to f10";
    b.Key(*key);
  } else if (command == "shot") {
    // Taken from the rest of the line and not from args, so a file name may hold blanks.
    const std::string_view file = Trim(rest);
    if (file.empty()) return wrong("shot FILE");
    b.Shot(file);
  } else {
    return "unknown command \"" + std::string(trimmed.substr(0, word_end)) + "\"";
  }
  // Checked after each command, so the clock is within the limit when the next one starts and a
  // single wait cannot overflow it.
  if (b.TooLong()) return kTooLong;
  return b.TooMany() ? TooManyActions() : "";
}

}  // namespace

ScriptParse ParseScript(std::string_view text, const std::filesystem::path& base_dir) {
  ScriptParse result;
  Builder builder(base_dir);
  int number = 0;
  while (!text.empty()) {
    ++number;
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Lines ending in CR LF are accepted, and the CR does not count towards the length.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() > kMaxScriptLine) {
      result.error_line = number;
      result.error = LineTooLong();
      return result;
    }
    if (line.find('\0') != std::string_view::npos) {
      result.error_line = number;
      result.error = "the line holds a zero byte";
      return result;
    }
    // Must come before ParseLine, as the actions take their line number from the builder.
    builder.Line(number);
    std::string error = ParseLine(line, builder);
    if (!error.empty()) {
      result.error_line = number;
      result.error = std::move(error);
      return result;
    }
  }
  result.script = builder.Finish();
  return result;
}

}  // namespace host
