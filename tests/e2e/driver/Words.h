#pragma once
// The driver's command lines: words separated by blanks, a word in double quotes may hold
// blanks and the escapes \r \n \t \" \\. Answers are written on one line with the same
// escapes, so a message's line breaks survive the trip to the test harness.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orvo::driver {

// A command that cannot be carried out; its message becomes the "fail" answer.
class DriverError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::vector<std::string> SplitWords(std::string_view line);
std::string Escape(std::string_view text);

}  // namespace orvo::driver
