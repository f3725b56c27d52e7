/*
 * Films a model on a private stage into a texture for the UI. The stage is made on first use, when
 * Table or Place asks for it, and then kept for later models. Place replaces the model, attaches
 * its extras, sets the layer and finally calls Frame, which measures the result and sets the
 * camera. Enabling and disabling the component switches the stage with it, and OnDestroy takes it
 * down.
 */
#include "game/ui/menu/UIModelPreview.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/base/Mathf.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Time.h"

namespace {
// Covers the whole subtree, because a layer set on a parent does not reach its children.
void SetLayerDeep(engine::Transform& t, int layer) {
  t.gameObject().SetLayer(layer);
  for (int i = 0; i < t.ChildCount(); ++i) SetLayerDeep(*t.GetChild(i), layer);
}
// Tests the object itself, then each branch to its full depth, so the first match in child order
// wins when names repeat.
engine::Transform* FindDeep(engine::Transform& t, const std::string& name) {
  if (t.gameObject().Name() == name) return &t;
  for (int i = 0; i < t.ChildCount(); ++i)
    if (engine::Transform* found = FindDeep(*t.GetChild(i), name)) return found;
  return nullptr;
}
}  // namespace

bool UIModelPreview::MakeStage() {
  if (stage) return true;
  if (!_stage) return false;
  stage = engine::Instantiate(*_stage, _stagePosition, engine::Quaternion::identity);
  stage->SetName(gameObject().Name() + " Stage");
  camera = stage->GetComponentInChildren<engine::Camera>(true);
  engine::Transform* t = stage->transform().Find("Table");
  table = t;
  if (!camera || !table) {
    engine::Log::Warning("UIModelPreview {}: the stage needs a camera and a Table", gameObject().Name());
    return false;
  }
  // Done once, as the stage is made, so the factor does not build up from model to model. A
  // negative scale counts as 0.
  if (_lightScale != 1)
    for (auto* light : stage->GetComponentsInChildren<engine::Light>(true))
      light->SetIntensity(light->Intensity() * std::max(_lightScale, 0.0f));
  int layer = engine::LayerMask::NameToLayer(LayerName);
  if (layer >= 0) {
    SetLayerDeep(stage->transform(), layer);
    // The mask has just this layer's bit, so the camera leaves the rest of the scene out.
    camera->SetCullingMask({1 << layer});
  }
  texture = std::make_unique<engine::RenderTexture>(std::clamp(_textureWidth, 16, 2048),
                                                    std::clamp(_textureHeight, 16, 2048));
  camera->SetTargetTexture(texture.get());
  if (_image) _image->SetTexture(texture.get());
  // A stage made while the component is off stays dark until OnEnable.
  stage->SetActive(IsActiveAndEnabled());
  return true;
}

engine::Transform* UIModelPreview::Table() {
  MakeStage();
  return table.get();
}

engine::GameObject* UIModelPreview::Place(const engine::GameObject& model,
                                          const engine::GameObject* additional) {
  Clear();
  engine::Transform* t = Table();
  if (!t) return nullptr;
  // The previous model left the table at some angle; resetting it lets the new one start at
  // _modelYaw.
  t->SetLocalRotation(engine::Quaternion::identity);
  engine::GameObject* g = engine::Instantiate(model, t);
  g->transform().SetLocalPose({0, 0, 0}, engine::Quaternion::Euler({0, _modelYaw, 0}), {1, 1, 1});
  if (additional) {
    // Both templates are authored about the same origin: the part sits where the main model is.
    engine::GameObject* extra = engine::Instantiate(*additional, &g->transform());
    extra->transform().SetLocalPose({0, 0, 0}, engine::Quaternion::identity, {1, 1, 1});
    currentAdditional = extra;
  }
  if (_heldModel)
    if (engine::Transform* hand = FindDeep(g->transform(), _holdBone)) {
      engine::GameObject* held = engine::Instantiate(*_heldModel, hand);
      held->transform().SetLocalPose(_holdPosition, engine::Quaternion::Euler(_holdRotation), {1, 1, 1});
    }
  // Runs after the extra part and the held model are attached, so they get the layer too.
  if (int layer = engine::LayerMask::NameToLayer(LayerName); layer >= 0) SetLayerDeep(g->transform(), layer);
  if (_animator && !g->GetComponent<engine::Animator>()) {
    auto* animator = g->AddComponent<engine::Animator>();
    animator->SetController(_animator);
  }
  current = g;
  // Comes last, so the attached parts count in the measured size.
  Frame(*g);
  return g;
}

void UIModelPreview::Frame(engine::GameObject& model) {
  auto renderers = model.GetComponentsInChildren<engine::Renderer>(true);
  if (renderers.empty() || !camera || !table) return;
  // Starts from a real renderer's box; an empty one at the origin would stretch the result towards
  // it.
  engine::Bounds bounds = renderers.front()->WorldBounds();
  for (auto* r : renderers) bounds.Encapsulate(r->WorldBounds());
  // Centre the model on the table's axis, its middle at the table's height.
  engine::Vector3 offset = table->Position() - bounds.center;
  model.transform().SetPosition(model.transform().Position() + offset);
  // Back the camera off along its view until the model's height, or its widest turn, fills the share
  // of the view; the turn's depth is added so the near side stays inside too.
  float up = std::max(bounds.extents.y, 0.02f);
  // The larger of the two sides is used because the model turns, and the floor of 0.02 keeps a
  // flat model from giving no distance.
  float across = std::max({bounds.extents.x, bounds.extents.z, 0.02f});
  float tanV = std::tan(engine::Mathf::Deg2Rad * camera->FieldOfView() * 0.5f);
  float tanH = tanV * std::max(camera->Aspect(), 0.1f);
  float fill = std::clamp(_fill, 0.1f, 1.0f);
  // With extents 0.5, 1, 0.5, a 60 degree field of view, aspect 1 and a fill of 0.85: height needs
  // 1.73, width 0.87, so 1.73 / 0.85 + 0.5 gives about 2.54.
  float distance = std::max(up / tanV, across / tanH) / fill + across;
  float radius = std::max(up, across);
  engine::Transform& eye = camera->transform();
  eye.SetPosition(table->Position() - eye.Forward() * distance);
  camera->SetFarClipPlane(distance + radius * 4 + 1);
  // In that example the near plane is at about 0.54 and the far one at 7.54, which encloses the
  // model closely.
  camera->SetNearClipPlane(std::max(0.01f, distance - radius * 2));
}

// The additional part is a child of the current model and goes with it, so only its reference is
// reset.
void UIModelPreview::Clear() {
  if (current) engine::Destroy(current.get());
  current = nullptr;
  currentAdditional = nullptr;
}

void UIModelPreview::OnEnable() {
  if (stage) stage->SetActive(true);
}

void UIModelPreview::OnDisable() {
  // An inactive stage's camera draws nothing while its screen is away.
  if (stage) stage->SetActive(false);
}

void UIModelPreview::OnDestroy() {
  // The camera and the image point at the texture that goes with this component.
  if (camera) camera->SetTargetTexture(nullptr);
  // The stage was made without a parent, so it would outlive this component.
  if (stage) engine::Destroy(stage.get());
  // Leaves the image alone if it has been given another texture since.
  if (_image && _image->GetTexture() == texture.get()) _image->SetTexture(nullptr);
}

// Unscaled time keeps the table turning while the game's time is stopped.
void UIModelPreview::Update() {
  if (table && _spinSpeed != 0)
    table->Rotate(engine::Vector3::up, _spinSpeed * engine::Time::UnscaledDeltaTime(), engine::Space::World);
}
