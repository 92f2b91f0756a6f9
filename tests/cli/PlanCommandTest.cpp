// velaquin-cli plan: refused arguments, and the plans drawn by the built
// executable (which starts Qt's offscreen platform for them) without a display.

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <functional>

#include "CliTestSupport.h"

namespace {

// Tests the plan command from two sides. Refused arguments go through RunTool and are judged by
// exit code and error text: 2 for wrong usage, 1 for a file that cannot be read or written.
// Drawings go through RunPlanProcess, which starts the executable with the display variables
// removed and hands back its exit code and standard error. The tests then open the file it wrote:
// pictures are loaded and their pixels counted with CountPixels, while SVG and PDF are searched as
// bytes. Every test takes its output paths from a tTestFolder of its own, and the Frigate is the
// one ship drawn.
const QString Frigate = VELAQUIN_SOURCE_DIR "/ships/Frigate.ship";

struct tPlanRun {
  // Stays -1 when the process does not start or finish in time, a value that matches neither the 0
  // nor the 1 the tests expect, so such a run cannot pass as a result.
  int ExitCode = -1;
  std::string Err;
};

// The built executable with no display at all.
tPlanRun RunPlanProcess(const QStringList& arguments) {
  // The environment is a copy of the test's own with two variables taken out, so library paths and
  // the like still reach the tool. Both must go: with either one left, Qt could still find a
  // display and the run would prove nothing about working without one.
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove("DISPLAY");
  environment.remove("WAYLAND_DISPLAY");
  process.setProcessEnvironment(environment);
  process.start(VELAQUIN_CLI_EXECUTABLE, QStringList{"plan"} + arguments);
  // Two minutes is the limit for one drawing. A run past it, or one that never started, gives the
  // default tPlanRun: exit code -1 and no error text.
  if (!process.waitForFinished(120000)) return {};
  return {process.exitCode(), process.readAllStandardError().toStdString()};
}

// Visits each pixel once and asks the predicate about its colour. The std::function parameter lets
// callers pass a lambda as well as a plain function such as IsRed. A null image has width and
// height 0, so it counts 0 and fails the "more than" checks.
int CountPixels(const QImage& image, const std::function<bool(QColor)>& matches) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count += matches(image.pixelColor(x, y)) ? 1 : 0;
  return count;
}

// The thresholds leave room for slightly blended edges but not for pale ones: pure red mixed half
// with white is about (255, 128, 128), which fails on green and blue.
bool IsRed(QColor colour) { return colour.red() > 180 && colour.green() < 80 && colour.blue() < 80; }

}  // namespace

// Each case adds its arguments to an otherwise valid command, so the one thing wrong is the thing
// named. The limits are tried just outside: 0 and 16385 for a width of 1 to 16384, mast 11 for
// masts 0 to 10.
TEST(PlanCommand, BadArgumentsAreRefusedAndWriteNoFile) {
  struct tCase {
    const char* Name;
    QStringList Arguments;
    const char* Message;
  };
  // The messages leave out the "velaquin-cli plan: " prefix and the line feed, which the loop
  // adds. The height limit depends on the view: the hull view stacks three drawings and needs at
  // least 3 pixels, the rig view needs 1. The mast range in the message belongs to the Frigate, so
  // changing that ship's masts changes this table.
  const tCase cases[] = {
      {"unknown view", {"--view", "deck"}, "--view: 'deck' is not hull, rig or sail-plan"},
      {"mast without the rig", {"--mast", "0"}, "--mast goes with --view rig only"},
      {"mast not a number", {"--view", "rig", "--mast", "-1"}, "--mast: '-1' is not a mast number (0, 1, ...)"},
      {"mast out of range", {"--view", "rig", "--mast", "11"}, "--mast: 11 is not a mast of the ship (0 to 10)"},
      {"width 0", {"--width", "0"}, "--width: '0' is not a size from 1 to 16384 pixels"},
      {"width too large", {"--width", "16385"}, "--width: '16385' is not a size from 1 to 16384 pixels"},
      {"height below one pixel a view", {"--height", "2"}, "--height: '2' is not a size from 3 to 16384 pixels for the hull view"},
      {"height not a number", {"--view", "rig", "--height", "tall"},
       "--height: 'tall' is not a size from 1 to 16384 pixels for the rig view"},
      {"scale of the hull", {"--scale", "1:50"}, "--scale goes with --view sail-plan only"},
      {"scale not a scale", {"--view", "sail-plan", "--scale", "1:0"}, "--scale: '1:0' is not a scale from 1:1 to 1:100000, such as 1:50"},
      {"scale and a size", {"--view", "sail-plan", "--scale", "50", "--width", "800"},
       "--scale sizes the drawing itself: leave out --width and --height"},
      {"paper without a scale", {"--view", "sail-plan", "--paper", "A3"}, "--paper goes with --scale only"},
      {"unknown paper", {"--view", "sail-plan", "--scale", "1:50", "--paper", "letter"}, "--paper: 'letter' is not A4, A3 or A2"},
  };
  tTestFolder folder;
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString output = folder.Path("plan.png");
    const tCliRun run = RunTool(QStringList{"plan", Frigate, "-o", output} + c.Arguments);
    EXPECT_EQ(run.ExitCode, 2);
    // Compares the whole of standard error, so a second message or a usage text after the first
    // would fail too.
    EXPECT_EQ(run.Err, std::string("velaquin-cli plan: ") + c.Message + "\n");
    EXPECT_FALSE(FileExists(output));
  }
  // The ending of the output name selects the format, so an unknown ending and a name without one
  // are both usage errors.
  for (const QString& output : {QString("plan.gif"), QString("plan")}) {
    const tCliRun run = RunTool({"plan", Frigate, "-o", folder.Path(output)});
    EXPECT_EQ(run.ExitCode, 2) << output.toStdString();
    EXPECT_FALSE(FileExists(folder.Path(output)));
  }
  // A picture has no scale to print at.
  const tCliRun picture = RunTool({"plan", Frigate, "--view", "sail-plan", "--scale", "1:50", "-o", folder.Path("plan.png")});
  EXPECT_EQ(picture.ExitCode, 2);
  EXPECT_NE(picture.Err.find("does not end in .pdf or .svg, which --scale draws"), std::string::npos) << picture.Err;
  EXPECT_EQ(RunTool({"plan", Frigate}).ExitCode, 2);  // no output
  EXPECT_EQ(RunTool({"plan", "-o", folder.Path("plan.png")}).ExitCode,
            2);  // no ship
}

TEST(PlanCommand, AnUnreadableShipIsAFileError) {
  tTestFolder folder;
  const tCliRun run = RunTool({"plan", folder.Path("missing.ship"), "-o", folder.Path("plan.png")});
  // Exit code 1 sets a file problem apart from the 2 of wrong arguments; the arguments here are
  // well formed.
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Err, "velaquin-cli plan: " + folder.Path("missing.ship").toStdString() + ": File not found\n");
  EXPECT_FALSE(FileExists(folder.Path("plan.png")));
}

// Without a display: the hull's three bands and the rig, each with its own
// drawing on white, the chosen mast in red.
TEST(PlanCommand, TheToolDrawsTheFrigatesHullAndRigToPng) {
  tTestFolder folder;
  const auto nonWhite = [](QColor colour) { return colour != QColor(Qt::white); };

  const QString hull = folder.Path("hull.png");
  // The height of 451 is chosen because it does not divide by three: 451 / 3 gives bands of 150
  // pixels, and the one row left over is dropped, hence the 450 expected below.
  tPlanRun run = RunPlanProcess({Frigate, "-o", hull, "--width", "600", "--height", "451"});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  const QImage hullImage(hull);
  ASSERT_FALSE(hullImage.isNull());
  EXPECT_EQ(hullImage.size(), QSize(600, 450));  // three bands of 150
  for (int band = 0; band < 3; ++band) {
    SCOPED_TRACE(band);
    // Each band is cut out and counted alone, so a full band cannot make up for an empty one. The
    // band has 90000 pixels; more than 200 must differ from white, enough to show that lines were
    // drawn there.
    EXPECT_GT(CountPixels(hullImage.copy(0, band * 150, 600, 150), nonWhite), 200);
  }

  const QString rig = folder.Path("rig.png");
  run = RunPlanProcess({Frigate, "--view", "rig", "--mast", "1", "-o", rig});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  const QImage rigImage(rig);
  // No size was given, so this also pins the default of 800 by 600.
  ASSERT_EQ(rigImage.size(), QSize(800, 600));
  EXPECT_GT(CountPixels(rigImage, nonWhite), 1000);
  EXPECT_GT(CountPixels(rigImage, IsRed), 20);
  // The hull picture is stretched to the size of the rig picture first; otherwise the two would
  // differ by size alone and the check would say nothing about the drawing.
  EXPECT_NE(rigImage, hullImage.scaled(800, 600));

  // Another mast is another drawing.
  const QString other = folder.Path("other.png");
  // The view and size are the same as before and only the mast number changes, so a difference
  // between the pictures comes from that choice.
  ASSERT_EQ(RunPlanProcess({Frigate, "--view", "rig", "--mast", "0", "-o", other}).ExitCode, 0);
  EXPECT_NE(QImage(other), rigImage);
}

TEST(PlanCommand, SvgHoldsVectorPathsAndPdfIsAPage) {
  tTestFolder folder;
  const QString svg = folder.Path("hull.svg");
  const tPlanRun run = RunPlanProcess({Frigate, "-o", svg});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  const std::string bytes = ReadFile(svg);
  EXPECT_NE(bytes.find("<svg"), std::string::npos);
  EXPECT_NE(bytes.find("<path"), std::string::npos);
  EXPECT_EQ(bytes.find("<image"),
            std::string::npos);  // drawn as vectors, not a picture
  EXPECT_NE(bytes.find("</svg>"), std::string::npos);

  const QString pdf = folder.Path("rig.pdf");
  ASSERT_EQ(RunPlanProcess({Frigate, "--view", "rig", "-o", pdf}).ExitCode, 0);
  const std::string page = ReadFile(pdf);
  // A search with rfind from position 0 can match at the very start only, which makes it a "starts
  // with" test. The signature must be the first bytes of the file, and the end marker below shows
  // that writing reached the end.
  EXPECT_EQ(page.rfind("%PDF-", 0), 0u);
  EXPECT_NE(page.find("%%EOF"), std::string::npos);
}

TEST(PlanCommand, AFolderThatIsMissingIsAFileError) {
  tTestFolder folder;
  const QString output = folder.Path("no/such/folder/plan.png");
  const tPlanRun run = RunPlanProcess({Frigate, "-o", output});
  // The arguments are valid and the ship is readable, so the failure comes when the output is
  // written: code 1, as for an unreadable ship.
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_NE(run.Err.find("velaquin-cli plan: Could not write"), std::string::npos) << run.Err;
}

// The sail plan on screen's terms, and to scale on pages of the paper asked for.
TEST(PlanCommand, SailPlanToPngAndToScaleOnA3) {
  tTestFolder folder;
  const QString png = folder.Path("sails.png");
  tPlanRun run = RunPlanProcess({Frigate, "--view", "sail-plan", "-o", png, "--width", "1000", "--height", "700"});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  const QImage image(png);
  ASSERT_EQ(image.size(), QSize(1000, 700));
  // The sails' canvas fills a good part of it.
  EXPECT_GT(CountPixels(image, [](QColor c) { return c == QColor(243, 236, 214); }), 50000);

  const QString pdf = folder.Path("sails.pdf");
  // The paper is given in lower case on purpose of the check: "a3" has to be accepted as A3.
  run = RunPlanProcess({Frigate, "--view", "sail-plan", "--scale", "1:100", "--paper", "a3", "-o", pdf});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  const std::string bytes = ReadFile(pdf);
  EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u);
  // A3 pages, turned either way, and no others.
  const QString text = QString::fromLatin1(bytes.c_str(), static_cast<qsizetype>(bytes.size()));
  // Counts the page boxes of every size; the next pattern counts those of A3 alone. A3 is 297 by
  // 420 mm, which at 72 points to the inch is 842 by 1191 points, and the pattern takes either
  // order, with or without zeros as decimals.
  const auto boxes = text.count(QRegularExpression(R"(/MediaBox \[0 0 [\d.]+ [\d.]+\])"));
  const auto a3 = text.count(QRegularExpression(R"(/MediaBox \[0 0 (842(\.0*)? 1191|1191(\.0*)? 842)(\.0*)?\])"));
  // At least one box is required first, since with none at all the equality below would hold as 0
  // == 0.
  EXPECT_GE(boxes, 1);
  EXPECT_EQ(a3, boxes);
}
