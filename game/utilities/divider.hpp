#pragma once
// Divider: a mark for the editor, drawing a titled line above a group of fields. C++ has no
// field attributes, so a component that groups its fields this way keeps a Divider constant
// next to the first field of the group; the game itself never reads it.
#include <string>
#include <utility>

class Divider {
public:
    explicit Divider(std::string title) : title(std::move(title)) {}

    const std::string title;
};
