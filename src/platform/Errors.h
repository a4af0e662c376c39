#pragma once
// The few errors the installer raises instead of returning a code: the engine lets them
// through, and the main window shows them in its error box.

#include <cstdint>
#include <exception>
#include <string>
#include <utility>

namespace orvo {

// The base of the installer's errors: what() is the message the error box shows. (Not
// std::runtime_error, whose message lives in a second string type the exe need not carry.)
class OrvoError : public std::exception {
public:
    explicit OrvoError(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// An error whose box the window has shown already (before it asked whether to undo the run the
// error ended): it ends what it ends and goes to the log, but shows no second box.
class ShownError : public OrvoError {
public:
    using OrvoError::OrvoError;
};

// The script lacks something a command cannot do without (a directory to create, say): the
// run ends with the window open, as after the other errors, so the distributor learns of it.
class ScriptError : public OrvoError {
public:
    using OrvoError::OrvoError;
};

// A file could not be read, written or created; Code is the system's error number.
class InOutError : public OrvoError {
public:
    InOutError(const std::string& message, std::uint32_t code) : OrvoError(message), Code(code) {}
    std::uint32_t Code;
};

// What a damaged setup tells its user, in an error box or on the console and in the log.
inline constexpr const char* DamagedSetupMessage =
    "The setup file is damaged. Download it again or ask the publisher for a new copy.";

// A setup's member read back other than it was packed (its size or CRC-32 differs, or its
// deflated bytes make no stream): the run ends as a setup found damaged at its start does.
class DamagedSetupError : public InOutError {
public:
    DamagedSetupError() : InOutError(DamagedSetupMessage, 0) {}
};

// A registry key or value could not be opened or read.
class RegistryError : public OrvoError {
public:
    using OrvoError::OrvoError;
};

// A COM call (the shell's shortcut object) failed; Result is its HRESULT.
class OleError : public OrvoError {
public:
    OleError(const std::string& message, std::int32_t result) : OrvoError(message), Result(result) {}
    std::int32_t Result;
};

}  // namespace orvo
