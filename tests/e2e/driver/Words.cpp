/*
 * Splits command lines into words and escapes answers for output on one line. A quote opens a
 * quoted word only where a word starts; further in it is an ordinary character, as is a backslash
 * outside quotes.
 */
#include "Words.h"

namespace orvo::driver {

namespace {

char Unescape(char code) {
    switch (code) {
        case 'r': return '\r';
        case 'n': return '\n';
        case 't': return '\t';
        case '"':
        case '\\': return code;
        default: throw DriverError(std::string("unknown escape \\") + code);
    }
}

// Reads a quoted word starting after its opening quote; returns the position after the closing one.
std::size_t ReadQuoted(std::string_view line, std::size_t pos, std::string& word) {
    while (pos < line.size() && line[pos] != '"') {
        // The character after a backslash is consumed here, so an escaped quote does not end the
        // word.
        if (line[pos] == '\\') {
            // A backslash at the very end leaves pos at the line's size, so it is reported as a
            // missing closing quote.
            if (++pos == line.size()) break;
            word += Unescape(line[pos]);
        } else {
            word += line[pos];
        }
        ++pos;
    }
    if (pos == line.size()) throw DriverError("missing closing quote");
    return pos + 1;
}

}  // namespace

std::vector<std::string> SplitWords(std::string_view line) {
    std::vector<std::string> words;
    std::size_t pos = 0;
    for (;;) {
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t' || line[pos] == '\r')) ++pos;
        if (pos == line.size()) return words;
        std::string word;
        if (line[pos] == '"') {
            pos = ReadQuoted(line, pos + 1, word);
        } else {
            while (pos < line.size() && line[pos] != ' ' && line[pos] != '\t' && line[pos] != '\r') word += line[pos++];
        }
        // An empty pair of quotes is stored as an empty word, while blanks alone add none.
        words.push_back(std::move(word));
    }
}

std::string Escape(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            // Doubling the backslash keeps a backslash followed by n distinct from an escaped line
            // break. Double quotes pass through unchanged.
            case '\\': out += "\\\\"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace orvo::driver
