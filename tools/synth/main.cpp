// bt_synth RECIPE.txt OUT.wav: renders a sound recipe (see recipe.h) to a 16-bit 44.1 kHz WAV.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "recipe.h"
#include "render.h"
#include "wav_writer.h"

// The exit status is 2 for a wrong argument count and 1 for an unreadable recipe, a mistake in it
// or a failed write; the synth tests rely on the 1.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bt_synth RECIPE.txt OUT.wav\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "bt_synth: cannot read %s\n", argv[1]);
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    Recipe recipe;
    std::string error;
    if (!parseRecipe(text.str(), recipe, error)) {
        std::fprintf(stderr, "bt_synth: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    // Rendering starts only once the recipe has parsed, so a bad recipe leaves an existing output
    // file untouched.
    if (!writeWav(argv[2], render(recipe), kSampleRate, error)) {
        std::fprintf(stderr, "bt_synth: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
