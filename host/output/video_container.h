// Which container a video file is written in, chosen by its name's extension.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace retrace {

// ffmpeg's name of the container for `path`: mp4, matroska or mov by its extension (in any
// case), or nothing for a name without one of those.
std::optional<std::string> video_container(std::string_view path);

// The extensions that video_container knows, for a message: ".mp4, .mkv or .mov".
extern const char* const VIDEO_EXTENSIONS;

}  // namespace retrace
