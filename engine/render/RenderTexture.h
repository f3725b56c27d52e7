#pragma once
// A texture a camera draws into (Camera::SetTargetTexture), shown like any texture: a RawImage in the UI,
// a material in the world. Its pixels live on the GPU only; headless it keeps its size and nothing
// draws into it. A data asset too: {"type": "RenderTexture", "width": 512, "height": 512}.
#include "engine/render/Texture.h"

namespace engine {

class RenderTexture : public Texture {
 public:
  RenderTexture() : RenderTexture(256, 256) {}
  RenderTexture(int width, int height);

  // Changes the size; the GPU copy is made again at the next draw.
  void SetSize(int width, int height);
  // Frames drawn into it so far (0 headless).
  int DrawnFrames() const { return drawnFrames; }
  void MarkDrawn() { ++drawnFrames; }

  template <class V>
  void Fields(V& v) {
    v("width", requestedWidth);
    v("height", requestedHeight);
  }
  // After loading the fields: apply the size read.
  void OnLoaded() override { SetSize(requestedWidth, requestedHeight); }

 private:
  int requestedWidth = 256;
  int requestedHeight = 256;
  int drawnFrames = 0;
};

}  // namespace engine
