#pragma once
// A sound recipe: a text file of voices and notes that the synth renders to a WAV file.
//
//   # comment (a word starting with '#', also after a line's words; F#4 is a pitch)
//   tempo 120              beats per minute; note times and lengths are in beats (default 60,
//                          so beats are seconds)
//   length 16              beats; default: until the last note has rung out
//   loop                   a seamless loop: tails wrap round to the start (needs a length)
//   master 0.8             gain of the mix before the soft clip (default 1)
//   normalize 0.8          scale the mix to this peak before the soft clip
//   peak -1                master the sound so its loudest sample is at this many dBFS
//   rms -18                master the sound to this average level in dBFS (a music bed)
//   echo 0.75 0.35 0.25    ping-pong echo: delay (beats), feedback, wet level
//
//   voice NAME WAVE        WAVE: sine square saw triangle noise; the lines below belong to it
//     gain 0.4   pan -0.3   duty 0.25   gate 0.9 (of a step, for seq)   transpose -12
//     adsr A D S R         attack, decay, release in seconds; sustain level 0..1
//     slide SEMITONES [SECONDS]   pitch glide from each note's start (default: over the note)
//     vibrato RATE DEPTH   Hz, semitones
//     unison CENTS         a second oscillator detuned by that much
//     filter lp|bp|hp FROM [TO [Q]]   cutoff in Hz, swept from FROM to TO over each note
//     note START LENGTH PITCH [VELOCITY]
//     seq START STEP [xN] TOKENS...   one token per step: PITCH[:VELOCITY], "-" rest,
//                                      "_" holds the previous note one more step; xN repeats
//
// PITCH is a note name (C4, F#5, Bb3; A4 is 440 Hz) or a frequency in Hz. Noise ignores it.
#include <optional>
#include <string>
#include <vector>

enum class Wave { Sine, Square, Saw, Triangle, Noise };
enum class FilterMode { None, Low, Band, High };

struct Note {
    double start = 0;   // beats
    double length = 0;  // beats
    double hz = 440;
    double velocity = 1;
    bool stepped = false;  // from a seq: sounds for the voice's gate fraction of its length
};

struct Voice {
    std::string name;
    Wave wave = Wave::Sine;
    double gain = 0.5, pan = 0, duty = 0.5, gate = 0.9;
    double transpose = 0;
    double attack = 0.005, decay = 0.1, sustain = 0.7, release = 0.1;
    double slide = 0, slideSeconds = 0;  // 0 seconds: over the note
    double vibratoRate = 0, vibratoDepth = 0;
    double unisonCents = 0;
    FilterMode filter = FilterMode::None;
    double cutoffFrom = 1000, cutoffTo = 1000, q = 0.707;
    std::vector<Note> notes;
};

struct Recipe {
    double tempo = 60;
    double length = 0;  // beats, 0: automatic
    bool loop = false;
    double gain = 1, normalize = 0;
    std::optional<double> peakDb, rmsDb;  // mastering targets; at most one is given
    double echoDelay = 0, echoFeedback = 0, echoMix = 0;
    std::vector<Voice> voices;

    double secondsPerBeat() const { return 60.0 / tempo; }
};

// False with "line N: what is wrong" in error.
bool parseRecipe(const std::string& text, Recipe& out, std::string& error);
