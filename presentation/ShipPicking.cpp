/*
 * Casts a ray through the pixel, tests it against the scene objects of the ship's parts, and maps
 * the object hit back to its part.
 */
#include "ShipPicking.h"

#include <unordered_map>

#include "Camera.h"
#include "Picking.h"
#include "Primitives.h"
#include "Ship.h"

const tShipPart* PartUnderPixel(const tShip& ship, const tSceneNode& root, const tCamera& camera, QSize size,
                                QPointF pixel) {
  const std::optional<tRay> ray =
      RayThroughPixel(camera.ViewMatrix(), camera.ProjectionMatrix(size.width(), size.height()), size, pixel);
  if (!ray) return nullptr;
  std::unordered_map<const tSceneNode*, const tShipPart*> parts;
  // Parts that are null or have no scene object are left out, so the map holds no null key.
  const auto add = [&](const tShipPart* part) {
    if (part && part->SceneObject) parts.emplace(part->SceneObject, part);
  };
  add(ship.Hull.get());
  add(ship.Rudder.get());
  for (const auto& mast : ship.Masts) add(mast.get());
  for (const auto& sail : ship.Sails) add(sail.get());
  // The filter admits only keys of the map, which the lookup below relies on.
  const std::optional<tSurfaceHit> hit =
      PickSurface(root, *ray, [&](const tMeshObject& object) { return parts.contains(&object); });
  return hit ? parts.at(hit->Object) : nullptr;
}
