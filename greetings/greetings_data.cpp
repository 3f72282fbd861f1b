#include "embedded/crtc_table_480.h"
#include "embedded/crtc_table_570.h"
#include "embedded/font8x8.h"
#include "embedded/greetings_module.h"
#include "embedded/player_tables.h"
#include "embedded/scroll_text.h"
#include "embedded/sway_sine.h"
#include "embedded/tall_picture.h"
#include "embedded/target_palette.h"
#include "embedded/title.h"
#include "embedded/title_palette.h"
#include "embedded/working_palette.h"
#include "greetings/greetings.h"

namespace retrace {

GreetingsData embedded_greetings_data() {
    return {.title = embedded::title(),
            .title_palette = embedded::title_palette(),
            .tall_picture = embedded::tall_picture(),
            .scroll_text = embedded::scroll_text(),
            .font8x8 = embedded::font8x8(),
            .working_palette = embedded::working_palette(),
            .target_palette = embedded::target_palette(),
            .crtc_table_570 = embedded::crtc_table_570(),
            .crtc_table_480 = embedded::crtc_table_480(),
            .sway_sine = embedded::sway_sine(),
            .player_tables = embedded::player_tables(),
            .module = embedded::greetings_module()};
}

}  // namespace retrace
