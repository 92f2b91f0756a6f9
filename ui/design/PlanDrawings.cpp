// The "Plan" page: the construction drawings and their export, or the characteristics report.

#include <QAction>
#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QFontDatabase>
#include <QLocale>
#include <QPalette>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <functional>

#include "PlanExport.h"
#include "Prompter.h"
#include "Text1252.h"
#include "PlanDrawings.h"
#include "Report.h"
#include "ShipDocument.h"
#include "NamedWidget.h"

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

tPlanDrawings::tPlanDrawings(tShipDocument& document, tPrompter& prompter, QWidget& page, QWidget& window)
    : mDocument(document), mPrompter(prompter), mWindow(window) {
  setObjectName(QStringLiteral("PlanDrawings"));
  auto* planLayout = new QVBoxLayout(&page);
  planLayout->setContentsMargins(0, 0, 0, 0);
  scrPlan = Named<QScrollArea>("scrPlan");
  scrPlan->setWidgetResizable(true);
  scrPlan->setBackgroundRole(QPalette::Base);
  auto* planContents = new QWidget;
  auto* contentsLayout = new QVBoxLayout(planContents);
  contentsLayout->setContentsMargins(0, 0, 0, 0);
  imPlan = Named<QLabel>("imPlan");
  imPlan->setMinimumHeight(150);
  imPlan->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  imPlan->hide();
  contentsLayout->addWidget(imPlan);
  mmShip = Named<QPlainTextEdit>("mmShip");
  mmShip->setReadOnly(true);
  mmShip->setFrameShape(QFrame::NoFrame);
  mmShip->setLineWrapMode(QPlainTextEdit::NoWrap);
  mmShip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  mmShip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The report lines its values up with blanks and tabs: a fixed-pitch font keeps the columns.
  mmShip->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  mmShip->setTabStopDistance(8 * QFontMetricsF(mmShip->font()).horizontalAdvance(QLatin1Char(' ')));
  mmShip->hide();
  contentsLayout->addWidget(mmShip);
  scrPlan->setWidget(planContents);
  planLayout->addWidget(scrPlan);

  Exportplans1 = Named<QAction>("Exportplans1", QStringLiteral("&Export plans..."), this);
  connect(Exportplans1, &QAction::triggered, this, &tPlanDrawings::Exportplans1Click);
  Exportplans1->setEnabled(false);
}

void tPlanDrawings::ShowReport() {
  mmShip->show();
  imPlan->hide();
  const tShip* ship = mDocument.Ship();
  if (!ship) return;
  QString text;
  for (const std::string& line : CharacteristicsReport(*ship, ReportSeparators(QLocale::system()))) {
    // A verdict ends in its own line break, which leaves an empty line after it.
    text += FromWindows1252(line).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text += QLatin1Char('\n');
  }
  text.chop(1);
  mmShip->setPlainText(text);
}

void tPlanDrawings::HideReport() { mmShip->hide(); }

void tPlanDrawings::UpdateExportCommand() { Exportplans1->setEnabled(PlansShown()); }

void tPlanDrawings::DrawPlans(const QList<tPlanView>& Views, const tShipPart* Part) {
  // A sail has no drawing of its own: the plan keeps what it showed, unless the rig view is
  // asked for, which then outlines the sail.
  if (dynamic_cast<const tSail*>(Part) && !Views.contains(SagittalPlane)) return;
  const tShip* ship = mDocument.Ship();
  if (Views.isEmpty() || !ship) return;
  const tPlanFrame frame = PageFrame(*scrPlan, Views.size());
  const QImage image = PaintPlanImage(*ship, Views, Part, frame, scrPlan->palette().color(QPalette::Base));
  imPlan->setPixmap(QPixmap::fromImage(image));
  imPlan->setFixedSize(frame.ImageSize());
  imPlan->show();
  mPlanViews = Views;
  mPlanPart = Part;
  mPlanFrame = frame;
  if (!mPlanRefit) mPlanRefit = new tResizeWatch(*scrPlan, [this] { RefitPlans(); });
}

bool tPlanDrawings::PlansShown() const { return mDocument.HasShip() && !imPlan->isHidden() && !mPlanViews.isEmpty(); }

const tShipPart* tPlanDrawings::ShownPlanPart() const {
  const tShip& ship = *mDocument.Ship();
  const auto isPart = [this](const auto& part) { return part.get() == mPlanPart; };
  const bool present = std::any_of(ship.Masts.begin(), ship.Masts.end(), isPart) ||
                       std::any_of(ship.Sails.begin(), ship.Sails.end(), isPart);
  return present ? mPlanPart : nullptr;
}

void tPlanDrawings::RefitPlans() {
  if (!PlansShown() || PageFrame(*scrPlan, mPlanViews.size()).ImageSize() == imPlan->size()) return;
  DrawPlans(mPlanViews, ShownPlanPart());
}

void tPlanDrawings::Exportplans1Click() {
  if (!PlansShown()) return;
  if (!dlgExportPlans) {
    dlgExportPlans = new QFileDialog(&mWindow, QStringLiteral("Export plans"));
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
  dlgExportPlans->selectFile(FromWindows1252(mDocument.Ship()->Name).replace(QLatin1Char('/'), QLatin1Char('_')) +
                             QStringLiteral(" plans"));
  const std::optional<QString> fileName = mPrompter.ChooseFile(*dlgExportPlans);
  if (!fileName) return;
  const QString error = SavePlans(*fileName, *mDocument.Ship(), mPlanViews, ShownPlanPart(), mPlanFrame,
                                  scrPlan->palette().color(QPalette::Base));
  if (!error.isEmpty()) mPrompter.ShowError(&mWindow, error);
}
