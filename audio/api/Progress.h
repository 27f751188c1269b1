#pragma once

// Long work (decoding, rendering, analysis) tells how far it is and stops when asked, so a
// window can run it in the background and a terminal can show it.
namespace audio {

class Progress {
public:
    virtual ~Progress() = default;
    // fraction in [0, 1]; called from the working thread.
    virtual void report(double /*fraction*/) {}
    // Polled by the work; once true, the work throws Cancelled.
    virtual bool cancelled() const { return false; }
};

// Thrown by work that saw Progress::cancelled().
struct Cancelled {};

} // namespace audio
