// The window on the screen: the 3D view shows the start-up ship, and the File shortcuts reach
// their commands.

#include <QAction>
#include <QApplication>
#include <QTest>

#include "SceneViewer.h"
#include "ShipViewerFixture.h"

namespace {

bool IsNavy(const QColor& c) { return c.red() < 8 && c.green() < 8 && std::abs(c.blue() - 128) < 8; }
bool IsWood(const QColor& c) { return c.red() > c.blue() + 20 && c.red() > 30; }

}  // namespace

TEST_F(ShipViewerTest, TheViewShowsTheShipOnNavyWithTheSeaGrid) {
  TdlgShipViewer& window = StartWithKnorr();
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const QImage frame = window.View().glsViewer->grabFramebuffer();
  ASSERT_TRUE(window.View().glsViewer->RenderError().isEmpty()) << window.View().glsViewer->RenderError().toStdString();
  ASSERT_FALSE(frame.isNull());

  // Sky above, the hull across the middle, the grid below the horizon.
  EXPECT_TRUE(IsNavy(frame.pixelColor(2, 2)));
  int wood = 0, grid = 0;
  for (int y = 0; y < frame.height(); ++y) {
    for (int x = 0; x < frame.width(); ++x) {
      const QColor c = frame.pixelColor(x, y);
      wood += IsWood(c) ? 1 : 0;
      grid += (y > frame.height() / 2 && c.blue() > 150 && c.green() > 100) ? 1 : 0;
    }
  }
  EXPECT_GT(wood, frame.width() * frame.height() / 50);
  EXPECT_GT(grid, frame.width());
}

TEST_F(ShipViewerTest, FileShortcutsRunTheirCommandsAndCtrlQCloses) {
  TdlgShipViewer& window = StartWithKnorr();
  ASSERT_TRUE(ShowActive(window));

  QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);  // nothing unsaved: no question
  EXPECT_EQ(window.Document().Ship()->Name, "New ship");
  Prompter.Files = {std::nullopt, std::nullopt};
  QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
  QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);  // no save name yet: Save ship as
  EXPECT_EQ(Prompter.Log, (QStringList{QStringLiteral("dialog: Open ship file"), QStringLiteral("dialog: Save ship file")}));

  QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
  EXPECT_FALSE(window.isVisible());
}
