// The data root of one game: registers the game's XML names, creates the 44
// tables with their type groups, lays the schema out for the current data
// version and builds the game object with its defaults.
#pragma once

#include <cstdint>

#include "data/store/TTessarline.h"

class TTessarlineGame : public TTessarline {
public:
    static constexpr int32_t kDataVersion = 209;
    // One entry per field id 0 to 960.
    static constexpr int32_t kFieldDirectorySize = 961;

    TTessarlineGame();
    ~TTessarlineGame() override = default;

    // Lays every table's fields out for data of the given version; nothing
    // when the schema is already laid out for it.
    void DeclareSchema(int32_t version) override;
    // Orders each outfit's animation lists by direction and names item
    // animations after their items; always true.
    bool PrepareSave() override;
    // Back to an empty new game with the game object's defaults; always true.
    bool ResetToNewGame();
};
