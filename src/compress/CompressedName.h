#pragma once
// Where a compressed file goes, and which character of its name the header keeps, so that
// the expansion tools (expand -r, GetExpandedName) can give the file its name back.

#include <string>

namespace orvo {

// FILE_: the convention distributors know, beside the file.
std::string AppendedName(const std::string& path);

// The extension's last character replaced by '_' (notes.exe: notes.ex_), as COMPRESS.EXE -r
// names files; a name without extension gets "._" (README: README._).
std::string ReplacedName(const std::string& path);

// The character the compressed file's name gave up for its last '_': the plain file name's
// last character, when the compressed name is that name with its last character replaced.
// '\0' for every other pair of names.
char ReplacedCharacter(const std::string& plainPath, const std::string& compressedPath);

}  // namespace orvo
