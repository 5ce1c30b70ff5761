/*
 * Turns the text of a sound recipe into a Recipe, or into a message saying which line is wrong.
 * The text is split into numbered word lists, and each list goes by its first word either to a
 * table of voice settings, applied to the latest voice, or to the settings of the whole recipe.
 * Helpers check ranges and word counts and throw Failure on bad input; parseRecipe catches it and
 * adds the line number. Rules that span several lines are checked once all lines are read, since
 * tempo, length and notes may come in any order.
 */
#include "recipe.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>

namespace {

constexpr double kMaxSeconds = 120;  // a recipe longer than this is a typo, not a sound

// Holds at least one word, because lines() drops blank ones; the code below reads words[0] without
// a check.
struct Line {
    int number = 0;
    std::vector<std::string> words;
};

struct Failure {
    std::string text;
};

// The whole word has to be consumed, so "12x" fails. The isfinite test matters for "nan": it would
// slip through the range checks in number(), as both comparisons are false for it.
bool toNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == 0 && std::isfinite(out);
}

// Both limits are inclusive.
double number(const std::string& word, double lo, double hi) {
    double v;
    if (!toNumber(word, v)) throw Failure{"'" + word + "' is not a number"};
    if (v < lo || v > hi) {
        std::ostringstream s;
        s << "'" << word << "' is outside " << lo << ".." << hi;
        throw Failure{s.str()};
    }
    return v;
}

// C4, F#5, Bb3 (A4 = 440 Hz), or a frequency.
double pitch(const std::string& word) {
    // Plain numbers are tried first, so "440" is a frequency and what is left must be a note name.
    double hz;
    if (toNumber(word, hz)) {
        if (hz < 1 || hz > 22000) throw Failure{"frequency '" + word + "' is outside 1..22000"};
        return hz;
    }
    static const std::map<char, int> steps = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    auto letter = word.empty() ? steps.end() : steps.find(char(std::toupper(word[0])));
    if (letter == steps.end()) throw Failure{"'" + word + "' is not a pitch"};
    int semis = letter->second;
    size_t i = 1;
    // The letter may be in either case, but a flat is a small 'b': "bb3" is B flat. The sign may
    // step out of the octave, so Cb4 comes out as B3.
    if (i < word.size() && (word[i] == '#' || word[i] == 'b')) semis += word[i++] == '#' ? 1 : -1;
    double octave;
    if (!toNumber(word.substr(i), octave) || octave != std::floor(octave) || octave < -1 || octave > 9)
        throw Failure{"'" + word + "' is not a pitch"};
    // Bb3 gives semis 11 - 1 = 10 and midi 12 * 4 + 10 = 58, eleven semitones below A4 (69), or
    // about 233 Hz.
    double midi = 12 * (octave + 1) + semis;
    return 440.0 * std::pow(2.0, (midi - 69) / 12);
}

// Counts the values after the keyword, both limits included. Handlers call it before they index
// words, so a short line fails here instead of reading past the end.
void need(const Line& l, size_t lo, size_t hi) {
    size_t n = l.words.size() - 1;
    if (n < lo || n > hi) {
        std::ostringstream s;
        s << "'" << l.words[0] << "' takes ";
        if (lo == hi)
            s << lo;
        else
            s << lo << " to " << hi;
        s << " values";
        throw Failure{s.str()};
    }
}

Wave wave(const std::string& w) {
    static const std::map<std::string, Wave> waves = {{"sine", Wave::Sine},
                                                      {"square", Wave::Square},
                                                      {"saw", Wave::Saw},
                                                      {"triangle", Wave::Triangle},
                                                      {"noise", Wave::Noise}};
    auto it = waves.find(w);
    if (it == waves.end()) throw Failure{"unknown wave '" + w + "' (sine, square, saw, triangle, noise)"};
    return it->second;
}

FilterMode filterMode(const std::string& w) {
    static const std::map<std::string, FilterMode> modes = {{"lp", FilterMode::Low},
                                                            {"bp", FilterMode::Band},
                                                            {"hp", FilterMode::High}};
    auto it = modes.find(w);
    if (it == modes.end()) throw Failure{"unknown filter '" + w + "' (lp, bp, hp)"};
    return it->second;
}

// Appends one note per pitch token. With "seq 0 0.5 x2 C4 - E4 _" the first round puts C4 at beat
// 0 and E4 at beat 1, held to length 1; the second round starts at beat 2.
void addSeq(const Line& l, Voice& v) {
    if (l.words.size() < 4) throw Failure{"'seq' takes a start, a step and at least one step token"};
    double start = number(l.words[1], 0, 10000);
    double step = number(l.words[2], 0.001, 100);
    size_t first = 3;
    int repeats = 1;
    // No pitch starts with 'x', so a repeat count can't be mistaken for a token. A fraction is cut
    // off: x2.5 plays twice.
    if (l.words[3].size() > 1 && l.words[3][0] == 'x') {
        repeats = int(number(l.words[3].substr(1), 1, 256));
        first = 4;
    }
    // "seq 0 1 x4" has enough words for the first check but nothing to play.
    if (first >= l.words.size()) throw Failure{"'seq' has no step tokens"};
    double t = start;
    for (int r = 0; r < repeats; ++r) {
        // Reset for each round, so a leading "_" can't stretch the last note of the round before,
        // or one from an earlier line. It also guarantees that notes.back() exists.
        bool open = false;  // may "_" extend the last note
        for (size_t i = first; i < l.words.size(); ++i, t += step) {
            const std::string& tok = l.words[i];
            if (tok == "-") {
                open = false;
            } else if (tok == "_") {
                if (!open) throw Failure{"'_' holds nothing"};
                v.notes.back().length += step;
            } else {
                Note n;
                size_t colon = tok.find(':');
                n.hz = pitch(tok.substr(0, colon));
                if (colon != std::string::npos) n.velocity = number(tok.substr(colon + 1), 0, 2);
                n.start = t;
                n.length = step;
                n.stepped = true;
                v.notes.push_back(n);
                open = true;
            }
        }
    }
}

// Keys that belong to a voice.
using VoiceKey = std::function<void(const Line&, Voice&)>;

// Shared by parseRecipe, which runs the handlers, and recipeKey, which just asks whether a word is
// in it. Repeating a setting overwrites the earlier value, while note and seq add to the voice's
// notes.
const std::map<std::string, VoiceKey>& voiceKeys() {
    static const std::map<std::string, VoiceKey> keys = {
        {"gain",
         [](const Line& l, Voice& v) {
             need(l, 1, 1);
             v.gain = number(l.words[1], 0, 4);
         }},
        {"pan",
         [](const Line& l, Voice& v) {
             need(l, 1, 1);
             v.pan = number(l.words[1], -1, 1);
         }},
        {"duty",
         [](const Line& l, Voice& v) {
             need(l, 1, 1);
             v.duty = number(l.words[1], 0.01, 0.99);
         }},
        {"gate",
         [](const Line& l, Voice& v) {
             need(l, 1, 1);
             v.gate = number(l.words[1], 0.05, 1);
         }},
        {"transpose",
         [](const Line& l, Voice& v) {
             need(l, 1, 1);
             v.transpose = number(l.words[1], -48, 48);
         }},
        {"adsr",
         [](const Line& l, Voice& v) {
             need(l, 4, 4);
             v.attack = number(l.words[1], 0, 10);
             v.decay = number(l.words[2], 0, 10);
             v.sustain = number(l.words[3], 0, 1);
             v.release = number(l.words[4], 0, 10);
         }},
        {"slide",
         [](const Line& l, Voice& v) {
             need(l, 1, 2);
             v.slide = number(l.words[1], -96, 96);
             // Zero is stored when no time is given, which the renderer takes as the length of the
             // note.
             v.slideSeconds = l.words.size() > 2 ? number(l.words[2], 0.001, 60) : 0;
         }},
        {"vibrato",
         [](const Line& l, Voice& v) {
             need(l, 2, 2);
             v.vibratoRate = number(l.words[1], 0, 50);
             v.vibratoDepth = number(l.words[2], 0, 12);
         }},
        {"unison",
         [](const Line& l, Voice& v) {
             need(l, 1, 1);
             v.unisonCents = number(l.words[1], -100, 100);
         }},
        {"filter",
         [](const Line& l, Voice& v) {
             need(l, 2, 4);
             v.filter = filterMode(l.words[1]);
             // Both ends are set first, so without a TO value the cutoff stays constant over the
             // note.
             v.cutoffFrom = v.cutoffTo = number(l.words[2], 20, 20000);
             if (l.words.size() > 3) v.cutoffTo = number(l.words[3], 20, 20000);
             if (l.words.size() > 4) v.q = number(l.words[4], 0.5, 20);
         }},
        {"note",
         [](const Line& l, Voice& v) {
             need(l, 3, 4);
             Note n;
             n.start = number(l.words[1], 0, 10000);
             n.length = number(l.words[2], 0.001, 10000);
             n.hz = pitch(l.words[3]);
             if (l.words.size() > 4) n.velocity = number(l.words[4], 0, 2);
             v.notes.push_back(n);
         }},
        {"seq", addSeq},
    };
    return keys;
}

// Gets the lines parseRecipe did not hand to a voice. A voice setting lands here when no voice
// exists yet, and the table lookup at the end gives it a clearer message than an unknown word.
void recipeKey(const Line& l, Recipe& r) {
    const std::string& key = l.words[0];
    if (key == "tempo") {
        need(l, 1, 1);
        r.tempo = number(l.words[1], 20, 400);
    } else if (key == "length") {
        need(l, 1, 1);
        r.length = number(l.words[1], 0.001, 10000);
    } else if (key == "loop") {
        need(l, 0, 0);
        r.loop = true;
    } else if (key == "master") {
        need(l, 1, 1);
        r.gain = number(l.words[1], 0, 4);
    } else if (key == "normalize") {
        need(l, 1, 1);
        r.normalize = number(l.words[1], 0.01, 1);
    } else if (key == "peak" || key == "rms") {
        need(l, 1, 1);
        // A peak must stay under the soft clip's ceiling (-0.26 dBFS) or it cannot be reached.
        (key == "peak" ? r.peakDb : r.rmsDb) = number(l.words[1], -40, key == "peak" ? -0.5 : -6);
    } else if (key == "echo") {
        need(l, 3, 3);
        r.echoDelay = number(l.words[1], 0.001, 16);
        // Kept below 1 so that each repeat is quieter than the last and the echo dies away.
        r.echoFeedback = number(l.words[2], 0, 0.95);
        r.echoMix = number(l.words[3], 0, 1);
    } else if (key == "voice") {
        need(l, 2, 2);
        Voice v;
        v.name = l.words[1];
        v.wave = wave(l.words[2]);
        r.voices.push_back(v);
    } else if (voiceKeys().count(key)) {
        throw Failure{"'" + key + "' must follow a voice line"};
    } else {
        throw Failure{"unknown word '" + key + "'"};
    }
}

std::vector<Line> lines(const std::string& text) {
    std::vector<Line> out;
    std::istringstream in(text);
    std::string raw;
    // Blank and comment lines count too, so the numbers in messages match the text.
    for (int n = 1; std::getline(in, raw); ++n) {
        // A comment starts at a word beginning with '#'; inside a word '#' is a sharp (F#4).
        for (size_t i = 0; i < raw.size(); ++i)
            if (raw[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(raw[i - 1])))) {
                raw.resize(i);
                break;
            }
        Line l;
        l.number = n;
        std::istringstream words(raw);
        for (std::string w; words >> w;) l.words.push_back(w);
        if (!l.words.empty()) out.push_back(l);
    }
    return out;
}

void check(const Recipe& r) {
    if (r.voices.empty()) throw Failure{"no voice"};
    if (r.loop && r.length <= 0) throw Failure{"a loop needs a length"};
    // The normalize line accepts 0.01 and up, so a value above 0 means it was given.
    if (int(r.normalize > 0) + int(r.peakDb.has_value()) + int(r.rmsDb.has_value()) > 1)
        throw Failure{"give one of 'normalize', 'peak' and 'rms'"};
    // The later of the set length and the last note end counts; release tails and echoes are left
    // out. At tempo 60 a note at beat 119 lasting 2 ends at 121 seconds and is refused.
    double lastBeat = r.length;
    for (const Voice& v : r.voices)
        for (const Note& n : v.notes) lastBeat = std::max(lastBeat, n.start + n.length);
    if (lastBeat * r.secondsPerBeat() > kMaxSeconds) throw Failure{"longer than 120 seconds"};
}

}  // namespace

// Works on a local recipe and copies it at the end, so out is untouched on failure.
bool parseRecipe(const std::string& text, Recipe& out, std::string& error) {
    Recipe r;
    int lineNumber = 0;
    try {
        for (const Line& l : lines(text)) {
            lineNumber = l.number;
            auto key = voiceKeys().find(l.words[0]);
            if (key != voiceKeys().end() && !r.voices.empty())
                key->second(l, r.voices.back());
            else
                recipeKey(l, r);
        }
        // Zero marks a fault of the recipe as a whole, reported without a line number.
        lineNumber = 0;
        check(r);
    } catch (const Failure& f) {
        error = lineNumber ? "line " + std::to_string(lineNumber) + ": " + f.text : f.text;
        return false;
    }
    out = r;
    return true;
}
