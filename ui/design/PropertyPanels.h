#pragma once
// tPropertyPanels: the "Ship" page of the lower pages. One panel at a time shows the part of the
// node selected in the ship tree: grpShip (with "&Rebuild 3D ship" and "Assign sail &groups";
// the report then shows on the "Plan" page), grpHull, grpRudder, grpMast or grpSail; pnlNoShip
// stands in while there is no ship.
//
// A field's change handler (OnHullChange, OnMastChange...) writes the field into the part,
// rebuilds what the model needs, fills the panel again and reports the edit to the document, which
// makes it one undo step and has the 3D view follow. Each panel's numeric fields are one table of
// tFields (control, scale, model getter and setter), so showing, storing and naming a field are
// written once.
//
// To add a field: create it in CreatePanels (NewSpin, then grid.Add with its caption), add a row
// to its panel's table (HullFields, MastFields...) and connect it to the panel's handler.

#include <QObject>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTreeWidget;
class QWidget;
class tHull;
class tMast;
class tPlanDrawings;
class tRudder;
class tSail;
class tShipDocument;
class tShipPart;

class tPropertyPanels final : public QObject {
  Q_OBJECT

 public:
  // Builds the panels into `page`. `tree` tells which node is selected; the report and the
  // drawings go to `plans`.
  tPropertyPanels(tShipDocument& document, tPlanDrawings& plans, const QTreeWidget& tree, QWidget& page);

  // Hides every panel and shows pnlNoShip, which offers to make or load one.
  void ShowNoShip();

  // True while a field of the panel shown holds typed text not yet committed.
  bool HasPendingEdit() const;
  // Commits the typed text of the panel shown, as Enter would; text that is no value of its
  // field is refused: the field is marked with the reason, focused, and false comes back so that
  // the command that asked does not go on. The document asks this before every command.
  bool CommitPendingEdit();

  bool FillingControls = false;  // set while ShowPanel fills the controls: the handlers ignore them
  bool TrimOnly = false;         // the mast or sail change being run only moves or turns its part

  QGroupBox* grpHull;
  QGroupBox* grpShip;
  QGroupBox* grpMast;
  QGroupBox* grpSail;
  QGroupBox* grpRudder;
  QPushButton* btRebuild;
  QPushButton* btSailGroups;
  QWidget* pnlNoShip;  // shown instead of the panels while there is no ship
  // Hull panel
  QSpinBox* seLength;
  QSpinBox* seWidth;
  QSpinBox* seHeight;
  QSpinBox* seThickness;
  QSlider* tbShape;
  QSlider* tbSternway;
  QSpinBox* seBallast;
  QSpinBox* seStores;
  QSpinBox* seStructure;
  QSpinBox* seNbDecks;
  QSpinBox* seNbGuns;
  QSpinBox* seArmament;
  // Rudder panel
  QSpinBox* seRudderArea;
  QLabel* lblRudderArea;
  // Mast panel
  QSpinBox* seMastLength;
  QSpinBox* seDiametre;
  QSpinBox* seMastAngle;
  QSpinBox* seMastPositionX;
  QSpinBox* seMastPositionZ;
  // Sail panel
  QLineEdit* edSailType;
  QSpinBox* seSailHeight;
  QLabel* lblSailHeadWidth;
  QSpinBox* seSailHeadWidth;
  QSpinBox* seSailFootWidth;
  QSpinBox* seSailPositionX;
  QSpinBox* seSailPositionZ;
  QLabel* lblNbReefs;
  QSpinBox* seNbReefs;
  QSpinBox* seGroup;
  QLineEdit* edArea;

 public slots:
  // Shows and fills the panel of the selected node's part, whichever panel is asked for, titled
  // with the node's text; the ship panel shows the report on the "Plan" page, the others draw
  // their plans there.
  void ShowPanel(QGroupBox* Panel);
  // ShowPanel for the selected node's kind.
  void ShowSelectedPanel();
  // A processed edit writes only its own field into the part (typed text reaches the model only
  // once committed and within the field's range), rebuilds what the change needs, fills the
  // panel again and records an undo step.
  void OnHullChange(QObject* Sender);
  void OnMastChange(QObject* Sender);
  void OnTrimMast(QObject* Sender);
  void OnSailChange(QObject* Sender);
  void OnTrimSail(QObject* Sender);
  void seGroupChange(QObject* Sender);
  void OnRudderChange(QObject* Sender);
  // "Assign sail &groups": the groups renumbered per mast and kind.
  void btSailGroupsClick();

 private:
  void CreatePanels(QWidget& page);
  void FillHullPanel(const tHull& hull);
  void FillRudderPanel(const tRudder& rudder);
  void FillMastPanel(const tMast& mast);
  void FillSailPanel(const tSail& sail);
  // The panel shown, or none.
  QGroupBox* ShownPanel() const;
  // The part the edits of Panel may change: the selected node's part when Panel shows it, else
  // none (a stale panel never writes into another part).
  tShipPart* EditedPart(const QGroupBox* Panel) const;

  tShipDocument& mDocument;
  tPlanDrawings& mPlans;
  const QTreeWidget& mTree;
  const tShipPart* mPanelPart = nullptr;  // the part the shown panel was filled from; not owned
};
