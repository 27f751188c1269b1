// The animation import on arbitrary file contents, with a shipped profile: a glowshow the
// editor can hold, or AnimationImportError.
#include "AsWritten.h"
#include "Finding.h"

#include "export/AnimationImport.h"
#include "model/GlowFile.h"
#include "preview/BitmapPictureSink.h"
#include "preview/QtDrawingSurface.h"
#include "profiles/IniFile.h"
#include "profiles/Skin.h"

#include <QtGlobal>

#include <cstdint>
#include <memory>

namespace {

// Reports a finding under the "animation" target; being noreturn, a call to it ends the check
// where it stands.
[[noreturn]] void finding(const char *what)
{
    fuzzing::finding("animation", what);
}

// A Qt message handler that drops every message, so warnings raised while importing arbitrary
// bytes do not flood the fuzzer's output.
void quiet(QtMsgType, const QMessageLogContext &, const QString &)
{
}

// Lumen X1: round and square shapes, on/off pictures, one of them over a full-colour shape.
std::unique_ptr<exporting::DeviceLook> lumenLook()
{
    const std::string dir = std::string(GLOW_DATA_DIR) + "/";
    profiles::TProfile profile;
    profile.ProfileName = "Motorola Lumen X1";
    preview::QtDrawingSurface surface;
    preview::BitmapPictureSink sink(surface);
    // The profile's pictures are drawn through the sink onto surface, and surface.images() later
    // hands the drawn pictures to the DeviceLook.
    profiles::ALoadProfilePics(profile, dir, sink);
    const auto elements = profiles::readElements(profiles::IniFile::load(dir + "Profiles/Motorola Lumen X1.eng"));
    // ElementColors is indexed from 1 to ElementCount, while the vector from readElements starts
    // at 0, so element n takes entry n - 1; for example, element 1 reads elements[0].
    for (int n = 1; n <= profiles::ElementCount; ++n)
        profile.ElementColors[n] = elements[std::size_t(n - 1)].color;
    return std::make_unique<exporting::DeviceLook>(profile, surface.images());
}

void check(const model::TGlowshow &g)
{
    // An imported glowshow must be a normal one holding 1 to MaxCount frames, with FrameCount
    // matching the frames actually held.
    if (g.Kind != model::KindNormal || g.Frames.empty() || g.Frames.size() > std::size_t(model::MaxCount) ||
        g.FrameCount != g.Frames.size())
        finding("frame count out of range or not the frames held");
    for (std::size_t i = 0; i < g.Frames.size(); ++i) {
        const model::TFrame &f = g.Frames[i];
        if (f.EntryCount != f.Entries.size())
            finding("entry count is not the entries held");
        // Starting last at 0 forces the first element to be at least 1, and each next must be
        // strictly greater, so elements rise with no repeats up to 6: 1, 3, 6 passes, while 2, 2
        // fails.
        int last = 0;
        for (const model::TFrameEntry &e : f.Entries) {
            if (e.Element <= last || e.Element > 6)
                finding("elements not 1..6 in order, each once");
            if (e.Red > 15 || e.Green > 15 || e.Blue > 15)
                finding("a colour channel above 15");
            last = e.Element;
        }
        // Neighbouring frames with equal entries must have been merged unless their summed
        // duration would not fit 16 bits: 40000 + 30000 = 70000 is above 65535, so those two may
        // stay apart.
        if (i > 0 && g.Frames[i - 1].Entries == f.Entries && g.Frames[i - 1].Duration + f.Duration <= 65535)
            finding("a frame that changes nothing was not joined");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The static initialiser runs on the first call only, so the handler is installed once for the
    // whole run.
    static const QtMessageHandler previous = qInstallMessageHandler(quiet);
    (void)previous;
    // Built once and shared by every input, since building it reads the profile and its pictures
    // from disk.
    static const std::unique_ptr<exporting::DeviceLook> look = lumenLook();
    model::TGlowshow g;
    try {
        // A refused input must show as AnimationImportError; any other exception escapes to the
        // fuzzer and is reported there.
        g = exporting::importAnimation(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), *look);
    } catch (const exporting::AnimationImportError &) {
        return 0;
    }
    check(g);
    model::TDocument doc;
    doc.Glowshows.push_back(g);
    doc.GlowFile.GlowshowCount = 1;
    // The decoded copy is compared with asWritten rather than doc, since the writer computes
    // StoredSize and the header word that the imported glowshow does not carry.
    const std::vector<std::uint8_t> bytes = model::EncodeGlowFile(doc);
    model::TDocument again;
    if (!model::DecodeGlowFile(again, bytes.data(), bytes.size()) ||
        !(again.Glowshows == fuzzing::asWritten(doc, bytes).Glowshows))
        finding("the glowshow does not survive a write and a read");
    return 0;
}
