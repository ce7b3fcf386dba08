#pragma once
// Draws the world: for each enabled camera (in depth order) its background, then every
// enabled sprite renderer it sees, ordered by sortingOrder, then farther first, then in the
// order enabled. Sprites outside a camera's viewport are skipped; a camera that covers only
// part of the screen clips to it. The render system owns one and draws it at kWorldOrder.
#include <cstdint>
#include <vector>

#include "engine/render/render_system.hpp"

namespace engine {

class Camera;
class Object;
class SpriteRenderer;

class WorldRenderer : public DrawContributor {
public:
    void contribute(DrawList& list) override;
    int drawOrder() const override { return RenderSystem::kWorldOrder; }

    /// Appends the sprite as camera shows it (whether or not it is on screen).
    static void drawSprite(const Camera& camera, const SpriteRenderer& sprite, DrawList& list);
    /// Appends every sprite of root's tree as camera shows it, active or not, on screen or
    /// not, in tree order: what RenderBackend::prepare needs for a tree that is yet to appear
    /// (a template's, or a hidden part of the scene).
    static void drawTree(const Camera& camera, const Object& root, DrawList& list);

private:
    struct Item {
        const SpriteRenderer* sprite;
        int order;
        float z;
        std::uint64_t sequence;
    };
    // Kept from frame to frame, so that a steady frame allocates nothing for them.
    std::vector<Camera*> cameras_;
    std::vector<Item> items_;
};

} // namespace engine
