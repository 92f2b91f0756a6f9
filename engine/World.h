#pragma once

#include "Vector.h"

// The environment shared by the ship and the window.
struct tWorld {
  // True wind velocity in the world frame, m/s: (speed*cos(direction), speed*sin(direction), 0, 0),
  // direction being where the air moves to, from world x towards world y.
  tVector Wind;
};
