/*
 * Shows a scene in an OpenGL widget and wraps the system cursor for mouse navigation. The setters
 * only store a value and schedule a repaint; Qt then calls initializeGL for a new context and
 * paintGL to draw, while RedrawNow runs paintGL directly. The renderer's GL objects must be freed
 * while their context still exists, so ReleaseGL is reached both from the destructor and from the
 * context's own signal.
 */
#include "SceneViewer.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QPainter>
#include <QScreen>

#include "Camera.h"
#include "HUDText.h"
#include "Scene.h"

tSceneViewer::tSceneViewer(QWidget* parent) : QOpenGLWidget(parent) {
  QSurfaceFormat format = QSurfaceFormat::defaultFormat();
  format.setDepthBufferSize(24);
  setFormat(format);
}

tSceneViewer::~tSceneViewer() {
  ReleaseGL();
  // The base class destroys the context later, when this object is no viewer any more.
  if (context()) disconnect(context(), nullptr, this, nullptr);
}

void tSceneViewer::ReleaseGL() {
  if (!mRenderer.IsInitialized() || !context()) return;
  makeCurrent();
  mRenderer.Release();
  doneCurrent();
}

void tSceneViewer::SetScene(tScene* scene) {
  mScene = scene;
  update();
}

void tSceneViewer::SetCamera(tCamera* camera) {
  mCamera = camera ? camera->Ref() : tNodeRef();
  update();
}

// The cast holds because SetCamera is the one place that fills mCamera, and it takes a tCamera.
tCamera* tSceneViewer::Camera() const { return static_cast<tCamera*>(mCamera.Get()); }

void tSceneViewer::SetBackgroundColor(const QColor& color) {
  mBackground = color;
  update();
}

void tSceneViewer::initializeGL() {
  // A widget moved to another window gets a new context: the old one's objects go first.
  connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &tSceneViewer::ReleaseGL,
          Qt::UniqueConnection);
  mRenderError.clear();
  if (!mRenderer.Initialize(&mRenderError)) {
    qWarning("3D view: %s", qPrintable(mRenderError));
  }
}

void tSceneViewer::paintGL() {
  const qreal ratio = devicePixelRatioF();
  // The renderer gets its size in device pixels: a width of 801 at ratio 1.5 gives 1201.5, rounded
  // to 1202.
  const QSize pixels(qRound(width() * ratio), qRound(height() * ratio));
  if (!mScene) {
    // Clear only: nothing to show yet.
    QOpenGLFunctions* gl = context()->functions();
    gl->glClearColor(mBackground.redF(), mBackground.greenF(), mBackground.blueF(), 1.0f);
    gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  mRenderer.Render(*mScene, Camera(), pixels, mBackground, static_cast<float>(ratio));
  // Opened only after the 3D pass, so that the texts land on top of the picture.
  QPainter painter(this);
  PaintHUDTexts(painter, mScene->Root());
}

void tSceneViewer::RedrawNow() {
  if (!isValid()) {  // no context yet: the first paint creates it
    repaint();
    return;
  }
  // Outside Qt's own paint cycle the context and the widget's framebuffer may not be bound;
  // makeCurrent binds both.
  makeCurrent();
  paintGL();
  doneCurrent();
}

// The event is valid only during this call, so a slot must handle it directly and not through a
// queued connection.
void tSceneViewer::mousePressEvent(QMouseEvent* event) { emit MouseDown(event); }
void tSceneViewer::mouseMoveEvent(QMouseEvent* event) { emit MouseMove(event); }
void tSceneViewer::mouseReleaseEvent(QMouseEvent* event) { emit MouseUp(event); }

void tSceneViewer::leaveEvent(QEvent* event) {
  QOpenGLWidget::leaveEvent(event);
  emit MouseLeave();
}

// --- Pointer

QPoint tScreenPointer::Position() const { return QCursor::pos(); }

void tScreenPointer::SetPosition(const QPoint& position) { QCursor::setPos(position); }

void tScreenPointer::SetVisible(bool visible) {
  if (!mWidget) return;
  if (visible) {
    mWidget->unsetCursor();
  } else {
    mWidget->setCursor(Qt::BlankCursor);
  }
}

QRect tScreenPointer::ScreenGeometry() const {
  const QScreen* screen = mWidget ? mWidget->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->geometry() : QRect();
}
