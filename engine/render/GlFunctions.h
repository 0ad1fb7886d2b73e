#pragma once
// OpenGL entry points, loaded at run time through the loader the platform
// hands over (SDL_GL_GetProcAddress), so nothing links against a GL library
// and the same code runs on desktop GL 3.3 core and GLES 3.0. Only Gl*.cpp
// files of this folder include this header.
#if __has_include(<GL/glcorearb.h>)
#include <GL/glcorearb.h>
#else
// The browser has GLES 3 only; the required entry points are all in it, and
// of the optional ones the timer query's result type is desktop GL's alone.
#include <GLES3/gl3.h>
typedef void (*PFNGLGETQUERYOBJECTUI64VPROC)(GLuint id, GLenum pname, GLuint64* params);
#endif

#include <string>

namespace eng::gl {

#define ENG_GL_FUNCTIONS(X)                                                                                                         \
    X(CLEAR, Clear) X(CLEARCOLOR, ClearColor) X(CLEARSTENCIL, ClearStencil) X(ENABLE, Enable) X(DISABLE, Disable)                \
    X(VIEWPORT, Viewport) X(SCISSOR, Scissor) X(DEPTHFUNC, DepthFunc) X(DEPTHMASK, DepthMask) X(COLORMASK, ColorMask)           \
    X(BLENDFUNC, BlendFunc) X(BLENDFUNCSEPARATE, BlendFuncSeparate) X(CULLFACE, CullFace) X(FRONTFACE, FrontFace)               \
    X(POLYGONOFFSET, PolygonOffset) X(GETERROR, GetError) X(GETSTRING, GetString) X(GETINTEGERV, GetIntegerv)                   \
    X(PIXELSTOREI, PixelStorei) X(READPIXELS, ReadPixels) X(FINISH, Finish) X(FLUSH, Flush)                                     \
    X(GENBUFFERS, GenBuffers) X(DELETEBUFFERS, DeleteBuffers) X(BINDBUFFER, BindBuffer) X(BUFFERDATA, BufferData)               \
    X(BUFFERSUBDATA, BufferSubData) X(GENVERTEXARRAYS, GenVertexArrays) X(DELETEVERTEXARRAYS, DeleteVertexArrays)               \
    X(BINDVERTEXARRAY, BindVertexArray) X(ENABLEVERTEXATTRIBARRAY, EnableVertexAttribArray)                                     \
    X(DISABLEVERTEXATTRIBARRAY, DisableVertexAttribArray) X(VERTEXATTRIBPOINTER, VertexAttribPointer)                           \
    X(VERTEXATTRIBDIVISOR, VertexAttribDivisor) X(VERTEXATTRIB4F, VertexAttrib4f) X(VERTEXATTRIB3F, VertexAttrib3f)             \
    X(DRAWARRAYS, DrawArrays) X(DRAWELEMENTS, DrawElements) X(DRAWELEMENTSINSTANCED, DrawElementsInstanced)                     \
    X(CREATESHADER, CreateShader) X(SHADERSOURCE, ShaderSource) X(COMPILESHADER, CompileShader) X(GETSHADERIV, GetShaderiv)     \
    X(GETSHADERINFOLOG, GetShaderInfoLog) X(DELETESHADER, DeleteShader) X(CREATEPROGRAM, CreateProgram)                         \
    X(ATTACHSHADER, AttachShader) X(LINKPROGRAM, LinkProgram) X(GETPROGRAMIV, GetProgramiv)                                     \
    X(GETPROGRAMINFOLOG, GetProgramInfoLog) X(DELETEPROGRAM, DeleteProgram) X(USEPROGRAM, UseProgram)                           \
    X(GETUNIFORMLOCATION, GetUniformLocation) X(BINDATTRIBLOCATION, BindAttribLocation) X(UNIFORM1I, Uniform1i)                 \
    X(UNIFORM1F, Uniform1f) X(UNIFORM2F, Uniform2f) X(UNIFORM3F, Uniform3f) X(UNIFORM4F, Uniform4f) X(UNIFORM4FV, Uniform4fv)   \
    X(UNIFORMMATRIX4FV, UniformMatrix4fv) X(GENTEXTURES, GenTextures) X(DELETETEXTURES, DeleteTextures)                         \
    X(BINDTEXTURE, BindTexture) X(ACTIVETEXTURE, ActiveTexture) X(TEXIMAGE2D, TexImage2D) X(TEXSUBIMAGE2D, TexSubImage2D)       \
    X(TEXPARAMETERI, TexParameteri) X(GENERATEMIPMAP, GenerateMipmap) X(GENFRAMEBUFFERS, GenFramebuffers)                       \
    X(DELETEFRAMEBUFFERS, DeleteFramebuffers) X(BINDFRAMEBUFFER, BindFramebuffer) X(FRAMEBUFFERTEXTURE2D, FramebufferTexture2D) \
    X(CHECKFRAMEBUFFERSTATUS, CheckFramebufferStatus) X(BLITFRAMEBUFFER, BlitFramebuffer)                                       \
    X(GENRENDERBUFFERS, GenRenderbuffers) X(DELETERENDERBUFFERS, DeleteRenderbuffers) X(BINDRENDERBUFFER, BindRenderbuffer)     \
    X(RENDERBUFFERSTORAGE, RenderbufferStorage) X(FRAMEBUFFERRENDERBUFFER, FramebufferRenderbuffer)                             \
    X(DRAWBUFFERS, DrawBuffers) X(READBUFFER, ReadBuffer) X(STENCILFUNC, StencilFunc) X(STENCILOP, StencilOp)                   \
    X(STENCILMASK, StencilMask)

// Entry points some contexts lack (timer queries: desktop GL only); null when missing.
#define ENG_GL_OPTIONAL_FUNCTIONS(X)                                                                                  \
    X(GENQUERIES, GenQueries) X(DELETEQUERIES, DeleteQueries) X(BEGINQUERY, BeginQuery) X(ENDQUERY, EndQuery)       \
    X(GETQUERYOBJECTUIV, GetQueryObjectuiv) X(GETQUERYOBJECTUI64V, GetQueryObjectui64v)

#define ENG_GL_DECLARE(UPPER, Name) extern PFNGL##UPPER##PROC Name;
ENG_GL_FUNCTIONS(ENG_GL_DECLARE)
ENG_GL_OPTIONAL_FUNCTIONS(ENG_GL_DECLARE)
#undef ENG_GL_DECLARE

/// Resolves a GL function by name (SDL_GL_GetProcAddress).
using Loader = void* (*)(const char* name);

/// Loads every entry point; false with the missing names listed in `missing`.
bool Load(Loader loader, std::string& missing);
/// True once Load succeeded.
bool Loaded();

}  // namespace eng::gl
