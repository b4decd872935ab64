/*
 * Gives each test a fresh engine filled with the game's content, plus helpers to spawn a template
 * by name, reach a child by its path and get that child's mesh. A failed load stops the test in
 * SetUp with the loader's message.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game_flow/startup/game_content.h"
#include "platform/engine.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

// The real content's templates on a bare engine, for checks of the authored models.
class AuthoredModelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<np::Engine>();
        content = std::make_unique<GameLoop::GameContent>();
        std::string error;
        ASSERT_TRUE(GameLoop::LoadGameContent(*engine, NP_SOURCE_CONTENT_DIR, *content, &error)) << error;
    }
    void TearDown() override { engine->Shutdown(); }

    np::GameObject& Spawn(const std::string& name, glm::vec3 at = glm::vec3(0.0f), glm::vec3 euler = glm::vec3(0.0f)) {
        const np::ObjectTemplate* tmpl = engine->templates().Find(name);
        EXPECT_NE(tmpl, nullptr) << name;
        // The angles are given in degrees and converted to radians here.
        np::GameObject* made = engine->Instantiate(*tmpl, at, glm::quat(glm::radians(euler)));
        EXPECT_NE(made, nullptr);
        return *made;
    }
    // The object at "A/B/C" below `root`, or null.
    static np::GameObject* At(np::GameObject& root, const std::string& path) {
        np::Transform* t = &root.transform();
        std::size_t start = 0;
        // For "A/B" the first pass looks up "A" and sets start to 2, the second looks up "B" and
        // sets start to 4, past the size of 3. A missing child ends the walk early.
        while (t && start <= path.size()) {
            const std::size_t end = std::min(path.find('/', start), path.size());
            t = t->Find(path.substr(start, end - start));
            start = end + 1;
        }
        return t ? &t->gameObject() : nullptr;
    }
    // Accepts null, so the result of At can be passed straight in.
    static std::shared_ptr<np::Mesh> MeshOf(np::GameObject* object) {
        auto* filter = object ? object->GetComponent<np::MeshFilter>() : nullptr;
        return filter ? filter->sharedMesh() : nullptr;
    }

    std::unique_ptr<np::Engine> engine;
    std::unique_ptr<GameLoop::GameContent> content;
};
