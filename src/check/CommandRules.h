#pragma once
// What each command of the script takes, as the script checker holds it against a script:
// its options and its parameter lines.

#include <span>
#include <string_view>

namespace orvo::check {

// The parameter lines a command takes.
enum class Lines {
    None,      // none; the run ignores any that stand there
    Text,      // any number, none included: a text to show
    Comment,   // anything; the run never looks at them
    Optional,  // at most one; the run ignores the others
    One,       // exactly one; the run ignores the others
    Number,    // exactly one, a number
    List,      // one or more, one item each
    CopyList,  // one or more, "source, target" each
    RunList,   // one or more, a program and its arguments each
    Product,   // one to three: a name, then optional version and publisher
};

struct CommandRule {
    std::string_view command;  // the command table's text, as MatchCommand gives it
    // The options that choose a base directory, in the order the command tests them: the
    // first present wins. Blank-separated, as the README writes them.
    std::string_view baseOptions;
    std::string_view switches;  // the other options, blank-separated
    Lines lines;
    std::string_view what;  // what the parameter lines hold, for the report
};

// The rules, one per entry of the command table, in its order.
std::span<const CommandRule> CommandRules();
// The rule of a command table entry (its text, as MatchCommand gives it); null for any other text.
const CommandRule* RuleOf(std::string_view command);

}  // namespace orvo::check
