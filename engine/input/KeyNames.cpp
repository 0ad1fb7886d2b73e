/*
 * Answers whether a key name is one that can be pressed. The names are gathered once into a set,
 * and each query is normalized by InputSystem in the same way as key events, so both sides compare
 * in one form.
 */
#include "engine/input/KeyNames.h"

#include <set>
#include <string>

#include "engine/input/InputSystem.h"

namespace eng {
namespace {

// Every entry must already be in the form NormalizeKey returns, or no query can match it. That is
// why the loop over printable characters leaves out A to Z, and why an alias such as "enter" would
// be useless here: queries for it arrive as "return".
std::set<std::string, std::less<>> BuildNames() {
    std::set<std::string, std::less<>> names = {
        "return", "escape", "backspace", "tab", "space", "capslock", "printscreen", "scrolllock", "pause", "insert", "home", "pageup",
        "delete", "end", "pagedown", "right", "left", "down", "up", "numlock", "application", "power", "execute", "help", "menu",
        "select", "stop", "again", "undo", "cut", "copy", "paste", "find", "mute", "volumeup", "volumedown", "left ctrl", "left shift",
        "left alt", "left gui", "right ctrl", "right shift", "right alt", "right gui", "modeswitch", "audionext", "audioprev",
        "audiostop", "audioplay", "audiomute", "mediaselect", "www", "mail", "calculator", "computer", "ac search", "ac home",
        "ac back", "ac forward", "ac stop", "ac refresh", "ac bookmarks", "sysreq", "cancel", "clear", "prior", "return2",
        "separator", "out", "oper", "clearagain", "crsel", "exsel", "keypad enter", "keypad =", "keypad 00", "keypad 000",
        "thousandsseparator", "decimalseparator", "currencyunit", "currencysubunit", "sleep", "eject",
    };
    // Printable characters name themselves ("a", "1", "-", "/").
    for (char c = 0x21; c < 0x7f; ++c)
        if (c < 'A' || c > 'Z') names.insert(std::string(1, c));
    // Adds "f1" to "f24".
    for (int i = 1; i <= 24; ++i) names.insert("f" + std::to_string(i));
    // Gives names such as "keypad +" and "keypad memstore".
    for (const char* k : {"/", "*", "-", "+", ".", ",", "(", ")", "{", "}", "tab", "backspace", "a", "b", "c", "d", "e", "f", "xor", "^",
                          "%", "<", ">", "&", "&&", "|", "||", ":", "#", "space", "@", "!", "memstore", "memrecall", "memclear",
                          "memadd", "memsubtract", "memmultiply", "memdivide", "+/-", "clear", "clearentry", "binary", "octal",
                          "decimal", "hexadecimal"})
        names.insert(std::string("keypad ") + k);
    for (int i = 0; i <= 9; ++i) names.insert("keypad " + std::to_string(i));
    return names;
}

}  // namespace

bool KeyNames::IsKnown(std::string_view name) {
    // Built on the first call and reused by later ones.
    static const std::set<std::string, std::less<>> names = BuildNames();
    // " Enter " becomes "return" and is found. A blank name becomes empty and is not, so the space
    // bar must be written as "space".
    std::string key = InputSystem::NormalizeKey(name);
    return names.count(key) > 0;
}

}  // namespace eng
