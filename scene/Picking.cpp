/*
 * Turns a point of a view into a ray and finds the nearest mesh surface that the ray meets.
 * RayThroughPixel undoes view and projection to get a ray in the root's frame. PickSurface passes
 * it to PickBelow, which walks the tree, multiplies the matrices on the way down and tests
 * accepted surfaces with RayHitsMesh. One running nearest hit is shared by the whole walk.
 */
#include "Picking.h"

#include <cmath>
#include <limits>

#include "Mesh.h"
#include "Primitives.h"
#include "SceneNode.h"

std::optional<tRay> RayThroughPixel(const QMatrix4x4& view, const QMatrix4x4& projection, QSize size, QPointF pixel) {
  // An empty size would lead to a division by zero below.
  if (size.isEmpty()) return std::nullopt;
  bool invertible = false;
  const QMatrix4x4 unproject = (projection * view).inverted(&invertible);
  if (!invertible) return std::nullopt;
  // Normalised device coordinates: x to the right, y up, the near plane at -1, the far one at 1.
  const float x = static_cast<float>(2.0 * pixel.x() / size.width() - 1.0);
  // Pixel rows grow downwards, so y is flipped: in a view 200 high, row 0 gives 1, row 100 gives 0
  // and row 200 gives -1.
  const float y = static_cast<float>(1.0 - 2.0 * pixel.y() / size.height());
  const QVector3D nearPoint = unproject.map(QVector3D(x, y, -1.0f));
  const QVector3D farPoint = unproject.map(QVector3D(x, y, 1.0f));
  const QVector3D direction = farPoint - nearPoint;
  // Written as a negated comparison so that a NaN length is refused as well as zero.
  if (!(direction.lengthSquared() > 0.0f) || !std::isfinite(direction.lengthSquared())) return std::nullopt;
  return tRay{nearPoint, direction.normalized()};
}

std::optional<float> RayHitsMesh(const tRay& ray, const tMesh& mesh, const QMatrix4x4& meshToRoot) {
  bool invertible = false;
  const QMatrix4x4 toMesh = meshToRoot.inverted(&invertible);
  if (!invertible) return std::nullopt;
  // In the mesh's frame the ray keeps its parameter: a distance there is one in the root's frame.
  const QVector3D origin = toMesh.map(ray.Origin);
  // Must stay unnormalised. Under a scale of 2 its length is 0.5, so a crossing 3 units away in
  // the mesh's frame comes out as 6, the distance in the root's frame.
  const QVector3D direction = toMesh.mapVector(ray.Direction);
  constexpr float parallel = 1e-12f;
  std::optional<float> nearest;
  const auto& v = mesh.Vertices;
  for (std::size_t t = 0; t + 2 < mesh.Triangles.size(); t += 3) {
    // Moller and Trumbore: the barycentric coordinates of the crossing and its distance.
    const QVector3D a = v[mesh.Triangles[t]].Position;
    const QVector3D ab = v[mesh.Triangles[t + 1]].Position - a;
    const QVector3D ac = v[mesh.Triangles[t + 2]].Position - a;
    const QVector3D p = QVector3D::crossProduct(direction, ac);
    const float determinant = QVector3D::dotProduct(ab, p);
    // Near zero the ray runs parallel to the triangle or the triangle has no area. Taking the
    // absolute value keeps hits on both faces.
    if (std::abs(determinant) < parallel) continue;
    const QVector3D s = origin - a;
    const float u = QVector3D::dotProduct(s, p) / determinant;
    if (u < 0.0f || u > 1.0f) continue;
    const QVector3D q = QVector3D::crossProduct(s, ab);
    const float w = QVector3D::dotProduct(direction, q) / determinant;
    // The third weight is 1 - u - w, so u = 0.7 with w = 0.4 lies outside.
    if (w < 0.0f || u + w > 1.0f) continue;
    const float distance = QVector3D::dotProduct(ac, q) / determinant;
    if (distance >= 0.0f && (!nearest || distance < *nearest)) nearest = distance;
  }
  return nearest;
}

namespace {

void PickBelow(const tSceneNode& node, const QMatrix4x4& parentMatrix, const tRay& ray,
               const std::function<bool(const tMeshObject&)>& accept, std::optional<tSurfaceHit>& nearest) {
  if (!node.Visible) return;
  const QMatrix4x4 matrix = parentMatrix * node.LocalMatrix();
  if (node.Kind() == tNodeKind::Surface) {
    const auto& object = static_cast<const tMeshObject&>(node);
    // A refused object is skipped alone; its children are still visited.
    if (!accept || accept(object)) {
      // The shape matrix applies to this mesh only; the children inherit `matrix` without it.
      const std::optional<float> distance = RayHitsMesh(ray, *object.Mesh(), matrix * object.ShapeMatrix());
      if (distance && (!nearest || *distance < nearest->Distance)) nearest = tSurfaceHit{&object, *distance};
    }
  }
  for (const auto& child : node.Children()) PickBelow(*child, matrix, ray, accept, nearest);
}

}  // namespace

std::optional<tSurfaceHit> PickSurface(const tSceneNode& root, const tRay& ray,
                                       const std::function<bool(const tMeshObject&)>& accept) {
  std::optional<tSurfaceHit> nearest;
  PickBelow(root, QMatrix4x4(), ray, accept, nearest);
  return nearest;
}
