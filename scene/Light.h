#pragma once
// A directional light (the sun): parallel rays, no fall-off with distance. Its direction is
// the direction the light comes FROM, in its parent's frame: SetDirection({-1, 1, 1}) lights
// the scene from above, from -x and +z.

#include "SceneNode.h"

class tDirectionalLight final : public tSceneNode {
 public:
  tNodeKind Kind() const override { return tNodeKind::Light; }

  bool Shining = true;
  tColor Diffuse{1.0f, 1.0f, 1.0f, 1.0f};
  tColor Ambient{0.0f, 0.0f, 0.0f, 1.0f};
};
