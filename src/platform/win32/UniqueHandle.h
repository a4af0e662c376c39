/*
 * Owns a handle and closes it once, when the owner is destroyed, reset or assigned another. An
 * owner without a handle holds InvalidValue(), and moving from an owner leaves it in that state,
 * so its destructor closes nothing.
 */
#pragma once
// One move-only owner for every kind of Windows handle: the close function and the value
// that means "no handle" are template parameters, copying is deleted.

#include <windows.h>

#include <cstdint>
#include <type_traits>
#include <utility>

namespace orvo::win32 {

template <typename T, auto Close, std::intptr_t Invalid = 0>
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(T value) : value_(value) {}
    ~UniqueHandle() { Reset(); }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : value_(other.Release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        // Moving an owner to itself must leave its handle open. Otherwise the old handle is closed
        // and the other's taken over.
        if (this != &other) Reset(other.Release());
        return *this;
    }

    T Get() const { return value_; }
    explicit operator bool() const { return value_ != InvalidValue(); }
    // Hands the handle to the caller, who must now close it.
    T Release() { return std::exchange(value_, InvalidValue()); }
    // The value must not be the handle already held, which would be closed and then stored.
    void Reset(T value = InvalidValue()) {
        if (*this) Close(value_);
        value_ = value;
    }

private:
    // Invalid is an integer because a pointer made from -1 cannot be a template argument; for
    // files, -1 becomes INVALID_HANDLE_VALUE here.
    static T InvalidValue() {
        if constexpr (std::is_pointer_v<T>) {
            return reinterpret_cast<T>(Invalid);
        } else {
            return static_cast<T>(Invalid);
        }
    }

    T value_ = InvalidValue();
};

inline void CloseFileHandle(HANDLE h) { ::CloseHandle(h); }
inline void DeleteGdiObject(HGDIOBJ h) { ::DeleteObject(h); }
inline void CloseFind(HANDLE h) { ::FindClose(h); }
inline void CloseKey(HKEY h) { ::RegCloseKey(h); }
inline void FreeLibraryModule(HMODULE h) { ::FreeLibrary(h); }

using UniqueFile = UniqueHandle<HANDLE, CloseFileHandle, -1>;
using UniqueFind = UniqueHandle<HANDLE, CloseFind, -1>;
using UniqueKey = UniqueHandle<HKEY, CloseKey>;
using UniqueModule = UniqueHandle<HMODULE, FreeLibraryModule>;
using UniqueFont = UniqueHandle<HFONT, DeleteGdiObject>;
using UniqueBrush = UniqueHandle<HBRUSH, DeleteGdiObject>;

}  // namespace orvo::win32
