/*
 * Creates the pipe before returning, so a client can open it at once, and leaves connecting,
 * writing and flushing to a detached thread; the error text lookup shares no state with it.
 */
#include "Pipe.h"

#include "Words.h"

#include "platform/win32/UniqueHandle.h"

#include <thread>

namespace orvo::driver {

void ServeBrokenPipe(const std::string& name, const std::string& text) {
    const std::string path = "\\\\.\\pipe\\" + name;
    win32::UniqueFile pipe(::CreateNamedPipeA(path.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1,
                                              4096, 4096, 0, nullptr));
    if (!pipe) throw DriverError("cannot create " + path);
    // The thread outlives this call, so it owns the pipe handle and a copy of the text.
    std::thread([pipe = std::move(pipe), text] {
        // A client that connects before this call makes it return false with ERROR_PIPE_CONNECTED,
        // which still counts as connected.
        if (!::ConnectNamedPipe(pipe.Get(), nullptr) && ::GetLastError() != ERROR_PIPE_CONNECTED) return;
        DWORD written = 0;
        ::WriteFile(pipe.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        ::FlushFileBuffers(pipe.Get());
    }).detach();
}

std::string SystemMessage(unsigned long code) {
    char* buffer = nullptr;
    const DWORD length = ::FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
        reinterpret_cast<char*>(&buffer), 0, nullptr);
    // A code without a message leaves the buffer null and the length 0, which gives an empty
    // string.
    std::string message(buffer ? buffer : "", length);
    ::LocalFree(buffer);
    while (!message.empty() && (message.back() == '\r' || message.back() == '\n')) message.pop_back();
    return message;
}

}  // namespace orvo::driver
