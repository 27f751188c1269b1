/*
 * Converts effect parameters to and from one line of text: an effect name followed by KEY=VALUE
 * words. Each name table lists its words in the order of their enum's values, so a value indexes
 * its word and a found index converts back to the value. Parsing splits the text on spaces, looks
 * up the effect, then applies every item to a copy through setParameter and keeps the copy only if
 * no item failed. Errors come back as message strings, where an empty string means success.
 * effectText writes only the keys whose value text differs from that of a default-constructed
 * EffectParameters.
 */
#include "EffectText.h"

#include "model/Clip.h"

#include <array>
#include <charconv>

namespace effects {

namespace {

// A name's position is the numeric value of its Effect: effectName indexes by the value and
// effectNamed turns a found index back into one.
constexpr std::array<const char *, EffectCount> EffectNames = {"solid",   "gradient", "pulse",   "blink",     "chase",
                                                               "rainbow", "twinkle",  "flicker", "heartbeat", "wash"};
// Ordered by Key value in the same way, since keyName and keyNamed convert by position.
constexpr std::array<const char *, 11> KeyNames = {"colours", "cycles", "duty",    "width", "direction", "blend",
                                                   "ease",    "spread", "density", "low",   "seed"};
constexpr std::array<const char *, 3> BlendNames = {"rgb", "hsv", "hsv-long"};
constexpr std::array<const char *, 4> EaseNames = {"linear", "in", "out", "in-out"};
constexpr std::array<const char *, 3> DirectionNames = {"forward", "backward", "bounce"};
// setParameter rejects a colour list longer than this.
constexpr std::size_t MaxColours = 8;

// Linear search for an exact, case-sensitive match, giving the first match; for example, "out" in
// EaseNames gives 2, and an absent name gives nullopt.
template <std::size_t N> std::optional<int> indexIn(const std::array<const char *, N> &names, std::string_view name)
{
    for (std::size_t i = 0; i < N; ++i)
        if (name == names[i])
            return int(i);
    return std::nullopt;
}

// Joins with ", " and puts " or " before the last name, so DirectionNames gives "forward, backward
// or bounce"; a single name stands alone.
template <std::size_t N> std::string listOf(const std::array<const char *, N> &names)
{
    std::string list;
    for (std::size_t i = 0; i < N; ++i)
        list += (i == 0 ? "" : i + 1 == N ? " or " : ", ") + std::string(names[i]);
    return list;
}

// Accepts only when the whole text is one number: "12x" leaves `at` short of `end`, and a value
// out of T's range sets an error, so both fail. Empty text also fails.
template <class T> bool wholeNumber(std::string_view text, T &value)
{
    const char *end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && at == end;
}

std::string quoted(std::string_view value)
{
    return "\"" + std::string(value) + "\"";
}

// One row per integer key: the field it sets, as a pointer to member, and its inclusive range.
// valueText and setParameter search this table for every key their switch does not handle.
struct IntegerKey {
    Key key;
    int EffectParameters::*field;
    int low, high;
};
constexpr std::array<IntegerKey, 6> IntegerKeys = {{{Key::Cycles, &EffectParameters::cycles, 1, 1000},
                                                    {Key::Duty, &EffectParameters::duty, 0, 100},
                                                    {Key::Width, &EffectParameters::width, 1, 6},
                                                    {Key::Spread, &EffectParameters::spread, -360, 360},
                                                    {Key::Density, &EffectParameters::density, 0, 100},
                                                    {Key::Low, &EffectParameters::low, 0, 100}}};

// The text of one key's value. effectText compares this text with the default's text, so two
// values are equal when they print the same.
std::string valueText(const EffectParameters &p, Key key)
{
    switch (key) {
    case Key::Colours: {
        std::string list;
        for (const model::Colour &c : p.colours)
            list += (list.empty() ? "" : ",") + model::colourText(c);
        return list;
    }
    case Key::Direction:
        return DirectionNames[std::size_t(p.direction)];
    case Key::Blend:
        return BlendNames[std::size_t(p.blend)];
    case Key::Ease:
        // An unset ease prints as empty text.
        return p.ease ? EaseNames[std::size_t(*p.ease)] : "";
    case Key::Seed:
        return std::to_string(p.seed);
    default:
        break;
    }
    for (const IntegerKey &k : IntegerKeys)
        if (k.key == key)
            return std::to_string(p.*k.field);
    // Reached only by a key that neither the switch nor IntegerKeys handles.
    return {};
}

} // namespace

const char *effectName(Effect effect)
{
    return EffectNames[std::size_t(effect)];
}

std::optional<Effect> effectNamed(std::string_view name)
{
    const auto i = indexIn(EffectNames, name);
    return i ? std::optional(Effect(*i)) : std::nullopt;
}

const char *keyName(Key key)
{
    return KeyNames[std::size_t(key)];
}

std::optional<Key> keyNamed(std::string_view name)
{
    const auto i = indexIn(KeyNames, name);
    return i ? std::optional(Key(*i)) : std::nullopt;
}

std::vector<std::string> blendNames()
{
    return {BlendNames.begin(), BlendNames.end()};
}

std::vector<std::string> easeNames()
{
    return {EaseNames.begin(), EaseNames.end()};
}

std::vector<std::string> directionNames()
{
    return {DirectionNames.begin(), DirectionNames.end()};
}

// Returns an error message, or empty text on success. It changes `p` only in the field of the
// named key, and only when the value is valid.
std::string setParameter(EffectParameters &p, std::string_view keyText, std::string_view value)
{
    const std::optional<Key> key = keyNamed(keyText);
    if (!key)
        return "unknown key " + quoted(keyText);
    const std::string name(keyText);
    switch (*key) {
    case Key::Colours: {
        std::vector<model::Colour> colours;
        for (const std::string_view item : model::splitText(value, ',')) {
            const std::optional<model::Colour> c = model::parseColourText(item);
            if (!c)
                return name + ": " + quoted(item) + " is not a colour; give #RGB or #RRGGBB in hex digits, such as #F80";
            colours.push_back(*c);
        }
        // The count is checked after every item has parsed, so a bad colour is reported before a
        // list that is too long; `p.colours` is replaced whole only when both checks pass.
        if (colours.size() > MaxColours)
            return name + ": at most " + std::to_string(MaxColours) + " colours";
        p.colours = std::move(colours);
        return {};
    }
    case Key::Direction:
    case Key::Blend:
    case Key::Ease: {
        // One lookup serves the three named-value keys; the same three-way choice picks the list
        // quoted in the error and the field assigned.
        const auto i = *key == Key::Direction ? indexIn(DirectionNames, value)
                       : *key == Key::Blend   ? indexIn(BlendNames, value)
                                              : indexIn(EaseNames, value);
        if (!i)
            return name + ": " + quoted(value) + " is not one of " +
                   (*key == Key::Direction ? listOf(DirectionNames)
                    : *key == Key::Blend   ? listOf(BlendNames)
                                           : listOf(EaseNames));
        if (*key == Key::Direction)
            p.direction = Direction(*i);
        else if (*key == Key::Blend)
            p.blend = Blend(*i);
        else
            p.ease = Ease(*i);
        return {};
    }
    case Key::Seed: {
        std::uint64_t seed = 0;
        if (!wholeNumber(value, seed))
            return name + ": " + quoted(value) + " is not a whole number from 0 to 18446744073709551615";
        p.seed = seed;
        return {};
    }
    default:
        break;
    }
    // The range is inclusive: with duty 0 to 100, "101" gives `duty: "101" is not a whole number
    // from 0 to 100`.
    for (const IntegerKey &k : IntegerKeys) {
        if (k.key != *key)
            continue;
        int v = 0;
        if (!wholeNumber(value, v) || v < k.low || v > k.high)
            return name + ": " + quoted(value) + " is not a whole number from " + std::to_string(k.low) + " to " +
                   std::to_string(k.high);
        p.*k.field = v;
    }
    return {};
}

// All or nothing: the items are applied to a copy, and the first error returns at once, leaving
// `parameters` unchanged. An item splits at its first '=', so "a=b=c" sets key "a" to "b=c".
std::string setParameters(EffectParameters &parameters, const std::vector<std::string> &items)
{
    EffectParameters changed = parameters;
    for (const std::string &item : items) {
        const std::size_t equals = item.find('=');
        if (equals == std::string::npos)
            return quoted(item) + " is not KEY=VALUE";
        if (std::string error = setParameter(changed, std::string_view(item).substr(0, equals),
                                             std::string_view(item).substr(equals + 1));
            !error.empty())
            return error;
    }
    parameters = std::move(changed);
    return {};
}

// Walks the keys that keysOf lists for the effect, in that order. A value that prints like its
// default adds no word, so an effect whose parameters are all defaults is its bare name.
std::string effectText(const EffectParameters &parameters)
{
    EffectParameters defaults;
    std::string text = effectName(parameters.effect);
    for (const Key key : keysOf(parameters.effect)) {
        const std::string value = valueText(parameters, key);
        if (value != valueText(defaults, key))
            text += ' ' + std::string(keyName(key)) + '=' + value;
    }
    return text;
}

// Empty words are dropped, so runs of spaces separate as well as one space does. Empty text
// reports `unknown effect ""`. `error` may be null, and it is written only on failure.
std::optional<EffectParameters> parseEffectText(std::string_view text, std::string *error)
{
    std::vector<std::string> words;
    for (const std::string_view word : model::splitText(text, ' '))
        if (!word.empty())
            words.emplace_back(word);
    EffectParameters parameters;
    std::string problem;
    const std::optional<Effect> effect = words.empty() ? std::nullopt : effectNamed(words.front());
    if (!effect)
        problem = "unknown effect " + quoted(words.empty() ? "" : words.front());
    else {
        // The effect is set before setParameters copies `parameters`, so the committed copy keeps
        // it.
        parameters.effect = *effect;
        words.erase(words.begin());
        problem = setParameters(parameters, words);
    }
    if (problem.empty())
        return parameters;
    if (error)
        *error = problem;
    return std::nullopt;
}

} // namespace effects
