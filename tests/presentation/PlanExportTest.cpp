// The plans written to PNG and PDF files.

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "PlanExport.h"
#include "QtTestFiles.h"
#include "Ship.h"

namespace {

// Gives each test a fresh temporary folder and a default ship with one upright mast, 12 m long.
// SavePlans reports success as an empty string, so the tests compare its result with QString().
class PlanExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here also skips the test body, so no test writes to an invalid folder.
    ASSERT_TRUE(Folder.isValid());
    BuildDefaultShip(Ship);
    tMast& mast = Ship.AddMast(nullptr);
    mast.Foot = {8.0f, 0.0f, 0.0f, 0.0f};
    mast.Length = 12.0;
    mast.Diameter = 0.3;
    mast.SetAngleDeg(90.0);
    Ship.Rebuild();
  }

  QTemporaryDir Folder;
  // World must stay declared before Ship, which is constructed from it; members are initialised in
  // declaration order.
  tWorld World;
  tShip Ship{World};
  const QList<tPlanView> Views = {LongitudinalPlane, HullTransversalPlane, HullSagittalPlane};
  // Three bands of 160 pixels make a drawing 640 x 480, the size the SVG test expects in its
  // viewBox.
  const tPlanFrame Frame{640, 160, 3};
};

TEST_F(PlanExportTest, PngHoldsThePixelsTheWindowShows) {
  // The upper-case extension is deliberate: the format must be recognised whatever the case.
  const QString path = Folder.filePath("plans.PNG");
  ASSERT_EQ(SavePlans(path, Ship, Views, nullptr, Frame), QString());
  // QImage comparison takes the pixel format into account, so the loaded file is first brought to
  // RGB32.
  EXPECT_EQ(QImage(path).convertToFormat(QImage::Format_RGB32), PaintPlanImage(Ship, Views, nullptr, Frame));
}

TEST_F(PlanExportTest, PdfIsOnePageOfTheSameSizeDrawnAsVectors) {
  const QString path = Folder.filePath("rig.pdf");
  ASSERT_EQ(SavePlans(path, Ship, {SagittalPlane}, Ship.Masts.front().get(), {640, 460, 1}), QString());
  const QByteArray pdf = Contents(path);
  EXPECT_TRUE(pdf.startsWith("%PDF"));
  // 640 * 72 / 96 = 480 and 460 * 72 / 96 = 345; the pattern accepts either number with or without
  // zero decimals.
  EXPECT_TRUE(QString::fromLatin1(pdf).contains(QRegularExpression(R"(/MediaBox \[0 0 480(\.0*)? 345(\.0*)?\])")))
      << "640 x 460 pixels at 96 to the inch, in points";
  // "/Type /Page" is also found inside "/Type /Pages", so the tree nodes are subtracted to leave
  // the pages alone.
  EXPECT_EQ(pdf.count("/Type /Page") - pdf.count("/Type /Pages"), 1);
  EXPECT_FALSE(pdf.contains("/Subtype /Image")) << "no picture of the drawing";
}

TEST_F(PlanExportTest, SvgHoldsVectorPathsOfTheSameSize) {
  const QString path = Folder.filePath("plans.svg");
  ASSERT_EQ(SavePlans(path, Ship, Views, nullptr, Frame), QString());
  const QByteArray svg = Contents(path);
  EXPECT_TRUE(svg.contains("<svg"));
  EXPECT_TRUE(svg.contains(R"(viewBox="0 0 640 480")"));
  EXPECT_EQ(svg.count("<path"), 2) << "the hull's bottom in section and from the side";
  EXPECT_GE(svg.count("<ellipse"), 1) << "the hull from above";
  EXPECT_GT(svg.count("<polyline"), 10) << "lines";
  EXPECT_TRUE(svg.contains("Stern"));
  EXPECT_FALSE(svg.contains("<image")) << "no picture of the drawing";
}

// Covers an unsupported extension, no extension and a folder that does not exist. Each message
// must name the path as well as the reason, and nothing may appear at that path.
TEST_F(PlanExportTest, RefusesWhatItCannotWriteAndLeavesNoFile) {
  struct tCase {
    QString Path;
    QString Says;
  };
  const tCase cases[] = {
      {Folder.filePath("plans.jpg"), ".png or .svg or .pdf"},
      {Folder.filePath("plans"), ".png or .svg or .pdf"},
      {Folder.filePath("missing/plans.png"), "Could not write"},
  };
  for (const tCase& c : cases) {
    const QString error = SavePlans(c.Path, Ship, Views, nullptr, Frame);
    EXPECT_TRUE(error.contains(c.Says)) << error.toStdString();
    EXPECT_TRUE(error.contains(c.Path)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(c.Path));
  }
  // A failed write keeps the file it would have replaced.
  const QString kept = Folder.filePath("kept.png");
  // This write has to succeed, or the comparison at the end would have no earlier content to
  // protect.
  ASSERT_EQ(SavePlans(kept, Ship, Views, nullptr, Frame), QString());
  const QByteArray before = Contents(kept);
  // A band height and view count of 0 leave an image of no height, which makes the save fail
  // although the path itself is writable.
  EXPECT_FALSE(SavePlans(kept, Ship, Views, nullptr, {640, 0, 0}).isEmpty());
  EXPECT_EQ(Contents(kept), before);
}

}  // namespace
