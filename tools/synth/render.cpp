#include "render.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kEndFade = 0.005;  // seconds faded at a cut end, so it does not click

// Band-limited step correction for the saw and square edges (polyBLEP), t and dt in cycles.
double blep(double t, double dt) {
    // At a saw's wrap the correction is 1 just before and -1 just after, so both sides of the jump
    // from 1 to -1 meet at 0. Further than one step dt from the edge it is 0.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// Deterministic noise, so a rebuilt sound is byte for byte the same.
struct Noise {
    uint32_t state;
    double next() {
        state = state * 1664525u + 1013904223u;
        return double(state >> 8) / double(1 << 23) - 1;
    }
};

double oscillator(Wave w, double phase, double dt, double duty, Noise& noise) {
    switch (w) {
    case Wave::Sine: return std::sin(2 * kPi * phase);
    case Wave::Saw: return 2 * phase - 1 - blep(phase, dt);
    case Wave::Square: {
        double shifted = std::fmod(phase + 1 - duty, 1.0);
        // A pulse that is not half high has a mean of 2 duty - 1; taken out, so it carries no offset.
        return (phase < duty ? 1 : -1) + blep(phase, dt) - blep(shifted, dt) - (2 * duty - 1);
    }
    case Wave::Triangle: return phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
    case Wave::Noise: return noise.next();
    }
    return 0;
}

// Topology-preserving state-variable filter: stable while the cutoff sweeps.
struct Filter {
    double ic1 = 0, ic2 = 0;
    double run(FilterMode mode, double in, double cutoff, double q) {
        double g = std::tan(kPi * std::min(cutoff, 0.45 * kSampleRate) / kSampleRate);
        double k = 1 / q;
        double a1 = 1 / (1 + g * (g + k)), a2 = g * a1, a3 = g * a2;
        double v3 = in - ic2;
        double v1 = a1 * ic1 + a2 * v3;
        double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        switch (mode) {
        case FilterMode::Low: return v2;
        case FilterMode::Band: return v1;
        case FilterMode::High: return in - k * v1 - v2;
        case FilterMode::None: break;
        }
        return in;
    }
};

double envelope(const Voice& v, double t, double gate) {
    // A zero attack or decay fails its test and is skipped, so neither division sees a zero.
    auto held = [&v](double t) {
        if (t < v.attack) return t / v.attack;
        if (t < v.attack + v.decay) return 1 - (1 - v.sustain) * (t - v.attack) / v.decay;
        return v.sustain;
    };
    if (t < gate) return held(t);
    if (v.release <= 0) return 0;
    double x = (t - gate) / v.release;
    // The release starts from the level reached at the gate, not from the sustain level: with
    // attack 0.1 and gate 0.05 it falls from 0.5.
    return x < 1 ? held(gate) * (1 - x) * (1 - x) : 0;
}

struct Mix {
    std::vector<double> left, right;
    bool wrap;
    void add(size_t i, double l, double r) {
        if (i >= left.size()) {
            if (!wrap) return;
            // A tail longer than the loop wraps more than once. With 44100 frames, index 44200
            // lands on 100.
            i %= left.size();
        }
        left[i] += l;
        right[i] += r;
    }
};

void renderNote(const Voice& v, const Note& n, double spb, Noise& noise, Mix& mix) {
    double gate = n.length * spb * (n.stepped ? v.gate : 1);
    size_t start = size_t(std::llround(n.start * spb * kSampleRate));
    size_t count = size_t((gate + v.release) * kSampleRate) + 1;
    double slideTime = v.slideSeconds > 0 ? v.slideSeconds : std::max(gate, 1e-6);
    double panLeft = std::cos((v.pan + 1) * kPi / 4), panRight = std::sin((v.pan + 1) * kPi / 4);
    double unison = std::pow(2.0, v.unisonCents / 1200);
    double phase = 0, phase2 = 0.37;  // unison starts out of phase, or it only doubles the level
    Filter filter;
    for (size_t i = 0; i < count; ++i) {
        double t = double(i) / kSampleRate;
        double semis = v.transpose + v.slide * std::min(t / slideTime, 1.0) +
                       v.vibratoDepth * std::sin(2 * kPi * v.vibratoRate * t);
        double hz = n.hz * std::pow(2.0, semis / 12);
        double dt = std::min(hz / kSampleRate, 0.5);
        double y = oscillator(v.wave, phase, dt, v.duty, noise);
        if (v.unisonCents != 0) {
            double dt2 = std::min(dt * unison, 0.5);
            y = 0.5 * (y + oscillator(v.wave, phase2, dt2, v.duty, noise));
            phase2 = std::fmod(phase2 + dt2, 1.0);
        }
        // Phase is accumulated rather than computed from t, so slide and vibrato change the pitch
        // without a jump in the waveform.
        phase = std::fmod(phase + dt, 1.0);
        if (v.filter != FilterMode::None) {
            double sweep = std::min(t / std::max(gate, 1e-6), 1.0);
            // Sweeps by equal ratios: 200 to 3200 Hz passes 800 halfway. Both ends must be above
            // zero.
            double cutoff = v.cutoffFrom * std::pow(v.cutoffTo / v.cutoffFrom, sweep);
            y = filter.run(v.filter, y, cutoff, v.q);
        }
        y *= envelope(v, t, gate) * n.velocity * v.gain;
        mix.add(start + i, y * panLeft, y * panRight);
    }
}

// Ping-pong echo. A loop is run through it several times and the last pass kept, so the echo
// of the end sounds at the start: the loop's steady state.
void echo(const Recipe& r, Mix& mix) {
    if (r.echoMix <= 0) return;
    // At least one sample, since p is taken modulo delay.
    size_t delay = std::max<size_t>(1, size_t(r.echoDelay * r.secondsPerBeat() * kSampleRate));
    std::vector<double> dl(delay, 0), dr(delay, 0);
    std::vector<double> dryL = mix.left, dryR = mix.right;
    int passes = r.loop ? 4 : 1;
    size_t p = 0;
    for (int pass = 0; pass < passes; ++pass) {
        for (size_t i = 0; i < dryL.size(); ++i, p = (p + 1) % delay) {
            double oldL = dl[p], oldR = dr[p];
            // Only the left line takes the dry signal; the right is fed from the left, so repeats
            // alternate. With feedback 0.35 and wet 0.25, a centred 1 returns as 0.25 left, 0.0875
            // right, then about 0.031 left.
            dl[p] = 0.5 * (dryL[i] + dryR[i]) + r.echoFeedback * oldR;
            dr[p] = r.echoFeedback * oldL;
            mix.left[i] = dryL[i] + r.echoMix * oldL;
            mix.right[i] = dryR[i] + r.echoMix * oldR;
        }
    }
}

constexpr double kKnee = 0.7;

// Linear up to the knee, then bends smoothly towards the ceiling without reaching it.
double softClip(double x) {
    double a = std::fabs(x);
    if (a > kKnee) a = kKnee + (1 - kKnee) * std::tanh((a - kKnee) / (1 - kKnee));
    return std::copysign(a * kCeiling, x);
}

// The input the soft clip turns into y (0 <= y < kCeiling).
double unclip(double y) {
    double a = y / kCeiling;
    return a <= kKnee ? a : kKnee + (1 - kKnee) * std::atanh((a - kKnee) / (1 - kKnee));
}

double fromDb(double db) { return std::pow(10.0, db / 20); }

// The gain the mix gets before the soft clip: a plain master gain, or one that puts the mix's
// peak (before or after the clip) or its average level where the recipe asks.
double masterScale(const Recipe& r, const Mix& mix) {
    double peak = 0, power = 0;
    for (size_t i = 0; i < mix.left.size(); ++i) {
        peak = std::max({peak, std::fabs(mix.left[i]), std::fabs(mix.right[i])});
        power += mix.left[i] * mix.left[i] + mix.right[i] * mix.right[i];
    }
    double rms = mix.left.empty() ? 0 : std::sqrt(power / double(2 * mix.left.size()));
    if (r.normalize > 0 && peak > 0) return r.normalize / peak;
    if (r.peakDb && peak > 0) return unclip(fromDb(*r.peakDb)) / peak;
    if (r.rmsDb && rms > 0) return unclip(fromDb(*r.rmsDb)) / rms;
    return r.gain;
}

size_t frameCount(const Recipe& r) {
    double spb = r.secondsPerBeat();
    if (r.length > 0) return size_t(std::llround(r.length * spb * kSampleRate));
    double end = 0;
    for (const Voice& v : r.voices)
        for (const Note& n : v.notes) end = std::max(end, n.start * spb + n.length * spb + v.release);
    return size_t(end * kSampleRate) + 1;
}

}  // namespace

std::vector<float> render(const Recipe& r) {
    size_t frames = frameCount(r);
    Mix mix{std::vector<double>(frames, 0), std::vector<double>(frames, 0), r.loop};
    double spb = r.secondsPerBeat();
    uint32_t seed = 12345;
    for (const Voice& v : r.voices) {
        Noise noise{seed += 7919};
        for (const Note& n : v.notes) renderNote(v, n, spb, noise, mix);
    }
    echo(r, mix);

    double scale = masterScale(r, mix);
    size_t fade = r.loop ? 0 : std::min(frames, size_t(kEndFade * kSampleRate));
    std::vector<float> out(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        double f = i + fade >= frames ? double(frames - i) / (fade + 1) : 1;
        out[2 * i] = float(softClip(mix.left[i] * scale) * f);
        out[2 * i + 1] = float(softClip(mix.right[i] * scale) * f);
    }
    return out;
}
