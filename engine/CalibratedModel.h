#pragma once
// The calibrated model's coefficients in one place: the lift curves of the sails and the rudder,
// and the hull's side force and damping. docs/PHYSICS.md gives each its source, and says which
// were tuned against the sea trials of docs/VALIDATION.md.

#include "LiftingSurface.h"

// Square sails: a bagged sail with a free luff shivers until the wind meets it at about LuffDeg
// (tuned); full-scale trials saw square sails stall at 25 degrees with more lift than wind-tunnel
// models, and a Japanese square sail gave 0.95 at 45 degrees apparent; past the stall the sail
// acts as a flat plate.
inline constexpr tLiftCurve SquareSailCurve{
    .LuffDeg = 14.0, .StallDeg = 25.0, .MaxLift = 1.15, .ProfileDrag = 0.10, .NormalForce = 1.17, .BlendDeg = 15.0};

// Fore-and-aft sails (stay sails, jibs, gaff and lateen sails): the lift of the older, less
// efficient mainsails of the yacht rating rule; the profile drag of a traditional rig (tuned);
// the normal force of a sail square to the wind as the same rule gives it running.
inline constexpr tLiftCurve ForeAftSailCurve{
    .LuffDeg = 0.0, .StallDeg = 20.0, .MaxLift = 1.35, .ProfileDrag = 0.09, .NormalForce = 1.35, .BlendDeg = 25.0};

// A sail's induced drag per lift coefficient squared: this plus area / (pi height^2).
inline constexpr double SailInducedDragOffset = 0.016;

// The rudder blade: twice as high as it is wide, its aspect ratio doubled by the hull at its
// root; the lift slope of a low-aspect foil up to a stall at MaxLift.
inline constexpr double RudderAspectRatio = 2.0;
inline constexpr double RudderEffectiveAspectRatio = 2.0 * RudderAspectRatio;
inline constexpr double RudderSpanEfficiency = 0.9;
inline constexpr tLiftCurve RudderCurve{
    .LuffDeg = 0.0, .StallDeg = 18.9, .MaxLift = 1.2, .ProfileDrag = 0.01, .NormalForce = 1.17, .BlendDeg = 10.0};

// Spars in the wind: a mast's drag as a cylinder across the flow, doubled for the yards, gaffs
// and standing rigging it carries (tuned).
inline constexpr double SparDrag = 1.2;
inline constexpr double RiggingFactor = 2.0;

// The hull as a low-aspect lifting surface: slender-body lift, cross-flow drag of the lateral
// plane, and induced drag with this span efficiency.
inline constexpr double HullSpanEfficiency = 0.9;
inline constexpr double HullCrossFlowDrag = 1.0;
// Linear roll damping as a share of critical damping (hull and the sails' air together).
inline constexpr double RollDampingRatio = 0.1;
