/*
 * Default part behaviour: Build only refreshes geometry, and GetShipState copies the ship's
 * tShipState base.
 */
#include "ShipPart.h"

#include "Ship.h"

void tShipPart::Build() { UpdateGeometry(); }

void tShipPart::GetShipState(tShipState& state) const { state = static_cast<const tShipState&>(*Ship); }
