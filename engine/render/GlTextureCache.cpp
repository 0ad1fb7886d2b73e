/*
 * Keeps one OpenGL texture per Texture2D, keyed by the image's address, and hands out its id. Get
 * uploads when an entry is new or its version differs from the image's, and otherwise returns the
 * stored id without touching GL. Entries hold weak references, so the cache does not keep images
 * alive; Collect frees the GL textures of those that have gone. Calls that upload or delete need
 * the GL context to be current.
 */
#include "engine/render/GlTextureCache.h"

namespace eng {

GlTextureCache::~GlTextureCache() {
    // Without loaded GL functions there is nothing to call, so the ids are simply dropped.
    if (!gl::Loaded()) return;
    for (auto& [k, e] : textures_)
        if (e.id) gl::DeleteTextures(1, &e.id);
}

GLuint GlTextureCache::Get(const std::shared_ptr<Texture2D>& texture) {
    const std::shared_ptr<Texture2D>& t = texture ? texture : Texture2D::White();
    Entry& e = textures_[t.get()];
    // An address can be reused by a new image after the old one dies. The weak pointer tells them
    // apart: lock() gives null for the dead one, so its GL texture is deleted and the entry starts
    // again with id 0, which forces an upload.
    if (e.source.lock() != t) {
        if (e.id) gl::DeleteTextures(1, &e.id);
        e = Entry{};
        e.source = t;
    }
    if (!e.id || e.version != t->version()) Upload(e, *t);
    return e.id;
}

void GlTextureCache::Collect() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.source.expired()) {
            if (it->second.id) gl::DeleteTextures(1, &it->second.id);
            // erase returns the next iterator, so the loop steps forward itself only when it keeps
            // an entry.
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlTextureCache::Upload(Entry& e, const Texture2D& t) {
    if (!e.id) gl::GenTextures(1, &e.id);
    // The texture stays bound to the active unit when Upload returns.
    gl::BindTexture(GL_TEXTURE_2D, e.id);
    // Unpack state belongs to the whole context. Values left by other code would make GL read the
    // tightly packed rows from the wrong places.
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    gl::PixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    gl::PixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    for (int level = 0; level < t.mipmapCount(); ++level)
        gl::TexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, t.MipWidth(level), t.MipHeight(level), 0, GL_RGBA, GL_UNSIGNED_BYTE, t.data(level));
    bool mips = t.mipmapCount() > 1;
    if (t.filterMode == FilterMode::Trilinear && !mips) {
        gl::GenerateMipmap(GL_TEXTURE_2D);
        mips = true;
    }
    // Without mipmaps level 0 must be the last level, or a mipmapping min filter would find the
    // texture incomplete; 1000 is GL's default.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, mips ? 1000 : 0);
    GLint minFilter = GL_LINEAR, magFilter = GL_LINEAR;
    switch (t.filterMode) {
        case FilterMode::Point:
            minFilter = mips ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
            magFilter = GL_NEAREST;
            break;
        case FilterMode::Bilinear: minFilter = mips ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR; break;
        case FilterMode::Trilinear: minFilter = GL_LINEAR_MIPMAP_LINEAR; break;
    }
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    GLint wrap = t.wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    e.version = t.version();
}

}  // namespace eng
