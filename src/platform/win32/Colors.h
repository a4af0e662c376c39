/*
 * Holds the colours as compile-time COLORREF values. RGB takes red, green, blue but keeps red in
 * the lowest byte, so Aqua (0, 255, 255) is 0x00FFFF00.
 */
#pragma once
// The named colours of the installer's windows.

#include <windows.h>

namespace orvo::win32::colors {

inline constexpr COLORREF Black = RGB(0, 0, 0);
inline constexpr COLORREF White = RGB(255, 255, 255);
inline constexpr COLORREF Olive = RGB(128, 128, 0);
inline constexpr COLORREF Silver = RGB(192, 192, 192);
inline constexpr COLORREF Aqua = RGB(0, 255, 255);
inline constexpr COLORREF Purple = RGB(128, 0, 128);
inline constexpr COLORREF Yellow = RGB(255, 255, 0);
inline constexpr COLORREF Grey = RGB(128, 128, 128);

}  // namespace orvo::win32::colors
