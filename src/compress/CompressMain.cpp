// orvo-compress: compresses files into the format orvo-install's copy files expands.

#include <string>
#include <vector>

#include "compress/CompressCommand.h"

int main(int argc, char** argv) { return orvo::RunCompressCommand(std::vector<std::string>(argv + 1, argv + argc)); }
