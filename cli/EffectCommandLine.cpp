/*
 * Carries out --effect: looks up the effect by name, then splits the KEY=VALUE items into the
 * range keys frames, elements and duration, which are handled here, and the keys the effect reads,
 * which go to setParameters. It finds the glowshow, reads the profile and builds an EffectTarget
 * with a zero-based column range, the target elements, the on/off flag of each element and the new
 * frames' duration. effects::effectEdit then yields an edit, which is applied to the document
 * before OUT is written. Every check comes before the write, so bad input leaves OUT untouched.
 */
#include "cli/EffectCommandLine.h"

#include "cli/CommandContext.h"
#include "cli/ExportCommandLine.h"
#include "files/GlowFileIO.h"
#include "effects/ApplyEffect.h"
#include "effects/EffectText.h"
#include "model/IoError.h"


namespace editor {

namespace {

// The keys of the range; every other key is the effect's.
struct RangeKeys {
    // Frame numbers from 1, as the window shows them.
    int first = 1, last = 0; // last 0: to the last frame
    std::vector<std::uint8_t> elements;
    int duration = -1; // -1: the last frame's
};

// Returns an empty string on success, else the message to print. Any key other than frames or
// elements is taken as duration, so only these three may be passed in.
std::string rangeKey(RangeKeys &range, const QString &key, const QString &value)
{
    const QString quoted = QLatin1Char('"') + value + QLatin1Char('"');
    if (key == QLatin1String("frames")) {
        const std::optional<FrameNumbers> frames = frameRangeArgument(value);
        if (!frames)
            return badFrameRangeText(value);
        range.first = frames->first;
        range.last = frames->last;
    } else if (key == QLatin1String("elements")) {
        // A repeated elements= replaces the earlier list; order and duplicates are kept as typed,
        // so "1,1" adds element 1 twice. An empty value splits into one empty item, which fails
        // toInt and is reported.
        range.elements.clear();
        for (const QString &item : value.split(QLatin1Char(','))) {
            bool ok = false;
            const int e = item.toInt(&ok);
            if (!ok || e < 1 || e > 6)
                return ("elements: " + quoted + " is not a list of elements from 1 to 6, such as 1,3,2").toStdString();
            range.elements.push_back(std::uint8_t(e));
        }
    } else {
        bool ok = false;
        range.duration = value.toInt(&ok);
        // The upper bound 65535 keeps the value within the std::uint16_t of
        // EffectTarget::newDuration.
        if (!ok || range.duration < 0 || range.duration > 65535)
            return ("duration: " + quoted + " is not a whole number of milliseconds from 0 to 65535").toStdString();
    }
    return {};
}

// The effect names separated by ", ", for the unknown-effect message.
std::string effectList()
{
    std::string list;
    for (int i = 0; i < effects::EffectCount; ++i)
        list += (i ? ", " : "") + std::string(effects::effectName(effects::Effect(i)));
    return list;
}

} // namespace

int effectCommand(model::TDocument &doc, const EffectArguments &a, std::ostream &err)
{
    effects::EffectParameters parameters;
    const std::optional<effects::Effect> effect = effects::effectNamed(a.name.toStdString());
    if (!effect) {
        err << "unknown effect \"" << a.name.toStdString() << "\"; the effects are " << effectList() << '\n';
        return 1;
    }
    parameters.effect = *effect;
    RangeKeys range;
    std::vector<std::string> items;
    for (const QString &item : a.items) {
        // With no '=' the index is -1 and left(-1) gives the whole item; `equals > 0` also rejects
        // an empty key. Such items go to setParameters, which reports them.
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        const QString key = item.left(equals);
        std::string problem;
        if (equals > 0 &&
            (key == QLatin1String("frames") || key == QLatin1String("elements") || key == QLatin1String("duration")))
            problem = rangeKey(range, key, item.mid(equals + 1));
        else
            problem = effects::setParameters(parameters, {item.toStdString()});
        if (!problem.empty()) {
            err << problem << '\n';
            return 1;
        }
    }

    const int index = glowshowArgument(doc, a.glowshow);
    const model::TGlowshow *g = doc.glowshow(index);
    // Only normal and rhythm glowshows have columns to change; any other kind is refused like a
    // missing one.
    if (!g || (g->Kind != model::KindNormal && g->Kind != model::KindRhythm)) {
        err << a.in.toStdString() << ": no glowshow " << a.glowshow.toStdString()
            << " with frames or steps (numbered from 0, or give id:0A)\n";
        return 1;
    }
    const int count = model::columnCount(*g);
    // Without frames= the range runs to the last column, which a glowshow with no columns does not
    // have.
    if (range.last == 0 && count == 0) {
        err << a.in.toStdString() << ": glowshow " << a.glowshow.toStdString() << " has no frames; give frames=A-B\n";
        return 1;
    }

    CommandProfile chosen;
    // Reading the profile can also throw, and that is reported like any other failure.
    try {
        if (!commandProfile(a.programDir, a.profile, chosen, err))
            return 1;
    } catch (const std::exception &e) {
        err << e.what() << '\n';
        return 1;
    }
    effects::EffectTarget target;
    target.glowshow = index;
    // Example: frames=3-5 gives firstColumn 2 and 3 columns; with no frames= key (first 1, last 0)
    // and 8 columns, it gives 0 and 8.
    target.firstColumn = range.first - 1;
    target.columns = (range.last == 0 ? count : range.last) - range.first + 1;
    const bool hasFrames = g->Kind == model::KindNormal && !g->Frames.empty();
    // The new frames' duration is the one given, else the last frame's for a normal glowshow that
    // has frames, else 100.
    target.newDuration = std::uint16_t(range.duration >= 0 ? range.duration
                                       : hasFrames         ? g->Frames.back().Duration
                                                           : 100);
    target.elements = range.elements;
    // With no elements= list, every element the profile shows is targeted; the on/off flags come
    // from the profile's ElementColors whichever elements are targeted.
    for (int n = 1; n <= 6; ++n) {
        if (range.elements.empty() && chosen.shown(n))
            target.elements.push_back(std::uint8_t(n));
        target.onOff[std::size_t(n - 1)] = chosen.profile.ElementColors[n] >= 0;
    }
    if (target.elements.empty()) {
        err << "the profile shows no element; give elements=LIST\n";
        return 1;
    }
    // No edit means the effect changes nothing; OUT is still written, as a copy.
    if (std::optional<model::SpliceColumns> edit = effects::effectEdit(doc, target, parameters))
        edit->apply(doc);
    return writeGlowFileForCommand(doc, a.out, err);
}

} // namespace editor
