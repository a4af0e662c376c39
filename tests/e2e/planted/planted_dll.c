/* A DLL planted beside a program under the name of a system DLL. Loaded, its DllMain adds its
   own path as a line to planted-dll-ran.txt in its directory, and refuses to load: the mark
   of code that ran inside the program. */

#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID reserved) {
    (void)reserved;
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    char path[MAX_PATH];
    char marker[MAX_PATH + 32];
    const DWORD length = GetModuleFileNameA(self, path, MAX_PATH);
    DWORD folder = length;
    while (folder > 0 && path[folder - 1] != '\\') --folder;
    lstrcpynA(marker, path, (int)folder + 1);
    lstrcatA(marker, "planted-dll-ran.txt");
    const HANDLE file = CreateFileA(marker, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, NULL);
    if (file != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(file, path, length, &written, NULL);
        WriteFile(file, "\r\n", 2, &written, NULL);
        CloseHandle(file);
    }
    return FALSE;
}
