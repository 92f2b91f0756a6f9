// The "Plan" page: the construction drawings and their export, or the characteristics report.

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QFontDatabase>
#include <QLocale>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolButton>
#include <QVBoxLayout>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <functional>

#include "PlanExport.h"
#include "Prompter.h"
#include "SailPlanView.h"
#include "Text1252.h"
#include "PlanDrawings.h"
#include "Report.h"
#include "ShipDocument.h"
#include "NamedWidget.h"

namespace {

// Calls back when the watched widget has changed size.
class tResizeWatch final : public QObject {
 public:
  // The watch is a child of the widget it watches, so it needs no owner of its own and goes when
  // the widget does. The callback must stay callable until then.
  tResizeWatch(QWidget& watched, std::function<void()> resized) : QObject(&watched), mResized(std::move(resized)) {
    watched.installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize) mResized();
    // The base filter returns false, so the watched widget still handles its own resize after the
    // callback has run.
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> mResized;
};

// The drawing's size for `views` bands on the page, its area taken as if no scroll bar were
// shown: a scroll bar left by a taller drawing would otherwise narrow the next one.
tPlanFrame PageFrame(const QScrollArea& page, qsizetype views) {
  // The bar's width comes from its size hint, which does not depend on whether the bar is shown at
  // the moment.
  return PlanFrame(page.maximumViewportSize(), static_cast<int>(views), page.verticalScrollBar()->sizeHint().width());
}

// The export dialog's filters, in the order of PlanFileSuffixes.
const QStringList PlanFileFilters = {QStringLiteral("PNG image (*.png)"), QStringLiteral("SVG drawing (*.svg)"),
                                     QStringLiteral("PDF document (*.pdf)")};
// The export to scale's, in the order of ScaledPlanFileSuffixes.
const QStringList ScaledPlanFileFilters = {QStringLiteral("PDF document (*.pdf)"), QStringLiteral("SVG drawing (*.svg)")};

// `part` while it is a mast or a sail of `ship`; none otherwise (also when it is gone).
const tShipPart* MastOrSailOf(const tShip* ship, const tShipPart* part) {
  // The pointer is compared by address and not followed, so one left from a deleted part may be
  // passed in. What comes back is owned by the ship's Masts or Sails.
  if (!ship || !part) return nullptr;
  const auto isPart = [part](const auto& owned) { return owned.get() == part; };
  const bool present = std::any_of(ship->Masts.begin(), ship->Masts.end(), isPart) ||
                       std::any_of(ship->Sails.begin(), ship->Sails.end(), isPart);
  return present ? part : nullptr;
}

// The ship's name as a file name proposed in the folder a dialog shows: slashes must not lead elsewhere.
QString ProposedFileName(const tShip& ship, const QString& what) {
  // A ship named "A/B" with " plans" becomes "A_B plans". No suffix is given here: the dialog's
  // default suffix completes the name.
  return FromWindows1252(ship.Name).replace(QLatin1Char('/'), QLatin1Char('_')) + what;
}

// A file dialog to save in, the first filter's suffix added to a name typed without one, the
// chosen filter's once another is chosen.
QFileDialog* MakeExportDialog(QWidget& window, const char* name, const QString& title, const QStringList& filters,
                              const QStringList& suffixes) {
  auto* dialog = new QFileDialog(&window, title);
  dialog->setObjectName(QLatin1String(name));
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setNameFilters(filters);
  dialog->setDefaultSuffix(suffixes.front());
  // The two lists are matched by index: the filter at index 1 selects the suffix at index 1, so
  // they must keep the same order and length. The lambda holds copies of them, as it lives as long
  // as the dialog. A filter that is not in the list leaves the suffix as it was.
  QObject::connect(dialog, &QFileDialog::filterSelected, dialog, [dialog, filters, suffixes](const QString& filter) {
    const qsizetype format = filters.indexOf(filter);
    if (format >= 0) dialog->setDefaultSuffix(suffixes.value(format));
  });
  return dialog;
}

}  // namespace

// Builds the page from a mode row above two views that take turns in the remaining space: scrPlan,
// with the drawings or the report, and pbSailPlan. The document, prompter and window are kept by
// reference and must outlive this object.
tPlanDrawings::tPlanDrawings(tShipDocument& document, tPrompter& prompter, QWidget& page, QWidget& window)
    : mDocument(document), mPrompter(prompter), mWindow(window) {
  setObjectName(QStringLiteral("PlanDrawings"));
  auto* planLayout = new QVBoxLayout(&page);
  planLayout->setContentsMargins(0, 0, 0, 0);
  planLayout->setSpacing(0);
  auto* modeRow = new QWidget;
  // The row has to be filled before the connections further down, since btFitPlan is made in it
  // and is connected to the sail plan there.
  CreateModeRow(*modeRow);
  planLayout->addWidget(modeRow);
  scrPlan = Named<QScrollArea>("scrPlan");
  scrPlan->setWidgetResizable(true);
  scrPlan->setBackgroundRole(QPalette::Base);
  auto* planContents = new QWidget;
  auto* contentsLayout = new QVBoxLayout(planContents);
  contentsLayout->setContentsMargins(0, 0, 0, 0);
  imPlan = Named<QLabel>("imPlan");
  // This minimum holds until the first drawing, when DrawPlans fixes the label to the size of its
  // image.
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
  // Tab stops every eight blanks, measured in the font set just above, so the order matters: with
  // blanks 7 pixels wide, the stops are 56 pixels apart.
  mmShip->setTabStopDistance(8 * QFontMetricsF(mmShip->font()).horizontalAdvance(QLatin1Char(' ')));
  mmShip->hide();
  contentsLayout->addWidget(mmShip);
  scrPlan->setWidget(planContents);
  planLayout->addWidget(scrPlan, 1);
  // The view gets a function instead of a pointer, so each time it asks, the selected part is
  // checked against the ship the document holds then.
  pbSailPlan = new tSailPlanView(mDocument, [this] { return SailPlanPart(); });
  pbSailPlan->hide();
  planLayout->addWidget(pbSailPlan, 1);
  connect(pbSailPlan, &tSailPlanView::PartClicked, this, &tPlanDrawings::PartClicked);
  connect(btFitPlan, &QToolButton::clicked, pbSailPlan, &tSailPlanView::Fit);

  Exportplans1 = Named<QAction>("Exportplans1", QStringLiteral("&Export plans..."), this);
  connect(Exportplans1, &QAction::triggered, this, &tPlanDrawings::Exportplans1Click);
  Exportplans1->setEnabled(false);
  Exportscaled1 = Named<QAction>("Exportscaled1", QStringLiteral("Export plans to &scale..."), this);
  connect(Exportscaled1, &QAction::triggered, this, &tPlanDrawings::ExportscaledClick);
  Printplans1 = Named<QAction>("Printplans1", QStringLiteral("&Print plans..."), this);
  Printplans1->setShortcut(QKeySequence::Print);
  connect(Printplans1, &QAction::triggered, this, &tPlanDrawings::PrintplansClick);
  UpdateExportCommand();

  connect(&mDocument, &tShipDocument::ShipReplaced, this, [this] {
    // The selection pointed into the ship that was replaced. mPlanPart may still do so, which is
    // why it is read through ShownPlanPart.
    mSelectedPart = nullptr;
    pbSailPlan->Fit();
    ShowMode();
    UpdatePageCount();
    UpdateExportCommand();  // Print plans' shortcut works with the menu closed
  });
  // An edit repaints the sail plan and recounts its pages. The image in imPlan is not touched
  // here: it is renewed by DrawPlans.
  connect(&mDocument, &tShipDocument::ShipChanged, this, [this] {
    pbSailPlan->update();
    UpdatePageCount();
  });
}

void tPlanDrawings::CreateModeRow(QWidget& row) {
  // Two lines, so that the row never makes the right-hand pages wider than the window gives them.
  auto* lines = new QVBoxLayout(&row);
  lines->setContentsMargins(2, 2, 2, 2);
  lines->setSpacing(2);
  auto* layout = new QHBoxLayout;
  lines->addLayout(layout);
  // Checkable buttons are made auto-exclusive, which works among children of one parent, so
  // Drawings and Sail plan release each other while Fit stays a plain button. The layout is
  // captured by reference, so a button lands in the line that `layout` points to at the time of
  // the call.
  const auto toolButton = [&layout](const char* name, const QString& text, bool checkable) {
    auto* button = Named<QToolButton>(name);
    button->setText(text);
    button->setCheckable(checkable);
    button->setAutoExclusive(checkable);
    button->setAutoRaise(true);
    layout->addWidget(button);
    return button;
  };
  btDrawings = toolButton("btDrawings", QStringLiteral("Drawings"), true);
  btDrawings->setChecked(true);
  btSailPlan = toolButton("btSailPlan", QStringLiteral("Sail plan"), true);
  btFitPlan = toolButton("btFitPlan", QStringLiteral("Fit"), false);
  btFitPlan->setToolTip(QStringLiteral("The whole sail plan in view"));
  btFitPlan->setEnabled(false);
  connect(btDrawings, &QToolButton::clicked, this, [this] { SetMode(tPlanMode::Drawings); });
  connect(btSailPlan, &QToolButton::clicked, this, [this] { SetMode(tPlanMode::SailPlan); });
  layout->addStretch(1);
  layout = new QHBoxLayout;
  lines->addLayout(layout);

  auto* scaleLabel = new QLabel(QStringLiteral("S&cale:"));
  cbPlanScale = Named<QComboBox>("cbPlanScale");
  cbPlanScale->setEditable(true);
  // A scale typed by hand is used from the text and is not added to the list of standard scales.
  cbPlanScale->setInsertPolicy(QComboBox::NoInsert);
  for (double scale : StandardScales()) cbPlanScale->addItem(ScaleText(scale));
  cbPlanScale->setCurrentText(ScaleText(50.0));
  cbPlanScale->setToolTip(QStringLiteral("The scale of Export plans to scale... and Print plans...: 1:N, N from 1 to 100000"));
  scaleLabel->setBuddy(cbPlanScale);
  auto* paperLabel = new QLabel(QStringLiteral("P&aper:"));
  cbPlanPaper = Named<QComboBox>("cbPlanPaper");
  cbPlanPaper->addItems(PaperNames());
  paperLabel->setBuddy(cbPlanPaper);
  lblPlanPages = Named<QLabel>("lblPlanPages");
  // Room for the widest usual count is reserved, so the row does not shift as the number changes.
  lblPlanPages->setMinimumWidth(lblPlanPages->fontMetrics().horizontalAdvance(QStringLiteral("999 pages")));
  for (QWidget* widget : std::initializer_list<QWidget*>{scaleLabel, cbPlanScale, paperLabel, cbPlanPaper, lblPlanPages})
    layout->addWidget(widget);
  layout->addStretch(1);
  // Connected after both boxes are filled: filling them would otherwise call UpdatePageCount while
  // the constructor has not yet made pbSailPlan, which the count uses.
  connect(cbPlanScale, &QComboBox::currentTextChanged, this, &tPlanDrawings::UpdatePageCount);
  connect(cbPlanPaper, &QComboBox::currentIndexChanged, this, &tPlanDrawings::UpdatePageCount);
}

// Checking a button from code emits toggled and not clicked, so this does not call itself again
// through the buttons' connections.
void tPlanDrawings::SetMode(tPlanMode mode) {
  mMode = mode;
  (mode == tPlanMode::SailPlan ? btSailPlan : btDrawings)->setChecked(true);
  btFitPlan->setEnabled(mode == tPlanMode::SailPlan);
  ShowMode();
}

// Sail plan mode without a ship shows the scroll area, but mMode is kept, so the sail plan comes
// back once ShipReplaced brings a ship.
void tPlanDrawings::ShowMode() {
  const bool sailPlan = SailPlanShown();
  scrPlan->setVisible(!sailPlan);
  pbSailPlan->setVisible(sailPlan);
  if (sailPlan) pbSailPlan->update();
}

bool tPlanDrawings::SailPlanShown() const { return mMode == tPlanMode::SailPlan && mDocument.HasShip(); }

// Takes a part of any kind, or null. SailPlanPart sorts out on reading what is not a mast or a
// sail of the present ship.
void tPlanDrawings::SelectPart(const tShipPart* part) {
  mSelectedPart = part;
  pbSailPlan->update();
}

const tShipPart* tPlanDrawings::SailPlanPart() const { return MastOrSailOf(mDocument.Ship(), mSelectedPart); }

// Reads the scale box by its text, since a typed scale has no index. The result is empty if either
// box cannot be read; the page count then says "no scale", and export and print show
// NoScaleMessage.
std::optional<tScaledPlan> tPlanDrawings::ChosenScale() const {
  const std::optional<double> scale = ParseScale(cbPlanScale->currentText());
  const std::optional<tPaper> paper = PaperByName(cbPlanPaper->currentText());
  if (!scale || !paper) return std::nullopt;
  return tScaledPlan{*scale, *paper};
}

tPlanTitle tPlanDrawings::ScaledTitle(const tScaledPlan& plan) const {
  return {mDocument.FileName(), ScaleText(plan.Scale), QDate::currentDate()};
}

// Lays out the sheet as the export would, with the same title and scale, and counts the pages it
// is cut into. The label is left empty when there is no ship, or when TileSheet finds no tiling
// for the paper.
void tPlanDrawings::UpdatePageCount() {
  const tShip* ship = mDocument.Ship();
  const std::optional<tScaledPlan> plan = ChosenScale();
  QString text;
  if (!plan) {
    text = QStringLiteral("no scale");
  } else if (ship) {
    // Measured on the screen; the printer's fonts may differ by a hair.
    const tPlanSheet sheet(*ship, nullptr, plan->Scale, ScaledTitle(*plan), *pbSailPlan);
    if (const std::optional<tTiling> tiling = TileSheet(sheet.Size(), PaperSize(plan->Paper))) {
      const int pages = tiling->PageCount();
      // A count equal to MaximumSheetPages is still shown as a number; one page more gives "too
      // many pages".
      text = pages > MaximumSheetPages ? QStringLiteral("too many pages")
                                       : pages == 1 ? QStringLiteral("1 page") : QStringLiteral("%1 pages").arg(pages);
    }
  }
  lblPlanPages->setText(text);
}

// Hiding imPlan also makes PlansShown false, so while the report is up the drawings are neither
// refitted nor offered for export.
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
  // Takes off the break added after the last line: the lines "a\r\n" and "b" become "a", an empty
  // line and "b", with no break at the end. An empty report stays empty.
  text.chop(1);
  mmShip->setPlainText(text);
}

// The drawings do not come back by this alone: imPlan stays hidden until DrawPlans shows it.
void tPlanDrawings::HideReport() { mmShip->hide(); }

// The state is as fresh as the last call: SetMode, DrawPlans and ShowReport change what Export
// plans depends on without calling this. Exportplans1Click therefore tests the same condition
// again.
void tPlanDrawings::UpdateExportCommand() {
  Exportplans1->setEnabled(PlansShown() || SailPlanShown());
  Exportscaled1->setEnabled(mDocument.HasShip());
  Printplans1->setEnabled(mDocument.HasShip());
}

// Paints the views as one image, shows it, and remembers views, part and frame for RefitPlans and
// the export. Part is followed by the cast below, so it must be null or a live part. The report is
// not hidden here; that is HideReport's work.
void tPlanDrawings::DrawPlans(const QList<tPlanView>& Views, const tShipPart* Part) {
  // A sail has no drawing of its own: the plan keeps what it showed, unless the rig view is
  // asked for, which then outlines the sail.
  if (dynamic_cast<const tSail*>(Part) && !Views.contains(SagittalPlane)) return;
  const tShip* ship = mDocument.Ship();
  if (Views.isEmpty() || !ship) return;
  const tPlanFrame frame = PageFrame(*scrPlan, Views.size());
  const QImage image = PaintPlanImage(*ship, Views, Part, frame, scrPlan->palette().color(QPalette::Base));
  imPlan->setPixmap(QPixmap::fromImage(image));
  // The fixed size makes the page scroll instead of squeezing the image, and it is what RefitPlans
  // compares with the size now wanted.
  imPlan->setFixedSize(frame.ImageSize());
  imPlan->show();
  // When RefitPlans calls, Views is mPlanViews itself and this assignment changes nothing.
  mPlanViews = Views;
  mPlanPart = Part;
  mPlanFrame = frame;
  // Made once, with the first drawing, as there is nothing to refit before that. scrPlan owns it.
  if (!mPlanRefit) mPlanRefit = new tResizeWatch(*scrPlan, [this] { RefitPlans(); });
}

bool tPlanDrawings::PlansShown() const {
  // isHidden asks whether the label itself was hidden, so the drawings still count as shown while
  // the whole page is out of sight; isVisible would say no.
  return mDocument.HasShip() && !SailPlanShown() && !imPlan->isHidden() && !mPlanViews.isEmpty();
}

const tShipPart* tPlanDrawings::ShownPlanPart() const { return MastOrSailOf(mDocument.Ship(), mPlanPart); }

void tPlanDrawings::RefitPlans() {
  // A resize that leaves the image size unchanged costs no repainting.
  if (!PlansShown() || PageFrame(*scrPlan, mPlanViews.size()).ImageSize() == imPlan->size()) return;
  DrawPlans(mPlanViews, ShownPlanPart());
}

void tPlanDrawings::Exportplans1Click() {
  // The mode is read once, so the proposed name and the saved content agree even if the mode
  // changes while the dialog is open.
  const bool sailPlan = SailPlanShown();
  if (!sailPlan && !PlansShown()) return;
  if (!dlgExportPlans)
    dlgExportPlans = MakeExportDialog(mWindow, "dlgExportPlans", QStringLiteral("Export plans"), PlanFileFilters,
                                      PlanFileSuffixes());
  const tShip& ship = *mDocument.Ship();
  dlgExportPlans->selectFile(ProposedFileName(ship, sailPlan ? QStringLiteral(" sail plan") : QStringLiteral(" plans")));
  const std::optional<QString> fileName = mPrompter.ChooseFile(*dlgExportPlans);
  // The dialog may run an event loop in which the ship can go or be replaced, so the document is
  // asked again and `ship` is not used from here on.
  if (!fileName || !mDocument.Ship()) return;
  const QString error =
      sailPlan ? SaveSailPlan(*fileName, *mDocument.Ship(), SailPlanPart(), pbSailPlan->size(), pbSailPlan->Title(),
                              pbSailPlan->Viewport())
               : SavePlans(*fileName, *mDocument.Ship(), mPlanViews, ShownPlanPart(), mPlanFrame,
                           scrPlan->palette().color(QPalette::Base));
  if (!error.isEmpty()) mPrompter.ShowError(&mWindow, error);
}

namespace {

QString NoScaleMessage(const QString& text) {
  QStringList scales;
  for (double scale : StandardScales()) scales << ScaleText(scale);
  // Both texts are filled in by one call of arg, so a typed "%2" is quoted as it stands and not
  // replaced by the list of scales.
  return QStringLiteral("\"%1\" is not a scale. Choose one of %2, or type 1:N with N from 1 to 100000.")
      .arg(text, scales.join(QStringLiteral(", ")));
}

}  // namespace

// Exports the sail plan at the chosen scale whichever view is shown. No part is passed on, so the
// selection plays no role here, unlike in Exportplans1Click.
void tPlanDrawings::ExportscaledClick() {
  if (!mDocument.HasShip()) return;
  const std::optional<tScaledPlan> plan = ChosenScale();
  // The scale is checked before the dialog opens, so nobody picks a file for an export that cannot
  // be made.
  if (!plan) return mPrompter.ShowError(&mWindow, NoScaleMessage(cbPlanScale->currentText()));
  if (!dlgExportScaled)
    dlgExportScaled = MakeExportDialog(mWindow, "dlgExportScaled", QStringLiteral("Export plans to scale"),
                                       ScaledPlanFileFilters, ScaledPlanFileSuffixes());
  // "1:50" cannot be part of a file name everywhere.
  dlgExportScaled->selectFile(ProposedFileName(
      *mDocument.Ship(), QStringLiteral(" sail plan ") + ScaleText(plan->Scale).replace(QLatin1Char(':'), QLatin1Char('-'))));
  const std::optional<QString> fileName = mPrompter.ChooseFile(*dlgExportScaled);
  if (!fileName || !mDocument.Ship()) return;
  const QString error = SaveScaledPlans(*fileName, *mDocument.Ship(), nullptr, *plan, ScaledTitle(*plan));
  if (!error.isEmpty()) mPrompter.ShowError(&mWindow, error);
}

// Prints with the printer as it is set up and returns the message instead of showing it; empty
// means success. Scale and ship are checked here too, so it does not rely on PrintplansClick
// having done so.
QString tPlanDrawings::PrintPlans(QPrinter& printer) {
  const std::optional<tScaledPlan> plan = ChosenScale();
  if (!plan) return NoScaleMessage(cbPlanScale->currentText());
  if (!mDocument.Ship()) return QStringLiteral("There is no ship to print.");
  const QString error = PrintScaledPlans(printer, *mDocument.Ship(), nullptr, plan->Scale, ScaledTitle(*plan));
  return error.isEmpty() ? error : QStringLiteral("The plans could not be printed: %1").arg(error);
}

void tPlanDrawings::PrintplansClick() {
  const tShip* ship = mDocument.Ship();
  if (!ship) return;
  const std::optional<tScaledPlan> plan = ChosenScale();
  if (!plan) return mPrompter.ShowError(&mWindow, NoScaleMessage(cbPlanScale->currentText()));
  // Declared before the dialog, which works on this printer and so must be destroyed first.
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(ProposedFileName(*ship, QStringLiteral(" sail plan")));
  // The chosen paper, turned the way that takes fewer pages; the dialog may change both.
  SetScaledPlanPage(printer, *ship, nullptr, *plan, ScaledTitle(*plan));
  QPrintDialog dialog(&printer, &mWindow);
  dialog.setObjectName(QStringLiteral("dlgPrintPlans"));
  if (dialog.exec() != QDialog::Accepted) return;
  // PrintPlans reads the ship and the scale afresh, so the pointer taken before the dialog is not
  // used after it.
  if (const QString error = PrintPlans(printer); !error.isEmpty()) mPrompter.ShowError(&mWindow, error);
}
