#pragma once
// How a command text is written: its words, its options, and the command it was most likely
// meant to be when it matches none.

#include <string>
#include <string_view>
#include <vector>

namespace orvo::check {

// The text as the dispatcher matches it: lower case, trimmed.
std::string Normalised(std::string_view text);
// The blank-separated words of text (any code from 0 to 32 separates).
std::vector<std::string_view> Words(std::string_view text);
// A word that stands for an option: "-" and at least one more character.
bool IsOptionWord(std::string_view word);
// The words of text that are no options, one blank apart.
std::string WithoutOptionWords(std::string_view text);
// The words of text, one blank apart.
std::string JoinedWords(std::string_view text);
// The command text (as the command table writes it) that a normalised text most likely
// misspells: one within two typing mistakes and closer than half its length; empty if none.
std::string_view NearestCommand(std::string_view normalised);
// The whole text (brackets aside) names a command and nothing but its options, the way a
// command line would: "copy files -windir", "end", not "copy files to your disk".
bool IsBareCommand(std::string_view text);
// The text begins with a command it matches: "copy files -windir", "run setup.exe", not
// "- run this first".
bool StartsWithCommand(std::string_view text);

}  // namespace orvo::check
