// The C++ library's error paths, replaced by lean ones that keep their behaviour for the
// installer: the exe carries no code it cannot use, and stays small enough to ship (the
// release exe's budget is 250 KiB; these two replacements take away about 100 KiB of it).
//
// The linker takes a function from the library only when no object of ours defines it, so
// the definitions below leave the library's versions, and what those drag in, out:
// - The verbose terminate handler prints the escaping exception's demangled type to the
//   standard error stream, which a GUI program does not have; it brings the whole demangler
//   and printf's formatting engine. Every exception of ours is caught around the window's
//   callbacks (platform/win32/ExceptionHandler.h), so this handler only ever meets a fault,
//   and ending the process is all the library's would do after printing.
// - The library's containers and strings raise their errors (a string grown past its
//   maximum, an index out of range) through the std::__throw_* functions, which build the
//   standard exception classes around a second, reference-counted string type with all its
//   code. Ours throw an exception with the same message instead, so such an error still
//   reaches the error box as before; nothing in the installer catches those classes by name.
// When the library needs one more of these, the link fails with "multiple definition": add
// it here.

#include <cstdlib>
#include <exception>
#include <new>
#include <typeinfo>

namespace {

// A library error with the library's own message (a string literal, which lives forever).
class LibraryError final : public std::exception {
public:
    explicit LibraryError(const char* message) noexcept : message_(message) {}
    const char* what() const noexcept override { return message_; }

private:
    const char* message_;
};

}  // namespace

namespace __gnu_cxx {

void __verbose_terminate_handler() { std::abort(); }

}  // namespace __gnu_cxx

namespace std {

void __throw_bad_exception() { throw std::bad_exception(); }
void __throw_bad_alloc() { throw std::bad_alloc(); }
void __throw_bad_array_new_length() { throw std::bad_array_new_length(); }
void __throw_bad_cast() { throw std::bad_cast(); }
void __throw_bad_typeid() { throw std::bad_typeid(); }
void __throw_logic_error(const char* message) { throw LibraryError(message); }
void __throw_domain_error(const char* message) { throw LibraryError(message); }
void __throw_invalid_argument(const char* message) { throw LibraryError(message); }
void __throw_length_error(const char* message) { throw LibraryError(message); }
void __throw_out_of_range(const char* message) { throw LibraryError(message); }
// The format's arguments (the offending index and size) are left out of the message.
void __throw_out_of_range_fmt(const char* format, ...) { throw LibraryError(format); }
void __throw_runtime_error(const char* message) { throw LibraryError(message); }
void __throw_range_error(const char* message) { throw LibraryError(message); }
void __throw_overflow_error(const char* message) { throw LibraryError(message); }
void __throw_underflow_error(const char* message) { throw LibraryError(message); }

}  // namespace std
