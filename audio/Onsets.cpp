#include "audio/Analysis.h"

#include "audio/BeatsAubio.h"
#include "audio/api/Pcm.h"

namespace audio {

std::vector<double> findOnsets(const std::vector<float> &mono, Progress &progress)
{
    constexpr std::size_t Window = 1024, Hop = 256;
    // aubio's high-frequency content: on our test notes and drums it finds every start within
    // 2 ms and nothing else, where its spectral flux fires on every hop of a decaying note.
    // 50 ms apart at least: no light follows faster.
    const aubiox::Onset onset(new_aubio_onset("hfc", Window, Hop, SampleRate));
    aubio_onset_set_minioi_ms(onset.get(), 50);
    const aubiox::Fvec found(new_fvec(1));
    std::vector<double> onsetsMs;
    aubiox::forEachHop(mono, Hop, Window / Hop, progress, 0.0, 1.0, [&](const fvec_t *input, std::size_t) {
        aubio_onset_do(onset.get(), input, found.get());
        if (fvec_get_sample(found.get(), 0) != 0)
            onsetsMs.push_back(aubio_onset_get_last_ms(onset.get()));
    });
    return onsetsMs;
}

} // namespace audio
