/*
 * Compares two 3D vectors by the length of their difference, so the tolerance limits the error of
 * all axes together, and a failure prints both vectors.
 */
#pragma once
// Comparisons shared by the scene suites.

#include <gtest/gtest.h>

#include <QVector3D>

inline ::testing::AssertionResult Near(const QVector3D& actual, const QVector3D& expected,
                                       float tolerance = 1e-5f) {
  if ((actual - expected).length() <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << actual.x() << ", " << actual.y() << ", " << actual.z() << ") is not ("
         << expected.x() << ", " << expected.y() << ", " << expected.z() << ") within "
         << tolerance;
}
