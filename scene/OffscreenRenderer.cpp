/*
 * Scenes are rendered without a window: OpenGL draws into a framebuffer object, the pixels are
 * read back into an image, and head-up texts are then painted on that image with QPainter. The
 * context is created on first use and kept, and the framebuffer is kept until another size is
 * asked for. RenderFrame must succeed before ReadFrame has a frame to return; Render runs both.
 * Failures come back as false or a null image, with a message if the caller passed a place for it.
 */
#include "OffscreenRenderer.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QPainter>
#include <algorithm>

#include "HUDText.h"
#include "Scene.h"

namespace {

void SetError(QString* error, const QString& message) {
  if (error) *error = message;
}

QSurfaceFormat OffscreenFormat() {
  QSurfaceFormat format = QSurfaceFormat::defaultFormat();
  format.setDepthBufferSize(24);
  return format;
}

}  // namespace

tOffscreenRenderer::tOffscreenRenderer() = default;

tOffscreenRenderer::~tOffscreenRenderer() {
  // OpenGL objects can be deleted only while their context is current, so the renderer and
  // framebuffer go first, before the members holding the context and surface are destroyed.
  // Without a context nothing was set up.
  if (mContext && mContext->makeCurrent(mSurface.get())) {
    mRenderer.Release();
    mFramebuffer.reset();
    mContext->doneCurrent();
  }
}

// Judges from environment variables alone, so it needs no application object or OpenGL. An empty
// result means no problem was found; a platform setting of "xcb:option;wayland" is read as "xcb".
QString tOffscreenRenderer::DisplayProblem() {
  // The first platform of a fallback list such as "wayland;xcb", without its options.
  const QString platform =
      qEnvironmentVariable("QT_QPA_PLATFORM").section(QLatin1Char(';'), 0, 0).section(
          QLatin1Char(':'), 0, 0).trimmed();
  const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
  const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
  const QString noX = QStringLiteral(
      "No X display to render on: set DISPLAY, or run the command under xvfb-run");
  // With no platform named, either kind of display will do.
  if (platform.isEmpty()) return x11 || wayland ? QString() : noX;
  if (platform == QLatin1String("xcb")) return x11 ? QString() : noX;
  if (platform.startsWith(QLatin1String("wayland"))) {
    return wayland ? QString()
                   : QStringLiteral("No Wayland display to render on: set WAYLAND_DISPLAY, or "
                                    "run the command under xvfb-run with QT_QPA_PLATFORM=xcb");
  }
  return {};  // other platforms report at Initialize
}

bool tOffscreenRenderer::Initialize(QString* error) {
  if (mRenderer.IsInitialized()) return true;
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    SetError(error, QStringLiteral("Rendering needs a QGuiApplication"));
    return false;
  }
  const QSurfaceFormat format = OffscreenFormat();
  // Surface and context stay local until every step has succeeded. A failed attempt therefore
  // leaves the members unset, and a later call starts afresh.
  auto surface = std::make_unique<QOffscreenSurface>();
  surface->setFormat(format);
  surface->create();
  if (!surface->isValid()) {
    SetError(error, QStringLiteral("Cannot create an offscreen OpenGL surface: no X display "
                                   "(run the command under xvfb-run?)"));
    return false;
  }
  auto context = std::make_unique<QOpenGLContext>();
  context->setFormat(format);
  if (!context->create() || !context->makeCurrent(surface.get())) {
    SetError(error, QStringLiteral("Cannot create an OpenGL context: no X display with OpenGL "
                                   "(run the command under xvfb-run?)"));
    return false;
  }
  if (!QOpenGLFramebufferObject::hasOpenGLFramebufferObjects()) {
    context->doneCurrent();
    SetError(error, QStringLiteral("This OpenGL has no framebuffer objects"));
    return false;
  }
  if (!mRenderer.Initialize(error)) {
    // The context is released before the locals holding it and its surface are destroyed.
    context->doneCurrent();
    return false;
  }
  mSurface = std::move(surface);
  mContext = std::move(context);
  return true;
}

bool tOffscreenRenderer::PrepareFramebuffer(const QSize& size, QString* error) {
  if (mFramebuffer && mFramebuffer->size() == size) return true;
  // The old framebuffer is dropped before the new one is tried, so after a failure ReadFrame
  // returns a null image, not a frame of the previous size.
  mFramebuffer.reset();
  GLint largestRenderbuffer = 0, largestTexture = 0;
  QOpenGLFunctions* gl = mContext->functions();
  gl->glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &largestRenderbuffer);
  gl->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largestTexture);
  // The colour attachment is a texture and the depth attachment a renderbuffer, so the image must
  // fit the smaller limit.
  const int largest = std::min(largestRenderbuffer, largestTexture);
  if (size.width() > largest || size.height() > largest) {
    SetError(error, QStringLiteral("Image size %1 x %2 exceeds the largest OpenGL allows (%3)")
                        .arg(size.width())
                        .arg(size.height())
                        .arg(largest));
    return false;
  }
  auto framebuffer = std::make_unique<QOpenGLFramebufferObject>(
      size, QOpenGLFramebufferObject::CombinedDepthStencil);
  if (!framebuffer->isValid()) {
    SetError(error, QStringLiteral("Cannot create an OpenGL framebuffer of %1 x %2 pixels")
                        .arg(size.width())
                        .arg(size.height()));
    return false;
  }
  mFramebuffer = std::move(framebuffer);
  return true;
}

bool tOffscreenRenderer::RenderFrame(const tScene& scene, const tCamera* camera,
                                     const QSize& size, const QColor& background,
                                     QString* error) {
  if (size.width() <= 0 || size.height() <= 0) {
    SetError(error, QStringLiteral("Image size must be at least 1 x 1 pixels"));
    return false;
  }
  if (!Initialize(error)) return false;
  // The caller may have made another context current since the last frame, and the framebuffer
  // calls below act on the current one.
  if (!mContext->makeCurrent(mSurface.get())) {
    SetError(error, QStringLiteral("Cannot make the OpenGL context current"));
    return false;
  }
  if (!PrepareFramebuffer(size, error)) return false;
  mFramebuffer->bind();
  mRenderer.Render(scene, camera, size, background);
  // Waits until the drawing is complete, so the frame is finished when this returns.
  mContext->functions()->glFinish();
  return true;
}

QImage tOffscreenRenderer::ReadFrame(const tScene& scene) {
  // The framebuffer is tested first: it exists only once the context does, so a null context is
  // not reached.
  if (!mFramebuffer || !mContext->makeCurrent(mSurface.get())) return {};
  // The 32-bit RGB format ignores alpha, so the image is opaque whatever alpha the drawing left
  // behind.
  QImage image = mFramebuffer->toImage().convertToFormat(QImage::Format_RGB32);
  {
    // The inner block ends the painter before the image is returned, as it must not outlive its
    // paint device.
    QPainter painter(&image);
    PaintHUDTexts(painter, scene.Root());
  }
  return image;
}

QImage tOffscreenRenderer::Render(const tScene& scene, const tCamera* camera, const QSize& size,
                                  const QColor& background, QString* error) {
  if (!RenderFrame(scene, camera, size, background, error)) return {};
  return ReadFrame(scene);
}
