/*
 * Checks the parser that turns script text into a list of commands, without playing any of them.
 * Good text is read into commands whose fields are compared one by one, while bad text must give
 * one error per bad line, starting with file name and line number. The remaining tests cover odd
 * input such as a byte order mark, huge words and an unreadable file, and the helpers that write
 * names and numbers back as script text.
 */
#include <gtest/gtest.h>

#include "engine/input/InputScript.h"

using namespace eng;
using Kind = ScriptCommand::Kind;
using Pointer = ScriptCommand::Pointer;

namespace {

TEST(InputScriptParse, EveryCommandReadsBack) {
    const char* text =
        "# a comment line\n"
        "\n"
        "wait 1.5          # trailing comment\n"
        "wait frames 3\n"
        "wait log \"Level started\" 5\n"
        "wait log Ready\n"
        "down 10 20.5\n"
        "move Canvas/Stick\n"
        "up\n"
        "up \"HUD/Start Button\"\n"
        "tap -3 4\n"
        "right down 100 100\n"
        "finger 2 drag 0 0 to Canvas/Bar over 0.25\n"
        "key left shift\n"
        "keydown \"space\"\n"
        "keyup w\n"
        "screenshot \"out dir/start.png\"\n"
        "quit\n";
    InputScript s;
    std::vector<std::string> errors;
    ASSERT_TRUE(InputScript::Parse(text, "demo.txt", s, errors)) << (errors.empty() ? "" : errors[0]);
    ASSERT_EQ(s.commands.size(), 16u);
    const auto& c = s.commands;
    EXPECT_EQ(c[0].kind, Kind::WaitSeconds);
    // Exact comparison works here because 1.5, 20.5 and 0.25 have exact binary float values.
    EXPECT_EQ(c[0].seconds, 1.5f);
    EXPECT_EQ(c[0].line, 3);
    // The source text is kept for messages, without the trailing comment and the spaces before it.
    EXPECT_EQ(c[0].source, "wait 1.5");
    EXPECT_EQ(c[1].frames, 3);
    EXPECT_EQ(c[2].text, "Level started");
    EXPECT_EQ(c[2].seconds, 5.0f);
    EXPECT_EQ(c[3].seconds, 10.0f);  // the default timeout
    // Two numbers make a pixel position and a word makes an object path. That choice decides
    // whether pixel or path is the field to read.
    EXPECT_EQ(c[4].place.pixel, (Vector2{10, 20.5f}));
    EXPECT_FALSE(c[4].place.isObject);
    EXPECT_TRUE(c[5].place.isObject);
    EXPECT_EQ(c[5].place.path, "Canvas/Stick");
    // The place is optional after up, and hasPlace tells the two forms apart.
    EXPECT_FALSE(c[6].hasPlace);
    EXPECT_EQ(c[7].place.path, "HUD/Start Button");
    EXPECT_EQ(c[8].place.pixel, (Vector2{-3, 4}));
    // A pointer prefix such as right or finger 2 goes in front of an ordinary command and only
    // changes which pointer it acts for.
    EXPECT_EQ(c[9].pointer, Pointer::MouseRight);
    EXPECT_EQ(c[10].kind, Kind::Drag);
    EXPECT_EQ(c[10].pointer, Pointer::Finger);
    EXPECT_EQ(c[10].finger, 2);
    EXPECT_EQ(c[10].to.path, "Canvas/Bar");
    EXPECT_EQ(c[10].seconds, 0.25f);
    // A key name may run over several words without quotes; here everything after key is the name.
    EXPECT_EQ(c[11].text, "left shift");
    EXPECT_EQ(c[12].text, "space");
    EXPECT_EQ(c[13].kind, Kind::KeyUp);
    EXPECT_EQ(c[14].text, "out dir/start.png");
    EXPECT_EQ(c[15].kind, Kind::Quit);
}

TEST(InputScriptParse, BadLinesNameFileLineAndWhatWasExpected) {
    struct Case {
        const char* line;
        const char* expected;
    };
    // The lower limits differ. A plain wait accepts 0 seconds, a frame wait starts at 1, and both
    // the log timeout and the drag time must be above 0.
    const Case cases[] = {
        {"jump 3", "expected a command (wait, down"},
        {"wait", "expected a number of seconds (0 or more) after 'wait'"},
        {"wait -1", "expected a number of seconds (0 or more) after 'wait', got '-1'"},
        {"wait soon", "got 'soon'"},
        {"wait frames 0", "expected a number of frames (1 or more)"},
        {"wait log", "expected the text to wait for"},
        {"wait log \"Ready\" 0", "expected a number of seconds above 0"},
        {"tap", "expected a place after 'tap'"},
        {"tap 100", "expected a second number (y in pixels) after 'tap 100'"},
        {"tap 1 2 3", "expected the end of the line, got '3'"},
        {"drag 0 0 100 100 over 1", "expected 'to'"},
        {"drag 0 0 to 100 100", "expected 'over'"},
        {"drag 0 0 to 100 100 over 0", "above 0 after 'over'"},
        {"finger x down 1 1", "expected a finger number from 0 to 99"},
        {"right wait 1", "expected down, move, up, tap or drag after the pointer, got 'wait'"},
        {"key", "expected a key name after 'key'"},
        {"key nosuchkey", "'nosuchkey' is not a key name"},
        {"keydown left sift", "'left sift' is not a key name"},
        {"screenshot shot.jpg", "expected a .png file name"},
        {"tap \"Canvas/Open", "expected a closing quote"},
        {"quit now", "expected the end of the line, got 'now'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        InputScript s;
        std::vector<std::string> errors;
        std::string text = std::string("wait 1\n") + c.line + "\n";
        EXPECT_FALSE(InputScript::Parse(text, "bad.txt", s, errors));
        ASSERT_EQ(errors.size(), 1u);
        // Searching backwards from position 0 can only match at the start, so this checks the
        // prefix and not just that the name occurs somewhere.
        EXPECT_EQ(errors[0].rfind("bad.txt:2: ", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
    }
}

// Covers upper and lower case, names of two words, short forms such as esc and Left Ctrl, and a
// punctuation key.
TEST(InputScriptParse, KeyNamesTheWindowKnowsAreTaken) {
    InputScript s;
    std::vector<std::string> errors;
    EXPECT_TRUE(InputScript::Parse("key space\nkey W\nkeydown left shift\nkeyup Left Ctrl\nkey esc\nkey f12\nkey keypad 5\nkey /\n", "keys.txt", s,
                                   errors))
        << (errors.empty() ? "" : errors[0]);
}

TEST(InputScriptParse, AByteOrderMarkIsNotPartOfTheFirstCommand) {
    InputScript s;
    std::vector<std::string> errors;
    // The three bytes are the UTF-8 byte order mark. A hex escape takes in every hex digit that
    // follows it, so the text after it must not begin with a letter from a to f: with "down" in
    // place of "wait", the d would become part of the last escape.
    ASSERT_TRUE(InputScript::Parse("\xEF\xBB\xBFwait frames 2\nquit\n", "bom.txt", s, errors)) << errors[0];
    ASSERT_EQ(s.commands.size(), 2u);
    EXPECT_EQ(s.commands[0].kind, ScriptCommand::Kind::WaitFrames);
}

// The huge word is valid in the first line, where "soon" is the mistake, but the message quotes
// the words before the mistake. In the second line the huge word is itself the unknown command.
// Both messages give its true length in place of the full text.
TEST(InputScriptParse, HugeWordsAreShortenedInMessages) {
    const std::string huge(10'000'000, 'x');
    InputScript s;
    std::vector<std::string> errors;
    EXPECT_FALSE(InputScript::Parse("wait log " + huge + " soon\n" + huge + "\n", "big.txt", s, errors));
    ASSERT_EQ(errors.size(), 2u);
    for (auto& e : errors) {
        EXPECT_LT(e.size(), 400u);
        EXPECT_NE(e.find("(10000000 characters)"), std::string::npos) << e;
    }
}

TEST(InputScriptParse, EveryBadLineIsReportedAtOnce) {
    InputScript s;
    std::vector<std::string> errors;
    EXPECT_FALSE(InputScript::Parse("tap\nwait 1\nkey\n", "two.txt", s, errors));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].rfind("two.txt:1:", 0), 0u);
    EXPECT_EQ(errors[1].rfind("two.txt:3:", 0), 0u);
}

// There is no line to point at, so the message has the path alone before the reason.
TEST(InputScriptParse, UnreadableFileIsOneError) {
    InputScript s;
    std::vector<std::string> errors;
    EXPECT_FALSE(InputScript::Load("/nonexistent/dir/script.txt", s, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("/nonexistent/dir/script.txt: cannot read"), std::string::npos);
}

// Each word would be misread or could be without quotes: 12 looks like an x coordinate, a space
// ends the word, # starts a comment, and inner quotes would end the quoted text early. After
// quoting, all come back unchanged as object paths.
TEST(InputScriptParse, QuotingRoundTrips) {
    for (const char* word : {"Canvas/Start", "Start Button", "12", "say \"hi\"", "a#b", "-x"}) {
        SCOPED_TRACE(word);
        InputScript s;
        std::vector<std::string> errors;
        ASSERT_TRUE(InputScript::Parse("tap " + InputScript::Quote(word), "q.txt", s, errors));
        EXPECT_TRUE(s.commands[0].place.isObject);
        EXPECT_EQ(s.commands[0].place.path, word);
    }
    // 0.1f is not exactly 0.1, yet it is written in its short form, and a whole number gets no
    // decimal point.
    EXPECT_EQ(InputScript::FormatNumber(0.1f), "0.1");
    EXPECT_EQ(InputScript::FormatNumber(640), "640");
}

}  // namespace
