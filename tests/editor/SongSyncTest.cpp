#include "EditorFixture.h"

#include "editor/widgets/DXDraw.h"
#include "playback/SongStore.h"

#include <QDataStream>
#include <QEventLoop>
#include <QFile>
#include <QSignalSpy>
#include <QStatusBar>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace editor_test;

namespace {

using Clock = std::chrono::steady_clock; // CLOCK_MONOTONIC, shared with the recorder
constexpr int Rate = 44100;

double msOf(Clock::time_point t) { return std::chrono::duration<double, std::milli>(t.time_since_epoch()).count(); }

// Frames of 400, 500 and 600 ms in turn, so that no click could be taken for its neighbour.
std::vector<std::uint16_t> frameDurations(int frames)
{
    std::vector<std::uint16_t> d;
    for (int i = 0; i < frames; ++i)
        d.push_back(std::uint16_t(400 + 100 * (i % 3)));
    return d;
}

// A 16-bit stereo WAV of silence with a click at every frame start.
void writeClickSong(const QString &path, const std::vector<std::uint16_t> &durations, int totalMs)
{
    const int frames = totalMs * Rate / 1000;
    std::vector<qint16> pcm(std::size_t(frames) * 2, 0);
    int at = 0;
    for (const std::uint16_t d : durations) {
        const int start = at * Rate / 1000;
        for (int i = 0; i < Rate / 200 && start + i < frames; ++i) {
            const double t = double(i) / Rate;
            const auto s = qint16(std::lround(28000.0 * std::sin(2.0 * M_PI * 1500.0 * t + 0.5) * std::exp(-t * 300.0)));
            pcm[std::size_t(2 * (start + i))] = s;
            pcm[std::size_t(2 * (start + i) + 1)] = s;
        }
        at += d;
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    const quint32 bytes = quint32(pcm.size() * 2);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + bytes);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(2) << quint32(Rate) << quint32(Rate * 4) << quint16(4) << quint16(16);
    out.writeRawData("data", 4);
    out << bytes;
    for (const qint16 s : pcm)
        out << s;
}

// parec on the sink's monitor, each piece timed as it arrives: the recording's start on the
// monotonic clock is the earliest arrival less the length recorded until then.
class MonitorRecorder {
public:
    explicit MonitorRecorder(const std::string &sink)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        mPid = fork();
        if (mPid == 0) {
            dup2(fds[1], 1);
            close(fds[0]);
            const std::string device = sink + ".monitor";
            execlp("parec", "parec", "-d", device.c_str(), "--raw", "--format=s16le", "--rate=44100", "--channels=1",
                   "--latency-msec=5", static_cast<char *>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        mFd = fds[0];
        mThread = std::thread([this] { run(); });
    }
    ~MonitorRecorder() { stop(); }
    void stop()
    {
        if (mPid > 0) {
            kill(mPid, SIGTERM);
            waitpid(mPid, nullptr, 0);
            mPid = -1;
        }
        if (mThread.joinable())
            mThread.join();
        if (mFd >= 0)
            close(mFd);
        mFd = -1;
    }
    bool started() const { return mSamples.load() > 0; }
    double startMs() const { return mStartMs; }
    const std::vector<qint16> &samples() const { return mData; }

private:
    void run()
    {
        char buffer[4096];
        std::size_t carry = 0;
        for (;;) {
            const ssize_t got = read(mFd, buffer + carry, sizeof buffer - carry);
            const double now = msOf(Clock::now());
            if (got <= 0)
                return;
            const std::size_t have = carry + std::size_t(got);
            const std::size_t whole = have / 2;
            for (std::size_t i = 0; i < whole; ++i)
                mData.push_back(qint16(quint16(quint8(buffer[2 * i])) | quint16(quint8(buffer[2 * i + 1])) << 8));
            carry = have % 2;
            if (carry)
                buffer[0] = buffer[have - 1];
            mStartMs = std::min(mStartMs, now - double(mData.size()) * 1000.0 / Rate);
            mSamples = mData.size();
        }
    }
    pid_t mPid = -1;
    int mFd = -1;
    std::thread mThread;
    std::vector<qint16> mData;
    std::atomic<std::size_t> mSamples{0};
    double mStartMs = 1e300;
};

// The null sink renders up to its configured latency ahead of the time it plays a sample at, and
// its monitor hands the samples on as they are rendered: the recording's start is that much
// later than the earliest arrival says. pactl tells the latency (µs; -1 when it cannot).
double configuredSinkLatencyMs(const std::string &sink)
{
    FILE *pipe = popen("pactl list sinks", "r");
    if (!pipe)
        return -1;
    char line[512];
    bool ours = false;
    double ms = -1;
    while (std::fgets(line, sizeof line, pipe)) {
        const std::string text(line);
        if (text.find("Name: ") != std::string::npos)
            ours = text.find("Name: " + sink) != std::string::npos;
        const auto at = text.find("configured ");
        if (ours && text.find("Latency:") != std::string::npos && at != std::string::npos)
            ms = std::atof(text.c_str() + at + 11) / 1000.0;
    }
    pclose(pipe);
    return ms;
}

// Sample indexes where the recording passes a threshold after 100 ms of quiet.
std::vector<std::size_t> clickOnsets(const std::vector<qint16> &samples)
{
    std::vector<std::size_t> found;
    std::size_t loudAt = 0;
    bool any = false;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(int(samples[i])) < 3000)
            continue;
        if (!any || i - loudAt > std::size_t(Rate / 10))
            found.push_back(i);
        loudAt = i;
        any = true;
    }
    return found;
}

// The event loop as the program runs it (QTest::qWait would sleep in steps of 10 ms).
void runEventLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

class SongSyncTest : public EditorFixture {};

// The recorded sync test: the real window plays a song of clicks on a glowshow whose frames
// start on the clicks, into the null sink of a PulseAudio server that tests/sync/with-null-sink.sh
// starts; what the sink played is recorded from its monitor, and each click heard is compared
// with the moment LiveView switched to its frame.
TEST_F(SongSyncTest, LiveViewSwitchesFramesWithTheClicksHeard)
{
    const QByteArray sink = qgetenv("GLOW_SYNC_SINK");
    if (sink.isEmpty())
        GTEST_SKIP() << "needs the PulseAudio null sink of tests/sync/with-null-sink.sh";
    qputenv("GLOW_SOUND_MODULE", GLOW_SOUND_MODULE);
    const int playMs = 34000;
    const std::vector<std::uint16_t> durations = frameDurations(75);
    std::vector<model::TFrame> frames;
    for (std::size_t i = 0; i < durations.size(); ++i)
        frames.push_back(frame(durations[i], {entry(std::uint8_t(1 + i % 6), 15, 15, 15)}));
    editor::TMForm &f = startWith(documentOf({normalGlowshow(1, frames)}));
    const QString song = path(QStringLiteral("clicks.wav"));
    writeClickSong(song, durations, playMs + 4000);
    contentBehindHistory().Glowshows[0].Song.Path = song.toStdString();
    QSignalSpy ready(&f.songStore(), &playback::SongStore::songReady);
    ASSERT_EQ(f.songStore().song(song.toStdString()), nullptr);
    ASSERT_TRUE(ready.wait(30000)) << f.songStore().problem(song.toStdString()).toStdString();

    MonitorRecorder recorder(sink.toStdString());
    for (int i = 0; i < 100 && !recorder.started(); ++i)
        runEventLoop(50);
    ASSERT_TRUE(recorder.started()) << "parec recorded nothing from " << sink.toStdString() << ".monitor";

    std::vector<std::pair<double, int>> switches;
    auto *live = widget<editor::DXDraw>("LiveView");
    QObject::connect(live, &editor::DXDraw::shownFrameChanged,
                     [&](int frame) { switches.emplace_back(msOf(Clock::now()), frame); });
    editGrid()->setCurrentIndex(editGrid()->model()->index(0, 0));
    processEvents();
    trigger(action("APlayPause"));
    // Asked once the song's stream is on the sink, which sets the latency; off the GUI thread.
    double sinkLatencyMs = -1;
    std::thread ask([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        sinkLatencyMs = configuredSinkLatencyMs(sink.toStdString());
    });
    runEventLoop(playMs);
    ask.join();
    ASSERT_GE(sinkLatencyMs, 0.0) << "pactl did not tell the sink's latency";
    trigger(action("AStopSong"));
    runEventLoop(300);
    recorder.stop();

    std::vector<double> frameStartMs{0};
    for (const std::uint16_t d : durations)
        frameStartMs.push_back(frameStartMs.back() + d);
    std::vector<double> onsetsMs;
    for (const std::size_t i : clickOnsets(recorder.samples()))
        onsetsMs.push_back(recorder.startMs() + sinkLatencyMs + double(i) * 1000.0 / Rate);
    ASSERT_FALSE(onsetsMs.empty()) << "no click in the recording";
    std::vector<double> differences;
    double firstMs = 0, lastMs = 0;
    for (const auto &[atMs, frame] : switches) {
        // The first second is the start, held until the device moves; only frames played on.
        if (frame < 1 || frameStartMs[std::size_t(frame)] < 1000 || atMs < onsetsMs.front())
            continue;
        const auto nearest = std::min_element(onsetsMs.begin(), onsetsMs.end(), [&](double a, double b) {
            return std::abs(a - atMs) < std::abs(b - atMs);
        });
        differences.push_back(atMs - *nearest);
        firstMs = firstMs == 0 ? atMs : firstMs;
        lastMs = atMs;
    }
    ASSERT_GE(differences.size(), 50u) << switches.size() << " switches, " << onsetsMs.size() << " clicks heard; "
                                       << f.statusBar()->currentMessage().toStdString();
    std::vector<double> magnitudes;
    for (const double d : differences)
        magnitudes.push_back(std::abs(d));
    std::sort(magnitudes.begin(), magnitudes.end());
    const double median = magnitudes[magnitudes.size() / 2];
    const double worst = magnitudes.back();
    double mean = 0;
    for (const double d : differences)
        mean += d / double(differences.size());
    std::printf("SYNC switches=%zu over=%.1f s median|d|=%.2f ms max|d|=%.2f ms mean d=%.2f ms (light after sound > 0), "
                "sink latency %.2f ms\n",
                differences.size(), (lastMs - firstMs) / 1000.0, median, worst, mean, sinkLatencyMs);
    RecordProperty("median_ms", std::to_string(median));
    RecordProperty("max_ms", std::to_string(worst));
    EXPECT_GE(lastMs - firstMs, 30000.0);
    EXPECT_LE(median, 10.0);
    EXPECT_LE(worst, 25.0);
}

} // namespace
