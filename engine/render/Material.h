#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/render/ShaderKind.h"
#include "engine/render/Texture2D.h"

namespace eng {

/// How a surface looks. Materials are shared: every renderer that names the
/// same material draws with the same object, so changing `color` at run time
/// recolours all of them at once. Renderer::material() makes a private copy.
class Material {
public:
    explicit Material(std::string name = "Material") : name(std::move(name)) {}

    std::string name;
    ShaderKind shader = ShaderKind::Lit;
    Color color = Color::white();        ///< main colour, multiplied with the texture
    Color emission = Color::black();     ///< added light, independent of the lamps
    std::shared_ptr<Texture2D> mainTexture;  ///< null draws untextured
    Vector2 mainTextureScale{1, 1};
    Vector2 mainTextureOffset{0, 0};
    float smoothness = 0.25f;            ///< 0 matte .. 1 glossy highlight
    bool doubleSided = false;

    /// Named material: a code-registered one, else content/materials/<name>.json
    /// (or the content file itself when the name has a folder or ends in ".json",
    /// as "demo/materials/Yellow.json"), else (logged once) the magenta
    /// placeholder. Loaded once, then shared.
    static std::shared_ptr<Material> Find(std::string_view name);
    /// Makes a code-built material findable by its name (replaces one of that name).
    static void Register(std::shared_ptr<Material> material);
    /// Parses material JSON ("shader", "color", "emission", "texture", "textureScale",
    /// "smoothness", "doubleSided"); false with `error` naming the field.
    static bool Parse(std::string_view text, Material& out, std::string& error);
    /// The magenta stand-in for a material that cannot be found or read.
    static std::shared_ptr<Material> Placeholder();
    /// The plain white lit material renderers use when they name none.
    static std::shared_ptr<Material> Default();
    /// Forgets loaded and registered materials (tests; content reloads).
    static void ClearLibrary();

    /// A separate copy with the same settings.
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }
    bool isTransparent() const { return shader == ShaderKind::Transparent || shader == ShaderKind::Additive; }
};

}  // namespace eng
