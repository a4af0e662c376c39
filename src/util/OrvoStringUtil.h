#pragma once
// String helpers used throughout the installer. Strings are 8-bit ANSI text compared byte
// by byte; positions count from 1 and 0 means "not found"; case folding touches only the
// ASCII letters A to Z; trimming removes every leading and trailing code of 0 to 32.

#include <string>
#include <string_view>

namespace orvo {

// name is not empty and each character is a blank, "!", "-", ".", a digit, ":", a letter,
// a backslash or "_" (the characters allowed in a program group name).
bool IsValidName(std::string_view name);
// sub stands in text at position (case-sensitive); the piece of text is shorter where
// text ends early.
bool TextAt(std::string_view sub, std::string_view text, int position);
// Position of the last occurrence of sub in text, 0 if none.
int LastPos(std::string_view sub, std::string_view text);
// needle occurs in text, ignoring letter case; an empty needle is never found.
bool ContainsText(std::string_view needle, std::string_view text);
// Replaces the first occurrence of old in text (case-sensitive); an empty old is never found.
void ReplaceFirst(std::string_view old, std::string& text, std::string_view replacement);

// a equals b, ignoring letter case.
bool SameText(std::string_view a, std::string_view b);
// text begins with prefix, ignoring letter case.
bool StartsWithText(std::string_view text, std::string_view prefix);

std::string Trim(std::string_view text);
std::string LowerCase(std::string_view text);
// The same, changing text itself (no copy: the dispatcher normalises every command line).
void TrimInPlace(std::string& text);
void LowerCaseInPlace(std::string& text);

}  // namespace orvo
