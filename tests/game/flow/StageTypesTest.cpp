/*
 * Checks that StageTypeToIndex maps nine stage kinds onto six tool slots, and that a value outside
 * them throws an error naming the parameter and the value.
 */
#include <gtest/gtest.h>

#include "engine/core/Errors.h"
#include "game/flow/StageManager.h"

namespace {

TEST(StageTypeToIndex, MapsEveryKindToItsToolSlot) {
    // Kinds 1 and 4 share slot 1, and kinds 2, 7 and 8 share slot 2, so a slot does not tell the
    // kind.
    const int expected[] = {0, 1, 2, 3, 1, 4, 5, 2, 2};
    for (int type = 0; type < 9; ++type)
        EXPECT_EQ(StageManager::StageTypeToIndex(static_cast<StageTypes>(type)), expected[type]) << "type " << type;
}

TEST(StageTypeToIndex, ValuesOutsideTheKindsFailNamingType) {
    for (int bad : {9, -1, 1000}) {
        try {
            StageManager::StageTypeToIndex(static_cast<StageTypes>(bad));
            ADD_FAILURE() << "no error for " << bad;
        } catch (const eng::ArgumentOutOfRangeException& e) {
            EXPECT_EQ(e.paramName, "type");
            EXPECT_NE(std::string(e.what()).find(std::to_string(bad)), std::string::npos) << e.what();
        }
    }
}

}  // namespace
