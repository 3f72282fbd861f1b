#include "host/web/page_picture.h"

#include "host/inspect/panel_painter.h"
#include "host/web/page_bridge.h"

namespace retrace {

void PagePicture::show(Tick retrace, const Frame& frame) {
    const Frame* shown = &frame;
    if (inspector_) {
        paint_inspected_frame(inspector_->capture(retrace), frame, composite_);
        shown = &composite_;
    }
    retrace_page_present(shown->rgb.data(), shown->width, shown->height);
}

}  // namespace retrace
