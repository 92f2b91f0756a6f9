#pragma once
// tShipView: the 3D view of the ship and its overlays. It owns the scene (GLScene1) with the
// current ship object, the viewer glsViewer on the "3D view" page of the upper pages with its
// hidden focus holder tbDummy, and the "&Options" group of the lower "3D view" page. It follows
// the document by itself: a replaced ship gets a new ship object with the cameras hung on it, a
// changed ship has its objects rebuilt or moved, and the overlays refreshed.

#include <QObject>
#include <QPointF>
#include <QString>

#include "ShipDocument.h"
#include "ShipViewScene.h"

class QCheckBox;
class QGroupBox;
class QSlider;
class QWidget;
class tInstrumentPanel;
class tSceneViewer;
class tShipPart;

class tShipView final : public QObject {
  Q_OBJECT

 public:
  // Builds the viewer into `viewPage` and the options group into `optionsPage` (a page with a
  // horizontal box layout, or none yet).
  tShipView(tShipDocument& document, QWidget& viewPage, QWidget& optionsPage, QObject* parent = nullptr);
  ~tShipView() override;

  // The document's ship is the one the ship object shows. Only then does what acts on the ship
  // in the view run.
  bool ShipShown() const;
  // The hull, rudder, mast or sail drawn under a point of the viewer (logical pixels), seen
  // through its camera; none when nothing of the shown ship is there.
  const tShipPart* PartAt(QPointF pixel) const;
  // The heading, position and heel of the ship, when they have numbers (a diverged model keeps
  // its last pose on screen), then the instruments.
  void ShowMotion();
  // The head-up text's note of the simulation speed ("x2"); empty at real time.
  void SetSpeedText(const QString& text);
  // What the head-up text says of the run ("Capsized at t = 41.28 s"), shown even with the HUD
  // option off; empty: nothing.
  void SetStatusText(const QString& text);
  const QString& StatusText() const { return mStatusText; }
  // The run starts afresh: the trajectory cleared and the sea grid brought under the ship.
  void StartAfresh();

  tShipViewScene GLScene1;        // the 3D scene with the current ship object
  tGLShip* ShipObject = nullptr;  // GLScene1's ship object, replaced together with the ship
  static constexpr int MaxTrajectoryPoints = 500;

  tSceneViewer* glsViewer;
  QSlider* tbDummy;  // under the viewer, never seen: the keyboard focus of the 3D view

  QGroupBox* grpOptions;
  QCheckBox* ckGravity;
  QCheckBox* ckVelic;
  QCheckBox* ckLateral;
  QCheckBox* ckSailThrust;
  QCheckBox* ckWireFrame;
  QCheckBox* ckSeaGrid;
  QCheckBox* ckHUD;
  QCheckBox* ckTrajectory;
  QCheckBox* ckVelocity;
  QCheckBox* ckAcceleration;
  QCheckBox* ckWind;
  QCheckBox* ckAppWind;
  QCheckBox* ckInstruments;  // the instrument panel over the view
  QCheckBox* ckKnots;        // its speeds in knots, else in m/s
  // The helmsman's instruments over the top left of the view; the simulation gives them the time.
  tInstrumentPanel* pnlInstruments;

 public slots:
  void OnPictureOptionsChange();
  void ckWireFrameClick();
  void ckSailThrustClick();
  void ckTrajectoryClick();
  // Places the centre markers, the vector cones and the sea grid for the ship as it is.
  void RefreshOverlays();
  // The vector cones, the head-up text and the sail colours for the ship's present motion.
  void UpdateInstruments();
  // Hangs the on-board node, the tracking camera and the vectors on the ship object.
  void AttachCameras();
  // "&Rebuild 3D ship": the ship's objects built again from the model, which is not rebuilt.
  void btRebuildClick();
  // A point of the trajectory at the ship, and the sea grid moved along once the ship nears its
  // edge (the trajectory timer's work while running).
  void AddTrajectoryPoint();
  void ClearTrajectory();

 signals:
  // UpdateInstruments has run: the instruments outside the view (the rudder gauge) follow.
  void InstrumentsUpdated();

 private:
  // Moves the sea grid under the ship, keeping the grid's height.
  void CentreSeaUnderShip();
  void OnShipAboutToBeReplaced();
  void OnShipReplaced();
  void OnShipChanged(tShipChanges changes);
  void UpdateSailColours();

  tShipDocument& mDocument;
  QString mSpeedText;
  QString mStatusText;
  bool mVelicDefined = true;  // false for a ship without sail area: no velic centre
};
