// The script language read line by line: each command's arguments, comments and blanks, and the first bad
// line named with its reason before anything runs.
#include <gtest/gtest.h>

#include <string>

#include "app/ScriptParser.h"

namespace {

using app::script::Command;
using app::script::ParseScript;
using app::script::Step;

// Gives script text to ParseScript inside the test process and checks the steps or the error that
// come back, without starting the game. A good script yields its list of steps; a bad one yields
// no list, and the ParseError passed in holds the line and the reason. Only serves the scripts of
// one line: it requires exactly one step and returns it, or records a failure and returns an empty
// Step so that the caller can go on. The other tests call ParseScript themselves, and the last one
// sends steps through StepText and back through Only.
Step Only(const std::string& line) {
    app::script::ParseError error;
    const auto steps = ParseScript(line, &error);
    EXPECT_TRUE(steps) << line << ": " << error.reason;
    // The test for a missing list has to come first, since size() may only be asked of a list that
    // exists. ADD_FAILURE does not leave the function, hence the return after it.
    if (!steps || steps->size() != 1) {
        ADD_FAILURE() << line;
        return {};
    }
    return steps->front();
}

TEST(ScriptParserTest, EachCommandReadsItsArguments) {
    EXPECT_EQ(Only("battle 12").battle, 12);
    EXPECT_TRUE(Only("autopilot on").on);
    EXPECT_FALSE(Only("autopilot off").on);
    EXPECT_EQ(Only("seed 42").seed, 42);
    // Numbers may carry a sign, a fraction or an exponent: 1e1 reads as 10.
    const Step world = Only("tap_world -2.5 1e1");
    EXPECT_FLOAT_EQ(world.x, -2.5f);
    EXPECT_FLOAT_EQ(world.z, 10.0f);
    EXPECT_FLOAT_EQ(Only("wait 0.25").seconds, 0.25f);
    EXPECT_FLOAT_EQ(Only("wait_until_visible A/B 90").seconds, 90.0f);
    EXPECT_EQ(Only("wait_until_scene MainGame 5").Target(), "MainGame");
    // A # inside a path is part of it; the next test shows it opening a comment at the front of a
    // line.
    EXPECT_EQ(Only("tap MainUI/BoostList/#0").Target(), "MainUI/BoostList/#0");
    EXPECT_EQ(Only("shot shots/a.png").command, Command::Shot);
    EXPECT_EQ(Only("quit").Target(), "");
    // The expected text keeps its inner spaces; the spaces around it go.
    const Step text = Only("  expect_text   MainUI/Lvl   Lvl 3  of 120 \r");
    // The \r went with the outer spaces, so a script with Windows line ends reads the same.
    EXPECT_EQ(text.Target(), "MainUI/Lvl");
    EXPECT_EQ(text.text, "Lvl 3  of 120");
    // Leaving out the text is allowed and means an empty one, whereas a tap without its path is
    // refused.
    EXPECT_EQ(Only("expect_text MainUI/Empty").text, "");
}

TEST(ScriptParserTest, CommentsAndBlankLinesAreSkippedAndLinesCounted) {
    app::script::ParseError error;
    const auto steps = ParseScript("# the offer\n\n   \nbattle 1\n\t# indented comment\ntap A\nquit", &error);
    ASSERT_TRUE(steps) << error.reason;
    ASSERT_EQ(steps->size(), 3u);
    // Lines count from 1 and skipped ones count too: the comment is 1, the blanks are 2 and 3,
    // battle is 4, the indented comment 5, tap 6 and quit 7.
    EXPECT_EQ((*steps)[0].line, 4u);
    EXPECT_EQ((*steps)[1].line, 6u);
    EXPECT_EQ((*steps)[2].line, 7u);
    // An empty script is valid and has no steps; it is not an error.
    EXPECT_EQ(ParseScript("", &error)->size(), 0u);
    // The script ends at its quit: what follows is not read.
    const auto quitting = ParseScript("tap A\nquit\nno such command after quit\n", &error);
    ASSERT_TRUE(quitting) << error.reason;
    EXPECT_EQ(quitting->size(), 2u);
}

TEST(ScriptParserTest, TheFirstBadLineIsNamedWithItsReason) {
    // Reasons are compared whole, so a change of wording in the parser has to be made here too.
    // The number 99999999999 is beyond 32 bits and must be refused, not cut down. In a/../../x.png
    // the first .. only returns to the script's folder and the second leaves it, so the path has
    // to be judged as a whole.
    const struct {
        const char* text;
        std::size_t line;
        const char* reason;
    } cases[] = {
        {"jump 3", 1, "unknown command 'jump'"},
        {"battle 1\ntap\n", 2, "wrong arguments for 'tap'"},
        {"battle 1 2", 1, "wrong arguments for 'battle'"},
        {"battle 0", 1, "battle needs a number from 1, not '0'"},
        {"battle 99999999999", 1, "battle needs a number from 1, not '99999999999'"},
        {"autopilot maybe", 1, "autopilot takes on or off, not 'maybe'"},
        {"seed -1", 1, "seed needs a whole number from 0, not '-1'"},
        {"seed 1.5", 1, "seed needs a whole number from 0, not '1.5'"},
        {"wait soon", 1, "wait needs game seconds from 0 to 3600, not 'soon'"},
        {"wait nan", 1, "wait needs game seconds from 0 to 3600, not 'nan'"},
        {"wait inf", 1, "wait needs game seconds from 0 to 3600, not 'inf'"},
        {"wait -1", 1, "wait needs game seconds from 0 to 3600, not '-1'"},
        {"wait 3601", 1, "wait needs game seconds from 0 to 3600, not '3601'"},
        {"wait_until_scene MainGame nan", 1, "wait_until_scene needs game seconds from 0 to 3600"},
        {"wait_until_visible A 1e9", 1, "wait_until_visible needs game seconds from 0 to 3600"},
        {"tap_world 1 infinity", 1, "tap_world needs two numbers X Z"},
        {"shot ../outside.png", 1, "shot writes inside the script's folder: '../outside.png' is outside it"},
        {"shot /tmp/x.png", 1, "shot writes inside the script's folder: '/tmp/x.png' is outside it"},
        {"shot a/../../x.png", 1, "shot writes inside the script's folder: 'a/../../x.png' is outside it"},
        {"quit now", 1, "wrong arguments for 'quit'"},
        {"tap A\nwait 1\nexpect_scene", 3, "wrong arguments for 'expect_scene'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A new error for each case, so that nothing left from the one before can match.
        app::script::ParseError error;
        EXPECT_FALSE(ParseScript(c.text, &error));
        EXPECT_EQ(error.line, c.line);
        EXPECT_EQ(error.reason, c.reason);
    }
}

TEST(ScriptParserTest, AScriptLargerThanItsLimitIsRefusedWhole) {
    // One byte over the limit. The text is a single long comment, which would be valid at a
    // smaller size, so only the size can be the reason.
    const std::string huge(app::script::MAX_SCRIPT_BYTES + 1, '#');
    app::script::ParseError error;
    EXPECT_FALSE(ParseScript(huge, &error));
    // Lines start at 1, so 0 says that the error belongs to the script as a whole.
    EXPECT_EQ(error.line, 0u);
    EXPECT_EQ(error.reason, "the script is larger than 1 MiB");
}

TEST(ScriptParserTest, AStepWrittenBackReadsAsTheSameStep) {
    for (const char* line : {"battle 7", "tap_world -2.5 14", "expect_text A/B  two  words ", "shot x.png",
                             "wait_until_visible A 3.5", "autopilot on", "seed 9"}) {
        SCOPED_TRACE(line);
        Step step = Only(line);
        // Both steps come from scripts of one line, so their line numbers agree as well. The
        // double space in the expect_text case has to survive StepText for the two to be equal.
        Step again = Only(app::script::StepText(step));
        EXPECT_EQ(again, step);
    }
}

}  // namespace
