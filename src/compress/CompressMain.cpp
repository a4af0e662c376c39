// orvo-compress: compresses files into the format orvo-install's copy files expands.

#include "compress/CompressCommand.h"

#include <string>
#include <vector>

int main(int argc, char** argv) { return orvo::RunCompressCommand(std::vector<std::string>(argv + 1, argv + argc)); }
