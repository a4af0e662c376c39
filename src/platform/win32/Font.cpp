#include "platform/win32/Font.h"

namespace orvo::win32 {

Font::Font(const FontSpec& spec)
    // A negative height asks for the character height rather than the cell height.
    : handle_(::CreateFontA(-spec.height, 0, 0, 0, spec.bold ? FW_BOLD : FW_NORMAL, spec.italic, FALSE, FALSE,
                            DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                            DEFAULT_PITCH | FF_DONTCARE, spec.face.c_str())) {}

}  // namespace orvo::win32
