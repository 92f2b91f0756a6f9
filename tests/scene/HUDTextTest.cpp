// Head-up text layout and the offscreen renderer's answers when it cannot draw at all.

#include <gtest/gtest.h>

#include <QByteArray>
#include <optional>

#include "HUDText.h"
#include "OffscreenRenderer.h"
#include "Scene.h"

// Checks how text is split into display lines, and what the renderer reports when it cannot draw.
// The display tests change process-wide environment variables through a guard that puts them back
// when each test ends, so no table row leaks into the next. The renderer test passes one error
// string to successive calls and expects a null image together with the message for that call.
TEST(HUDTextTest, CarriageReturnsStartNewLines) {
  EXPECT_EQ(HUDTextLines("Speed\rHeel\r"), (QStringList{"Speed", "Heel", ""}));
  EXPECT_EQ(HUDTextLines("a\r\nb\nc"), (QStringList{"a", "b", "c"}));
  EXPECT_EQ(HUDTextLines("HUD text"), (QStringList{"HUD text"}));
}

namespace {

// Sets environment variables for one test and puts the old values back.
class EnvironmentGuard {
 public:
  void Set(const char* name, const char* value) {
    Saved.push_back({name, qEnvironmentVariableIsSet(name)
                               ? std::optional<QByteArray>(qgetenv(name))
                               : std::nullopt});
    // Null asks for the variable to be absent, which a row can thus tell apart from an empty
    // value.
    if (value) {
      qputenv(name, value);
    } else {
      qunsetenv(name);
    }
  }
  ~EnvironmentGuard() {
    // Undone in reverse, so that a name set twice ends with its oldest saved value.
    for (auto it = Saved.rbegin(); it != Saved.rend(); ++it) {
      if (it->second) {
        qputenv(it->first, *it->second);
      } else {
        qunsetenv(it->first);
      }
    }
  }

 private:
  // Names are held as bare pointers and must outlive the guard, as string literals do. No value
  // means the variable was not set.
  std::vector<std::pair<const char*, std::optional<QByteArray>>> Saved;
};

struct DisplayCase {
  const char* platform;
  const char* display;
  const char* wayland;
  bool reachable;
};

class DisplayProblemTest : public ::testing::TestWithParam<DisplayCase> {};

}  // namespace

TEST_P(DisplayProblemTest, NamesTheMissingDisplay) {
  const DisplayCase& c = GetParam();
  EnvironmentGuard environment;
  environment.Set("QT_QPA_PLATFORM", c.platform);
  environment.Set("DISPLAY", c.display);
  environment.Set("WAYLAND_DISPLAY", c.wayland);
  const QString problem = tOffscreenRenderer::DisplayProblem();
  EXPECT_EQ(problem.isEmpty(), c.reachable) << problem.toStdString();
  if (!c.reachable) {
    EXPECT_TRUE(problem.contains("xvfb-run")) << problem.toStdString();
  }
}

// The platform decides which variable counts: under wayland a DISPLAY of ":0" does not help, while
// with no platform named ":99" is enough.
INSTANTIATE_TEST_SUITE_P(Platforms, DisplayProblemTest,
                         ::testing::Values(DisplayCase{nullptr, nullptr, nullptr, false},
                                           DisplayCase{nullptr, ":99", nullptr, true},
                                           DisplayCase{"xcb", "", nullptr, false},
                                           DisplayCase{"xcb", ":0", nullptr, true},
                                           DisplayCase{"xcb;offscreen", nullptr, nullptr, false},
                                           DisplayCase{"wayland", ":0", nullptr, false},
                                           DisplayCase{"wayland", nullptr, "wayland-0", true}));

TEST(OffscreenRendererTest, WithoutAGuiApplicationItSaysSoInsteadOfCrashing) {
  // This suite runs without any QGuiApplication.
  tScene scene;
  tOffscreenRenderer renderer;
  QString error;
  EXPECT_TRUE(renderer.Render(scene, nullptr, {64, 64}, Qt::black, &error).isNull());
  EXPECT_EQ(error, "Rendering needs a QGuiApplication");
  // The application is still absent here, so the message shows that the size is checked first.
  EXPECT_TRUE(renderer.Render(scene, nullptr, {0, 64}, Qt::black, &error).isNull());
  EXPECT_EQ(error, "Image size must be at least 1 x 1 pixels");
}
