// The "Plan" page's drawings in the window: sized to the scroll box, shown in imPlan, and left
// alone for a sail.

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include "ShipViewerFixture.h"

namespace {

// Checks what DrawPlans puts into the imPlan label, and what Exportplans1 writes to disk, by
// reading the pixmap and the files back. Most tests start the window and fix the scroll box's
// client area with SetPlanArea before drawing, because the image is fitted to that area. They then
// compare sizes, whole images, or the area of pure red, the colour of a highlighted mast. Bounds
// unites one-pixel rectangles, so an image without the colour gives a null rectangle, which the
// tests read as "nothing highlighted".
QRect Bounds(const QImage& image, QColor colour) {
  QRect bounds;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) == colour) bounds |= QRect(x, y, 1, 1);
  return bounds;
}

class PlanDrawingsTest : public ShipViewerTest {
 protected:
  // Gives the scroll box a client area of `client` pixels, scroll bars not counted.
  void SetPlanArea(QSize client) {
    // frameWidth() is the frame on one side, so it counts twice in each direction.
    const int frame = 2 * Window->Plans().scrPlan->frameWidth();
    Window->Plans().scrPlan->resize(client + QSize(frame, frame));
    // maximumViewportSize() is the area without scroll bars, whether or not they show. A failure
    // here leaves only this helper, and the calling test goes on.
    ASSERT_EQ(Window->Plans().scrPlan->maximumViewportSize(), client);
  }
  // Returns a value, so a test can keep one drawing and compare it with the label after the next
  // call.
  QImage Plan() const { return Window->Plans().imPlan->pixmap().toImage(); }
};

TEST_F(PlanDrawingsTest, BandsShareTheScrollBoxDownTo150Pixels) {
  struct tCase {
    int ClientHeight;
    QList<tPlanView> Views;
    int Height;        // of the image
    bool ScrollBar;    // the width leaves room for it
  };
  const QList<tPlanView> hull = {LongitudinalPlane, HullTransversalPlane, HullSagittalPlane};
  // The bands share the client height in whole pixels but get at least 150 each: 460 / 3 gives 153
  // and 485 / 3 gives 161, while 440 / 3 would be 146 and becomes 150. That makes 450 pixels in an
  // area of 440, so the scroll bar appears and the image gets narrower.
  const tCase cases[] = {
      {460, hull, 3 * 153, false},
      {485, hull, 3 * 161, false},  // never taller than the area, where scroll bars would appear
      {440, hull, 3 * 150, true},
      {460, {SagittalPlane}, 460, false},
      {100, {SagittalPlane}, 150, true},
  };
  StartWithKnorr();
  const int scrollBar = Window->Plans().scrPlan->verticalScrollBar()->sizeHint().width();
  for (const tCase& c : cases) {
    SetPlanArea({600, c.ClientHeight});
    Window->Plans().DrawPlans(c.Views, nullptr);
    const QSize expected(c.ScrollBar ? 600 - scrollBar : 600, c.Height);
    EXPECT_EQ(Window->Plans().imPlan->pixmap().size(), expected) << c.ClientHeight;
    EXPECT_EQ(Window->Plans().imPlan->size(), expected) << c.ClientHeight;
    EXPECT_FALSE(Window->Plans().imPlan->isHidden());
  }
}

TEST_F(PlanDrawingsTest, MastViewHighlightsTheGivenMast) {
  StartWithKnorr();
  ASSERT_FALSE(Window->Document().Ship()->Masts.empty());
  SetPlanArea({600, 400});
  Window->Plans().DrawPlans({SagittalPlane}, Window->Document().Ship()->Masts.front().get());
  EXPECT_GT(Bounds(Plan(), QColor(255, 0, 0)).height(), 100);
  Window->Plans().DrawPlans({SagittalPlane}, nullptr);
  // No red at all without a mast shows that the red measured before was the highlight and not some
  // other part of the drawing.
  EXPECT_TRUE(Bounds(Plan(), QColor(255, 0, 0)).isNull());
}

TEST_F(PlanDrawingsTest, SailLeavesTheImageAndItsVisibilityAsTheyWere) {
  StartWithKnorr();
  ASSERT_FALSE(Window->Document().Ship()->Sails.empty());
  const tSail* sail = Window->Document().Ship()->Sails.front().get();
  SetPlanArea({600, 460});

  Window->Plans().DrawPlans({LongitudinalPlane, HullTransversalPlane, HullSagittalPlane}, nullptr);
  const QImage hullPlans = Plan();
  SetPlanArea({300, 200});  // a sail does not even resize it
  Window->Plans().DrawPlans({SailPlane}, sail);
  EXPECT_EQ(Plan(), hullPlans);
  EXPECT_FALSE(Window->Plans().imPlan->isHidden());

  // The ship panel hides the image; a sail does not bring it back.
  Window->Plans().imPlan->hide();
  Window->Plans().DrawPlans({SailPlane}, sail);
  EXPECT_TRUE(Window->Plans().imPlan->isHidden());
  EXPECT_EQ(Plan(), hullPlans);
}

TEST_F(PlanDrawingsTest, PlansFollowThePageWhenTheWindowIsResized) {
  StartWithKnorr();
  Window->resize(900, 700);
  Window->show();
  // The page gets its real size from the layout of a shown window, so the test waits for that
  // before it reads any sizes.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
  Find<QTabWidget>(*Window, "PageControl1")->setCurrentWidget(Find<QWidget>(*Window, "tabPlan"));
  tMast* mast = Window->Document().Ship()->Masts.front().get();
  Window->Plans().DrawPlans({SagittalPlane}, mast);
  const QSize before = Window->Plans().imPlan->size();
  EXPECT_EQ(before, Window->Plans().scrPlan->maximumViewportSize());

  Window->resize(1100, 800);
  // The refit may come only after further events. QTRY_COMPARE keeps the event loop running until
  // the sizes agree or the time is up.
  QTRY_COMPARE(Window->Plans().imPlan->size(), Window->Plans().scrPlan->maximumViewportSize());
  // Without this the comparison above could pass on a page that never changed its size.
  EXPECT_NE(Window->Plans().imPlan->size(), before);
  EXPECT_EQ(Window->Plans().imPlan->pixmap().size(), Window->Plans().imPlan->size());
  EXPECT_EQ(Plan().pixelColor(Bounds(Plan(), QColor(255, 0, 0)).center()), QColor(255, 0, 0)) << "still highlighted";

  // Once the mast has left the ship, a refit highlights nothing. (It is kept alive for the
  // window's other parts, which still know it.)
  std::unique_ptr<tMast> taken = std::move(Window->Document().Ship()->Masts.front());
  // Moving the mast out leaves an empty pointer in the list, which has to go before the refit
  // walks the masts.
  Window->Document().Ship()->Masts.erase(Window->Document().Ship()->Masts.begin());
  Window->resize(900, 700);
  QTRY_COMPARE(Window->Plans().imPlan->size(), Window->Plans().scrPlan->maximumViewportSize());
  EXPECT_TRUE(Bounds(Plan(), QColor(255, 0, 0)).isNull());
  // The mast goes back to the front, so the ship owns it again when the window is taken down.
  Window->Document().Ship()->Masts.insert(Window->Document().Ship()->Masts.begin(), std::move(taken));
}

TEST_F(PlanDrawingsTest, ExportWritesThePlansShownInTheFormatOfTheName) {
  StartWithKnorr();
  SetPlanArea({600, 460});
  Window->Plans().DrawPlans({LongitudinalPlane, HullTransversalPlane, HullSagittalPlane}, nullptr);
  // Emitted by hand in place of opening the menu, since the action's enabled state is read after
  // this signal.
  emit Find<QMenu>(*Window, "File1")->aboutToShow();
  ASSERT_TRUE(Window->Plans().Exportplans1->isEnabled());

  Prompter.Files.push_back(InFolder("hull.png"));
  Window->Plans().Exportplans1->trigger();
  ASSERT_EQ(Prompter.Dialogs.size(), 1u);
  EXPECT_EQ(Prompter.Dialogs.back().AcceptMode, QFileDialog::AcceptSave);
  EXPECT_EQ(Prompter.Dialogs.back().NameFilters.size(), 3);
  EXPECT_EQ(Prompter.Dialogs.back().DefaultSuffix, "png");
  // Both images are brought to one pixel format, so only the colours count and not how the PNG was
  // stored.
  EXPECT_EQ(QImage(InFolder("hull.png")).convertToFormat(QImage::Format_RGB32), Plan().convertToFormat(QImage::Format_RGB32));

  Window->Plans().DrawPlans({SagittalPlane}, Window->Document().Ship()->Masts.front().get());
  Prompter.Files.push_back(InFolder("rig.svg"));
  Window->Plans().Exportplans1->trigger();
  QFile svg(InFolder("rig.svg"));
  ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
  const QByteArray drawing = svg.readAll();
  // A single view fills the whole area, so the drawing's box is the 600 by 460 set above.
  EXPECT_TRUE(drawing.contains(R"(viewBox="0 0 600 460")"));
  EXPECT_TRUE(drawing.contains("#ff0000")) << "the mast highlighted";

  Prompter.Files.push_back(InFolder("rig.bmp"));
  Window->Plans().Exportplans1->trigger();
  ASSERT_EQ(Prompter.Errors.size(), 1);
  EXPECT_TRUE(Prompter.Errors.front().contains(".png")) << Prompter.Errors.front().toStdString();
  EXPECT_FALSE(QFile::exists(InFolder("rig.bmp")));
  // The queued name was used up, so the format was refused after the name was chosen, and no file
  // was left behind.
  EXPECT_TRUE(Prompter.Files.empty());
}

TEST_F(PlanDrawingsTest, NothingToExportWhileTheReportIsShown) {
  StartWithKnorr();
  emit Find<QMenu>(*Window, "File1")->aboutToShow();
  EXPECT_FALSE(Window->Plans().Exportplans1->isEnabled());
  Window->Plans().DrawPlans({SagittalPlane}, nullptr);
  Window->Plans().imPlan->hide();  // as the ship panel does
  emit Find<QMenu>(*Window, "File1")->aboutToShow();
  EXPECT_FALSE(Window->Plans().Exportplans1->isEnabled());
  Window->Plans().Exportplans1->trigger();
  EXPECT_TRUE(Prompter.Dialogs.empty());
  // It sits after "Save ship as..." in the File menu.
  const QList<QAction*> items = Find<QMenu>(*Window, "File1")->actions();
  // indexOf gives -1 for an action that is not in the menu, which can never equal an index plus
  // one, so a missing export entry fails here too.
  EXPECT_EQ(items.indexOf(Window->Plans().Exportplans1), items.indexOf(Window->Files().Saveshipas1) + 1);
}

TEST_F(PlanDrawingsTest, NoViewsChangeNothing) {
  StartWithKnorr();
  SetPlanArea({600, 460});
  Window->Plans().DrawPlans({SagittalPlane}, nullptr);
  const QImage rig = Plan();
  Window->Plans().DrawPlans({}, nullptr);
  EXPECT_EQ(Plan(), rig);
}

}  // namespace
