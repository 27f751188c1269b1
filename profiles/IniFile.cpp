/*
 * Reads INI text into sections of keys kept in file order, duplicates and keys without '='
 * included, and answers lookups by ASCII case-insensitive names where the first section and the
 * first key of a name win. Values are trimmed, stripped of one pair of matching quotes, cut to
 * MaxValueLength bytes and, unless already valid UTF-8, decoded from the code page.
 * parseProfileInteger reads signed decimal or hexadecimal text into 32 bits.
 */
#include "IniFile.h"

#include "CodePage.h"

#include "model/NativePath.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <unordered_set>

namespace profiles {
namespace {

constexpr std::size_t MaxValueLength = 2047;

bool isBlank(char c)
{
    // Ctrl-Z counts: old editors end text files with it.
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n' || c == '\x1A';
}

std::string_view trim(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

char asciiLower(char c)
{
    // Bytes outside A to Z are compared exactly, so non-ASCII names match only byte for byte.
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

std::string asUtf8(std::string raw)
{
    return isValidUtf8(raw) ? raw : decodeAnsi(raw);
}

bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    }
    return true;
}

std::string_view unquote(std::string_view v)
{
    // 'a' gives a; a value opening with one quote kind and closing with the other, or a single
    // quote character, stays as it is.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// Cuts to the length limit. A cut inside a UTF-8 character would turn the whole value into
// code-page text, so a valid UTF-8 value is cut at the character boundary before the limit.
std::string_view limitLength(std::string_view v)
{
    if (v.size() <= MaxValueLength)
        return v;
    if (!isValidUtf8(v))
        return v.substr(0, MaxValueLength);
    std::size_t end = MaxValueLength;
    // Steps back over continuation bytes to a lead byte; a three-byte character starting at byte
    // 2046 makes the cut 2046 bytes long.
    while (end > 0 && (std::uint8_t(v[end]) & 0xC0) == 0x80)
        --end;
    return v.substr(0, end);
}

} // namespace

IniFile IniFile::fromBytes(std::string_view bytes)
{
    IniFile ini;
    // A UTF-8 byte-order mark is dropped, only at the very start.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);

    Section *current = nullptr; // keys before the first section belong to none
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", pos);
        if (end == std::string_view::npos)
            end = bytes.size();
        const std::string_view line = trim(bytes.substr(pos, end - pos));
        pos = end;
        // Runs of CR and LF are skipped together, so CRLF ends one line and blank lines vanish.
        while (pos < bytes.size() && (bytes[pos] == '\r' || bytes[pos] == '\n'))
            ++pos;
        if (line.empty())
            continue;

        if (line.front() == '[') {
            // The last ']' closes the name, so text after it is dropped and '[]' names a section
            // with an empty name; a '[' line without ']' falls through as a key.
            const std::size_t close = line.rfind(']');
            if (close != std::string_view::npos && close > 0) {
                ini.mSections.push_back(Section{std::string(trim(line.substr(1, close - 1))), {}});
                // Keys are added to the newest section; current is replaced as soon as another
                // section is pushed.
                current = &ini.mSections.back();
                continue;
            }
        }
        if (current == nullptr)
            continue;
        Key key;
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            // A line without '=' becomes a key whose hasValue is false.
            key.name = std::string(line);
        } else {
            // Split at the first '=', so a value may itself contain '='.
            key.name = std::string(trim(line.substr(0, eq)));
            key.value = std::string(trim(line.substr(eq + 1)));
            key.hasValue = true;
        }
        current->keys.push_back(std::move(key));
    }
    return ini;
}

IniFile IniFile::load(const std::string &path)
{
    // An empty path, a file that will not open or a read error give an empty IniFile.
    if (path.empty())
        return {};
    std::ifstream in(model::nativePath(path), std::ios::binary);
    if (!in)
        return {};
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return {};
    return fromBytes(bytes);
}

bool IniFile::rawValue(std::string_view section, std::string_view key, std::string &value) const
{
    for (const Section &s : mSections) {
        if (!sameName(s.name, section))
            continue;
        // Only the first section of a name is searched, and only the first key of a name
        // counts, even when it has no value.
        for (const Key &k : s.keys) {
            if (!sameName(k.name, key))
                continue;
            if (!k.hasValue)
                return false;
            // value is written only when true is returned, and it stays raw, not yet decoded.
            value = std::string(limitLength(unquote(k.value)));
            return true;
        }
        return false;
    }
    return false;
}

// In one pass: a language file's section holds hundreds of keys, read at every start.
std::vector<std::pair<std::string, std::string>> IniFile::readSection(std::string_view section) const
{
    std::vector<std::pair<std::string, std::string>> values;
    const auto found =
        std::find_if(mSections.begin(), mSections.end(), [&](const Section &s) { return sameName(s.name, section); });
    if (found == mSections.end())
        return values;
    // Names lowered into seen give first-wins per name without searching the kept values again.
    std::unordered_set<std::string> seen;
    for (const Key &k : found->keys) {
        std::string lowered(k.name);
        std::transform(lowered.begin(), lowered.end(), lowered.begin(), asciiLower);
        // A later value never counts, and neither does a first key without one.
        if (seen.insert(std::move(lowered)).second && k.hasValue)
            values.emplace_back(k.name, asUtf8(std::string(limitLength(unquote(k.value)))));
    }
    return values;
}

std::string IniFile::readString(std::string_view section, std::string_view key, std::string_view def) const
{
    std::string raw;
    if (!rawValue(section, key, raw))
        return std::string(def);
    return asUtf8(std::move(raw));
}

std::int32_t IniFile::readInteger(std::string_view section, std::string_view key, std::int32_t def) const
{
    std::string raw;
    std::int32_t value = 0;
    // def also when the key has no value or its text is not a whole number.
    if (rawValue(section, key, raw) && parseProfileInteger(raw, value))
        return value;
    return def;
}

bool parseProfileInteger(std::string_view text, std::int32_t &value)
{
    bool negative = false;
    // The sign comes before any hex prefix: -$10 reads as -16.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return false;

    bool hex = false;
    if (text.front() == '$') {
        hex = true;
        text.remove_prefix(1);
    } else if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        hex = true;
        text.remove_prefix(2);
    }
    if (text.empty())
        return false;

    if (hex) {
        // Eight digits are a 32-bit pattern: $FFFFFFFF is -1.
        if (text.size() > 8)
            return false;
        std::uint32_t bits = 0;
        for (char c : text) {
            int digit = 0;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                return false;
            bits = (bits << 4) | std::uint32_t(digit);
        }
        // Negation wraps modulo 2^32: -$1 gives -1, and $80000000 gives the int32 minimum.
        if (negative)
            bits = 0u - bits;
        value = std::int32_t(bits);
        return true;
    }

    // A negative number may reach 2147483648, so -2147483648 is read while 2147483648 is refused.
    const std::int64_t limit = negative ? -std::int64_t(std::numeric_limits<std::int32_t>::min())
                                        : std::int64_t(std::numeric_limits<std::int32_t>::max());
    std::int64_t magnitude = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        magnitude = magnitude * 10 + (c - '0');
        // Checked after every digit, so the 64-bit magnitude never overflows.
        if (magnitude > limit)
            return false;
    }
    value = std::int32_t(negative ? -magnitude : magnitude);
    return true;
}

} // namespace profiles
