#include "script/EventLog.h"

namespace orvo {

std::unique_ptr<FileEventLog> FileEventLog::Create(const std::string& path, std::string& errorText) {
    auto file = sys::FileWriter::CreateReplacing(path, errorText);
    if (!file) return nullptr;
    return std::unique_ptr<FileEventLog>(new FileEventLog(std::move(file)));
}

std::string EventLine(const std::string& event) {
    std::string line = event;
    for (char& c : line) {
        if (c == '\r' || c == '\n') c = '|';  // a message's line breaks stay on its log line
    }
    return line;
}

void EventLogs::Write(const std::string& event) {
    for (EventLog* log : logs_) log->Write(event);
}

// Each line goes to the system at once: nothing waits in a buffer of ours when the run ends
// abruptly. A log that can no longer be written does not stop the installation.
void FileEventLog::Write(const std::string& event) {
    const std::string line = EventLine(event) + "\r\n";
    file_->Write(line.data(), line.size());
}

}  // namespace orvo
