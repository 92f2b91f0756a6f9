#pragma once
// Small value types and vector helpers shared by the scene graph, the geometry generators and
// the renderer. Angles at this layer's surface are in degrees (as the model's AngleDeg values
// arrive); they are converted to radians only here and inside the rotation code.

#include <QVector3D>
#include <QVector4D>
#include <QtMath>

// A colour with components usually in 0..1; larger values are allowed and clamped when drawn.
struct tColor {
  float R = 0.0f;
  float G = 0.0f;
  float B = 0.0f;
  float A = 1.0f;

  QVector4D ToVector4D() const { return {R, G, B, A}; }
  friend bool operator==(const tColor&, const tColor&) = default;
};

inline tColor operator*(const tColor& a, const tColor& b) {
  return {a.R * b.R, a.G * b.G, a.B * b.B, a.A * b.A};
}

// Three orthonormal axes of a node's frame, given in its parent's frame: X = Up x Direction
// (the node's local x, "left" for a viewer looking along Direction), Y = Up, Z = Direction.
struct tAxes {
  QVector3D X{1.0f, 0.0f, 0.0f};
  QVector3D Y{0.0f, 1.0f, 0.0f};
  QVector3D Z{0.0f, 0.0f, 1.0f};

  friend bool operator==(const tAxes&, const tAxes&) = default;
};

// Right-handed rotation of v about the unit vector `axis` (counter-clockwise seen from the axis'
// tip), computed in double precision.
QVector3D RotateAboutAxis(const QVector3D& v, const QVector3D& axis, double angleRad);

// Orthonormal axes with Z along `direction` and Y as close to `up` as possible. When the two are
// (nearly) parallel, `fallbackUp` is used instead. Both `direction` and the chosen up must be
// non-zero.
tAxes AxesFromDirectionAndUp(const QVector3D& direction, const QVector3D& up,
                             const QVector3D& fallbackUp);

// Any unit vector perpendicular to the non-zero vector v.
QVector3D AnyPerpendicular(const QVector3D& v);
