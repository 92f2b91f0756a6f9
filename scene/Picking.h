#pragma once
// What lies under a pixel of a 3D view: the ray from the camera through the pixel, and the
// nearest visible surface it meets. Plain geometry on the scene graph's own meshes, so it needs
// no OpenGL and is tested without a context.

#include <QMatrix4x4>
#include <QPointF>
#include <QSize>
#include <QVector3D>
#include <functional>
#include <optional>

struct tMesh;
class tMeshObject;
class tSceneNode;

struct tRay {
  QVector3D Origin;     // on the near plane, in the root's frame
  QVector3D Direction;  // unit
};

// The ray through `pixel` (logical pixels from the view's top-left corner; the pixel's corner,
// as mouse positions are given) of a view of `size` seen through `view` and `projection`.
// None for an empty view or matrices that cannot be inverted.
std::optional<tRay> RayThroughPixel(const QMatrix4x4& view, const QMatrix4x4& projection, QSize size, QPointF pixel);

// How far along the ray it first meets a triangle of `mesh` placed by `meshToRoot`, either face;
// none when it meets none ahead of its origin.
std::optional<float> RayHitsMesh(const tRay& ray, const tMesh& mesh, const QMatrix4x4& meshToRoot);

struct tSurfaceHit {
  const tMeshObject* Object = nullptr;
  float Distance = 0.0f;  // along the ray
};

// The nearest surface under the ray among the visible ones below `root` that `accept` takes
// (all, when it is empty). A hidden node hides its whole subtree, as in drawing.
std::optional<tSurfaceHit> PickSurface(const tSceneNode& root, const tRay& ray,
                                       const std::function<bool(const tMeshObject&)>& accept = {});
