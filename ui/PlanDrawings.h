#pragma once
// The construction drawings of the "Plan" page: which views exist.

// One drawing of the plan page, in the order of the codes the panels ask for.
enum tPlanView {
  LongitudinalPlane = 0,
  SagittalPlane = 1,
  HullTransversalPlane = 2,
  HullSagittalPlane = 3,
  SailPlane = 4,  // asked for by the sail panel, never drawn
};
