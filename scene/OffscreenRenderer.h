#pragma once
// Renders a scene into an image without a window: an offscreen surface, its own OpenGL context
// and a framebuffer object, drawn by the same routine as the viewer and read back as a QImage,
// with the head-up texts painted on it.
//
// It needs a QGuiApplication and a display server (an X display; Xvfb will do). A program
// without one should ask DisplayProblem() before it creates the QGuiApplication, because
// Qt's platform plugin ends the process when it cannot reach the display.

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <memory>

#include "SceneRenderer.h"

class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFramebufferObject;
class tCamera;
class tScene;

class tOffscreenRenderer {
 public:
  tOffscreenRenderer();
  ~tOffscreenRenderer();
  tOffscreenRenderer(const tOffscreenRenderer&) = delete;
  tOffscreenRenderer& operator=(const tOffscreenRenderer&) = delete;

  // Why no display can be reached from this process's environment (a message for the user),
  // or empty when one may be. Needs no QGuiApplication.
  static QString DisplayProblem();

  // Creates the context and the shaders; false with the reason in `error`. Called by Render
  // when needed.
  bool Initialize(QString* error);
  // Draws the scene through `camera` on `background` at `size` pixels and returns the frame; a
  // null image with the reason in `error` when it cannot.
  QImage Render(const tScene& scene, const tCamera* camera, const QSize& size,
                const QColor& background, QString* error = nullptr);
  // Draws the frame and waits until it is finished, without reading it back (for timing).
  bool RenderFrame(const tScene& scene, const tCamera* camera, const QSize& size,
                   const QColor& background, QString* error = nullptr);
  // The last frame drawn by RenderFrame, with the head-up texts.
  QImage ReadFrame(const tScene& scene);
  const tSceneRenderer& Renderer() const { return mRenderer; }

 private:
  bool PrepareFramebuffer(const QSize& size, QString* error);

  std::unique_ptr<QOffscreenSurface> mSurface;
  std::unique_ptr<QOpenGLContext> mContext;
  std::unique_ptr<QOpenGLFramebufferObject> mFramebuffer;
  tSceneRenderer mRenderer;
};
