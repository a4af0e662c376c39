#pragma once
// Script files as bytes and the lines the reader must load from them; shared by the native
// tests and the Windows tests on the real file system.

#include <string>
#include <vector>

namespace orvo::test {

using Lines = std::vector<std::string>;

struct ScriptFormatCase {
    std::string name;
    std::string bytes;
    Lines lines;
};

inline const std::vector<ScriptFormatCase>& ScriptFormatCases() {
    static const std::vector<ScriptFormatCase> cases = {
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"CR alone", "a\rb\r", {"a", "b"}},
        {"lone LF ends nothing", "a\nb\r\nc", {"a\nb", "c"}},
        {"no final line end", "a\r\nlast", {"a", "last"}},
        {"empty lines kept", "a\r\n\r\n  \r\nb", {"a", "", "", "b"}},
        {"code 26 ends the file", "a\r\nb\x1a\r\nc\r\n", {"a", "b"}},
        {"code 26 at once", "\x1a" "a\r\n", {}},
        {"trimmed of codes 0 to 32", std::string("\t <set title> \0\r\n", 17), {"<set title>"}},
        {"NUL inside a line kept", std::string("a\0b\r\n", 5), {std::string("a\0b", 3)}},
        {"LF CR", "a\n\rb", {"a", "b"}},
        {"CR CR LF", "a\r\r\nb", {"a", "", "b"}},
        {"empty file", "", {}},
    };
    return cases;
}

}  // namespace orvo::test
