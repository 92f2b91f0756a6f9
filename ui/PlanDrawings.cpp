// The construction drawings of the "Plan" page, and their export.

#include <QAction>
#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <functional>

#include "PlanExport.h"
#include "Prompter.h"
#include "Text1252.h"
#include "dlgShipViewerU.h"

namespace {

// Calls back when the watched widget has changed size.
class tResizeWatch final : public QObject {
 public:
  tResizeWatch(QWidget& watched, std::function<void()> resized) : QObject(&watched), mResized(std::move(resized)) {
    watched.installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize) mResized();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> mResized;
};

// The drawing's size for `views` bands on the page, its area taken as if no scroll bar were
// shown: a scroll bar left by a taller drawing would otherwise narrow the next one.
tPlanFrame PageFrame(const QScrollArea& page, qsizetype views) {
  return PlanFrame(page.maximumViewportSize(), static_cast<int>(views), page.verticalScrollBar()->sizeHint().width());
}

// The export dialog's filters, in the order of PlanFileSuffixes.
const QStringList PlanFileFilters = {QStringLiteral("PNG image (*.png)"), QStringLiteral("SVG drawing (*.svg)"),
                                     QStringLiteral("PDF document (*.pdf)")};

}  // namespace

void TdlgShipViewer::DrawPlans(const QList<tPlanView>& Views, const tShipPart* Part) {
  // A sail has no drawing of its own: the plan keeps what it showed, unless the rig view is
  // asked for, which then outlines the sail.
  if (dynamic_cast<const tSail*>(Part) && !Views.contains(SagittalPlane)) return;
  if (Views.isEmpty() || !Ship) return;
  const tPlanFrame frame = PageFrame(*scrPlan, Views.size());
  const QImage image = PaintPlanImage(*Ship, Views, Part, frame, scrPlan->palette().color(QPalette::Base));
  imPlan->setPixmap(QPixmap::fromImage(image));
  imPlan->setFixedSize(frame.ImageSize());
  imPlan->show();
  mPlanViews = Views;
  mPlanPart = Part;
  mPlanFrame = frame;
  if (!mPlanRefit) mPlanRefit = new tResizeWatch(*scrPlan, [this] { RefitPlans(); });
}

bool TdlgShipViewer::PlansShown() const { return Ship && !imPlan->isHidden() && !mPlanViews.isEmpty(); }

const tShipPart* TdlgShipViewer::ShownPlanPart() const {
  const auto isPart = [this](const auto& part) { return part.get() == mPlanPart; };
  const bool present = std::any_of(Ship->Masts.begin(), Ship->Masts.end(), isPart) ||
                       std::any_of(Ship->Sails.begin(), Ship->Sails.end(), isPart);
  return present ? mPlanPart : nullptr;
}

void TdlgShipViewer::RefitPlans() {
  if (!PlansShown() || PageFrame(*scrPlan, mPlanViews.size()).ImageSize() == imPlan->size()) return;
  DrawPlans(mPlanViews, ShownPlanPart());
}

void TdlgShipViewer::CreatePlanExport() {
  Exportplans1 = new QAction(QStringLiteral("&Export plans..."), File1);
  Exportplans1->setObjectName(QStringLiteral("Exportplans1"));
  const QList<QAction*> items = File1->actions();
  const qsizetype after = items.indexOf(Saveshipas1);
  File1->insertAction(after >= 0 && after + 1 < items.size() ? items[after + 1] : nullptr, Exportplans1);
  connect(Exportplans1, &QAction::triggered, this, &TdlgShipViewer::Exportplans1Click);
  Exportplans1->setEnabled(false);
  connect(File1, &QMenu::aboutToShow, this, [this] { Exportplans1->setEnabled(PlansShown()); });
}

void TdlgShipViewer::Exportplans1Click() {
  if (!PlansShown()) return;
  if (!dlgExportPlans) {
    dlgExportPlans = new QFileDialog(this, QStringLiteral("Export plans"));
    dlgExportPlans->setObjectName(QStringLiteral("dlgExportPlans"));
    dlgExportPlans->setAcceptMode(QFileDialog::AcceptSave);
    dlgExportPlans->setFileMode(QFileDialog::AnyFile);
    dlgExportPlans->setNameFilters(PlanFileFilters);
    dlgExportPlans->setDefaultSuffix(PlanFileSuffixes().front());
    // A name typed without an extension takes the one of the format chosen.
    connect(dlgExportPlans, &QFileDialog::filterSelected, dlgExportPlans, [this](const QString& filter) {
      const qsizetype format = PlanFileFilters.indexOf(filter);
      if (format >= 0) dlgExportPlans->setDefaultSuffix(PlanFileSuffixes().value(format));
    });
  }
  // The ship's name proposed in the folder the dialog shows: slashes must not lead elsewhere.
  dlgExportPlans->selectFile(FromWindows1252(Ship->Name).replace(QLatin1Char('/'), QLatin1Char('_')) +
                             QStringLiteral(" plans"));
  const std::optional<QString> fileName = mPrompter->ChooseFile(*dlgExportPlans);
  if (!fileName) return;
  const QString error = SavePlans(*fileName, *Ship, mPlanViews, ShownPlanPart(), mPlanFrame,
                                  scrPlan->palette().color(QPalette::Base));
  if (!error.isEmpty()) mPrompter->ShowError(this, error);
}
