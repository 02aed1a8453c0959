#include "search/modFilterBinary.h"

#include <cstddef>
#include <cstdint>

namespace {

// Decodes the code point at `pos` and advances `pos`; a malformed byte stands for itself.
char32_t NextCodePoint(std::string_view s, size_t& pos)
{
    const auto lead = static_cast<unsigned char>(s[pos]);
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    if (pos + length > s.size())
        length = 1;
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(s[pos + i]);
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return lead;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    pos += length;
    return cp;
}

// One single-character token of a pattern: a literal, "?", "#" or a bracket list.
struct Token {
    enum Kind { Literal, AnyChar, Digit, List } kind = Literal;
    char32_t literal = 0;
    std::string_view list;  // the list's text between "[" (and "!") and "]"
    bool negated = false;
};

// Reads the token at `pos`; false for "*". Advances `pos` past the token either way.
bool ReadToken(std::string_view pattern, size_t& pos, Token& token)
{
    const char c = pattern[pos];
    if (c == '*') {
        ++pos;
        return false;
    }
    token = Token{};
    if (c == '?' || c == '#') {
        token.kind = c == '?' ? Token::AnyChar : Token::Digit;
        ++pos;
        return true;
    }
    if (c == '[') {
        size_t start = pos + 1;
        const bool negated = start < pattern.size() && pattern[start] == '!';
        if (negated)
            ++start;
        const size_t close = pattern.find(']', start);
        if (close != std::string_view::npos) {
            token.kind = Token::List;
            token.list = pattern.substr(start, close - start);
            token.negated = negated;
            pos = close + 1;
            return true;
        }
    }
    token.literal = NextCodePoint(pattern, pos);
    return true;
}

bool InList(std::string_view list, char32_t cp)
{
    size_t pos = 0;
    while (pos < list.size()) {
        const char32_t first = NextCodePoint(list, pos);
        if (pos + 1 < list.size() && list[pos] == '-') {
            size_t afterDash = pos + 1;
            const char32_t last = NextCodePoint(list, afterDash);
            pos = afterDash;
            if (cp >= first && cp <= last)
                return true;
        } else if (cp == first) {
            return true;
        }
    }
    return false;
}

bool TokenMatches(const Token& token, char32_t cp)
{
    switch (token.kind) {
    case Token::AnyChar:
        return true;
    case Token::Digit:
        return cp >= U'0' && cp <= U'9';
    case Token::List:
        return InList(token.list, cp) != token.negated;
    case Token::Literal:
        break;
    }
    return token.literal == cp;
}

}  // namespace

namespace modFilterBinary {

// Greedy matching with one backtrack point at the last "*": every other token consumes exactly one
// character, so a later "*" makes retrying an earlier one unnecessary.
bool LikeBinary(std::string_view text, std::string_view pattern)
{
    size_t t = 0;
    size_t p = 0;
    size_t starPattern = std::string_view::npos;
    size_t starText = 0;
    while (t < text.size()) {
        if (p < pattern.size()) {
            size_t next = p;
            Token token;
            if (!ReadToken(pattern, next, token)) {
                starPattern = next;
                starText = t;
                p = next;
                continue;
            }
            size_t afterChar = t;
            if (TokenMatches(token, NextCodePoint(text, afterChar))) {
                t = afterChar;
                p = next;
                continue;
            }
        }
        if (starPattern == std::string_view::npos)
            return false;
        NextCodePoint(text, starText);
        t = starText;
        p = starPattern;
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

bool EqualBinary(std::string_view a, std::string_view b)
{
    return a == b;
}

}  // namespace modFilterBinary
