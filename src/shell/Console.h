#pragma once
// Text for the console the installer was started from (a GUI program has none of its own):
// the answer to a command-line mistake, the script checker's report.

#include <string>

namespace orvo {

// Writes the text and a line break to the standard error stream of the console the program
// was started from. Without one (started from Explorer) the text is shown in a message box.
void ReportOnConsole(const std::string& text);

}  // namespace orvo
