// A program the launch tests start: it writes its whole command line into a witness file
// beside itself, named after itself ("app.exe" writes "app.witness"), and ends. It writes a
// temporary file first and renames it, so a test that sees the witness reads all of it.

#include <windows.h>

#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    char module[4096];
    const DWORD length = ::GetModuleFileNameA(nullptr, module, sizeof module);
    std::string witness(module, length);
    const auto dot = witness.find_last_of('.');
    if (dot != std::string::npos && dot > witness.find_last_of('\\')) witness.resize(dot);
    witness += ".witness";
    const std::string partial = witness + ".part";

    const std::string commandLine = ::GetCommandLineA();
    const HANDLE file = ::CreateFileA(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    DWORD written = 0;
    const BOOL ok = ::WriteFile(file, commandLine.data(), static_cast<DWORD>(commandLine.size()), &written, nullptr);
    ::CloseHandle(file);
    if (!ok || !::MoveFileExA(partial.c_str(), witness.c_str(), MOVEFILE_REPLACE_EXISTING)) return 1;
    return 0;
}
