#!/usr/bin/env bash
# Checks that each exe given imports only KnownDLLs, and prints the DLLs it imports. Windows
# takes a KnownDLL from the system directory alone; any other DLL that an exe imports is
# looked for first in the exe's own directory, and loads before any code of the program could
# limit the search (README, "Security"). The win64 tests and tools/test.sh (win32) run it.
#   tools/known-dll-imports.sh EXE...
set -euo pipefail
# The KnownDLLs that every Windows from 7 on lists (HKLM\SYSTEM\CurrentControlSet\Control\
# Session Manager\KnownDLLs), and ntdll, which every process has loaded before its exe.
known=" advapi32 clbcatq comdlg32 difxapi gdi32 imagehlp imm32 kernel32 msctf msvcrt normaliz nsi ntdll ole32
        oleaut32 psapi rpcrt4 sechost setupapi shell32 shlwapi user32 wldap32 ws2_32 "
status=0
for exe in "$@"; do
    # The mingw objdump of either architecture reads the exes of both.
    imports=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: \(.*\)\.dll$/\1/Ip' | tr 'A-Z' 'a-z')
    if [ -z "$imports" ]; then
        echo "$exe: no imported DLL found"
        status=1
        continue
    fi
    echo "$exe imports:" $imports
    for name in $imports; do
        if [[ "$known" != *[[:space:]]"$name"[[:space:]]* ]]; then
            echo "$exe imports $name.dll, which is no KnownDLL: load it from the system directory at run time"
            status=1
        fi
    done
done
exit $status
