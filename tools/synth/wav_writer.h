#pragma once
// Writes interleaved stereo samples as a 16-bit PCM WAV file, through a temporary file so a
// failed write never leaves a half file behind.
#include <string>
#include <vector>

bool writeWav(const std::string& path, const std::vector<float>& stereo, int rate, std::string& error);
