/*
 * Brings script text into the form the command table uses and compares it with the table's
 * entries. Splitting into words underlies both the removal of options and the evening out of
 * blanks. The bare-command and prefix tests normalise their text themselves, whereas the search
 * for the nearest command expects its caller to have done so.
 */
#include "check/CommandSpelling.h"

#include "check/CommandRules.h"
#include "script/CommandTable.h"
#include "util/OrvoStringUtil.h"

#include <algorithm>
#include <numeric>

namespace orvo::check {

namespace {

// Without the cast, bytes from 0x80 up would be negative where char is signed and would pass for
// blanks.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string Join(const std::vector<std::string_view>& words) {
    std::string joined;
    for (const std::string_view word : words) {
        if (!joined.empty()) joined += ' ';
        joined += word;
    }
    return joined;
}

// The fewest insertions, deletions and replacements of single characters that turn a into b.
std::size_t EditDistance(std::string_view a, std::string_view b) {
    // One row stands in for the whole table: row[j] is the distance between a's first i characters
    // and b's first j. diagonal keeps the previous row's value at j - 1, which the loop has
    // already overwritten.
    std::vector<std::size_t> row(b.size() + 1);
    std::iota(row.begin(), row.end(), std::size_t{0});
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

std::string Normalised(std::string_view text) { return LowerCase(Trim(text)); }

// The words are views into text, so its characters must outlive the result.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && IsBlank(text[at])) ++at;
        const std::size_t start = at;
        while (at < text.size() && !IsBlank(text[at])) ++at;
        if (at > start) words.push_back(text.substr(start, at - start));
    }
    return words;
}

// A lone "-" counts as an ordinary word.
bool IsOptionWord(std::string_view word) { return word.size() > 1 && word.front() == '-'; }

std::string WithoutOptionWords(std::string_view text) {
    auto words = Words(text);
    std::erase_if(words, IsOptionWord);
    return Join(words);
}

std::string JoinedWords(std::string_view text) { return Join(Words(text)); }

std::string_view NearestCommand(std::string_view normalised) {
    std::string_view nearest;
    std::size_t best = 3;  // more than two mistakes is no misspelling
    for (const CommandRule& rule : CommandRules()) {
        const std::string command = Trim(rule.command);  // "run " without its blank
        const std::size_t distance = EditDistance(normalised, command);
        // Fewer than half the command's characters may differ, so "end" allows one mistake (2 < 3)
        // but not two (4 < 3). On a tie the earlier entry stays.
        if (distance < best && 2 * distance < command.size()) {
            best = distance;
            nearest = rule.command;
        }
    }
    return nearest;
}

bool IsBareCommand(std::string_view text) {
    const std::string words = WithoutOptionWords(Normalised(text));
    return words == "rem" || RuleOf(words) != nullptr;
}

bool StartsWithCommand(std::string_view text) {
    const std::string normalised = Normalised(text);
    const std::string_view command = MatchCommand(normalised);
    // A match counts only if the text begins with the table's entry in full.
    return !command.empty() && normalised.starts_with(command);
}

}  // namespace orvo::check
