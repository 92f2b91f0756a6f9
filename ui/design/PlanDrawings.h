#pragma once
// tPlanDrawings: the "Plan" page of the upper pages. It shows either the construction drawings
// (the views, tPlanView, painted by PaintPlanImage and sized to the page's scroll box) in imPlan
// or the ship's characteristics report in mmShip, as the property panels ask, and exports the
// drawings shown (File > Export plans...).

#include <QList>
#include <QObject>

#include "PlanPainter.h"

class QAction;
class QFileDialog;
class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QWidget;
class tDialogFolder;
class tPrompter;
class tShip;
class tShipDocument;
class tShipPart;

class tPlanDrawings final : public QObject {
  Q_OBJECT

 public:
  // Builds the page's controls into `page`; `window` parents the export dialog.
  tPlanDrawings(tShipDocument& document, tPrompter& prompter, QWidget& page, QWidget& window);

  // Writes the characteristics report of the document's ship and shows it instead of the plans.
  void ShowReport();
  void HideReport();
  bool PlansShown() const;

  QScrollArea* scrPlan;
  QLabel* imPlan;
  QPlainTextEdit* mmShip;
  QAction* Exportplans1;                  // for the File menu; enabled while plans are shown
  QFileDialog* dlgExportPlans = nullptr;  // made at the first export

 public slots:
  // Draws the views, top to bottom, into imPlan, sized to scrPlan; highlights Part where the view
  // shows it. A sail without the rig view leaves the image as it was.
  void DrawPlans(const QList<tPlanView>& Views, const tShipPart* Part);
  // File > Export plans...: the plans shown, as a PNG image, an SVG drawing or a PDF page.
  void Exportplans1Click();
  // Enables Export plans... by what is shown (before the File menu opens).
  void UpdateExportCommand();

 private:
  // The part the shown plans highlight, while it still belongs to the ship.
  const tShipPart* ShownPlanPart() const;
  // Draws the shown plans again when scrPlan changes size, so that they keep filling it.
  void RefitPlans();

  tShipDocument& mDocument;
  tPrompter& mPrompter;
  QWidget& mWindow;
  QList<tPlanView> mPlanViews;           // what DrawPlans last drew
  const tShipPart* mPlanPart = nullptr;  // compared only: the part may be gone since
  tPlanFrame mPlanFrame;                 // its size
  QObject* mPlanRefit = nullptr;         // watches scrPlan's size; owned by it
};
