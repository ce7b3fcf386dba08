#pragma once
// The save record: what the save file holds, as a plain record. Written and read through its
// field list as compact JSON, keys in declaration order:
//   {"isFirstLaunch":false,"playerStats":[83.4,0,0,0,0]}
#include <vector>

#include "engine/data/field_visitor.hpp"

namespace Games::Data {

class SaveData {
public:
    /// Stored and loaded with the rest; nothing in the game reads it.
    bool isFirstLaunch = false;
    /// Best times in seconds by position in the best-times record's list (0: no time yet).
    /// Empty, or a file without the key, means no stored times.
    std::vector<float> playerStats;

    void visitFields(engine::FieldVisitor& v) {
        engine::field(v, "isFirstLaunch", isFirstLaunch);
        engine::field(v, "playerStats", playerStats);
    }

    bool operator==(const SaveData&) const = default;
};

} // namespace Games::Data
