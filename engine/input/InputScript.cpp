/*
 * Turns the text of an input script into a list of commands, or into messages saying what was
 * expected on each line that does not fit. Parse walks the text line by line; Tokenize cuts a line
 * into words and keeps its trimmed source, then a LineParser reads the words from left to right
 * and fills in one ScriptCommand. Helpers return false with a message already stored, so a failure
 * passes straight up to Parse, which puts the file name and line number in front of it. The text
 * helpers at the end shorten words for messages and spell numbers and words in script form.
 */
#include "engine/input/InputScript.h"
#include "engine/core/FloatChars.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/Limits.h"
#include "engine/input/KeyNames.h"

namespace eng {
namespace {

// The quoted flag outlives the quotes because it changes meaning: a quoted word is never read as a
// number, a pointer name or one of the inner keywords frames, log, to and over.
struct Token {
    std::string text;
    bool quoted = false;
};

/// Splits a line into words; "quoted words" may hold blanks, \" and \\.
/// A '#' outside quotes ends the line. False (with `error`) on an open quote.
bool Tokenize(std::string_view line, std::vector<Token>& out, std::string& source, std::string& error) {
    size_t i = 0, end = line.size();
    // End of the last word found, so the source text leaves out trailing blanks and a comment.
    size_t lastNonBlank = 0;
    while (i < end) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '#') break;
        Token t;
        // A quote opens a quoted word only at the start of a word. Inside an unquoted word it is
        // an ordinary character, so ab"c stays one word.
        if (c == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < end) {
                char q = line[i++];
                if (q == '\\' && i < end && (line[i] == '"' || line[i] == '\\')) {
                    t.text += line[i++];
                } else if (q == '"') {
                    closed = true;
                    break;
                } else {
                    t.text += q;
                }
            }
            if (!closed) {
                error = "expected a closing quote (\")";
                return false;
            }
        } else {
            while (i < end && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#') t.text += line[i++];
        }
        lastNonBlank = i;
        out.push_back(std::move(t));
    }
    // The line "  wait 1  # pause" gives the source "wait 1": the cut at lastNonBlank drops the
    // tail, the search below drops the lead.
    source = std::string(line.substr(0, lastNonBlank));
    size_t lead = source.find_first_not_of(" \t");
    source = lead == std::string::npos ? "" : source.substr(lead);
    return true;
}

bool ToFloat(const Token& t, float& out) {
    if (t.quoted || t.text.empty()) return false;
    const char* b = t.text.data();
    const char* e = b + t.text.size();
    // A leading plus is skipped by hand here. ToInt has no such step, so "+3" can be a coordinate
    // but not a frame count or finger number.
    if (*b == '+') ++b;
    auto r = FloatFromChars(b, e, out);
    // The whole word must be used up, so "1.5s" is refused, and infinities and NaN are refused
    // too.
    return r.ec == std::errc() && r.ptr == e && std::isfinite(out);
}

// Takes whole numbers only: "2.0" stops at the dot and fails, and a value outside the range of int
// fails as well.
bool ToInt(const Token& t, int& out) {
    if (t.quoted || t.text.empty()) return false;
    const char* b = t.text.data();
    const char* e = b + t.text.size();
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e;
}

/// Reads one command's words; each failure leaves a message naming what was expected.
class LineParser {
public:
    LineParser(std::vector<Token> tokens) : t_(std::move(tokens)) {}

    bool Parse(ScriptCommand& c, std::string& error) {
        error_ = &error;
        // The optional pointer prefix is read first, so the next word is the command in either
        // case.
        if (!ParsePointer(c)) return false;
        std::string word = Next();
        if (word.empty()) return Fail(c.pointer == ScriptCommand::Pointer::MouseLeft ? "expected a command" : "expected down, move, up, tap or drag after the pointer");
        // Reading the command word itself moves i_ to 1, so anything higher means a prefix came
        // before it: "right down" gives 2, "finger 2 down" gives 3.
        bool pointerGiven = i_ > 1;
        bool pointerCommand = word == "down" || word == "move" || word == "up" || word == "tap" || word == "drag";
        if (pointerGiven && !pointerCommand)
            return Fail("expected down, move, up, tap or drag after the pointer, got '" + InputScript::Shorten(word) + "'");
        if (word == "wait") return ParseWait(c);
        if (word == "down") return Place(c, ScriptCommand::Kind::Down, "down");
        if (word == "move") return Place(c, ScriptCommand::Kind::Move, "move");
        if (word == "tap") return Place(c, ScriptCommand::Kind::Tap, "tap");
        if (word == "up") {
            c.kind = ScriptCommand::Kind::Up;
            // A bare "up" names no place; the player then releases where that pointer was last
            // sent.
            if (AtEnd()) return true;
            return Place(c, ScriptCommand::Kind::Up, "up");
        }
        if (word == "drag") return ParseDrag(c);
        if (word == "key" || word == "keydown" || word == "keyup") {
            c.kind = word == "key" ? ScriptCommand::Kind::Key : word == "keydown" ? ScriptCommand::Kind::KeyDown : ScriptCommand::Kind::KeyUp;
            // All remaining words are joined with single blanks, so "key left shift" works without
            // quotes.
            c.text = Rest();
            if (c.text.empty()) return Fail("expected a key name after '" + word + "' (\"space\", \"left shift\", \"w\")");
            // A name no key has would wait for nothing: refuse it before anything runs.
            if (!KeyNames::IsKnown(c.text))
                return Fail("'" + InputScript::Shorten(c.text) + "' is not a key name (\"space\", \"left shift\", \"w\", \"escape\", \"f1\", ...)");
            return true;
        }
        if (word == "pad") return ParsePad(c);
        if (word == "screenshot") {
            c.kind = ScriptCommand::Kind::Screenshot;
            c.text = Next();
            // The length test comes before substr, which would throw on a name shorter than four
            // characters. It also asks for at least one character before ".png"; the ending must
            // be in lower case.
            if (c.text.empty() || c.text.size() < 5 || c.text.substr(c.text.size() - 4) != ".png")
                return Fail("expected a .png file name after 'screenshot'");
            return End();
        }
        if (word == "quit") {
            c.kind = ScriptCommand::Kind::Quit;
            return End();
        }
        return Fail("expected a command (wait, down, move, up, tap, drag, key, keydown, keyup, pad, screenshot, quit), got '" +
                    InputScript::Shorten(word) + "'");
    }

private:
    bool AtEnd() const { return i_ >= t_.size(); }
    // Gives an empty string at the end of the line, so callers catch a missing word and an empty
    // quoted one with the same test.
    std::string Next() { return AtEnd() ? std::string() : t_[i_++].text; }
    // Looks at a word without using it up, so a reader can test it and advance i_ only once it
    // fits.
    const Token* Peek(size_t ahead = 0) const { return i_ + ahead < t_.size() ? &t_[i_ + ahead] : nullptr; }
    // Returns false every time, so a caller can store the message and leave in one statement.
    bool Fail(std::string message) {
        *error_ = std::move(message);
        return false;
    }
    bool End() {
        if (AtEnd()) return true;
        return Fail("expected the end of the line, got '" + InputScript::Shorten(t_[i_].text) + "'");
    }
    std::string Rest() {
        std::string out;
        while (!AtEnd()) {
            if (!out.empty()) out += ' ';
            out += t_[i_++].text;
        }
        return out;
    }

    bool ParsePad(ScriptCommand& c) {
        std::string what = Next();
        using K = ScriptCommand::Kind;
        if (what == "connect" || what == "disconnect") {
            c.kind = what == "connect" ? K::PadConnect : K::PadDisconnect;
            return End();
        }
        if (what == "press" || what == "down" || what == "up") {
            c.kind = what == "press" ? K::PadPress : what == "down" ? K::PadDown : K::PadUp;
            c.text = Next();
            if (c.text.empty()) return Fail("expected a button name after 'pad " + what + "' (\"a\", \"start\", \"leftshoulder\")");
            return End();
        }
        if (what == "axis") {
            c.kind = K::PadAxis;
            c.text = Next();
            const Token* v = Peek();
            // The tests run in order: the value is only looked at when a word is there, and
            // ToFloat fills c.value before the range is checked. Both -1 and 1 are allowed.
            if (c.text.empty() || !v || !ToFloat(*v, c.value) || c.value < -1 || c.value > 1)
                return Fail("expected an axis name and a value from -1 to 1 after 'pad axis' (\"pad axis leftx 0.5\")");
            ++i_;
            return End();
        }
        return Fail("expected connect, disconnect, press, down, up or axis after 'pad'" + (what.empty() ? std::string() : ", got '" + InputScript::Shorten(what) + "'"));
    }

    // A line without a pointer prefix is not an error: nothing is used up and c.pointer keeps its
    // default.
    bool ParsePointer(ScriptCommand& c) {
        const Token* first = Peek();
        if (!first || first->quoted) return true;
        if (first->text == "right" || first->text == "middle" || first->text == "left") {
            c.pointer = first->text == "right" ? ScriptCommand::Pointer::MouseRight
                        : first->text == "middle" ? ScriptCommand::Pointer::MouseMiddle
                                                  : ScriptCommand::Pointer::MouseLeft;
            ++i_;
            return true;
        }
        if (first->text == "finger") {
            ++i_;
            const Token* id = Peek();
            int n = 0;
            // Finger numbers are never negative, which keeps them apart from the key -1 that the
            // player uses for the mouse.
            if (!id || !ToInt(*id, n) || n < 0 || n > 99) return Fail("expected a finger number from 0 to 99 after 'finger'");
            ++i_;
            c.pointer = ScriptCommand::Pointer::Finger;
            c.finger = n;
        }
        return true;
    }

    bool ReadPlace(ScriptPlace& p, const std::string& after) {
        const Token* a = Peek();
        if (!a) return Fail("expected a place after '" + after + "': x y in pixels, or an object path");
        float x, y;
        // The first word decides the form: a number starts a pixel pair, anything else is an
        // object path. An object named 12 must therefore be written "12" in quotes, because
        // ToFloat refuses quoted words.
        if (ToFloat(*a, x)) {
            const Token* b = Peek(1);
            if (!b || !ToFloat(*b, y)) return Fail("expected a second number (y in pixels) after '" + after + " " + InputScript::Shorten(a->text) + "'");
            i_ += 2;
            p.isObject = false;
            p.pixel = {x, y};
            return true;
        }
        if (a->text.empty()) return Fail("expected an object path after '" + after + "', got an empty name");
        ++i_;
        p.isObject = true;
        p.path = a->text;
        return true;
    }

    // The word is used only in error messages; kind decides what the command does.
    bool Place(ScriptCommand& c, ScriptCommand::Kind kind, const char* word) {
        c.kind = kind;
        c.hasPlace = true;
        return ReadPlace(c.place, word) && End();
    }

    // Zero is accepted only with allowZero, and negative numbers never are. The text in after
    // names the words already read, for the message.
    bool Seconds(const std::string& after, float& out, bool allowZero) {
        const Token* t = Peek();
        if (!t || !ToFloat(*t, out) || out < 0 || (!allowZero && out == 0))
            return Fail("expected " + std::string(allowZero ? "a number of seconds (0 or more)" : "a number of seconds above 0") +
                        " after '" + after + "'" + (t ? ", got '" + InputScript::Shorten(t->text) + "'" : ""));
        ++i_;
        return true;
    }

    bool ParseWait(ScriptCommand& c) {
        const Token* t = Peek();
        if (t && !t->quoted && t->text == "frames") {
            ++i_;
            const Token* n = Peek();
            if (!n || !ToInt(*n, c.frames) || c.frames < 1 || c.frames > 10000000)
                return Fail("expected a number of frames (1 or more) after 'wait frames'");
            ++i_;
            c.kind = ScriptCommand::Kind::WaitFrames;
            return End();
        }
        // Only an unquoted keyword selects this form.
        if (t && !t->quoted && t->text == "log") {
            ++i_;
            const Token* text = Peek();
            if (!text || text->text.empty()) return Fail("expected the text to wait for after 'wait log' (quoted when it has blanks)");
            c.text = text->text;
            ++i_;
            c.kind = ScriptCommand::Kind::WaitLog;
            // Ten seconds is the limit unless a number follows: wait log "ready" 2.5 replaces it
            // with 2.5. Unquoted text with a blank fails here, since its second word is read as
            // that number.
            c.seconds = 10;
            if (!AtEnd() && !Seconds("wait log \"" + InputScript::Shorten(c.text) + "\"", c.seconds, false)) return false;
            return End();
        }
        c.kind = ScriptCommand::Kind::WaitSeconds;
        return Seconds("wait", c.seconds, true) && End();
    }

    // Reads the form "drag 10 20 to 110 20 over 0.5"; either place may be an object path instead.
    bool ParseDrag(ScriptCommand& c) {
        c.kind = ScriptCommand::Kind::Drag;
        c.hasPlace = true;
        if (!ReadPlace(c.place, "drag")) return false;
        const Token* to = Peek();
        if (!to || to->quoted || to->text != "to") return Fail("expected 'to' and the place to drag to");
        ++i_;
        if (!ReadPlace(c.to, "to")) return false;
        const Token* over = Peek();
        if (!over || over->quoted || over->text != "over") return Fail("expected 'over' and the drag's length in seconds");
        ++i_;
        // Zero is refused because the player divides by this length.
        return Seconds("over", c.seconds, false) && End();
    }

    std::vector<Token> t_;
    // Index of the next unread word; it only moves forward.
    size_t i_ = 0;
    // Points at the string given to Parse, which must be set before any helper can call Fail.
    std::string* error_ = nullptr;
};

}  // namespace

// Reading goes on after a bad line, so one call reports the errors of the whole text. The commands
// of the good lines stay in out even when the result is false.
bool InputScript::Parse(std::string_view text, const std::string& fileName, InputScript& out, std::vector<std::string>& errors) {
    out.fileName = fileName;
    out.commands.clear();
    // Editors on some systems start UTF-8 files with a byte-order mark; it is not part of the first command.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    // The caller's list may already hold errors; only ones added here make the result false.
    size_t before = errors.size();
    int lineNo = 0;
    size_t pos = 0;
    // pos may equal the size: text that ends in a newline gives one last empty line, which has no
    // words and adds nothing.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        ++lineNo;
        std::vector<Token> tokens;
        std::string source, error;
        ScriptCommand c;
        if (!Tokenize(line, tokens, source, error)) {
            errors.push_back(fileName + ":" + std::to_string(lineNo) + ": " + error);
        } else if (!tokens.empty()) {
            c.line = lineNo;
            c.source = source;
            if (LineParser(std::move(tokens)).Parse(c, error))
                out.commands.push_back(std::move(c));
            else
                errors.push_back(fileName + ":" + std::to_string(lineNo) + ": " + error);
        }
        if (nl == std::string_view::npos) break;
        pos = nl + 1;
    }
    return errors.size() == before;
}

bool InputScript::Load(const std::string& path, InputScript& out, std::vector<std::string>& errors) {
    // Binary mode leaves Windows line ends as they are; Tokenize treats the '\r' as a blank.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.push_back(path + ": cannot read the input script (missing or not readable)");
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return Parse(buffer.str(), path, out, errors);
}

std::string InputScript::Shorten(std::string_view text) {
    // Text of exactly the limit is returned whole. Lengths count bytes, not letters.
    if (text.size() <= limits::kMaxQuotedScriptText) return std::string(text);
    return std::string(text.substr(0, limits::kMaxQuotedScriptText)) + "... (" + std::to_string(text.size()) + " characters)";
}

std::string InputScript::FormatNumber(float value) {
    char buf[32];
    auto r = FloatToChars(buf, buf + sizeof buf, value);
    // The conversion writes no terminating zero, so the end comes from r.ptr.
    return std::string(buf, r.ptr);
}

std::string InputScript::Quote(std::string_view word) {
    bool plain = !word.empty();
    for (char c : word) plain &= c != ' ' && c != '\t' && c != '"' && c != '#' && c != '\\';
    // A path such as 3 would be read back as a coordinate, so words that start like a number get
    // quotes. The test of plain comes first and keeps word[0] off an empty word.
    if (plain && (std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '-' || word[0] == '+' || word[0] == '.')) plain = false;
    if (plain) return std::string(word);
    std::string out = "\"";
    for (char c : word) {
        // Mirrors the two escapes Tokenize knows: a"b is written as "a\"b" and reads back
        // unchanged.
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace eng
