#pragma once
// tPlanDrawings: the "Plan" page of the upper pages. A row of buttons on top chooses what it
// shows. "Drawings": the construction drawings (the views, tPlanView, painted by PaintPlanImage
// and sized to the page's scroll box) in imPlan or the ship's characteristics report in mmShip,
// as the property panels ask. "Sail plan": the sail plan, zoomed, panned and clicked in
// pbSailPlan, the part selected in the tree drawn red. The same row holds the scale and paper of
// the plans to scale. The page exports what it shows (File > Export plans...), and the sail plan
// to scale to a PDF or SVG file (File > Export plans to scale...) or a printer (File > Print plans...).

#include <QList>
#include <QObject>
#include <optional>

#include "PlanPainter.h"
#include "PlanSheet.h"

class QAction;
class QComboBox;
class QFileDialog;
class QLabel;
class QPlainTextEdit;
class QPrinter;
class QScrollArea;
class QToolButton;
class QWidget;
class tSailPlanView;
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
  // The construction drawings are shown (not the report, not the sail plan).
  bool PlansShown() const;

  enum class tPlanMode { Drawings, SailPlan };
  tPlanMode Mode() const { return mMode; }
  // The sail plan is shown: its mode is chosen and there is a ship.
  bool SailPlanShown() const;
  // The part selected in the tree, drawn red in the sail plan while it is one of its masts or sails.
  void SelectPart(const tShipPart* part);
  // The part the sail plan draws red now; none when the selected part is no mast or sail of the ship.
  const tShipPart* SailPlanPart() const;

  // The scale and paper chosen on the page; none while the scale's text is no scale.
  std::optional<tScaledPlan> ChosenScale() const;
  // Prints the sail plan at the chosen scale over as many pages of the printer's paper as it
  // takes. Returns an error message, empty on success.
  QString PrintPlans(QPrinter& printer);

  QScrollArea* scrPlan;
  QLabel* imPlan;
  QPlainTextEdit* mmShip;
  tSailPlanView* pbSailPlan;
  QToolButton* btDrawings;
  QToolButton* btSailPlan;
  QToolButton* btFitPlan;    // the whole sail plan in view again
  QComboBox* cbPlanScale;    // editable: "1:50", or any 1:N typed
  QComboBox* cbPlanPaper;    // A4, A3, A2
  QLabel* lblPlanPages;      // how many pages the sail plan takes at that scale
  QAction* Exportplans1;     // for the File menu; enabled while plans or the sail plan are shown
  QAction* Exportscaled1;    // "Export plans to &scale...", enabled with a ship
  QAction* Printplans1;      // "&Print plans...", enabled with a ship
  QFileDialog* dlgExportPlans = nullptr;   // made at the first export
  QFileDialog* dlgExportScaled = nullptr;  // made at the first export to scale

 signals:
  // A mast or sail was clicked in the sail plan.
  void PartClicked(const tShipPart* part);

 public slots:
  // Draws the views, top to bottom, into imPlan, sized to scrPlan; highlights Part where the view
  // shows it. A sail without the rig view leaves the image as it was.
  void DrawPlans(const QList<tPlanView>& Views, const tShipPart* Part);
  // File > Export plans...: the plans or the sail plan shown, as a PNG image, an SVG drawing or
  // a PDF page.
  void Exportplans1Click();
  // File > Export plans to scale...: the sail plan at the chosen scale, a PDF tiled over pages of
  // the chosen paper or an SVG of the whole sheet.
  void ExportscaledClick();
  // File > Print plans...: the system's print dialog, then PrintPlans.
  void PrintplansClick();
  // Enables the export and print commands by what is shown (before the File menu opens).
  void UpdateExportCommand();
  void SetMode(tPlanMode mode);
  // The page count of the chosen scale and paper, or why there is none.
  void UpdatePageCount();

 private:
  // The part the shown plans highlight, while it still belongs to the ship.
  const tShipPart* ShownPlanPart() const;
  void CreateModeRow(QWidget& row);
  // Shows the scroll box or the sail plan, by the mode.
  void ShowMode();
  // The title block of a sheet printed now.
  tPlanTitle ScaledTitle(const tScaledPlan& plan) const;
  // Draws the shown plans again when scrPlan changes size, so that they keep filling it.
  void RefitPlans();

  tShipDocument& mDocument;
  tPrompter& mPrompter;
  QWidget& mWindow;
  QList<tPlanView> mPlanViews;           // what DrawPlans last drew
  const tShipPart* mPlanPart = nullptr;  // compared only: the part may be gone since
  const tShipPart* mSelectedPart = nullptr;  // compared only, as mPlanPart
  tPlanMode mMode = tPlanMode::Drawings;
  tPlanFrame mPlanFrame;                 // its size
  QObject* mPlanRefit = nullptr;         // watches scrPlan's size; owned by it
};
