#include "host/window/gl_crt_look.h"

#include <SDL_opengl.h>

#include <array>

#include "host/look/crt_glass.h"
#include "host/look/crt_look.h"

namespace retrace {

struct GlCrtLook::Gl {
    PFNGLCREATESHADERPROC CreateShader;
    PFNGLSHADERSOURCEPROC ShaderSource;
    PFNGLCOMPILESHADERPROC CompileShader;
    PFNGLGETSHADERIVPROC GetShaderiv;
    PFNGLGETSHADERINFOLOGPROC GetShaderInfoLog;
    PFNGLDELETESHADERPROC DeleteShader;
    PFNGLCREATEPROGRAMPROC CreateProgram;
    PFNGLATTACHSHADERPROC AttachShader;
    PFNGLBINDATTRIBLOCATIONPROC BindAttribLocation;
    PFNGLLINKPROGRAMPROC LinkProgram;
    PFNGLGETPROGRAMIVPROC GetProgramiv;
    PFNGLGETPROGRAMINFOLOGPROC GetProgramInfoLog;
    PFNGLDELETEPROGRAMPROC DeleteProgram;
    PFNGLUSEPROGRAMPROC UseProgram;
    PFNGLGETUNIFORMLOCATIONPROC GetUniformLocation;
    PFNGLUNIFORM1IPROC Uniform1i;
    PFNGLUNIFORM1FPROC Uniform1f;
    PFNGLUNIFORM2FPROC Uniform2f;
    PFNGLVERTEXATTRIBPOINTERPROC VertexAttribPointer;
    PFNGLENABLEVERTEXATTRIBARRAYPROC EnableVertexAttribArray;
    decltype(&glGenTextures) GenTextures;
    decltype(&glDeleteTextures) DeleteTextures;
    decltype(&glBindTexture) BindTexture;
    decltype(&glTexParameteri) TexParameteri;
    decltype(&glTexImage2D) TexImage2D;
    decltype(&glPixelStorei) PixelStorei;
    decltype(&glViewport) Viewport;
    decltype(&glDrawArrays) DrawArrays;
    decltype(&glFlush) Flush;
};

namespace {

constexpr GLuint CORNER = 0;  // the vertex shader's one attribute

const char* const VERTEX_SHADER = R"(#version 120
attribute vec2 corner;
void main() { gl_Position = vec4(corner, 0.0, 1.0); }
)";

// Each window pixel of the picture: the frame's row under its scan line, blended across where
// the beam passes between pixels, weighted by the beam's bell at its distance from the line's
// centre (wider when bright), through its stripe of the mask.
std::string fragment_shader() {
    using namespace crt_glass;
    return R"(#version 120
uniform sampler2D frame;
uniform vec2 frameSize;   // the frame's pixels
uniform vec2 origin;      // the picture's bottom-left corner in the window
uniform vec2 outputSize;  // the picture's pixels
uniform float scanLines;  // the lines the monitor draws
const float DARK_WIDTH = )" +
           std::to_string(DARK_WIDTH) + ", BRIGHT_WIDTH = " + std::to_string(BRIGHT_WIDTH) +
           ", GAIN = " + std::to_string(GAIN) +
           ", MASK_OTHER = " + std::to_string(MASK_OTHER / 256.0) + R"(;
const vec3 LUMA = vec3()" +
           std::to_string(LUMA_RED / 256.0) + ", " + std::to_string(LUMA_GREEN / 256.0) + ", " +
           std::to_string(LUMA_BLUE / 256.0) + R"();

vec3 pixel(float x, float row) {
    return texture2D(frame, vec2((x + 0.5) / frameSize.x, (row + 0.5) / frameSize.y)).rgb;
}

void main() {
    vec2 at = gl_FragCoord.xy - origin;
    float position = (outputSize.y - at.y) * scanLines / outputSize.y;
    float line = min(floor(position), scanLines - 1.0);
    float offset = position - (line + 0.5);
    float row = floor((line * frameSize.y + 0.5) / scanLines);
    float x = clamp(at.x * frameSize.x / outputSize.x - 0.5, 0.0, frameSize.x - 1.0);
    float left = floor(x);
    vec3 colour = mix(pixel(left, row), pixel(min(left + 1.0, frameSize.x - 1.0), row), x - left);
    float width = mix(DARK_WIDTH, BRIGHT_WIDTH, dot(colour, LUMA));
    float weight = min(GAIN * exp(-offset * offset / (2.0 * width * width)), 1.0);
    float stripe = mod(floor(at.x), 3.0);
    vec3 own = step(abs(vec3(stripe) - vec3(0.0, 1.0, 2.0)), vec3(0.5));
    gl_FragColor = vec4(colour * weight * mix(vec3(MASK_OTHER), vec3(1.0), own), 1.0);
}
)";
}

template <class Function>
bool fetch(Function& function, const char* name) {
    function = reinterpret_cast<Function>(SDL_GL_GetProcAddress(name));
    return function != nullptr;
}

bool fetch_all(GlCrtLook::Gl& gl) {
    return fetch(gl.CreateShader, "glCreateShader") && fetch(gl.ShaderSource, "glShaderSource") &&
           fetch(gl.CompileShader, "glCompileShader") && fetch(gl.GetShaderiv, "glGetShaderiv") &&
           fetch(gl.GetShaderInfoLog, "glGetShaderInfoLog") &&
           fetch(gl.DeleteShader, "glDeleteShader") && fetch(gl.CreateProgram, "glCreateProgram") &&
           fetch(gl.AttachShader, "glAttachShader") &&
           fetch(gl.BindAttribLocation, "glBindAttribLocation") &&
           fetch(gl.LinkProgram, "glLinkProgram") && fetch(gl.GetProgramiv, "glGetProgramiv") &&
           fetch(gl.GetProgramInfoLog, "glGetProgramInfoLog") &&
           fetch(gl.DeleteProgram, "glDeleteProgram") && fetch(gl.UseProgram, "glUseProgram") &&
           fetch(gl.GetUniformLocation, "glGetUniformLocation") &&
           fetch(gl.Uniform1i, "glUniform1i") && fetch(gl.Uniform1f, "glUniform1f") &&
           fetch(gl.Uniform2f, "glUniform2f") &&
           fetch(gl.VertexAttribPointer, "glVertexAttribPointer") &&
           fetch(gl.EnableVertexAttribArray, "glEnableVertexAttribArray") &&
           fetch(gl.GenTextures, "glGenTextures") && fetch(gl.DeleteTextures, "glDeleteTextures") &&
           fetch(gl.BindTexture, "glBindTexture") && fetch(gl.TexParameteri, "glTexParameteri") &&
           fetch(gl.TexImage2D, "glTexImage2D") && fetch(gl.PixelStorei, "glPixelStorei") &&
           fetch(gl.Viewport, "glViewport") && fetch(gl.DrawArrays, "glDrawArrays") &&
           fetch(gl.Flush, "glFlush");
}

// The first line of a compiler's or linker's log.
std::string first_line(std::string log) {
    const size_t end = log.find('\n');
    if (end != std::string::npos) log.resize(end);
    return log.empty() ? "no reason given" : log;
}

GLuint compile(const GlCrtLook::Gl& gl, GLenum type, const std::string& source,
               std::string& reason) {
    const GLuint shader = gl.CreateShader(type);
    const char* text = source.c_str();
    gl.ShaderSource(shader, 1, &text, nullptr);
    gl.CompileShader(shader);
    GLint compiled = GL_FALSE;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE) return shader;
    std::array<char, 1024> log{};
    gl.GetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    reason = "the shader does not compile: " + first_line(log.data());
    gl.DeleteShader(shader);
    return 0;
}

GLuint link(const GlCrtLook::Gl& gl, std::string& reason) {
    const GLuint vertex = compile(gl, GL_VERTEX_SHADER, VERTEX_SHADER, reason);
    if (!vertex) return 0;
    const GLuint fragment = compile(gl, GL_FRAGMENT_SHADER, fragment_shader(), reason);
    if (!fragment) {
        gl.DeleteShader(vertex);
        return 0;
    }
    const GLuint program = gl.CreateProgram();
    gl.AttachShader(program, vertex);
    gl.AttachShader(program, fragment);
    gl.BindAttribLocation(program, CORNER, "corner");
    gl.LinkProgram(program);
    gl.DeleteShader(vertex);
    gl.DeleteShader(fragment);
    GLint linked = GL_FALSE;
    gl.GetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == GL_TRUE) return program;
    std::array<char, 1024> log{};
    gl.GetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
    reason = "the shader does not link: " + first_line(log.data());
    gl.DeleteProgram(program);
    return 0;
}

}  // namespace

std::unique_ptr<GlCrtLook> GlCrtLook::open(SDL_Window* window, std::string& reason) {
    const SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        reason = std::string("no OpenGL context: ") + SDL_GetError();
        return nullptr;
    }
    auto gl = std::make_unique<Gl>();
    if (!fetch_all(*gl)) {
        reason = "OpenGL lacks shaders";
        SDL_GL_DeleteContext(context);
        return nullptr;
    }
    std::unique_ptr<GlCrtLook> look(new GlCrtLook(window, context, std::move(gl)));
    look->program_ = link(*look->gl_, reason);
    if (!look->program_) return nullptr;
    const Gl& g = *look->gl_;
    g.UseProgram(look->program_);
    g.Uniform1i(g.GetUniformLocation(look->program_, "frame"), 0);
    look->frame_size_ = g.GetUniformLocation(look->program_, "frameSize");
    look->origin_ = g.GetUniformLocation(look->program_, "origin");
    look->output_size_ = g.GetUniformLocation(look->program_, "outputSize");
    look->scan_lines_ = g.GetUniformLocation(look->program_, "scanLines");
    g.GenTextures(1, &look->texture_);
    g.BindTexture(GL_TEXTURE_2D, look->texture_);
    for (const GLenum parameter : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER}) {
        g.TexParameteri(GL_TEXTURE_2D, parameter, GL_NEAREST);
    }
    for (const GLenum parameter : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T}) {
        g.TexParameteri(GL_TEXTURE_2D, parameter, GL_CLAMP_TO_EDGE);
    }
    g.PixelStorei(GL_UNPACK_ALIGNMENT, 1);  // rows of RGB bytes, unpadded
    return look;
}

GlCrtLook::GlCrtLook(SDL_Window* window, SDL_GLContext context, std::unique_ptr<Gl> gl)
    : window_(window), context_(context), gl_(std::move(gl)) {}

GlCrtLook::~GlCrtLook() {
    SDL_GL_MakeCurrent(window_, context_);
    if (texture_) gl_->DeleteTextures(1, &texture_);
    if (program_) gl_->DeleteProgram(program_);
    SDL_GL_DeleteContext(context_);
}

void GlCrtLook::draw(const Frame& frame, const Rect& target, int output_height) {
    if (frame.width <= 0 || frame.height <= 0 || SDL_GL_MakeCurrent(window_, context_) != 0) {
        return;
    }
    const Gl& g = *gl_;
    const int bottom = output_height - target.y - target.height;
    g.Viewport(target.x, bottom, target.width, target.height);
    g.TexImage2D(GL_TEXTURE_2D, 0, GL_RGB, frame.width, frame.height, 0, GL_RGB, GL_UNSIGNED_BYTE,
                 frame.rgb.data());
    g.Uniform2f(frame_size_, static_cast<float>(frame.width), static_cast<float>(frame.height));
    g.Uniform2f(origin_, static_cast<float>(target.x), static_cast<float>(bottom));
    g.Uniform2f(output_size_, static_cast<float>(target.width), static_cast<float>(target.height));
    g.Uniform1f(scan_lines_, static_cast<float>(monitor_scan_lines(frame.height)));
    static constexpr std::array<GLfloat, 8> CORNERS = {-1, -1, 1, -1, -1, 1, 1, 1};
    g.VertexAttribPointer(CORNER, 2, GL_FLOAT, GL_FALSE, 0, CORNERS.data());
    g.EnableVertexAttribArray(CORNER);
    g.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    g.Flush();
}

}  // namespace retrace
