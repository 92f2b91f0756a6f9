// The window needs a QApplication and a display; without a display the tests skip.

#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>
#include <memory>

#include "OffscreenRenderer.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // The user's own settings and data folders stay out of every test (the fixture narrows them
  // further to one test).
  QStandardPaths::setTestModeEnabled(true);
  // Qt's platform plugin would end the process without a display.
  std::unique_ptr<QApplication> app;
  if (tOffscreenRenderer::DisplayProblem().isEmpty()) app = std::make_unique<QApplication>(argc, argv);
  return RUN_ALL_TESTS();
}
