#pragma once
// The install log (/log=FILE): one line per event, written as it happens, so that a run that
// breaks off leaves everything before the break on disk. Off unless asked for.

#include "platform/sys/Sys.h"

#include <memory>
#include <string>
#include <vector>

namespace orvo {

class EventLog {
public:
    virtual ~EventLog() = default;
    // Writes one event as a line of its own.
    virtual void Write(const std::string& event) = 0;
};

// The event as one line: a message's line breaks become "|".
std::string EventLine(const std::string& event);

// Each event to every log added, in their order.
class EventLogs final : public EventLog {
public:
    void Add(EventLog& log) { logs_.push_back(&log); }
    void Write(const std::string& event) override;

private:
    std::vector<EventLog*> logs_;
};

// The log in a file, created (or emptied) when the log is opened.
class FileEventLog final : public EventLog {
public:
    // Opens the log; null with the system's reason in errorText when it cannot be created.
    static std::unique_ptr<FileEventLog> Create(const std::string& path, std::string& errorText);
    void Write(const std::string& event) override;

private:
    explicit FileEventLog(std::unique_ptr<sys::FileWriter> file) : file_(std::move(file)) {}
    std::unique_ptr<sys::FileWriter> file_;
};

}  // namespace orvo
