#pragma once
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRegistration.h"
#include "engine/ui/UiTestDriver.h"

namespace enginetest {

// A world past its first frame with a 1280×720 overlay canvas and an event system without
// device input.
class UiTest : public ::testing::Test {
 protected:
  UiTest() : driver(world) {
    engine::Log::SetConsole(false);
    engine::RegisterUiTypes();
    auto* root = engine::GameObject::Create("Canvas");
    root->AddComponent<engine::RectTransform>();
    canvas = root->AddComponent<engine::Canvas>();
    events = &driver.Events();
    world.Frame();
  }
  ~UiTest() override { engine::Log::SetConsole(true); }

  // A child rectangle; anchors, pivot, anchored position and size as given.
  engine::RectTransform* Rect(const char* name, engine::Transform* parent, engine::Vector2 anchorMin,
                              engine::Vector2 anchorMax, engine::Vector2 pivot, engine::Vector2 anchored,
                              engine::Vector2 size) {
    auto* go = engine::GameObject::Create(name);
    if (!parent) parent = &canvas->transform();
    go->transform().SetParent(parent, false);
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->SetAnchorsAndPivot(anchorMin, anchorMax, pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(anchored);
    return rt;
  }
  // A centred box with an image (a raycast target).
  engine::Image* Box(const char* name, engine::Transform* parent, engine::Vector2 at, engine::Vector2 size) {
    auto* rt = Rect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, at, size);
    return rt->gameObject().AddComponent<engine::Image>();
  }
  engine::Vector2 Center() const { return {640, 360}; }

  engine::World world;
  engine::UiTestDriver driver;
  engine::Canvas* canvas = nullptr;
  engine::EventSystem* events = nullptr;
};

}  // namespace enginetest
