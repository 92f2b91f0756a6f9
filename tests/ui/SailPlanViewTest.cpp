// The sail plan on the "Plan" page: shown instead of the drawings, zoomed, panned and fitted,
// clicked to select a part (as the 3D view is), and written or printed to scale.

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>

#include "PdfContent.h"
#include "SailPlanView.h"
#include "SceneViewer.h"
#include "ShipTree.h"
#include "ShipViewerFixture.h"

namespace {

// Drives the "Plan" page with the Brig loaded and checks what the user would see: the part
// selected, its panel, the drawing's place on the widget and the pages written. The helpers read
// through Window, so a test starts the ship before it uses them. Points are given in metres of the
// ship and turned into widget positions by a layout built afresh from the view's present size and
// viewport, so they stay right after a zoom or a pan. Clicks in either view are judged by the
// current node of the ship tree, and the part drawn red is checked against the same selection.
class SailPlanViewTest : public ShipViewerTest {
 protected:
  TdlgShipViewer& StartWithBrig() { return Start(CopySample(QStringLiteral("Brig.ship"))); }
  tSailPlanView& SailPlan() const { return *Window->Plans().pbSailPlan; }
  const tShip& Ship() const { return *Window->Document().Ship(); }
  // The sail plan's layout as the view paints it now.
  tSailPlanScreen Screen() const { return {Ship(), SailPlan().Title(), SailPlan().size(), SailPlan()}; }
  // The point of the widget where the sail plan draws a point (m) now.
  QPointF DeviceOf(QPointF metres) const { return Screen().Transform(SailPlan().Viewport())->map(metres); }
  QPointF MetresAt(QPointF device) const { return Screen().Transform(SailPlan().Viewport())->inverted().map(device); }
  // Null while the ship's own node is current, which the tests use as "no part selected".
  const tShipPart* Selected() const { return NodeObject(Window->Tree().treeShip->currentItem()).Part; }
  void ShowSailPlan() {
    QTest::mouseClick(Window->Plans().btSailPlan, Qt::LeftButton);
    SailPlan().resize(900, 600);
  }
  // The buttons are those still held after the event, so a release passes none. sendEvent returns
  // only when the view has handled the event, and the next check can follow at once.
  void Mouse(QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, SailPlan().mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(&SailPlan(), &event);
  }
};

void ExpectNear(QPointF actual, QPointF expected, const char* what) {
  EXPECT_NEAR(actual.x(), expected.x(), 1e-6) << what;
  EXPECT_NEAR(actual.y(), expected.y(), 1e-6) << what;
}

TEST_F(SailPlanViewTest, ReplacesTheDrawingsAndDrawsTheSelectedMastOrSailRed) {
  StartWithBrig();
  // Counts only nearly pure red: (220, 40, 40) counts, while an edge pixel half blended with
  // white, about (255, 128, 128), does not.
  const auto redPixels = [this] {
    const QImage image = SailPlan().grab().toImage();
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (const QColor c = image.pixelColor(x, y); c.red() > 200 && c.green() < 60 && c.blue() < 60) ++red;
    return red;
  };
  // isHidden asks about the widget itself; isVisible would also depend on its parents being shown.
  EXPECT_TRUE(SailPlan().isHidden()) << "the drawings come first";
  ShowSailPlan();
  EXPECT_FALSE(SailPlan().isHidden());
  EXPECT_TRUE(Window->Plans().scrPlan->isHidden());
  // Stands for the user opening the menu, so whatever refreshes the actions on this signal has run
  // before they are read.
  emit Find<QMenu>(*Window, "File1")->aboutToShow();
  EXPECT_TRUE(Window->Plans().Exportplans1->isEnabled()) << "the sail plan as shown";
  EXPECT_TRUE(Window->Plans().Printplans1->isEnabled());

  // Without this zero the count after selecting the mast would prove nothing, as red could come
  // from elsewhere in the plan.
  EXPECT_EQ(redPixels(), 0) << "the ship's node is selected";
  const tShipPart* mast = Ship().Masts.front().get();
  Window->Tree().SelectPart(mast);
  EXPECT_EQ(Window->Plans().SailPlanPart(), mast);
  EXPECT_GT(redPixels(), 50);
  // The hull is a part too, but neither mast nor sail, so the red must go rather than stay on the
  // mast.
  Window->Tree().SelectPart(Ship().Hull.get());
  EXPECT_EQ(Window->Plans().SailPlanPart(), nullptr);
  EXPECT_EQ(redPixels(), 0);

  QTest::mouseClick(Window->Plans().btDrawings, Qt::LeftButton);
  EXPECT_TRUE(SailPlan().isHidden());
  EXPECT_FALSE(Window->Plans().scrPlan->isHidden());
}

TEST_F(SailPlanViewTest, WheelZoomsAboutThePointerDragPansAndFitShowsItAll) {
  StartWithBrig();
  ShowSailPlan();
  const QPointF pointer(250.0, 300.0);
  // Taken before the wheel turns, since the conversion follows the zoom of the moment.
  const QPointF under = MetresAt(pointer);
  // Qt counts 120 units of angle to a notch, so 240 is two notches and the zoom grows 1.25 times
  // twice, to 1.5625.
  QWheelEvent wheel(pointer, SailPlan().mapToGlobal(pointer), {}, {0, 240}, Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(&SailPlan(), &wheel);
  EXPECT_DOUBLE_EQ(SailPlan().Viewport().Zoom, 1.25 * 1.25) << "two notches";
  ExpectNear(MetresAt(pointer), under, "the point under the pointer stays there");

  // A drag takes the drawing along and selects nothing.
  const tShipPart* selected = Selected();
  const QPointF from(300.0, 250.0), to(340.0, 290.0);
  const QPointF grabbed = MetresAt(from);
  Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
  // The drag comes in two moves of 20 pixels along each axis. A pan that added the whole way from
  // the press at each move would end 20 + 40 = 60 pixels on instead of 40, and miss the check.
  Mouse(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
  Mouse(QEvent::MouseMove, to, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
  ExpectNear(MetresAt(to), grabbed, "the point grabbed follows the pointer");
  EXPECT_EQ(Selected(), selected);

  QTest::mouseClick(Window->Plans().btFitPlan, Qt::LeftButton);
  EXPECT_EQ(SailPlan().Viewport().Zoom, 1.0);
  EXPECT_FALSE(SailPlan().Viewport().Centre.has_value());
  const tSailPlanScreen screen = Screen();
  const tPlanBox extents = screen.Geometry().Extents;
  for (QPointF corner : {QPointF(extents.Left, extents.Bottom), QPointF(extents.Right, extents.Top)})
    EXPECT_TRUE(screen.DrawingArea().contains(DeviceOf(corner))) << "the whole drawing in view";
}

TEST_F(SailPlanViewTest, ClickOnAMastOrSailInThePlanSelectsItAndShowsItsPanel) {
  StartWithBrig();
  ShowSailPlan();
  const tSailPlanScreen screen = Screen();
  const tSailPlanGeometry& plan = screen.Geometry();
  // Half-way up the first mast; inside a jib, which lies clear of the spars, at its centroid.
  const tSparShape& mast = plan.Spars.front();
  const auto jib = std::find_if(plan.Sails.begin(), plan.Sails.end(),
                                [](const tSailShape& s) { return s.Sail->SailKind() == skJib; });
  ASSERT_NE(jib, plan.Sails.end());
  // The mean of a convex outline's corners lies inside it, a corner given twice or not.
  QPointF inside;
  // Each corner adds its share of the mean: (0, 0), (3, 0) and (0, 3) give (1, 1).
  for (QPointF corner : jib->Outline) inside += corner / jib->Outline.size();
  struct tCase {
    const char* Name;
    QPointF At;  // m
    const tShipPart* Expected;
    const QGroupBox* Panel;
  };
  const tCase cases[] = {
      {"mast", (mast.Foot + mast.Head) / 2, mast.Mast, Window->Panels().grpMast},
      {"jib", inside, jib->Sail, Window->Panels().grpSail},
  };
  for (const tCase& c : cases) {
    // Clears the selection of the case before, so that each click has to make its own.
    Window->Tree().SelectRoot();
    // The click lands on a whole pixel, up to half a pixel off on each axis, which is why the
    // targets lie well inside their shapes.
    QTest::mouseClick(&SailPlan(), Qt::LeftButton, {}, DeviceOf(c.At).toPoint());
    EXPECT_EQ(Selected(), c.Expected) << c.Name;
    EXPECT_FALSE(c.Panel->isHidden()) << c.Name;
    EXPECT_EQ(Window->Plans().SailPlanPart(), c.Expected) << c.Name << " drawn red";
  }
  // Empty sea selects nothing else.
  QTest::mouseClick(&SailPlan(), Qt::LeftButton, {}, QPoint(3, 3));
  // The jib is still selected from the last case, so the order of the cases matters here.
  EXPECT_EQ(Selected(), jib->Sail);
}

TEST_F(SailPlanViewTest, ClickOnASailInThe3DViewSelectsItAndALookAroundDoesNot) {
  StartWithBrig();
  Window->resize(900, 700);
  // The search below runs over the viewer's width and height, which the layout settles once the
  // window is shown.
  ASSERT_TRUE(ShowActive(*Window));
  tSceneViewer& viewer = *Window->View().glsViewer;
  // A pixel that shows a sail, looked for on a coarse grid.
  std::optional<QPoint> onSail;
  const tShipPart* sail = nullptr;
  // Both loops stop at the first hit. A pixel without a part gives null, which the cast passes on
  // as no sail.
  for (int y = 5; y < viewer.height() && !onSail; y += 10)
    for (int x = 5; x < viewer.width() && !onSail; x += 10)
      if (const tShipPart* part = Window->View().PartAt(QPointF(x, y)); dynamic_cast<const tSail*>(part)) {
        onSail = QPoint(x, y);
        sail = part;
      }
  ASSERT_TRUE(onSail) << "the start-up view shows the sails";

  // Press and release lie 40 pixels apart and no move is sent between them, so the release
  // position alone must tell this from a click. It comes before the real click, while no part is
  // selected.
  QTest::mousePress(&viewer, Qt::LeftButton, {}, *onSail);
  QTest::mouseRelease(&viewer, Qt::LeftButton, {}, *onSail + QPoint(40, 0));
  EXPECT_EQ(Selected(), nullptr) << "looking around keeps the ship's node";

  QTest::mouseClick(&viewer, Qt::LeftButton, {}, *onSail);
  EXPECT_EQ(Selected(), sail);
  EXPECT_FALSE(Window->Panels().grpSail->isHidden());
}

TEST_F(SailPlanViewTest, ExportsAndPrintsToTheChosenScaleAndPaper) {
  StartWithBrig();
  QComboBox& scale = *Window->Plans().cbPlanScale;
  QComboBox& paper = *Window->Plans().cbPlanPaper;
  scale.setCurrentText(QStringLiteral("1:25"));
  paper.setCurrentText(QStringLiteral("A4"));
  // Kept to compare with the file: if the label says "6 pages", the PDF must hold six.
  const QString pages = Window->Plans().lblPlanPages->text();
  ASSERT_TRUE(pages.endsWith(QLatin1String(" pages"))) << pages.toStdString() << ": the Brig at 1:25 takes several A4";

  // Queued before the export starts, because the dialog is answered while trigger runs.
  Prompter.Files.push_back(InFolder("brig.pdf"));
  Window->Plans().Exportscaled1->trigger();
  ASSERT_EQ(Prompter.Dialogs.size(), 1u);
  EXPECT_EQ(Prompter.Dialogs.back().NameFilters.size(), 2);
  EXPECT_EQ(Prompter.Dialogs.back().DefaultSuffix, "pdf");
  // The colon of 1:25 is a hyphen here; Windows allows no colon in a file name.
  EXPECT_TRUE(Prompter.Dialogs.back().Proposal.contains(QLatin1String(" sail plan 1-25"))) << Prompter.Dialogs.back().Proposal.toStdString();
  QFile written(InFolder("brig.pdf"));
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  const QByteArray pdf = written.readAll();
  EXPECT_EQ(QString::number(PdfPageCount(pdf)) + QStringLiteral(" pages"), pages) << "as the page said";
  EXPECT_TRUE(Prompter.Errors.isEmpty());

  // A printer gets the same pages, on the paper it is set to.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(InFolder("printed.pdf"));
  printer.setPageSize(QPageSize(QPageSize::A4));
  // A4 is 297 mm high upright and 210 mm on its side, so 250 tells the two apart. The printer
  // takes the export's orientation, as turned paper could need another number of pages.
  printer.setPageOrientation(PdfPageHeight(pdf) < 250.0 ? QPageLayout::Landscape : QPageLayout::Portrait);
  // An empty string means the pages were printed; a refusal comes back as text, as at the end of
  // this test.
  EXPECT_EQ(Window->Plans().PrintPlans(printer), QString());
  QFile printed(InFolder("printed.pdf"));
  ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
  EXPECT_EQ(PdfPageCount(printed.readAll()), PdfPageCount(pdf));

  // A scale that is none is refused before any dialog, and named.
  scale.setCurrentText(QStringLiteral("1:0"));
  EXPECT_EQ(Window->Plans().lblPlanPages->text(), "no scale");
  Window->Plans().Exportscaled1->trigger();
  // Still the one dialog of the first export, as the prompter's list keeps growing through the
  // test.
  EXPECT_EQ(Prompter.Dialogs.size(), 1u);
  ASSERT_EQ(Prompter.Errors.size(), 1);
  EXPECT_TRUE(Prompter.Errors.front().startsWith(QLatin1String("\"1:0\" is not a scale"))) << Prompter.Errors.front().toStdString();
  EXPECT_FALSE(Window->Plans().PrintPlans(printer).isEmpty());
}

}  // namespace
