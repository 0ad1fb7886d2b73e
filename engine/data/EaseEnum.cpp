#include "engine/data/Reflect.h"
#include "engine/tween/Ease.h"

// Eases are named in data files like any enum.
ENG_ENUM(eng::Ease) {
    for (int i = static_cast<int>(eng::Ease::Unset); i <= static_cast<int>(eng::Ease::InOutCirc); ++i)
        value(eng::EaseName(static_cast<eng::Ease>(i)), static_cast<eng::Ease>(i));
}
