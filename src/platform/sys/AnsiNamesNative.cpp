// The installer's 8-bit names and UTF-8 in the native build: the C library's iconv, which
// knows the Windows code pages by the names "CP1252", "CP932" and so on. The double's names
// are UTF-8 (code page 65001) unless a test gives it another code page.

#include "platform/sys/AnsiNames.h"

#include "platform/sys/SysFake.h"

#include <iconv.h>

#include <cerrno>
#include <memory>

namespace orvo::sys {

namespace {

constexpr unsigned Utf8CodePage = 65001;

std::string IconvName(unsigned codePage) { return codePage == Utf8CodePage ? "UTF-8" : "CP" + std::to_string(codePage); }

// The text converted whole, or nothing when a byte of it has no form in the other encoding.
std::optional<std::string> Converted(std::string_view text, unsigned fromCodePage, unsigned toCodePage) {
    const iconv_t opened = ::iconv_open(IconvName(toCodePage).c_str(), IconvName(fromCodePage).c_str());
    if (opened == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    const std::unique_ptr<void, int (*)(iconv_t)> converter(opened, ::iconv_close);
    std::string input(text);
    std::string output(4 * text.size() + 4, '\0');
    char* in = input.data();
    char* out = output.data();
    std::size_t inLeft = input.size();
    std::size_t outLeft = output.size();
    if (::iconv(opened, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1) ||
        ::iconv(opened, nullptr, nullptr, &out, &outLeft) == static_cast<std::size_t>(-1))
        return std::nullopt;
    output.resize(output.size() - outLeft);
    return output;
}

}  // namespace

std::optional<std::string> Utf8FromCodePage(std::string_view text, unsigned codePage) {
    return Converted(text, codePage, Utf8CodePage);
}

std::optional<std::string> Utf8FromAnsi(std::string_view ansi) {
    const unsigned codePage = fake::Current().ansiCodePage;
    if (codePage == Utf8CodePage) return std::string(ansi);
    return Utf8FromCodePage(ansi, codePage);
}

std::optional<std::string> AnsiFromUtf8(std::string_view utf8) {
    const unsigned codePage = fake::Current().ansiCodePage;
    if (codePage == Utf8CodePage) return std::string(utf8);
    return Converted(utf8, Utf8CodePage, codePage);
}

bool AnsiIsUtf8() { return fake::Current().ansiCodePage == Utf8CodePage; }

unsigned LegacyCodePage() { return fake::Current().legacyCodePage; }

// Character by character, so that one without a form costs only itself.
std::string AnsiFromUtf8Marked(std::string_view utf8) {
    if (AnsiIsUtf8()) return std::string(utf8);
    std::string ansi;
    for (std::size_t at = 0; at < utf8.size();) {
        std::size_t length = 1;
        while (at + length < utf8.size() && (static_cast<unsigned char>(utf8[at + length]) & 0xC0) == 0x80) ++length;
        ansi += AnsiFromUtf8(utf8.substr(at, length)).value_or("?");
        at += length;
    }
    return ansi;
}

}  // namespace orvo::sys
