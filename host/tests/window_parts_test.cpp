// The window's picture placement, keyboard mapping, its own keys and the timeline.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>

#include "host/window/picture_rect.h"
#include "host/window/sdl_scan_codes.h"
#include "host/window/timeline_bar.h"
#include "host/window/transport_keys.h"
#include "host/window/typed_key.h"
#include "platform/keymap.h"

namespace retrace {
namespace {

TEST(PictureRect, FitsTheLargestCentredFourByThree) {
    struct Case {
        int width, height;
        Rect rect;
    };
    const Case cases[] = {
        {960, 720, {0, 0, 960, 720}},
        {1920, 1080, {240, 0, 1440, 1080}},  // pillarboxed
        {800, 800, {0, 100, 800, 600}},      // letterboxed
        {321, 240, {0, 0, 320, 240}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(picture_rect(c.width, c.height), c.rect) << c.width << "x" << c.height;
    }
}

TEST(PanelPlacement, KeepsThePanelsShapeWithTheFrameInItsCorner) {
    struct Case {
        int width, height;
        PanelPlacement placement;
    };
    const Case cases[] = {
        {1040, 960, {{0, 0, 1040, 960}, {0, 0, 640, 480}}},
        {1280, 1024, {{85, 0, 1109, 1024}, {85, 0, 682, 512}}},  // pillarboxed
        {520, 800, {{0, 160, 520, 480}, {0, 160, 320, 240}}},    // letterboxed
    };
    for (const Case& c : cases) {
        EXPECT_EQ(panel_placement(c.width, c.height, 1040, 960, 640, 480), c.placement)
            << c.width << "x" << c.height;
    }
}

TEST(Set1MakeCode, TypesTheCharacterPrintedOnTheHostKey) {
    // SDL names each key position by its unshifted US character: the PC's BIOS must type that
    // same character for the code the window sends.
    int checked = 0;
    for (int i = 0; i < SDL_NUM_SCANCODES; ++i) {
        const auto key = static_cast<SDL_Scancode>(i);
        const std::string name = SDL_GetScancodeName(key);
        if (name.size() != 1 || key == SDL_SCANCODE_NONUSHASH) continue;
        const auto code = set1_make_code(key);
        ASSERT_TRUE(code) << name;
        EXPECT_EQ(character_for_scan(*code, false),
                  static_cast<char>(std::tolower(static_cast<unsigned char>(name[0]))))
            << name;
        ++checked;
    }
    EXPECT_EQ(checked, 47);  // letters, digits and the eleven punctuation keys
}

TEST(Set1MakeCode, CoversTheKeysOfTheKeyScript) {
    const std::pair<SDL_Scancode, const char*> keys[] = {{SDL_SCANCODE_SPACE, "space"},
                                                         {SDL_SCANCODE_RETURN, "enter"},
                                                         {SDL_SCANCODE_ESCAPE, "esc"},
                                                         {SDL_SCANCODE_TAB, "tab"},
                                                         {SDL_SCANCODE_BACKSPACE, "backspace"},
                                                         {SDL_SCANCODE_UP, "up"},
                                                         {SDL_SCANCODE_DOWN, "down"},
                                                         {SDL_SCANCODE_LEFT, "left"},
                                                         {SDL_SCANCODE_RIGHT, "right"},
                                                         {SDL_SCANCODE_F1, "f1"},
                                                         {SDL_SCANCODE_F10, "f10"},
                                                         {SDL_SCANCODE_F11, "f11"},
                                                         {SDL_SCANCODE_F12, "f12"}};
    for (const auto& [sdl, name] : keys) {
        EXPECT_EQ(set1_make_code(sdl), key_for_name(name)->scan_code) << name;
    }
    EXPECT_EQ(set1_make_code(SDL_SCANCODE_LSHIFT), SCAN_LEFT_SHIFT);
    EXPECT_FALSE(set1_make_code(SDL_SCANCODE_APPLICATION));
}

TEST(TypedKey, IsTheKeyStrokeTheKeyScriptNamesOrNothing) {
    struct Case {
        SDL_Scancode key;
        Uint16 modifiers;
        std::optional<KeyStroke> stroke;
    };
    const Case cases[] = {
        {SDL_SCANCODE_Y, KMOD_NONE, KeyStroke{0x15, 0}},
        {SDL_SCANCODE_Y, KMOD_RSHIFT, KeyStroke{0x15, MODIFIER_SHIFT}},
        {SDL_SCANCODE_ESCAPE, KMOD_LSHIFT, KeyStroke{0x01, MODIFIER_SHIFT}},
        {SDL_SCANCODE_C, KMOD_LCTRL, KeyStroke{0x2E, MODIFIER_CTRL}},  // DOS's Ctrl-C
        {SDL_SCANCODE_X, KMOD_LALT, KeyStroke{0x2D, MODIFIER_ALT}},
        {SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, std::nullopt},
        {SDL_SCANCODE_LCTRL, KMOD_LCTRL, std::nullopt},
        {SDL_SCANCODE_HOME, KMOD_NONE, std::nullopt},  // no name in the key script
    };
    for (const Case& c : cases) {
        const auto stroke = typed_key(c.key, c.modifiers);
        ASSERT_EQ(stroke.has_value(), c.stroke.has_value()) << SDL_GetScancodeName(c.key);
        if (!stroke) continue;
        EXPECT_EQ(stroke->scan_code, c.stroke->scan_code);
        EXPECT_EQ(stroke->modifiers, c.stroke->modifiers);
    }
}

TEST(TransportKeys, TakeCtrlOrThePauseKeyAndLeavePlainKeysToThePc) {
    EXPECT_EQ(transport_for(SDL_SCANCODE_SPACE, KMOD_LCTRL), Transport::PAUSE);
    EXPECT_EQ(transport_for(SDL_SCANCODE_PAUSE, KMOD_NONE), Transport::PAUSE);
    EXPECT_EQ(transport_for(SDL_SCANCODE_LEFT, KMOD_RCTRL), Transport::BACK_5S);
    EXPECT_EQ(transport_for(SDL_SCANCODE_PERIOD, KMOD_LCTRL), Transport::FRAME_FORWARD);
    EXPECT_EQ(transport_for(SDL_SCANCODE_I, KMOD_RCTRL), Transport::TOGGLE_PANEL);
    EXPECT_EQ(transport_for(SDL_SCANCODE_L, KMOD_LCTRL), Transport::CYCLE_LOOK);
    for (const SDL_Scancode key :
         {SDL_SCANCODE_SPACE, SDL_SCANCODE_LEFT, SDL_SCANCODE_S, SDL_SCANCODE_I, SDL_SCANCODE_L}) {
        EXPECT_FALSE(transport_for(key, KMOD_NONE));
        EXPECT_FALSE(transport_for(key, KMOD_LCTRL | KMOD_LALT));
    }
}

TEST(Timeline, ClicksAlongTheBarGiveTimesAcrossTheRun) {
    const Rect bar = timeline_rect({0, 0, 960, 720});
    EXPECT_GT(bar.y, 720 * 9 / 10);  // under the picture's bottom edge
    const Tick length = seconds_to_ticks(120);
    EXPECT_EQ(timeline_time_at(bar, bar.x, length), 0u);
    EXPECT_EQ(timeline_time_at(bar, bar.x - 50, length), 0u);
    EXPECT_EQ(timeline_time_at(bar, bar.x + bar.width - 1, length), length);
    EXPECT_NEAR(ticks_to_seconds(timeline_time_at(bar, bar.x + bar.width / 2, length)), 60, 0.2);
    EXPECT_TRUE(on_timeline(bar, bar.x + 10, bar.y + bar.height / 2));
    EXPECT_FALSE(on_timeline(bar, bar.x + 10, bar.y - 3 * bar.height));
}

TEST(Timeline, NamesEachProgramAtItsStartAndTheTimeAtTheEnd) {
    const Rect bar = timeline_rect({0, 0, 960, 720});
    const Tick length = seconds_to_ticks(120);
    const auto at = [&](double seconds) { return seconds_to_ticks(seconds); };
    const TimelineView demo{.now = at(12.34),
                            .length = length,
                            .length_known = true,
                            .programs = {{0, "greetings"}, {at(60), "zoomer"}, {at(90), "finale"}}};
    const std::vector<TimelineLabel> labels = timeline_labels(bar, demo);
    ASSERT_EQ(labels.size(), 4u);
    EXPECT_EQ(labels[0].text, "greetings");
    EXPECT_EQ(labels[0].x, bar.x);
    EXPECT_EQ(labels[1].text, "zoomer");
    EXPECT_EQ(labels[1].x, bar.x + (bar.width - 1) / 2);
    EXPECT_EQ(labels[3].text, "12.3 / 120.0 s");
    EXPECT_EQ(labels[3].x + 14 * 8, bar.x + bar.width);  // flush with the bar's right end
    for (const TimelineLabel& label : labels) EXPECT_LT(label.y + 16, bar.y);

    // A name that would cover the one before or the time is left out; a length not known yet
    // is marked.
    TimelineView crowded = demo;
    crowded.length_known = false;
    crowded.programs = {{0, "greetings"}, {at(2), "zoomer"}, {at(110), "finale"}};
    const std::vector<TimelineLabel> left = timeline_labels(bar, crowded);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].text, "greetings");
    EXPECT_EQ(left[1].text, "12.3 / 120.0 s+");
}

}  // namespace
}  // namespace retrace
