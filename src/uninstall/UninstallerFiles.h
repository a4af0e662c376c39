#pragma once
// The names of an installation's uninstaller and record in its root directory. The first
// product there has "uninstall.exe" and "uninstall-record.txt"; each further product, and a
// product that finds a file of that name it did not put there, takes the first free number
// ("uninstall1.exe" and "uninstall1-record.txt"...): an installation never writes over a file
// it did not create, and each product's removal removes that product alone.

#include <string>

namespace orvo::uninstall {

// The first uninstaller's name, which the temporary copy of a removal also has.
inline constexpr const char* UninstallerFileName = "uninstall.exe";

// The record beside an uninstaller: its name without ".exe", then "-record.txt".
std::string RecordBeside(const std::string& uninstaller);
// Whether the path's file name is one our uninstallers take ("uninstall.exe", "uninstall2.exe").
bool IsUninstallerName(const std::string& path);

// The uninstaller's path for the product in rootDirectory (with a trailing backslash): the
// one beside the product's record when the directory holds it (an installation again), else
// the first whose name and whose record's name are free.
std::string ChooseUninstaller(const std::string& rootDirectory, const std::string& displayName);

}  // namespace orvo::uninstall
