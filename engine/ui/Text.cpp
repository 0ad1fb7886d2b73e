#include "engine/ui/Text.h"

ENG_ENUM(eng::TextAnchor) {
    value("UpperLeft", eng::TextAnchor::UpperLeft);
    value("UpperCenter", eng::TextAnchor::UpperCenter);
    value("UpperRight", eng::TextAnchor::UpperRight);
    value("MiddleLeft", eng::TextAnchor::MiddleLeft);
    value("MiddleCenter", eng::TextAnchor::MiddleCenter);
    value("MiddleRight", eng::TextAnchor::MiddleRight);
    value("LowerLeft", eng::TextAnchor::LowerLeft);
    value("LowerCenter", eng::TextAnchor::LowerCenter);
    value("LowerRight", eng::TextAnchor::LowerRight);
}

ENG_COMPONENT(eng::Text) {
    base<eng::Graphic>();
    field("text", &eng::Text::text);
    field("fontSize", &eng::Text::fontSize);
    field("alignment", &eng::Text::alignment);
    field("lineSpacing", &eng::Text::lineSpacing);
    field("font", &eng::Text::font);
}

namespace eng {

std::vector<std::string> Text::lines() const {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(std::move(line));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

float Text::horizontalAlignment() const { return static_cast<float>(static_cast<int>(alignment) % 3) * 0.5f; }

float Text::verticalAlignment() const { return 1.0f - static_cast<float>(static_cast<int>(alignment) / 3) * 0.5f; }

}  // namespace eng
