/*
 * Checks each glowshow of a document and collects Finding records into one list. CheckDocument
 * runs a single Checker over the glowshows in order. For each one, glowshow() clears the
 * per-glowshow state, looks for an earlier duplicate Id, dispatches on Kind to normal or rhythm,
 * then reports element use and body size. Element uses are gathered in a map and reported
 * afterwards, one finding per element in ascending order. Colour cells above 15 fold into one
 * finding per glowshow, and add stamps every finding with the glowshow's index.
 */
#include "CheckDocument.h"

#include <algorithm>
#include <map>

namespace model {

namespace {

// The place and count of each element that is outside 1 to 6 or missing from the model.
struct ElementUse {
    // -1 means the first use was not in a frame, or not in a channel.
    int firstFrame = -1;
    int firstChannel = -1;
    long uses = 0;
};

class Checker {
public:
    Checker(const std::optional<ElementsOnModel> &onModel, std::vector<Finding> &out) : mOnModel(onModel), mOut(out) {}

    void glowshow(const TDocument &doc, int index)
    {
        const TGlowshow &g = doc.Glowshows[std::size_t(index)];
        mIndex = index;
        mElements.clear();
        // Only the first earlier match is reported. Three glowshows sharing an Id give two
        // findings, both naming the first of them.
        for (int earlier = 0; earlier < index; ++earlier)
            if (doc.Glowshows[std::size_t(earlier)].Id == g.Id) {
                add({.problem = Problem::DuplicateId, .value = g.Id, .other = earlier});
                break;
            }
        if (g.Kind == KindNormal)
            normal(g);
        else if (g.Kind == KindRhythm)
            rhythm(g);
        else
            add({.problem = Problem::UnknownKind, .value = g.Kind});
        for (const auto &[element, use] : mElements) {
            const bool outside = element < 1 || element > 6;
            add({.problem = outside ? Problem::ElementOutOfRange : Problem::ElementNotOnModel,
                 .frame = use.firstFrame,
                 .channel = use.firstChannel,
                 .element = element,
                 .value = element,
                 .other = use.uses});
        }
        // An unknown Kind has size 0 and so never gets this finding.
        if (bodySize(g) > 0xFFFF)
            add({.problem = Problem::BodyTooLarge, .value = bodySize(g)});
    }

private:
    void normal(const TGlowshow &g)
    {
        if (g.Frames.empty())
            add({.problem = Problem::NoFrames, .severity = Severity::Note});
        int firstZero = -1;
        long zeros = 0;
        for (std::size_t f = 0; f < g.Frames.size(); ++f) {
            const TFrame &frame = g.Frames[f];
            // zeros++ == 0 is true only for the first zero-duration frame, so firstZero holds its
            // index while zeros counts them all.
            if (frame.Duration == 0 && zeros++ == 0)
                firstZero = int(f);
            // An element twice in one frame counts once for the frame.
            std::array<bool, 256> seen{};
            // Bounded by both EntryCount and the entries present, so neither reads past the other.
            for (std::size_t e = 0; e < std::min<std::size_t>(frame.EntryCount, frame.Entries.size()); ++e) {
                const std::uint8_t element = frame.Entries[e].Element;
                if (!seen[element])
                    use(element, int(f), -1);
                seen[element] = true;
            }
        }
        if (zeros > 0)
            add({.problem = Problem::ZeroDuration, .severity = Severity::Note, .frame = firstZero, .other = zeros});
        for (std::size_t f = 0; f < g.Frames.size(); ++f) {
            const TFrame &frame = g.Frames[f];
            for (std::size_t e = 0; e < std::min<std::size_t>(frame.EntryCount, frame.Entries.size()); ++e) {
                const TFrameEntry &entry = frame.Entries[e];
                colour(entry.Red, entry.Green, entry.Blue, entry.Element, int(f), -1, -1);
            }
        }
        reportColours();
    }

    // The file keeps a whole byte per channel, but a phone shows 16 levels: a value above 15
    // shows differently there than here.
    void colour(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t element, int frame, int channel,
                int step)
    {
        const std::uint8_t largest = std::max({red, green, blue});
        if (largest <= 15)
            return;
        // Only the first high cell's place is kept, while value tracks the largest seen and other
        // the count. (20,0,0) in frame 2 and (0,200,0) in frame 5 give one finding at frame 2 with
        // value 200 and other 2.
        if (mHighCells++ == 0)
            mHigh = {.problem = Problem::ColourAboveFifteen, .frame = frame, .channel = channel, .element = element,
                     .step = step};
        mHigh.value = std::max<long>(mHigh.value, largest);
    }

    void reportColours()
    {
        if (mHighCells > 0) {
            mHigh.other = mHighCells;
            add(mHigh);
        }
        // Cleared so that the next glowshow starts counting afresh.
        mHighCells = 0;
        mHigh = {};
    }

    void rhythm(const TGlowshow &g)
    {
        if (g.Channels.empty())
            add({.problem = Problem::NoChannels, .severity = Severity::Note});
        for (std::size_t c = 0; c < g.Channels.size(); ++c) {
            const TClubFrame &ch = g.Channels[c];
            // Each channel counts one use of its element.
            use(ch.Element, -1, int(c));
            if (ch.UpperFrequency < ch.LowerFrequency)
                add({.problem = Problem::BandReversed,
                     .channel = int(c),
                     .element = ch.Element,
                     .value = ch.UpperFrequency,
                     .other = ch.LowerFrequency});
        }
        for (std::size_t c = 0; c < g.Channels.size(); ++c) {
            const TClubFrame &ch = g.Channels[c];
            for (std::size_t st = 0; st < std::min<std::size_t>(ch.StepCount, ch.Steps.size()); ++st)
                colour(ch.Steps[st].Red, ch.Steps[st].Green, ch.Steps[st].Blue, ch.Element, -1, int(c), int(st));
        }
        reportColours();
    }

    void use(std::uint8_t element, int frame, int channel)
    {
        const bool outside = element < 1 || element > 6;
        // Elements 1 to 6 are passed over when no model is given or the model has them. Without a
        // model, only elements outside that range are counted.
        if (!outside && (!mOnModel || (*mOnModel)[element - 1]))
            return;
        ElementUse &u = mElements[element];
        if (u.uses++ == 0) {
            u.firstFrame = frame;
            u.firstChannel = channel;
        }
    }

    // The size the glowshow's header would have to state, without the 16-bit wrap.
    static long bodySize(const TGlowshow &g)
    {
        // Rhythm size comes from the header counts FrameCount and StepCount, not from Channels.
        if (g.Kind == KindRhythm)
            return long(g.FrameCount) * (6 + 3 * long(g.StepCount));
        if (g.Kind != KindNormal)
            return 0;
        // A repeating normal glowshow with frames of 4 and 0 entries gives 3 + 15 + 3 = 21.
        long size = g.Repeating == 1 ? 3 : 0;
        for (const TFrame &f : g.Frames)
            size += 3 + 3 * long(f.EntryCount);
        return size;
    }

    void add(Finding f)
    {
        f.glowshow = mIndex;
        mOut.push_back(f);
    }

    // Held by reference, so the optional and the findings vector must outlive the Checker, as they
    // do in CheckDocument.
    const std::optional<ElementsOnModel> &mOnModel;
    std::vector<Finding> &mOut;
    int mIndex = -1;
    std::map<int, ElementUse> mElements;
    Finding mHigh;
    long mHighCells = 0;
};

} // namespace

std::vector<Finding> CheckDocument(const TDocument &doc, const std::optional<ElementsOnModel> &onModel)
{
    std::vector<Finding> findings;
    Checker checker(onModel, findings);
    for (std::size_t i = 0; i < doc.Glowshows.size(); ++i)
        checker.glowshow(doc, int(i));
    return findings;
}

bool hasErrors(const std::vector<Finding> &findings)
{
    // Only findings marked Severity::Error count. The Notes raised for NoFrames and ZeroDuration
    // do not.
    return std::any_of(findings.begin(), findings.end(),
                       [](const Finding &f) { return f.severity == Severity::Error; });
}

} // namespace model
