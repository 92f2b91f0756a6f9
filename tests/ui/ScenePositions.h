#pragma once
// Where things stand in the 3D scene, as the camera and input tests compare them.

#include <QVector3D>

#include "SceneNode.h"

inline bool Near(const QVector3D& a, const QVector3D& b, float tolerance = 1e-3f) { return (a - b).length() <= tolerance; }

// m, between the nodes' positions in the scene.
inline double Distance(const tSceneNode& a, const tSceneNode& b) { return (a.AbsolutePosition() - b.AbsolutePosition()).length(); }
