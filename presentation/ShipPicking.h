#pragma once
// The part of the ship under a pixel of the 3D view: the nearest of the hull, rudder, masts and
// sails that the ray from the camera through the pixel meets.

#include <QPointF>
#include <QSize>

class tCamera;
class tSceneNode;
class tShip;
class tShipPart;

// `root` is the scene's root, `camera` the one the view is seen through, `size` the view's size
// in logical pixels and `pixel` a point in it. None when the ray meets no part (hidden parts
// are not met, as they are not drawn).
const tShipPart* PartUnderPixel(const tShip& ship, const tSceneNode& root, const tCamera& camera, QSize size,
                                QPointF pixel);
