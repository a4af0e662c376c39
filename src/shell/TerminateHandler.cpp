// The installer's last resort when an exception escapes everything: end the process.
//
// The C++ library's default handler prints the escaping exception's demangled type to the
// standard error stream, which a GUI program does not have; it drags the whole demangler
// (and with it printf's formatting engine) into the exe, about a fifth of its size. Every
// exception of ours is caught around the window's callbacks (ExceptionHandler.h), so this
// handler only ever meets a fault, and aborting is all the default would do after printing.

#include <cstdlib>

namespace __gnu_cxx {

// Replaces the library's handler of this name, so that the linker takes this one and leaves
// the library's (with the demangler) out.
void __verbose_terminate_handler() { std::abort(); }

}  // namespace __gnu_cxx
