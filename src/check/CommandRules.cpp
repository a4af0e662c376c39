#include "check/CommandRules.h"

#include <array>

namespace orvo::check {

namespace {

using enum Lines;

// One entry per command of the command table, in its order.
constexpr std::array<CommandRule, 30> Rules{{
    {"set message", "", "", Text, "the message"},                        // the memo's text
    {"wait message", "", "", Text, "the message"},                       // the memo's text, then a wait
    {"wait openingtext", "", "", Text, "the opening text"},              // the about panel's text
    {"wait button", "", "", Optional, "the button's caption"},           // an optional caption for Next
    {"create directory", "", "-NoAsk", One, "the directory"},             // the proposed install directory
    {"create subdirectory", "", "", One, "the subdirectory"},             // a path below the target root
    {"create program group", "", "-NoAsk", One, "the group's name"},      // the proposed group name
    {"create program items", "", "", List, "the program items"},          // one shortcut per line
    {"create uninstaller", "", "", Product, "the product's name"},        // name, then optional version and publisher
    {"copy files", "-windir -systemdir", "", CopyList, "the files"},      // "source, target" per line
    {"delete files", "-windir -systemdir", "-ShowError", List, "the files"},  // one file per line
    {"open file", "-sourcedir -targetdir -windir -systemdir", "", List, "the files"},  // one file per line
    {"set target directory", "", "", One, "the directory"},               // a path below the target root
    {"set target root directory", "", "", One, "the directory"},          // an existing directory
    {"deltree", "-windir -systemdir", "-ShowError", List, "the directories"},  // one directory per line
    {"set source directory", "", "", One, "the directory"},               // a path below the installer's
    {"run ", "", "", RunList, "the programs"},                            // a program and its arguments per line
    {"set label", "", "", One, "the label"},                              // the prompt's text
    {"set title", "", "", One, "the title"},                              // the title's text
    {"set editbox", "", "", One, "the text"},                             // the edit box's text
    {"readonly editbox", "", "", One, "true or false"},                   // "true" locks the edit box
    {"hide editbox", "", "", None, ""},                                   // no lines
    {"hide label", "", "", None, ""},                                     // no lines
    {"hide title", "", "", None, ""},                                     // no lines
    {"hide quitbutton", "", "", None, ""},                                // no lines
    {"hide button", "", "", None, ""},                                    // no lines
    {"show quitbutton", "", "", None, ""},                                // no lines
    {"sleep", "", "", Number, "the milliseconds"},                        // the pause in milliseconds
    {"end", "", "", Comment, ""},                                         // the run ends: nothing after it is read
    {"remark", "", "", Comment, ""},                                      // a comment, also as "rem"
}};

}  // namespace

std::span<const CommandRule> CommandRules() { return Rules; }

const CommandRule* RuleOf(std::string_view command) {
    for (const CommandRule& rule : Rules) {
        if (rule.command == command) return &rule;
    }
    return nullptr;
}

}  // namespace orvo::check
