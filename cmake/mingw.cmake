# Cross compiling for Windows with Debian's MinGW-w64. The preset names the architecture
# (ORVO_MINGW_ARCH: x86_64 or i686) and the compiler's thread model (ORVO_MINGW_THREADS):
# posix, which has std::mutex and builds GoogleTest, for the tested builds; win32 for the
# release exe, which uses no threads and so carries no pthread library.
set(CMAKE_SYSTEM_NAME Windows)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ORVO_MINGW_ARCH ORVO_MINGW_THREADS)  # for the compiler checks too
set(CMAKE_SYSTEM_PROCESSOR ${ORVO_MINGW_ARCH})
if(NOT ORVO_MINGW_THREADS)
  set(ORVO_MINGW_THREADS posix)
endif()
set(CMAKE_C_COMPILER ${ORVO_MINGW_ARCH}-w64-mingw32-gcc-${ORVO_MINGW_THREADS})
set(CMAKE_CXX_COMPILER ${ORVO_MINGW_ARCH}-w64-mingw32-g++-${ORVO_MINGW_THREADS})
set(CMAKE_RC_COMPILER ${ORVO_MINGW_ARCH}-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${ORVO_MINGW_ARCH}-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
