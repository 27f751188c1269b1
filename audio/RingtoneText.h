#pragma once

#include "audio/api/AudioError.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// Position-keeping character streams for the text ringtone readers, so every error can say
// "line N column M" of the file as it was written.
namespace audio {

struct RingtoneChar {
    char c;
    int line;
    int column;
};

// `text` starting at (line, column), lower-cased, without blanks: the readers accept spaces
// and line breaks anywhere.
inline void appendRingtoneChars(std::vector<RingtoneChar> &out, std::string_view text, int line, int column)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // "\r\n", "\n" and a lone "\r" each end a line.
        if (c == '\n' || (c == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
            ++line;
            column = 1;
            continue;
        }
        if (!std::isspace(static_cast<unsigned char>(c)))
            out.push_back({char(std::tolower(static_cast<unsigned char>(c))), line, column});
        ++column;
    }
}

inline std::string quotedChar(char c)
{
    if (std::isprint(static_cast<unsigned char>(c)))
        return std::string("'") + c + "'";
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", unsigned(static_cast<unsigned char>(c)));
    return text;
}

class RingtoneCursor {
public:
    RingtoneCursor(const std::vector<RingtoneChar> &chars, std::string name, int endLine, int endColumn)
        : mChars(chars), mName(std::move(name)), mEndLine(endLine), mEndColumn(endColumn)
    {
    }

    bool atEnd() const { return mPos >= mChars.size(); }
    char peek(std::size_t ahead = 0) const { return mPos + ahead < mChars.size() ? mChars[mPos + ahead].c : '\0'; }
    char take() { return atEnd() ? '\0' : mChars[mPos++].c; }
    std::size_t position() const { return mPos; }

    bool takeWord(std::string_view word)
    {
        for (std::size_t i = 0; i < word.size(); ++i)
            if (peek(i) != word[i])
                return false;
        mPos += word.size();
        return true;
    }

    // Digits as a number, at most `limit` (bigger values stop there, so nothing overflows);
    // -1 when no digit follows.
    long number(long limit = 1000000)
    {
        if (!std::isdigit(static_cast<unsigned char>(peek())))
            return -1;
        long value = 0;
        while (std::isdigit(static_cast<unsigned char>(peek())))
            value = std::min(limit, value * 10 + (take() - '0'));
        return value;
    }

    // The error at character `at` (the end of the text when there is none).
    [[noreturn]] void failAt(std::size_t at, const std::string &what) const
    {
        const int line = at < mChars.size() ? mChars[at].line : mEndLine;
        const int column = at < mChars.size() ? mChars[at].column : mEndColumn;
        throw AudioError(mName + ": line " + std::to_string(line) + " column " + std::to_string(column) + ": " + what);
    }

    [[noreturn]] void fail(const std::string &what) const { failAt(mPos, what); }

private:
    const std::vector<RingtoneChar> &mChars;
    std::string mName;
    std::size_t mPos = 0;
    int mEndLine;
    int mEndColumn;
};

} // namespace audio
