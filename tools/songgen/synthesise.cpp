/*
 * Makes an instrument's sample by choosing the synthesiser from the recipe's kind, and only tone
 * is given the instrument's cycle. reject_unread then runs, and any SongError gains the
 * instrument's name.
 */
#include "tools/songgen/synthesise.h"

#include "tools/songgen/drums.h"
#include "tools/songgen/tone.h"

namespace retrace::songgen {

namespace {

Sample synthesise_kind(const Instrument& instrument) {
    const Recipe& recipe = instrument.recipe;
    const std::string& kind = recipe.kind();
    if (kind == "kick") return synthesise_kick(recipe);
    if (kind == "snare") return synthesise_snare(recipe);
    if (kind == "hat") return synthesise_hat(recipe);
    if (kind == "noise") return synthesise_noise(recipe);
    if (kind == "tone") return synthesise_tone(recipe, instrument.cycle);
    throw SongError("kind " + kind + ": use kick, snare, hat, noise or tone");
}

}  // namespace

Sample synthesise(const Instrument& instrument) {
    try {
        Sample sample = synthesise_kind(instrument);
        // Runs only after synthesis succeeds, so an error from the synthesiser is reported first.
        instrument.recipe.reject_unread();
        return sample;
    } catch (const SongError& error) {
        throw SongError("instrument " + instrument.name + ": " + error.what());
    }
}

}  // namespace retrace::songgen
