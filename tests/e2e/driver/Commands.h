#pragma once
// The driver's commands: one table, each entry with its words and what it answers.

#include "Session.h"

#include <string>

namespace orvo::driver {

// Carries out one command (its name first); the answer text, or DriverError.
std::string Execute(Session& session, const Words& words);
// One line per command: its name, its words and what it does.
std::string Usage();

}  // namespace orvo::driver
