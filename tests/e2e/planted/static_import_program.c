/* A program that imports comctl32 statically, as the installer once did: the control case
   that shows a planted comctl32.dll beside it is taken, so a test that finds none taken by
   the installer has looked where a planted DLL would show. */

#include <windows.h>
#include <commctrl.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
    (void)instance;
    (void)previous;
    (void)commandLine;
    (void)show;
    InitCommonControls();
    return 0;
}
