#pragma once
#include <memory>
#include <unordered_map>

#include "engine/render/GlFunctions.h"
#include "engine/render/Texture2D.h"

namespace eng {

/// Uploads images on first use and again after each Apply.
class GlTextureCache {
public:
    ~GlTextureCache();
    /// The GL texture of an image (the white image for null).
    GLuint Get(const std::shared_ptr<Texture2D>& texture);
    void Collect();

private:
    struct Entry {
        GLuint id = 0;
        uint64_t version = 0;
        std::weak_ptr<Texture2D> source;
    };
    void Upload(Entry& e, const Texture2D& t);
    std::unordered_map<const Texture2D*, Entry> textures_;
};

}  // namespace eng
