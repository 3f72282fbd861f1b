/*
 * Tests synthesise on instruments built from recipe text. Every recipe in RECIPES must give a
 * non-empty sample that fits MAX_SAMPLE_LENGTH, peaks at ±127 and comes out the same on each run.
 * A looped sample must end in LOOP_GUARD points that repeat its loop start, with no jump at the
 * seam; a one-shot must start and end at 0. component measures how strongly a loop holds a given
 * number of whole cycles, which checks the just-interval chord tones; bad recipes must be rejected
 * with messages that name the instrument.
 */
#include "tools/songgen/synthesise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "tools/songgen/tone.h"

namespace retrace::songgen {
namespace {

// "kind key=value ..." as an instrument line would give it.
Instrument instrument(const std::string& recipe, int cycle = 32) {
    // The first word is the kind; each later word is split at its first '=' into a setting name
    // and value.
    std::istringstream words(recipe);
    std::string kind, setting;
    words >> kind;
    std::map<std::string, std::string> settings;
    while (words >> setting) {
        const size_t equals = setting.find('=');
        settings[setting.substr(0, equals)] = setting.substr(equals + 1);
    }
    // The name "test" is why every error message must begin with "instrument test: ". The cycle
    // defaults to 32 points.
    return {"test", 64, cycle, 0x20, Recipe(kind, settings)};
}

const char* const RECIPES[] = {
    "kick from=170 to=48 sweep=0.02 decay=0.08 click=0.3 drive=2",
    "snare tone=185 tone_decay=0.04 noise_decay=0.09 noise=0.7",
    "hat decay=0.02",
    "hat decay=0.05 smooth=0.5 seed=9",
    "noise length=2048 smooth=0.5",
    "tone shape=saw bright=5 bright_attack=18 decay=0.16 sustain=0.55",
    "tone shape=pulse width=0.3 pwm=0.12 vibrato=14 loop_cycles=64 sustain=0.8",
    "tone shape=triangle tones=0,4,7 voices=3 loop_cycles=120 saturate=2",
    "tone shape=square tones=-12,0,12 voices=2 detune=2 loop_cycles=64",
    "tone shape=sine tones=0,12,19 decay=0.5 sustain=0",
};

TEST(Synthesis, EverySampleUsesTheFullRangeAndFitsTheModule) {
    for (const char* recipe : RECIPES) {
        const Sample sample = synthesise(instrument(recipe));
        ASSERT_FALSE(sample.points.empty()) << recipe;
        EXPECT_LE(sample.points.size(), static_cast<size_t>(MAX_SAMPLE_LENGTH)) << recipe;
        const auto [low, high] = std::minmax_element(sample.points.begin(), sample.points.end());
        // The loudest point, positive or negative, reaches 127.
        EXPECT_EQ(std::max(-*low, +*high), 127) << recipe;
    }
}

TEST(Synthesis, IsDeterministic) {
    for (const char* recipe : RECIPES) {
        const Sample first = synthesise(instrument(recipe));
        const Sample second = synthesise(instrument(recipe));
        // Two runs of each recipe, including the seeded noise ones, must give identical points.
        EXPECT_EQ(first.points, second.points) << recipe;
    }
}

TEST(Synthesis, LoopsRepeatSeamlessly) {
    for (const char* recipe : RECIPES) {
        const Sample sample = synthesise(instrument(recipe));
        if (!sample.loop) continue;
        const auto& points = sample.points;
        const Loop loop = *sample.loop;
        EXPECT_GE(loop.end - loop.start, MIN_LOOP_LENGTH) << recipe;
        // Only LOOP_GUARD points follow the loop end. ASSERT_EQ ends the whole test at the first
        // recipe that breaks this.
        ASSERT_EQ(static_cast<int>(points.size()), loop.end + LOOP_GUARD) << recipe;
        // What the player reads past the end is the loop's start, so the wrap is seamless.
        EXPECT_TRUE(
            std::equal(points.begin() + loop.end, points.end(), points.begin() + loop.start))
            << recipe;
        // The step across the seam is no larger than the largest step inside the loop.
        int largest = 0;
        for (int i = loop.start + 1; i < loop.end; ++i) {
            largest = std::max(largest, std::abs(points[i] - points[i - 1]));
        }
        // Compares the step from the last loop point back to its first against the largest step
        // inside the loop.
        EXPECT_LE(std::abs(points[loop.start] - points[loop.end - 1]), largest) << recipe;
    }
}

TEST(Synthesis, OneShotsStartAndEndInSilence) {
    for (const char* recipe : RECIPES) {
        const Sample sample = synthesise(instrument(recipe));
        if (sample.loop) continue;
        EXPECT_EQ(sample.points.front(), 0) << recipe;
        EXPECT_EQ(sample.points.back(), 0) << recipe;
    }
}

TEST(Synthesis, TonesAttackFromSilence) {
    for (const char* recipe : RECIPES) {
        const Instrument tone = instrument(recipe);
        if (tone.recipe.kind() != "tone") continue;
        EXPECT_EQ(synthesise(tone).points.front(), 0) << recipe;
    }
}

// Magnitude of the loop's component that makes `cycles` periods per loop.
double component(const Sample& sample, int cycles) {
    const Loop loop = *sample.loop;
    const int length = loop.end - loop.start;
    double re = 0, im = 0;
    for (int i = 0; i < length; ++i) {
        const double angle = 2 * 3.14159265358979 * cycles * i / length;
        re += sample.points[loop.start + i] * std::cos(angle);
        im += sample.points[loop.start + i] * std::sin(angle);
    }
    return std::hypot(re, im) / length;
}

TEST(Synthesis, ToneLoopsHoldWholeCyclesOfEveryChordTone) {
    // A 32-point cycle looped over 120 cycles: a major chord in just intonation makes
    // 120, 150 and 180 cycles per loop.
    const Sample chord = synthesise(instrument("tone shape=sine tones=0,4,7 loop_cycles=120"));
    for (int cycles : {120, 150, 180}) EXPECT_GT(component(chord, cycles), 10) << cycles;
    // Neighbouring cycle counts must hold almost nothing, showing that each tone makes whole
    // cycles per loop.
    for (int cycles : {119, 135, 144, 160}) EXPECT_LT(component(chord, cycles), 1) << cycles;

    // Cycle 64 × 16 cycles gives a 1024-point loop. With sustain=1 the loop stays at full level,
    // so the sine's term comes near 63.5.
    const Sample bass = synthesise(instrument("tone shape=sine loop_cycles=16 sustain=1", 64));
    EXPECT_EQ(bass.loop->end - bass.loop->start, 1024);
    EXPECT_GT(component(bass, 16), 60);
}

// The first case loops over 16 × 32 = 512 points, under 1024. In the second, 66 × 5/4 is not a
// whole number of cycles for the tone 4 semitones up. In the third, 4 s of attack plus 4 s of
// decay comes to more points than a sample can hold.
TEST(Synthesis, RejectsRecipesThatWouldNotPlayWell) {
    const struct {
        const char* recipe;
        const char* complaint;
    } cases[] = {
        {"tone loop_cycles=16", "needs at least 1024"},
        {"tone tones=0,4 loop_cycles=66", "tone 4 needs loop_cycles a multiple of 4"},
        {"tone attack=4 decay=4", "at most 65535 fit"},
        {"tone shape=wobble", "use sine, triangle"},
        {"tone brightness=3", "unknown setting brightness for a tone"},
        {"kick decay=fast", "not a number"},
        {"hat decay=5", "outside"},
        {"tone voices=2.5", "not a whole number"},
        {"tone tones=0,x", "not a list of whole numbers"},
        {"drum", "kind drum"},
    };
    for (const auto& c : cases) {
        try {
            synthesise(instrument(c.recipe));
            ADD_FAILURE() << c.recipe << " was accepted";
        } catch (const SongError& error) {
            EXPECT_NE(std::string(error.what()).find(c.complaint), std::string::npos)
                << c.recipe << " -> " << error.what();
            // find returning 0 means the message starts with the instrument prefix.
            EXPECT_EQ(std::string(error.what()).find("instrument test: "), 0u) << error.what();
        }
    }
}

}  // namespace
}  // namespace retrace::songgen
