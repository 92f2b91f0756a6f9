#pragma once
// The ship model and sailing engine: parts, the ship aggregate, forces, the motion step and the
// ship file. Depends on the C++ standard library only.

#include "Format.h"
#include "Hull.h"
#include "Mast.h"
#include "PhysicsModel.h"
#include "Report.h"
#include "Rudder.h"
#include "SailShading.h"
#include "Sails.h"
#include "Ship.h"
#include "ShipFile.h"
#include "ShipPart.h"
#include "Situation.h"
#include "Vector.h"
#include "World.h"
