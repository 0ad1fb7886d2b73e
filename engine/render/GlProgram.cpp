/*
 * Builds a GLSL program from a vertex and a fragment body and looks up its uniforms by name. Build
 * puts the version header before both bodies, compiles, links, and replaces the held program only
 * once linking has succeeded. The Set calls write to whichever program is current, so Use has to
 * come first.
 */
#include "engine/render/GlProgram.h"

#include <vector>

#include "engine/core/Log.h"

namespace eng {

namespace {

// Returns the shader name, or 0 after logging the driver's message and deleting the failed shader.
GLuint Compile(GLenum kind, const std::string& source, const std::string& name, const char* stage) {
    GLuint s = gl::CreateShader(kind);
    const char* text = source.c_str();
    gl::ShaderSource(s, 1, &text, nullptr);
    gl::CompileShader(s);
    GLint ok = 0;
    gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        gl::GetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // The reported length includes the terminator; at least one zero byte is kept so that an
        // empty log still reads as a valid string.
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1), '\0');
        gl::GetShaderInfoLog(s, static_cast<GLsizei>(log.size()), nullptr, log.data());
        std::string msg(log.data());
        while (!msg.empty() && (msg.back() == '\n' || msg.back() == '\r')) msg.pop_back();
        Log::Error("Shader " + name + ": the " + stage + " stage does not compile: " + msg);
        gl::DeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_ && gl::Loaded()) gl::DeleteProgram(id_);
}

std::string GlProgram::Header(bool gles) {
    if (gles) return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
    return "#version 330 core\n";
}

bool GlProgram::Build(const std::string& name, const char* vertexBody, const char* fragmentBody, bool gles) {
    name_ = name;
    std::string header = Header(gles);
    GLuint vs = Compile(GL_VERTEX_SHADER, header + vertexBody, name, "vertex");
    // The fragment stage is skipped when the vertex stage failed.
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, header + fragmentBody, name, "fragment") : 0;
    if (!vs || !fs) {
        if (vs) gl::DeleteShader(vs);
        return false;
    }
    GLuint p = gl::CreateProgram();
    gl::AttachShader(p, vs);
    gl::AttachShader(p, fs);
    gl::LinkProgram(p);
    // A shader attached to a program is only marked for deletion here; GL frees it together with
    // the program.
    gl::DeleteShader(vs);
    gl::DeleteShader(fs);
    GLint ok = 0;
    gl::GetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        gl::GetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1), '\0');
        gl::GetProgramInfoLog(p, static_cast<GLsizei>(log.size()), nullptr, log.data());
        Log::Error("Shader " + name + ": the program does not link: " + std::string(log.data()));
        gl::DeleteProgram(p);
        return false;
    }
    if (id_) gl::DeleteProgram(id_);
    id_ = p;
    // Locations belong to one linked program, so those of the replaced one must go.
    locations_.clear();
    return true;
}

GLint GlProgram::Location(const char* uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    GLint loc = gl::GetUniformLocation(id_, uniform);
    // A missing uniform gives -1, which is cached as well; GL silently ignores writes to location
    // -1.
    locations_.emplace(uniform, loc);
    return loc;
}

}  // namespace eng
