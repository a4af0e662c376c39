#include "compress/SzddEncoder.h"

#include "compress/LongestMatches.h"
#include "util/SzddFormat.h"

#include <algorithm>
#include <vector>

namespace orvo {

namespace {

using szdd::LongestMatch;
using szdd::ShortestMatch;

// The text the matches are found in starts with the window's last blanks before the first
// byte: enough of them for the longest match, and a match can run from them into the content.
constexpr std::size_t Lead = LongestMatch;

// Costs in bits: each code adds its flag bit to its one or two bytes.
constexpr std::uint32_t LiteralCost = 9;
constexpr std::uint32_t MatchCost = 17;

// The parse is optimal within blocks of this many bytes (the matches stay inside), which
// keeps its tables small for files of any size.
constexpr std::size_t BlockSize = 1 << 16;

// Writes codes in groups of eight behind their flag byte.
class CodeWriter {
public:
    explicit CodeWriter(std::string& out) : out_(out) {}

    void Literal(char byte) {
        Flag(true);
        out_ += byte;
    }

    // A match copies from a window position: the one its source byte was written to.
    void Match(std::size_t source, std::size_t length) {
        Flag(false);
        const auto position = static_cast<unsigned>((szdd::FirstPosition + source - Lead) & szdd::WindowMask);
        out_ += static_cast<char>(position & 0xFF);
        out_ += static_cast<char>((position >> 4 & 0xF0) | (length - ShortestMatch));
    }

private:
    void Flag(bool literal) {
        if (codes_ % szdd::CodesPerGroup == 0) {
            flags_ = out_.size();
            out_ += '\0';
        }
        if (literal) out_[flags_] = static_cast<char>(out_[flags_] | 1 << (codes_ % szdd::CodesPerGroup));
        ++codes_;
    }

    std::string& out_;
    std::size_t flags_ = 0;
    std::size_t codes_ = 0;
};

// One block's parse: the longest match at each position, then from the block's end backwards
// the cheapest way on from each position, then the codes of the cheapest way from its start.
class BlockParser {
public:
    BlockParser(LongestMatches& matches, CodeWriter& writer) : matches_(matches), writer_(writer) {}

    void Parse(std::string_view text, std::size_t begin, std::size_t end) {
        FindMatches(begin, end);
        ChooseSteps(end - begin);
        WriteCodes(text, begin, end);
    }

private:
    void FindMatches(std::size_t begin, std::size_t end) {
        longest_.assign(end - begin, {});
        for (std::size_t position = begin; position < end; ++position) {
            Match& longest = longest_[position - begin];
            longest = matches_.FindAndAdd(position);
            longest.length = std::min(longest.length, end - position);  // a match ends with its block
            if (longest.length < ShortestMatch) longest.length = 0;
        }
    }

    // step_[i] is how many bytes the cheapest code at i covers: 1 for a literal, else a match.
    void ChooseSteps(std::size_t size) {
        cost_.assign(size + 1, 0);
        step_.assign(size, 1);
        for (std::size_t i = size; i-- > 0;) {
            cost_[i] = cost_[i + 1] + LiteralCost;
            for (std::size_t length = ShortestMatch; length <= longest_[i].length; ++length) {
                if (cost_[i + length] + MatchCost < cost_[i]) {
                    cost_[i] = cost_[i + length] + MatchCost;
                    step_[i] = static_cast<unsigned char>(length);
                }
            }
        }
    }

    void WriteCodes(std::string_view text, std::size_t begin, std::size_t end) {
        for (std::size_t position = begin; position < end;) {
            const std::size_t step = step_[position - begin];
            if (step == 1) {
                writer_.Literal(text[position]);
            } else {
                writer_.Match(longest_[position - begin].source, step);
            }
            position += step;
        }
    }

    LongestMatches& matches_;
    CodeWriter& writer_;
    std::vector<Match> longest_;
    std::vector<std::uint32_t> cost_;
    std::vector<unsigned char> step_;
};

void AppendHeader(std::string& out, std::size_t contentSize, char replacedCharacter) {
    out += szdd::Magic;
    out += szdd::MethodA;
    out += replacedCharacter;
    for (unsigned shift = 0; shift < 32; shift += 8) out += static_cast<char>(contentSize >> shift & 0xFF);
}

}  // namespace

std::string CompressSzdd(std::string_view content, char replacedCharacter) {
    std::string text(Lead, static_cast<char>(szdd::WindowFill));
    text += content;
    std::string out;
    out.reserve(szdd::HeaderSize + content.size() + content.size() / 8 + 1);
    AppendHeader(out, content.size(), replacedCharacter);

    LongestMatches matches(text);
    for (std::size_t position = 0; position < Lead; ++position) matches.FindAndAdd(position);
    CodeWriter writer(out);
    BlockParser parser(matches, writer);
    for (std::size_t begin = Lead; begin < text.size(); begin += BlockSize) {
        parser.Parse(text, begin, std::min(begin + BlockSize, text.size()));
    }
    return out;
}

}  // namespace orvo
