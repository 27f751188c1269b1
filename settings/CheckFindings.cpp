/*
 * Turns model findings into readable text for the check results. A table maps each problem to its
 * name for JSON output and to the key of its sentence among the editor texts. findingText fills
 * the placeholders of that sentence with the finding's numbers. findingPath builds the JSON-style
 * location and findingPlace the one-based place shown to the user. All four go through the table
 * by a linear search.
 */
#include "settings/CheckFindings.h"

namespace editor {

namespace {

struct ProblemText {
    model::Problem problem;
    const char *name;
    const char *key;
};

constexpr ProblemText Problems[] = {
    {model::Problem::DuplicateId, "DuplicateId", "CheckDuplicateId"},
    {model::Problem::UnknownKind, "UnknownKind", "CheckUnknownKind"},
    {model::Problem::ElementOutOfRange, "ElementOutOfRange", "CheckElementOutOfRange"},
    {model::Problem::ElementNotOnModel, "ElementNotOnModel", "CheckElementNotOnModel"},
    {model::Problem::NoFrames, "NoFrames", "CheckNoFrames"},
    {model::Problem::NoChannels, "NoChannels", "CheckNoChannels"},
    {model::Problem::ZeroDuration, "ZeroDuration", "CheckZeroDuration"},
    {model::Problem::BandReversed, "BandReversed", "CheckBandReversed"},
    {model::Problem::BodyTooLarge, "BodyTooLarge", "CheckBodyTooLarge"},
    {model::Problem::ColourAboveFifteen, "ColourAboveFifteen", "CheckColourAboveFifteen"},
};

const ProblemText &problemText(model::Problem problem)
{
    for (const ProblemText &p : Problems)
        if (p.problem == problem)
            return p;
    // A problem without a row gets the DuplicateId texts rather than a null pointer, so a new
    // Problem value needs a row here as well as a case in findingText.
    return Problems[0];
}

} // namespace

QString findingText(const model::Finding &f, const TextLookup &text)
{
    QString sentence = text(problemText(f.problem).key);
    switch (f.problem) {
    case model::Problem::DuplicateId:
        // The value as at least two upper-case hex digits: 10 gives "0A", 255 gives "FF", 4096
        // gives "1000".
        return sentence.arg(QString::number(f.value, 16).toUpper().rightJustified(2, QLatin1Char('0')));
    case model::Problem::NoFrames:
    case model::Problem::NoChannels:
        return sentence;
    case model::Problem::ZeroDuration:
        return sentence.arg(f.other);
    case model::Problem::UnknownKind:
    case model::Problem::BodyTooLarge:
        return sentence.arg(f.value);
    case model::Problem::ElementOutOfRange:
    case model::Problem::ElementNotOnModel:
    case model::Problem::BandReversed:
        // Each arg fills the lowest-numbered placeholder still left, so value goes to %1 and other
        // to %2.
        return sentence.arg(f.value).arg(f.other);
    case model::Problem::ColourAboveFifteen:
        return sentence.arg(f.element).arg(f.value).arg(f.other);
    }
    // Reached only for a Problem value that the switch does not list.
    return sentence;
}

QString findingPath(const model::Finding &f)
{
    QString path = QStringLiteral("Glowshows[%1]").arg(f.glowshow);
    if (f.frame >= 0)
        path += QStringLiteral(".Frames[%1]").arg(f.frame);
    if (f.channel >= 0)
        path += QStringLiteral(".Channels[%1]").arg(f.channel);
    // A step appears only under a channel, and a step without a channel is left out. Glowshow 0,
    // channel 1, step 3 gives "Glowshows[0].Channels[1].Steps[3]".
    if (f.channel >= 0 && f.step >= 0)
        path += QStringLiteral(".Steps[%1]").arg(f.step);
    return path;
}

QString findingPlace(const model::Finding &f, const TextLookup &text)
{
    // A frame wins over channel and step. Indices are stored from 0 and shown from 1, so frame 5
    // fills the CheckFrame text with 6.
    if (f.frame >= 0)
        return text("CheckFrame").arg(f.frame + 1);
    if (f.channel >= 0 && f.step >= 0)
        return text("CheckChannelStep").arg(f.channel + 1).arg(f.step + 1);
    if (f.channel >= 0)
        return text("CheckChannel").arg(f.channel + 1);
    return {};
}

const char *problemName(model::Problem problem)
{
    return problemText(problem).name;
}

} // namespace editor
