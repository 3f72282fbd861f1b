// The window's picture placement and keyboard mapping.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "host/window/picture_rect.h"
#include "host/window/sdl_scan_codes.h"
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

}  // namespace
}  // namespace retrace
