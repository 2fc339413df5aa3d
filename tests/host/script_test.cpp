/*
 * Checks the script parser against tables of texts. Each good text goes through ParseScript, and
 * Describe flattens the resulting actions and end time into one string, so that a case compares as
 * plain text. Each bad text must give the number of its faulty line and a message holding a given
 * fragment. The last tests build texts right at the line and action limits and check the line
 * numbers kept in the actions.
 */
#include "host/script.h"

#include <gtest/gtest.h>

namespace {

using host::ParseScript;
using host::ScriptAction;
using Kind = ScriptAction::Kind;

// The actions of a script, written compactly: kind, time in ms, then the values.
std::string Describe(const host::Script& script) {
  std::string out;
  for (const ScriptAction& a : script.actions) {
    // Times are held in microseconds; the integer division drops what is below a millisecond.
    out += std::to_string(a.at_us / 1000) + ":";
    switch (a.kind) {
      case Kind::kMove: out += "move " + std::to_string(a.x) + "," + std::to_string(a.y); break;
      case Kind::kDown: out += "down " + std::to_string(a.buttons); break;
      case Kind::kUp: out += "up " + std::to_string(a.buttons); break;
      case Kind::kKey: out += "key " + std::to_string(a.character) + "/" + std::to_string(a.scan_code); break;
      case Kind::kShot: out += "shot " + a.path.string(); break;
    }
    out += "; ";
  }
  return out + "end " + std::to_string(script.end_us / 1000);
}

// actions is what Describe gives for the parsed script, so a change to Describe's format means
// rewriting the table.
struct GoodCase {
  const char* text;
  const char* actions;
};

// Commands move the time on: a click releases after 50 ms and ends at 650, a drag moves at 400,
// releases at 700 and ends at 2200, and a key takes 50. A bare up releases both buttons, bits 1 +
// 2 = 3. One blank after type is the separator; the rest is typed, a second blank and # included.
const GoodCase kGood[] = {
    {"", "end 0"},
    {"# only a comment\n\n   \n", "end 0"},
    {"move 10 20", "0:move 10,20; end 0"},
    {"move -5 700 # off the screen: the driver keeps it inside", "0:move -5,700; end 0"},
    {"wait 1.5\nwait 0.25", "end 1750"},
    {"down left\ndown right\nup right\nup", "0:down 1; 0:down 2; 0:up 2; 0:up 3; end 0"},
    {"down both\nup left", "0:down 3; 0:up 1; end 0"},
    {"click 300 30", "0:move 300,30; 0:down 1; 50:up 1; end 650"},
    {"click 5 6 right", "0:move 5,6; 0:down 2; 50:up 2; end 650"},
    {"drag 1 2 3 4", "0:move 1,2; 0:down 1; 400:move 3,4; 700:up 1; end 2200"},
    {"drag 1 2 3 4 right", "0:move 1,2; 0:down 2; 400:move 3,4; 700:up 2; end 2200"},
    {"type aB1", "0:key 97/30; 50:key 66/48; 100:key 49/2; end 150"},
    {"type  #x", "0:key 32/57; 50:key 35/4; 100:key 120/45; end 150"},
    {"key enter\nkey esc\nkey backspace\nkey tab\nkey space",
     "0:key 13/28; 50:key 27/1; 100:key 8/14; 150:key 9/15; 200:key 32/57; end 250"},
    {"key up\nkey down\nkey left\nkey right", "0:key 0/72; 50:key 0/80; 100:key 0/75; 150:key 0/77; end 200"},
    {"key f1\nkey F10", "0:key 0/59; 50:key 0/68; end 100"},
    {"wait 2\nshot out/a.png\r\nmove 1 1\r\n", "2000:shot /base/out/a.png; 2000:move 1,1; end 2000"},
    {"shot /abs/b.png # comment", "0:shot /abs/b.png; end 0"},
    {"  MOVE 1 2", "0:move 1,2; end 0"},
};

TEST(ScriptParser, GoodScripts) {
  for (const GoodCase& c : kGood) {
    const host::ScriptParse parse = ParseScript(c.text, "/base");
    ASSERT_TRUE(parse.ok()) << c.text << ": line " << parse.error_line << ": " << parse.error;
    EXPECT_EQ(Describe(parse.script), c.actions) << c.text;
  }
}

struct BadCase {
  const char* text;
  int line;
  const char* message_part;
};

const BadCase kBad[] = {
    {"jump 1 2", 1, "unknown command \"jump\""},
    {"move 1 2\n\n# c\nmove 1", 4, "move X Y"},
    {"move a b", 1, "whole numbers"},
    {"move 1.5 2", 1, "move X Y"},
    {"move 1 99999", 1, "move X Y"},
    {"down", 1, "down left|right|both"},
    {"down middle", 1, "down left|right|both"},
    {"up left right", 1, "up [left|right|both]"},
    {"wait", 1, "wait S"},
    {"wait -1", 1, "wait S"},
    {"wait 1e3", 1, "wait S"},
    {"wait abc", 1, "wait S"},
    {"wait 1 2", 1, "wait S"},
    {"wait 3601", 1, "longer than an hour"},
    {"wait 3000\nwait 601", 2, "longer than an hour"},
    {"click 1", 1, "click X Y"},
    {"click 1 2 both", 1, "click X Y"},
    {"drag 1 2 3", 1, "drag X1 Y1 X2 Y2"},
    {"drag 1 2 3 4 up", 1, "drag X1 Y1 X2 Y2"},
    {"type", 1, "type needs the text"},
    {"type caf\xc3\xa9", 1, "printable ASCII"},
    {"key f11", 1, "key NAME"},
    {"key", 1, "key NAME"},
    {"shot", 1, "shot FILE"},
    {"shot # nothing", 1, "shot FILE"},
};

TEST(ScriptParser, BadLinesAreReportedWithTheirNumber) {
  for (const BadCase& c : kBad) {
    const host::ScriptParse parse = ParseScript(c.text, "/base");
    EXPECT_EQ(parse.error_line, c.line) << c.text;
    EXPECT_NE(parse.error.find(c.message_part), std::string::npos) << c.text << ": " << parse.error;
  }
}

TEST(ScriptParser, ZeroByteIsABadLine) {
  // The length is given because a view made from the bare literal would stop at the zero byte,
  // after "mo", and the test would not reach it.
  const host::ScriptParse parse = ParseScript(std::string_view("move 1 2\nmo\0ve 1 2", 19), "/base");
  EXPECT_EQ(parse.error_line, 2);
}

// The parser's work is bounded: a line longer than 4096 characters, or a script of more
// than 100000 actions, is a bad line, refused before it takes memory for its actions.
TEST(ScriptParser, LongLinesAndTooManyActionsAreBadLines) {
  // "type " takes 5 characters, so the line is exactly at the limit, and each remaining letter
  // becomes one action.
  const std::string longest = "type " + std::string(host::kMaxScriptLine - 5, 'a');
  host::ScriptParse parse = ParseScript("wait 1\n" + longest + "\n", "/base");
  ASSERT_TRUE(parse.ok()) << parse.error;
  EXPECT_EQ(parse.script.actions.size(), host::kMaxScriptLine - 5);

  parse = ParseScript("wait 1\n" + longest + "a\n", "/base");
  EXPECT_EQ(parse.error_line, 2);
  EXPECT_EQ(parse.error, "the line is longer than 4096 characters");
  // The limit holds for a comment line too, though it would give no action.
  parse = ParseScript("# " + std::string(host::kMaxScriptLine, '#'), "/base");
  EXPECT_EQ(parse.error_line, 1);

  // Each "up" is one line and one action, so here the line number equals the action count.
  std::string ups;
  for (size_t i = 0; i < host::kMaxScriptActions; ++i) ups += "up\n";
  parse = ParseScript(ups, "/base");
  ASSERT_TRUE(parse.ok()) << parse.error;
  parse = ParseScript(ups + "up\n", "/base");
  EXPECT_EQ(parse.error_line, 100001);
  EXPECT_EQ(parse.error, "the script has more than 100000 actions");
  // A type line that goes past the bound is refused on its own line.
  parse = ParseScript(ups.substr(3) + "type ab\n", "/base");
  EXPECT_EQ(parse.error_line, 100000);
  EXPECT_EQ(parse.error, "the script has more than 100000 actions");
}

TEST(ScriptParser, ActionsKeepTheirLineNumbers) {
  const host::ScriptParse parse = ParseScript("# head\nmove 1 2\n\nshot a.png", "/base");
  ASSERT_TRUE(parse.ok());
  ASSERT_EQ(parse.script.actions.size(), 2u);
  EXPECT_EQ(parse.script.actions[0].line, 2);
  EXPECT_EQ(parse.script.actions[1].line, 4);
}

}  // namespace
