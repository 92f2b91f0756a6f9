/*
 * Compares dimensions: equality already counts for planking and mast, while a draught equal to the
 * height does not.
 */
#include "SizeChecks.h"

#include "Hull.h"
#include "Mast.h"

bool Founders(const tHull& hull) { return hull.Draught > hull.Height; }

bool PlankingFillsHull(const tHull& hull) { return 2 * hull.Thickness >= hull.Beam || hull.Thickness >= hull.Height; }

bool ThickerThanLong(const tMast& mast) { return mast.Diameter >= mast.Length; }
