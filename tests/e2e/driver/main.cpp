// orvo-driver: drives the installer the way a user does, from outside, for the end-to-end
// tests. Run under the same Wine prefix as the program under test.
//
//   orvo-driver                       reads one command a line from standard input and
//                                     answers each with "ok TEXT" or "fail MESSAGE"
//   orvo-driver CMD WORDS [; CMD...]  runs the commands given as arguments, prints each
//                                     answer; exit code 1 at the first failure
//   orvo-driver help                  lists the commands

#include "Commands.h"
#include "Words.h"

#include <cstdio>
#include <iostream>
#include <string>

using namespace orvo::driver;

namespace {

// Answers the command; false when it failed.
bool Answer(Session& session, const Words& words) {
    try {
        const std::string answer = Execute(session, words);
        std::cout << "ok " << Escape(answer) << std::endl;
        return true;
    } catch (const std::exception& error) {
        std::cout << "fail " << Escape(error.what()) << std::endl;
        return false;
    }
}

int Interpret(Session& session) {
    std::string line;
    while (std::getline(std::cin, line)) {
        try {
            const Words words = SplitWords(line);
            if (words.empty() || words.front().starts_with("#")) continue;
            Answer(session, words);
        } catch (const DriverError& error) {
            std::cout << "fail " << Escape(error.what()) << std::endl;
        }
    }
    return 0;
}

int RunArguments(Session& session, int argc, char** argv) {
    Words words;
    for (int i = 1; i <= argc; ++i) {
        if (i == argc || std::string(argv[i]) == ";") {
            if (!words.empty() && !Answer(session, words)) return 1;
            words.clear();
        } else {
            words.push_back(argv[i]);
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Session session;
    if (argc == 2 && std::string(argv[1]) == "help") {
        std::cout << Usage();
        return 0;
    }
    return argc > 1 ? RunArguments(session, argc, argv) : Interpret(session);
}
