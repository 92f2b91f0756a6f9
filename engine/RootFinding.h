#pragma once
// Root finding on a bracket, shared by the engine's solvers.

#include <cmath>

// The Illinois method (false position, halving the weight of an end that stays): a root of `f`
// between `a` and `b`, where f(a) = fa and f(b) = fb have opposite signs. Stops after `maxSteps`,
// when the bracket is no wider than `width`, or at a point where `done(f(c))`; gives that point,
// or the bracket's middle.
template <class tFunction, class tDone>
double IllinoisRoot(tFunction f, double a, double fa, double b, double fb, int maxSteps, double width, tDone done) {
  int side = 0;
  for (int k = 0; k < maxSteps && std::fabs(b - a) > width; ++k) {
    const double c = (a * fb - b * fa) / (fb - fa);
    const double fc = f(c);
    if (done(fc)) return c;
    if ((fc > 0.0) == (fb > 0.0)) {
      b = c;
      fb = fc;
      if (side == -1) fa *= 0.5;
      side = -1;
    } else {
      a = c;
      fa = fc;
      if (side == 1) fb *= 0.5;
      side = 1;
    }
  }
  return 0.5 * (a + b);
}
