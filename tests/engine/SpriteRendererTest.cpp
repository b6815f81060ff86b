/*
 * Checks how a sprite renderer picks its material, its draw order and its world corners, using
 * live game objects in an empty scene. Materials start out shared and become private on first
 * access through material(). Layer and order come from the closest enabled sorting group above the
 * renderer, and from the renderer's own fields when no such group is left. The last tests cover
 * the ranking of layer names and the corner geometry.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/SortingGroup.h"
#include "engine/SpriteRenderer.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;

class SpriteRendererTest : public testsupport::EngineTest {
protected:
    // The base set-up has to run before the scene calls. The scene's builder is empty, so a test
    // sees just the objects it creates.
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::RegisterScene("Sprites", [](Scene&) {});
        SceneManager::LoadSceneNow("Sprites");
    }
};

TEST_F(SpriteRendererTest, OwnMaterialIsACopyThatLeavesTheSharedOneAlone) {
    auto shared = std::make_shared<Material>("PatienceBar");
    shared->SetFloat(Material::FillAmount, 1);
    auto* a = GameObject::Create("A")->AddComponent<SpriteRenderer>();
    auto* b = GameObject::Create("B")->AddComponent<SpriteRenderer>();
    a->sharedMaterial = shared;
    b->sharedMaterial = shared;

    // The first material() call replaces a's pointer with a private copy, so this write cannot
    // reach b, which still holds the shared one.
    a->material().SetFloat(Material::FillAmount, 0.25f);
    EXPECT_FLOAT_EQ(a->material().GetFloat(Material::FillAmount), 0.25f);
    EXPECT_EQ(a->material().name, "PatienceBar");
    EXPECT_FLOAT_EQ(shared->GetFloat(Material::FillAmount), 1);
    EXPECT_FLOAT_EQ(b->sharedMaterial->GetFloat(Material::FillAmount), 1);
    // The copy is made once: later changes go to the same copy.
    Material* own = &a->material();
    EXPECT_EQ(&a->material(), own);
    EXPECT_EQ(a->sharedMaterial.get(), own);

    // With no material assigned, material() still returns a usable one, and reading a float it
    // does not have gives 0.
    auto* c = GameObject::Create("C")->AddComponent<SpriteRenderer>();
    EXPECT_FALSE(c->material().HasFloat(Material::FillAmount));
    EXPECT_FLOAT_EQ(c->material().GetFloat(Material::FillAmount), 0);
}

TEST_F(SpriteRendererTest, TheNearestEnabledGroupDecidesLayerAndOrder) {
    GameObject* root = GameObject::Create("Customer");
    auto* outer = root->AddComponent<SortingGroup>();
    outer->sortingLayerName = SortingLayer::CustomerMoving;
    outer->sortingOrder = 3;
    GameObject* skin = GameObject::Create("Skin", root);
    auto* inner = skin->AddComponent<SortingGroup>();
    inner->sortingLayerName = SortingLayer::CustomerStill;
    inner->sortingOrder = 7;
    auto* renderer = GameObject::Create("Eyes", skin)->AddComponent<SpriteRenderer>();
    renderer->sortingLayerName = SortingLayer::OnAir;
    renderer->sortingOrder = 1;

    // The group on Skin is closer than the one on Customer, so its layer and order 7 replace the
    // renderer's own OnAir and 1.
    EXPECT_EQ(renderer->sortingGroup(), inner);
    EXPECT_EQ(renderer->effectiveLayerRank(), SortingLayer::Rank(SortingLayer::CustomerStill));
    EXPECT_EQ(renderer->effectiveOrder(), 7);
    // A disabled group is skipped, not treated as the end of the search: the order goes from 7 to
    // 3, then to the renderer's own 1.
    inner->SetEnabled(false);
    EXPECT_EQ(renderer->effectiveLayerRank(), SortingLayer::Rank(SortingLayer::CustomerMoving));
    EXPECT_EQ(renderer->effectiveOrder(), 3);
    outer->SetEnabled(false);
    EXPECT_EQ(renderer->effectiveLayerRank(), SortingLayer::Rank(SortingLayer::OnAir));
    EXPECT_EQ(renderer->effectiveOrder(), 1);
}

TEST_F(SpriteRendererTest, LayersRankBackToFrontAndUnknownNamesFallBackOnce) {
    EXPECT_LT(SortingLayer::Rank(SortingLayer::Default), SortingLayer::Rank(SortingLayer::CustomerMoving));
    EXPECT_LT(SortingLayer::Rank(SortingLayer::CustomerMoving),
              SortingLayer::Rank(SortingLayer::CustomerStill));
    EXPECT_LT(SortingLayer::Rank(SortingLayer::CustomerStill), SortingLayer::Rank(SortingLayer::OnTable));
    EXPECT_LT(SortingLayer::Rank(SortingLayer::OnTable), SortingLayer::Rank(SortingLayer::OnAir));
    EXPECT_TRUE(SortingLayer::IsKnown("OnAir"));
    EXPECT_FALSE(SortingLayer::IsKnown("onair"));

    // Cleared first so that the count below covers just the two lookups of the unknown name.
    Log::ClearCaptured();
    EXPECT_EQ(SortingLayer::Rank("Ceiling"), 0);
    EXPECT_EQ(SortingLayer::Rank("Ceiling"), 0);
    int warnings = 0;
    for (auto& line : Log::Captured()) {
        // The bool adds 0 or 1, so this counts the warnings that mention the name.
        warnings += line.level == LogLevel::Warning && line.text.find("Ceiling") != std::string::npos;
    }
    EXPECT_EQ(warnings, 1);
}

TEST_F(SpriteRendererTest, CornersFollowSizeScaleAndTurn) {
    GameObject* go = GameObject::Create("Tray");
    go->transform().localPosition = {1, 2, 0};
    go->transform().localScale = {2, 1, 1};
    go->transform().localEulerAngles = {0, 0, 90};
    auto* renderer = go->AddComponent<SpriteRenderer>();
    renderer->size = {1, 0.5f};
    Vector3 corners[4];
    renderer->WorldCorners(corners);
    // Local lower left (-1, -0.25) after scale, turned a quarter: (0.25, -1), then moved.
    EXPECT_NEAR(corners[0].x, 1.25f, 1e-5);
    EXPECT_NEAR(corners[0].y, 1.0f, 1e-5);
    // Opposite corner: local upper right (1, 0.25) after scale, turned to (-0.25, 1), then moved
    // by (1, 2) to (0.75, 3).
    EXPECT_NEAR(corners[2].x, 0.75f, 1e-5);
    EXPECT_NEAR(corners[2].y, 3.0f, 1e-5);
}

} // namespace
