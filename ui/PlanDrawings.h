#pragma once
// The construction drawings of the "Plan" page: the views (tPlanView) and their painter, which
// DrawPlans sizes to the page and shows in imPlan.

#include "PlanPainter.h"
