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

// One stage of longer work: its 0..1 shows as [first, first + share] of the whole, so the
// whole never runs from 0 to 1 more than once.
class ProgressStage final : public Progress {
public:
    ProgressStage(Progress &whole, double first, double share) : mWhole(whole), mFirst(first), mShare(share) {}
    void report(double fraction) override
    {
        mWhole.report(mFirst + mShare * (fraction < 0 ? 0 : fraction > 1 ? 1 : fraction));
    }
    bool cancelled() const override { return mWhole.cancelled(); }

private:
    Progress &mWhole;
    double mFirst, mShare;
};

} // namespace audio
