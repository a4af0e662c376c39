# Cross compiling for Windows with Debian's MinGW-w64 (the posix thread model, which has
# std::mutex and builds GoogleTest). The preset names the architecture: ORVO_MINGW_ARCH is
# x86_64 or i686.
set(CMAKE_SYSTEM_NAME Windows)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ORVO_MINGW_ARCH)  # for the compiler checks too
set(CMAKE_SYSTEM_PROCESSOR ${ORVO_MINGW_ARCH})
set(CMAKE_C_COMPILER ${ORVO_MINGW_ARCH}-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER ${ORVO_MINGW_ARCH}-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER ${ORVO_MINGW_ARCH}-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${ORVO_MINGW_ARCH}-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
