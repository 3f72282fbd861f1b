#include <gtest/gtest.h>

#include <algorithm>

#include "embedded/player_tables.h"
#include "tools/tablegen/player_tables_gen.h"

namespace retrace {
namespace {

TEST(PlayerTables, AssetIsWhatTheGeneratorWrites) {
    ASSERT_EQ(embedded::player_tables().size(), 16'896u);
    const auto generated = tablegen::make_player_tables();
    EXPECT_TRUE(std::equal(generated.begin(), generated.end(), embedded::player_tables().begin()))
        << "assets/player_tables.bin differs from what tablegen makes: rebuild the "
           "player_tables_asset target and commit the file";
}

}  // namespace
}  // namespace retrace
