#pragma once
#include <string>
#include <unordered_map>

#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Vector3.h"
#include "engine/render/GlFunctions.h"

namespace eng {

/// A linked GLSL program with cached uniform locations. Sources are bodies
/// without a #version line; Build puts the right one in front.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Compiles and links; on failure logs the driver's message with `name` and returns false.
    bool Build(const std::string& name, const char* vertexBody, const char* fragmentBody, bool gles);
    bool valid() const { return id_ != 0; }
    GLuint id() const { return id_; }
    void Use() const { gl::UseProgram(id_); }

    GLint Location(const char* uniform);
    void Set(const char* u, int v) { gl::Uniform1i(Location(u), v); }
    void Set(const char* u, float v) { gl::Uniform1f(Location(u), v); }
    void Set(const char* u, float x, float y) { gl::Uniform2f(Location(u), x, y); }
    void Set(const char* u, Vector3 v) { gl::Uniform3f(Location(u), v.x, v.y, v.z); }
    void SetRgb(const char* u, Color c) { gl::Uniform3f(Location(u), c.r, c.g, c.b); }
    void Set(const char* u, Color c) { gl::Uniform4f(Location(u), c.r, c.g, c.b, c.a); }
    void Set(const char* u, float x, float y, float z, float w) { gl::Uniform4f(Location(u), x, y, z, w); }
    void Set(const char* u, const Matrix4x4& m) { gl::UniformMatrix4fv(Location(u), 1, GL_FALSE, m.m); }
    void SetArray4(const char* u, const float* values, int count) { gl::Uniform4fv(Location(u), count, values); }

    /// "#version 330 core" or "#version 300 es" with default precisions.
    static std::string Header(bool gles);

private:
    GLuint id_ = 0;
    std::string name_;
    std::unordered_map<std::string, GLint> locations_;
};

}  // namespace eng
