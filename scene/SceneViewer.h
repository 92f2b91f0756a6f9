#pragma once
// The interactive 3D view: a QOpenGLWidget that draws a scene through one camera over a
// background colour, with the head-up texts painted on top. Mouse presses, moves (while a
// button is held), releases and leaving are passed on as signals for the window to handle;
// wheel turns are left unhandled so that they reach the window.
//
//   tSceneViewer    the widget
//   tScreenPointer  the real mouse pointer for tMouseLook

#include <QColor>
#include <QOpenGLWidget>
#include <QPointer>

#include "Navigation.h"
#include "SceneNode.h"
#include "SceneRenderer.h"

class tCamera;
class tScene;

class tSceneViewer : public QOpenGLWidget {
  Q_OBJECT

 public:
  explicit tSceneViewer(QWidget* parent = nullptr);
  ~tSceneViewer() override;

  // Not owned; the scene must outlive the viewer or be unset first.
  void SetScene(tScene* scene);
  tScene* Scene() const { return mScene; }
  // The camera the view is seen through; a freed camera counts as none.
  void SetCamera(tCamera* camera);
  tCamera* Camera() const;
  void SetBackgroundColor(const QColor& color);
  QColor BackgroundColor() const { return mBackground; }
  // Draws the frame into the view's framebuffer now instead of at the next turn of the event
  // loop (the picture reaches the screen when the window is next composed).
  void RedrawNow();
  // Why nothing but the background is drawn (no OpenGL 2.1, shaders failed); empty when fine.
  QString RenderError() const { return mRenderError; }

 signals:
  void MouseDown(QMouseEvent* event);
  void MouseMove(QMouseEvent* event);
  void MouseUp(QMouseEvent* event);
  void MouseLeave();

 protected:
  void initializeGL() override;
  void paintGL() override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void ReleaseGL();

  tScene* mScene = nullptr;
  tNodeRef mCamera;
  QColor mBackground = Qt::black;
  tSceneRenderer mRenderer;
  QString mRenderError;
};

// The screen's mouse pointer, hidden by blanking the cursor over `widget` (the viewer, which
// holds the mouse while a button is down).
class tScreenPointer final : public tPointer {
 public:
  explicit tScreenPointer(QWidget* widget) : mWidget(widget) {}
  QPoint Position() const override;
  void SetPosition(const QPoint& position) override;
  void SetVisible(bool visible) override;
  QRect ScreenGeometry() const override;

 private:
  QPointer<QWidget> mWidget;
};
