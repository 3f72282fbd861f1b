#include "host/output/video_container.h"

#include <cctype>

namespace retrace {

const char* const VIDEO_EXTENSIONS = ".mp4, .mkv or .mov";

std::optional<std::string> video_container(std::string_view path) {
    const size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || path.find('/', dot) != std::string_view::npos) return {};
    std::string extension(path.substr(dot + 1));
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == "mp4") return "mp4";
    if (extension == "mkv") return "matroska";
    if (extension == "mov") return "mov";
    return {};
}

}  // namespace retrace
