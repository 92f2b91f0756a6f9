#pragma once
// The 3D layer in one include: scene graph, primitives, materials, cameras, light, head-up
// text, camera controllers, frame clock, and the two ways of drawing (viewer widget, offscreen).

#include "Camera.h"
#include "FrameClock.h"
#include "HUDText.h"
#include "Light.h"
#include "Materials.h"
#include "Mesh.h"
#include "Navigation.h"
#include "OffscreenRenderer.h"
#include "Primitives.h"
#include "Scene.h"
#include "SceneMath.h"
#include "SceneNode.h"
#include "SceneRenderer.h"
#include "SceneViewer.h"
