#pragma once
// Reading a program item line of "create program items": "program path" arguments,
// description. The program path stands in double quotes; commas inside quotes do not split.

#include <string>
#include <vector>

namespace orvo {

// The line's fields, each trimmed, split at the commas that stand behind an even number of
// double quotes. Quotes stay in the fields; an unbalanced quote makes the rest one field.
std::vector<std::string> SplitItemFields(const std::string& line);

// Fills list with the text between the first two double quotes of field and the text after
// them, both trimmed; leaves it empty when field holds fewer than two double quotes.
void SplitProgramAndArguments(const std::string& field, std::vector<std::string>& list);

// The shortcut's file name for a description: the text after its last backslash or colon, cut
// at its last period, followed by ".lnk".
std::string ShortcutFileName(const std::string& description);

}  // namespace orvo
