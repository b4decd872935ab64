/*
 * Casts a downward ray at a box with several reach limits and prints the world and collider
 * answers side by side, asserting nothing.
 */
#include <gtest/gtest.h>
#include "platform/physics/physics_scene.h"
TEST(PhysicsZDebug, Reach) {
    np::testing::PhysicsScene s;
    auto& b = s.Box("b", {0, 0, 0});
    np::RaycastHit hit;
    for (float r : {4.4f, 4.5f, 4.50001f, 4.6f, 5.0f}) {
        bool h = s.physics.Raycast(np::Ray({0, 5, 0}, {0, -1, 0}), hit, r);
        bool h2 = b.Raycast(np::Ray({0, 5, 0}, {0, -1, 0}), hit, r);
        printf("reach %f world %d collider %d\n", r, h, h2);
    }
}
