#pragma once

#include <string_view>

namespace orvo {

// The text of the first command-table entry that a normalised command text (lower case,
// trimmed) matches, or an empty view when it matches none.
std::string_view MatchCommand(std::string_view normalisedText);

}  // namespace orvo
