// The sail plan printed to scale: scales, papers, tiling, and lengths measured in the written
// PDF's own coordinates.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>

#include "PdfContent.h"
#include "PlanSheet.h"
#include "QtTestFiles.h"
#include "Ship.h"
#include "TestShips.h"

namespace {

const tPlanTitle SheetTitle{QStringLiteral("Three-master.ship"), QStringLiteral("1:50"), QDate(2026, 12, 15)};

// The straight strokes of the PDF that start where the layout puts the scale bar's left end, on
// every page that shows it (mm on the page).
QList<QLineF> ScaleBarStrokes(const QByteArray& pdf, const tPlanSheet& sheet, const tTiling& tiling) {
  const QList<QByteArray> pages = PdfPageContents(pdf);
  if (pages.size() != tiling.PageCount()) return {};
  QList<QLineF> bars;
  for (int r = 0; r < tiling.Rows; ++r) {
    for (int c = 0; c < tiling.Columns; ++c) {
      const QPointF start = QPointF(PageMargin, PageMargin) + sheet.ScaleBarStart() - tiling.Origin(r, c);
      if (!QRectF(QPointF(PageMargin, PageMargin), tiling.Printable).contains(start)) continue;
      for (const QLineF& stroke : PdfStraightStrokes(pages[r * tiling.Columns + c], PdfPageHeight(pdf)))
        if (QLineF(stroke.p1(), start).length() < 0.01) bars << stroke;
    }
  }
  return bars;
}

class PlanSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Folder.isValid());
    BuildThreeMaster(Ship);
  }
  // The sheet as the PDF lays it out: on a writer of the same resolution.
  tPlanSheet SheetAt(double scale) {
    Probe.setResolution(1200);
    return tPlanSheet(Ship, nullptr, scale, SheetTitle, Probe);
  }

  QTemporaryDir Folder;
  tWorld World;
  tShip Ship{World};
  QBuffer ProbeBuffer;
  QPdfWriter Probe{&ProbeBuffer};
};

TEST(ScaleTest, ReadsOneToNWithinRange) {
  struct tCase {
    const char* Text;
    std::optional<double> Scale;
  };
  const tCase cases[] = {
      {"1:50", 50.0}, {"48", 48.0},      {" 1:87.1 ", 87.1}, {"1:1", 1.0},        {"1:100000", 100000.0},
      {"1:0.5", {}},  {"1:100001", {}},  {"0", {}},          {"-50", {}},         {"1:", {}},
      {"2:50", {}},   {"1:nan", {}},     {"1:inf", {}},      {"fifty", {}},       {"", {}},
  };
  for (const tCase& c : cases) EXPECT_EQ(ParseScale(c.Text), c.Scale) << c.Text;
  for (double scale : StandardScales()) EXPECT_EQ(ParseScale(ScaleText(scale)), scale);
  EXPECT_EQ(ScaleText(87.1), "1:87.1");
}

TEST(TilingTest, PagesOverlapAndTurnTheWayThatTakesFewer) {
  struct tCase {
    QSizeF Sheet;  // mm
    tPaper Paper;
    bool Landscape;
    int Columns, Rows;
  };
  // A4 prints 190 x 277 mm upright, 277 x 190 turned; each further page adds 10 mm less.
  const tCase cases[] = {
      {{150.0, 100.0}, tPaper::A4, true, 1, 1},   // fits either way: landscape
      {{180.0, 270.0}, tPaper::A4, false, 1, 1},  // fits upright only
      {{277.0, 190.0}, tPaper::A4, true, 1, 1},   // exactly the printable area
      {{278.0, 190.0}, tPaper::A4, true, 2, 1},
      {{500.0, 300.0}, tPaper::A4, true, 2, 2},   // turned: 2 x 2; upright: 3 x 2
      {{300.0, 700.0}, tPaper::A4, false, 2, 3},  // upright: 2 x 3; turned: 2 x 4
      {{1300.0, 1420.0}, tPaper::A3, false, 5, 4},
      {{1300.0, 1420.0}, tPaper::A2, true, 3, 4},
  };
  for (const tCase& c : cases) {
    const std::optional<tTiling> tiling = TileSheet(c.Sheet, PaperSize(c.Paper));
    ASSERT_TRUE(tiling);
    EXPECT_EQ(tiling->Landscape, c.Landscape) << c.Sheet.width() << " x " << c.Sheet.height();
    EXPECT_EQ(tiling->Columns, c.Columns) << c.Sheet.width() << " x " << c.Sheet.height();
    EXPECT_EQ(tiling->Rows, c.Rows) << c.Sheet.width() << " x " << c.Sheet.height();
    // The last page reaches the sheet's far edges; neighbours share TileOverlap.
    const QPointF last = tiling->Origin(tiling->Rows - 1, tiling->Columns - 1);
    EXPECT_GE(last.x() + tiling->Printable.width(), c.Sheet.width());
    EXPECT_GE(last.y() + tiling->Printable.height(), c.Sheet.height());
    if (tiling->Columns > 1) {
      EXPECT_DOUBLE_EQ(tiling->Origin(0, 0).x() + tiling->Printable.width() - tiling->Origin(0, 1).x(), TileOverlap);
    }
  }
  EXPECT_FALSE(TileSheet({std::nan(""), 10.0}, PaperSize(tPaper::A4)));
  const std::optional<tTiling> huge = TileSheet({1e12, 1e12}, PaperSize(tPaper::A4));
  ASSERT_TRUE(huge);
  EXPECT_GT(double(huge->Columns) * huge->Rows, MaximumSheetPages) << "counted without overflowing";
}

// The model builder's check with a ruler: the 10 m bar printed at 1:50 is 200 mm long in the
// file's own coordinates, where the layout puts it on its page.
TEST_F(PlanSheetTest, TenMetreBarAtOneToFiftyMeasures200Millimetres) {
  const QString path = Folder.filePath("plan.pdf");
  const tScaledPlan plan{50.0, tPaper::A3};
  ASSERT_EQ(SaveScaledPlans(path, Ship, nullptr, plan, SheetTitle), QString());
  const tPlanSheet sheet = SheetAt(50.0);
  const std::optional<tTiling> tiling = TileSheet(sheet.Size(), PaperSize(tPaper::A3));
  ASSERT_TRUE(tiling);
  const QList<QLineF> bars = ScaleBarStrokes(Contents(path), sheet, *tiling);
  ASSERT_FALSE(bars.isEmpty()) << "the bar's edge where the layout puts it";
  for (const QLineF& bar : bars) {
    EXPECT_NEAR(bar.dx(), 200.0, 0.01);
    EXPECT_NEAR(bar.dy(), 0.0, 0.01);
  }

}

TEST_F(PlanSheetTest, LargeDrawingIsTiledOverPagesOfThePaper) {
  const QString path = Folder.filePath("large.pdf");
  ASSERT_EQ(SaveScaledPlans(path, Ship, nullptr, {50.0, tPaper::A4}, SheetTitle), QString());
  const tPlanSheet sheet = SheetAt(50.0);
  // Some 57 m from the aftmost sail to the bowsprit's end, 1 m to 20 mm: over a metre of paper.
  ASSERT_GT(sheet.Size().width(), 1100.0);
  const std::optional<tTiling> tiling = TileSheet(sheet.Size(), PaperSize(tPaper::A4));
  ASSERT_TRUE(tiling);
  EXPECT_GE(tiling->Columns, 4);
  EXPECT_GE(tiling->Rows, 4);
  const QByteArray pdf = Contents(path);
  EXPECT_EQ(PdfPageCount(pdf), tiling->PageCount());
  EXPECT_EQ(PdfPageContents(pdf).size(), tiling->PageCount());
  // Every page is A4, turned as the tiling says.
  const QString mediaBox = tiling->Landscape ? R"(/MediaBox \[0 0 842(\.0*)? 595(\.0*)?\])" : R"(/MediaBox \[0 0 595(\.0*)? 842(\.0*)?\])";
  EXPECT_EQ(QString::fromLatin1(pdf).count(QRegularExpression(mediaBox)), tiling->PageCount());
}

// A printer keeps the paper and the way it is turned that the user chose in its dialog.
TEST_F(PlanSheetTest, PrintsOnThePaperTheDeviceIsSetTo) {
  QBuffer buffer;
  ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
  QPdfWriter printer(&buffer);
  printer.setResolution(600);
  printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF(5, 5, 5, 5)));
  ASSERT_EQ(PrintScaledPlans(printer, Ship, nullptr, 72.0, SheetTitle), QString());
  const tPlanSheet sheet(Ship, nullptr, 72.0, SheetTitle, printer);
  const std::optional<tTiling> tiling = TileSheetOnPage(sheet.Size(), QPageSize(QPageSize::Letter).size(QPageSize::Millimeter).transposed());
  ASSERT_TRUE(tiling);
  EXPECT_TRUE(tiling->Landscape);
  EXPECT_GT(tiling->PageCount(), 1);
  const QByteArray pdf = buffer.data();
  EXPECT_EQ(PdfPageCount(pdf), tiling->PageCount());
  EXPECT_EQ(QString::fromLatin1(pdf).count(QRegularExpression(R"(/MediaBox \[0 0 792(\.0*)? 612(\.0*)?\])")), tiling->PageCount());
  // Placed from the paper's corner, not from the device's margins: 10 m at 1:72.
  const QList<QLineF> bars = ScaleBarStrokes(pdf, sheet, *tiling);
  ASSERT_FALSE(bars.isEmpty());
  for (const QLineF& bar : bars) EXPECT_NEAR(bar.length(), 10000.0 / 72.0, 0.01);

  // Too large a drawing is refused before anything is printed.
  QBuffer refused;
  ASSERT_TRUE(refused.open(QIODevice::WriteOnly));
  QPdfWriter small(&refused);
  EXPECT_TRUE(PrintScaledPlans(small, Ship, nullptr, 1.0, SheetTitle).contains("pages of A4"));
  EXPECT_EQ(PdfPageCount(refused.data()), 0);
}

TEST_F(PlanSheetTest, SvgIsTheWholeSheetAtItsTrueSize) {
  const QString path = Folder.filePath("plan.svg");
  ASSERT_EQ(SaveScaledPlans(path, Ship, nullptr, {100.0, tPaper::A4}, SheetTitle), QString());
  const QSizeF size = SheetAt(100.0).Size();
  const QString svg = QString::fromUtf8(Contents(path));
  const QRegularExpressionMatch match = QRegularExpression(R"(<svg width="([\d.]+)mm" height="([\d.]+)mm")").match(svg);
  ASSERT_TRUE(match.hasMatch());
  // Whole pixels at 96 to the inch: within a pixel of the sheet.
  EXPECT_NEAR(match.captured(1).toDouble(), size.width(), 25.4 / 96);
  EXPECT_NEAR(match.captured(2).toDouble(), size.height(), 25.4 / 96);
  EXPECT_TRUE(svg.contains("Sail plan, 1:100"));
  EXPECT_TRUE(svg.contains("Deck plan, 1:100"));
}

TEST_F(PlanSheetTest, RefusesWhatItCannotPrintAndLeavesNoFile) {
  struct tCase {
    const char* Name;
    QString File;
    tScaledPlan Plan;
    const char* Says;
  };
  const tCase cases[] = {
      {"too many pages", "huge.pdf", {1.0, tPaper::A4}, "more than the 500 it may take"},
      {"a picture", "plan.png", {50.0, tPaper::A4}, ".pdf or .svg"},
      {"no scale", "plan.pdf", {std::nan(""), tPaper::A4}, "not a scale"},
      {"a missing folder", "missing/plan.pdf", {50.0, tPaper::A4}, "Could not write"},
  };
  for (const tCase& c : cases) {
    const QString path = Folder.filePath(c.File);
    const QString error = SaveScaledPlans(path, Ship, nullptr, c.Plan, SheetTitle);
    EXPECT_TRUE(error.contains(c.Says)) << c.Name << ": " << error.toStdString();
    EXPECT_TRUE(error.contains(path)) << c.Name;
    EXPECT_FALSE(QFile::exists(path)) << c.Name;
  }
}

}  // namespace
