#pragma once
// A 3D picture inside the UI: a small stage far below the menu's view, on the preview layer only its
// own camera sees, filmed into a texture that a raw image shows. A model put on the stage is centred
// on the turning table and framed by the camera whatever its size; the table turns slowly.
#include <memory>
#include <string>

#include "engine/anim/AnimatorController.h"
#include "engine/base/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RawImage.h"

class UIModelPreview : public engine::Behaviour {
 public:
  static constexpr const char* LayerName = "Preview";

  engine::Ref<engine::RawImage> _image;
  engine::Ref<engine::GameObject> _stage;  // template: a camera and a "Table" child in front of it
  engine::Vector3 _stagePosition{0, -500, 0};
  int _textureWidth = 512;
  int _textureHeight = 512;
  float _fill = 0.85f;    // share of the view the model's height, or its widest turn, takes
  float _spinSpeed = 20;  // degrees a second of real time; 0 keeps it still
  float _modelYaw = 0;    // degrees: how a placed model first turns towards the camera
  float _lightScale = 1;  // times the stage's own light intensities (near-black guns want more)
  engine::AnimatorController* _animator = nullptr;  // played on placed models that have none
  // A model put in a placed model's hand (a squad member holds a rifle in the level, so its idle
  // pose holds one here too); the bone is found by name anywhere under the placed model.
  engine::Ref<engine::GameObject> _heldModel;
  std::string _holdBone = "RightHand";
  engine::Vector3 _holdPosition{0, 0, 0};  // m, in the bone's space
  engine::Vector3 _holdRotation{0, 0, 0};  // degrees, in the bone's space

  // The table models turn on (made on first use).
  engine::Transform* Table();
  engine::Camera* StageCamera() const { return camera.get(); }
  engine::RenderTexture* Texture() const { return texture.get(); }
  // Puts a copy of the model on the table, on the preview layer, in place of the previous one; an
  // additional model (a weapon's separate part) goes on with it and is framed and turned with it.
  engine::GameObject* Place(const engine::GameObject& model, const engine::GameObject* additional = nullptr);
  engine::GameObject* Current() const { return current.get(); }
  engine::GameObject* CurrentAdditional() const { return currentAdditional.get(); }
  void Clear();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

  template <class V>
  void Fields(V& v) {
    v("_image", _image);
    v("_stage", _stage);
    v("_stagePosition", _stagePosition);
    v("_textureWidth", _textureWidth);
    v("_textureHeight", _textureHeight);
    v("_fill", _fill);
    v("_spinSpeed", _spinSpeed);
    v("_modelYaw", _modelYaw);
    v("_lightScale", _lightScale);
    v("_animator", _animator);
    v("_heldModel", _heldModel);
    v("_holdBone", _holdBone);
    v("_holdPosition", _holdPosition);
    v("_holdRotation", _holdRotation);
  }

 private:
  bool MakeStage();
  void Frame(engine::GameObject& model);

  std::unique_ptr<engine::RenderTexture> texture;
  engine::Ref<engine::GameObject> stage;
  engine::Ref<engine::Transform> table;
  engine::Ref<engine::Camera> camera;
  engine::Ref<engine::GameObject> current;
  engine::Ref<engine::GameObject> currentAdditional;  // a child of `current`
};
