#pragma once
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

namespace eng {

class Texture2D;

/// How an image covers its rectangle.
enum class ImageType {
    Simple,  ///< the whole rectangle
    Filled,  ///< a horizontal part of it, `fillAmount` wide
};

/// Which side a horizontal fill grows from.
enum class FillOrigin { Left, Right };

/// A coloured rectangle, optionally with a picture, optionally filled
/// horizontally (progress bars).
class Image : public Graphic {
    ENG_REFLECTED(Image);

public:
    /// Picture file under content/ (empty: plain colour).
    std::string sprite;
    ImageType type = ImageType::Simple;
    FillOrigin fillOrigin = FillOrigin::Left;

    float fillAmount() const { return fillAmount_; }
    /// Clamped to [0, 1]; a value that is not a number counts as 0.
    void SetFillAmount(float amount);
    /// The part of the rectangle that is shown, in canvas units.
    Rect visibleRect() const;
    /// The visible part of a rectangle (the widget's, already laid out).
    Rect VisiblePart(const Rect& rect) const;

    void Draw(UIPainter& painter, const Rect& canvasRect) const override;

private:
    float fillAmount_ = 1.0f;
    mutable std::shared_ptr<Texture2D> texture_;  // loaded on first draw
    mutable std::string textureName_;
};

}  // namespace eng
