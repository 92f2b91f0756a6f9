// The panels of the "Ship" page: their controls, how a control shows a model value and stores it
// back, the change handlers, and the choice of the panel shown.
//
//   fields      the controls of each panel with their scales and model fields
//   layout      CreatePanels
//   filling     ShowPanel, FillHullPanel, FillRudderPanel, FillMastPanel, FillSailPanel
//   handlers    OnHullChange, OnRudderChange, OnMastChange / OnTrimMast,
//               OnSailChange / OnTrimSail / seGroupChange
//
// Spin fields (tNumberField) commit typed text only when it is finished (Enter or leaving the
// field) and only when it is a decimal number of the user's locale within the field's range,
// rounded to the field's unit; anything else is refused visibly and reverts to the shown value. A
// committed edit writes its own field alone, so a model value shown clamped stays in the model
// until that very field is edited.

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSlider>
#include <QSpinBox>
#include <QTreeWidget>
#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <span>
#include <utility>

#include "Format.h"
#include "NamedWidget.h"
#include "NumberField.h"
#include "ShipTree.h"
#include "Text1252.h"
#include "PlanDrawings.h"
#include "PropertyPanels.h"
#include "ShipDocument.h"
#include "SizeChecks.h"

namespace {

// --- fields ----------------------------------------------------------------------------------

// How many control units make one model unit: the panels show decimetres, centimetres, square
// decimetres and tonnes of a model in metres, square metres and kilograms.
enum class tScale {
  Ones,       // as is
  Tenths,     // shown x10, stored /10 (dm of m)
  Hundredths, // shown x100, stored /100 (cm of m, dm^2 of m^2)
  Thousands,  // shown /1000, stored x1000 (t of kg)
};

double ToControlUnits(double model, tScale scale) {
  switch (scale) {
    case tScale::Tenths: return model * 10;
    case tScale::Hundredths: return model * 100;
    case tScale::Thousands: return model / 1000;
    case tScale::Ones: break;
  }
  return model;
}

double ToModelUnits(int value, tScale scale) {
  switch (scale) {
    case tScale::Tenths: return value / 10.0;
    case tScale::Hundredths: return value / 100.0;
    case tScale::Thousands: return value * 1000.0;
    case tScale::Ones: break;
  }
  return value;
}

// The integer a control shows for a value in its units: taken to single precision, rounded to
// the nearest integer with ties to even, and clamped to the control's range. A value with no
// number (a NaN read from a file) shows as the minimum.
int ShownInteger(double value, int minimum, int maximum) {
  if (std::isnan(value)) return minimum;
  if (std::fabs(value) > FLT_MAX) return value > 0 ? maximum : minimum;
  const double rounded = std::nearbyint(static_cast<double>(static_cast<float>(value)));
  return static_cast<int>(std::clamp(rounded, static_cast<double>(minimum), static_cast<double>(maximum)));
}

// One field of a panel: its control (a spin field or a bar) and the model value it edits.
template <class tPart>
struct tField {
  QWidget* Control;
  tScale Scale;
  double (*Get)(const tPart&);
  void (*Set)(tPart&, double);  // the value in model units
};

int ControlValue(const QWidget* control) {
  if (const auto* spin = qobject_cast<const QSpinBox*>(control)) return spin->value();
  return static_cast<const QSlider*>(control)->value();
}

void ShowInControl(QWidget* control, double modelValue, tScale scale) {
  const double value = ToControlUnits(modelValue, scale);
  if (auto* spin = qobject_cast<QSpinBox*>(control)) {
    spin->setValue(ShownInteger(value, spin->minimum(), spin->maximum()));
  } else {
    auto* bar = static_cast<QSlider*>(control);
    bar->setValue(ShownInteger(value, bar->minimum(), bar->maximum()));
  }
}

template <class tPart>
void FillFields(std::span<const tField<tPart>> fields, const tPart& part) {
  for (const tField<tPart>& field : fields) ShowInControl(field.Control, field.Get(part), field.Scale);
}

template <class tPart>
const tField<tPart>* FieldOf(std::span<const tField<tPart>> fields, const QObject* control) {
  for (const tField<tPart>& field : fields)
    if (field.Control == control) return &field;
  return nullptr;
}

// Writes the control's value into the part; false when Sender is none of the fields.
template <class tPart>
bool StoreField(std::span<const tField<tPart>> fields, const QObject* Sender, tPart& part) {
  const tField<tPart>* field = FieldOf(fields, Sender);
  if (!field) return false;
  field->Set(part, ToModelUnits(ControlValue(field->Control), field->Scale));
  return true;
}

std::array<tField<tHull>, 8> HullFields(const tPropertyPanels& w) {
  return {{
      {w.seLength, tScale::Tenths, [](const tHull& h) { return h.Length; }, [](tHull& h, double v) { h.Length = v; }},
      {w.seWidth, tScale::Tenths, [](const tHull& h) { return h.Beam; }, [](tHull& h, double v) { h.Beam = v; }},
      {w.seHeight, tScale::Tenths, [](const tHull& h) { return h.Height; }, [](tHull& h, double v) { h.Height = v; }},
      {w.seThickness, tScale::Hundredths, [](const tHull& h) { return h.Thickness; },
       [](tHull& h, double v) { h.Thickness = v; }},
      {w.tbShape, tScale::Tenths, [](const tHull& h) { return h.ProfileShape; },
       [](tHull& h, double v) { h.ProfileShape = v; }},
      {w.tbSternway, tScale::Tenths, [](const tHull& h) { return h.SternwayFactor; },
       [](tHull& h, double v) { h.SternwayFactor = v; }},
      {w.seBallast, tScale::Thousands, [](const tHull& h) { return h.BallastMass; },
       [](tHull& h, double v) { h.BallastMass = v; }},
      {w.seStores, tScale::Thousands, [](const tHull& h) { return h.StoresMass; },
       [](tHull& h, double v) { h.StoresMass = v; }},
  }};
}

// Derived values the hull panel shows and never stores.
std::array<tField<tHull>, 4> HullReadOnlyFields(const tPropertyPanels& w) {
  constexpr auto none = [](tHull&, double) {};
  return {{
      {w.seStructure, tScale::Thousands, [](const tHull& h) { return h.Mass; }, none},
      {w.seNbDecks, tScale::Ones, [](const tHull& h) { return static_cast<double>(h.DeckCount()); }, none},
      // The ship file keeps no number of guns (the armament counts by its weight): every ship
      // shows none, and typing one in would be kept nowhere.
      {w.seNbGuns, tScale::Ones, [](const tHull&) { return 0.0; }, none},
      {w.seArmament, tScale::Thousands, [](const tHull& h) { return h.ArmamentMass; }, none},
  }};
}

std::array<tField<tRudder>, 1> RudderFields(const tPropertyPanels& w) {
  return {{
      {w.seRudderArea, tScale::Hundredths, [](const tRudder& r) { return r.Area; }, [](tRudder& r, double v) { r.Area = v; }},
  }};
}

std::array<tField<tMast>, 5> MastFields(const tPropertyPanels& w) {
  return {{
      {w.seMastLength, tScale::Tenths, [](const tMast& m) { return m.Length; }, [](tMast& m, double v) { m.Length = v; }},
      {w.seDiametre, tScale::Hundredths, [](const tMast& m) { return m.Diameter; },
       [](tMast& m, double v) { m.Diameter = v; }},
      {w.seMastAngle, tScale::Ones, [](const tMast& m) { return m.AngleDeg(); },
       [](tMast& m, double v) { m.SetAngleDeg(v); }},
      {w.seMastPositionX, tScale::Tenths, [](const tMast& m) { return static_cast<double>(m.Foot.x); },
       [](tMast& m, double v) { m.Foot.x = static_cast<float>(v); }},
      {w.seMastPositionZ, tScale::Tenths, [](const tMast& m) { return static_cast<double>(m.Foot.z); },
       [](tMast& m, double v) { m.Foot.z = static_cast<float>(v); }},
  }};
}

// In the order the sail panel is filled.
std::array<tField<tSail>, 7> SailFields(const tPropertyPanels& w) {
  return {{
      {w.seSailHeight, tScale::Tenths, [](const tSail& s) { return s.Heights[0]; },
       [](tSail& s, double v) { s.Heights[0] = v; }},
      {w.seSailHeadWidth, tScale::Tenths, [](const tSail& s) { return s.HeadWidth; },
       [](tSail& s, double v) { s.HeadWidth = v; }},
      {w.seSailFootWidth, tScale::Tenths, [](const tSail& s) { return s.FootWidth; },
       [](tSail& s, double v) { s.FootWidth = v; }},
      {w.seSailPositionZ, tScale::Tenths, [](const tSail& s) { return static_cast<double>(s.Anchor.z); },
       [](tSail& s, double v) { s.Anchor.z = static_cast<float>(v); }},
      {w.seSailPositionX, tScale::Tenths, [](const tSail& s) { return static_cast<double>(s.Anchor.x); },
       [](tSail& s, double v) { s.Anchor.x = static_cast<float>(v); }},
      {w.seNbReefs, tScale::Ones, [](const tSail& s) { return static_cast<double>(s.ReefCount); },
       [](tSail& s, double v) { s.ReefCount = static_cast<int>(v); }},
      {w.seGroup, tScale::Ones, [](const tSail& s) { return static_cast<double>(s.SailGroup); },
       [](tSail& s, double v) { s.SailGroup = static_cast<int>(v); }},
  }};
}

// The caption of a control's label as words: "Position &X [dm]:" gives "position X".
QString CaptionWords(const QWidget* control) {
  QString caption;
  for (const QLabel* label : control->parentWidget()->findChildren<const QLabel*>())
    if (label->buddy() == control) caption = label->text();
  caption.remove(QLatin1Char('&'));
  const qsizetype unit = caption.indexOf(QLatin1String(" ["));
  if (unit >= 0) caption.truncate(unit);
  if (caption.endsWith(QLatin1Char(':'))) caption.chop(1);
  if (!caption.isEmpty()) caption[0] = caption[0].toLower();
  return caption;
}

// The undo step of a committed edit: "Change mast length", merged with the next edits of the
// same field of the same part.
std::pair<QString, QString> EditStep(const char* partKind, const QString& partKey, const QObject* control) {
  const auto* widget = static_cast<const QWidget*>(control);
  return {QStringLiteral("Change %1 %2").arg(QLatin1String(partKind), CaptionWords(widget)),
          control->objectName() + QLatin1Char('@') + partKey};
}

template <class tPart>
QString IndexKey(const char* kind, const std::vector<std::unique_ptr<tPart>>& parts, const tShipPart* part) {
  const auto found = std::find_if(parts.begin(), parts.end(), [&](const auto& p) { return p.get() == part; });
  return QStringLiteral("%1 %2").arg(QLatin1String(kind)).arg(found - parts.begin());
}

// --- layout ----------------------------------------------------------------------------------

QSpinBox* NewSpin(const char* name, int minimum, int maximum, int initial, int step = 1) {
  auto* spin = Named<tNumberField>(name);
  spin->setRange(minimum, maximum);
  spin->setSingleStep(step);
  spin->setValue(initial);
  // Typed text is committed when finished, never digit by digit ("10" retyped as "20" passes
  // through "0"); refused text reverts to the shown value.
  spin->setKeyboardTracking(false);
  spin->setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
  spin->setAlignment(Qt::AlignRight);
  return spin;
}

// The panel's fields that take typed text.
QList<tNumberField*> EditableFields(const QGroupBox& panel) {
  QList<tNumberField*> fields = panel.findChildren<tNumberField*>();
  fields.removeIf([](const tNumberField* field) { return field->isReadOnly() || !field->isEnabled(); });
  return fields;
}

QSpinBox* NewReadOnlySpin(const char* name, int minimum, int maximum, int initial) {
  QSpinBox* spin = NewSpin(name, minimum, maximum, initial);
  spin->setReadOnly(true);
  spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
  return spin;
}

// A field of tonnes takes up to a thousand million, yet ships weigh a few thousand tonnes: it
// may be narrower than its largest value when the window is narrow.
QSpinBox* WithTonnesWidth(QSpinBox* spin) {
  const int digits = spin->fontMetrics().horizontalAdvance(QStringLiteral("999999"));
  spin->setMinimumWidth(digits + (spin->buttonSymbols() == QAbstractSpinBox::NoButtons ? 8 : 26));
  return spin;
}

QSlider* NewBar(const char* name, int minimum, int maximum, int initial, int tickInterval) {
  auto* bar = Named<QSlider>(name, Qt::Horizontal);
  bar->setRange(minimum, maximum);
  bar->setValue(initial);
  bar->setTickInterval(tickInterval);
  bar->setTickPosition(QSlider::TicksBelow);
  bar->setMinimumWidth(70);
  return bar;
}

// A warning in a field, for a size the model takes but no ship has.
void ShowWarning(QSpinBox* field, bool shown, const QString& text) {
  static_cast<tNumberField*>(field)->ShowWarning(shown ? text : QString());
}

QString Metres(double value) { return QLocale().toString(value, 'f', 2); }

QLineEdit* NewReadOnlyText(const char* name) {
  auto* edit = Named<QLineEdit>(name);
  edit->setReadOnly(true);
  edit->setFocusPolicy(Qt::ClickFocus);
  // As wide as a spin field of the panel: it shows a kind name or an area.
  edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("99999.9")) + 16);
  return edit;
}

// The panels are laid out in columns of captioned fields, three rows high, so that they fit the
// low page they share; a control's tab order follows the columns.
class tPanelGrid {
 public:
  explicit tPanelGrid(QGroupBox* panel) : mGrid(new QGridLayout(panel)) {
    mGrid->setContentsMargins(5, 0, 5, 0);
    mGrid->setHorizontalSpacing(4);
    mGrid->setVerticalSpacing(2);
  }
  // Adds a caption and its field below the previous ones of the column; returns the caption.
  QLabel* Add(const QString& caption, QWidget* field, const char* labelName = nullptr) {
    auto* label = new QLabel(caption);
    if (labelName) label->setObjectName(QString::fromLatin1(labelName));
    label->setBuddy(field);
    // Three rows share the page's height: the fields are as low as their text allows.
    if (!qobject_cast<QSlider*>(field)) field->setFixedHeight(RowHeight(*field));
    mGrid->addWidget(label, mRow, 3 * mColumn);
    mGrid->addWidget(field, mRow, 3 * mColumn + 1);
    ++mRow;
    return label;
  }
  void AddBeside(QWidget* widget) { mGrid->addWidget(widget, mRow - 1, 3 * mColumn + 2); }
  void NextColumn() {
    mGrid->setColumnMinimumWidth(3 * mColumn + 2, ColumnGap);  // a little air between the columns
    ++mColumn;
    mRow = 0;
  }
  ~tPanelGrid() {
    mGrid->setColumnStretch(3 * mColumn + 3, 1);  // the columns stay together on the left
    mGrid->setRowStretch(3, 1);                   // and the rows at the top
  }
  tPanelGrid(const tPanelGrid&) = delete;
  tPanelGrid& operator=(const tPanelGrid&) = delete;

  static int RowHeight(const QWidget& field) { return field.fontMetrics().height() + 6; }

 private:
  static constexpr int ColumnGap = 8;   // px
  QGridLayout* mGrid;
  int mRow = 0;
  int mColumn = 0;
};

constexpr int TonnesMaximum = 1000000000;

QGroupBox* AddPropertyPanel(QGridLayout& page, const char* name, const QString& caption) {
  auto* panel = Named<QGroupBox>(name, caption);
  panel->hide();
  page.addWidget(panel, 0, 0);  // all panels share the page; one is shown at a time
  return panel;
}

}  // namespace

tPropertyPanels::tPropertyPanels(tShipDocument& document, tPlanDrawings& plans, const QTreeWidget& tree, QWidget& page)
    : mDocument(document), mPlans(plans), mTree(tree) {
  setObjectName(QStringLiteral("PropertyPanels"));
  CreatePanels(page);
  // A replaced ship's parts are gone: no panel may write into them.
  connect(&mDocument, &tShipDocument::ShipAboutToBeReplaced, this, [this] { mPanelPart = nullptr; });
  // The report's figures are the chosen physics model's.
  connect(&mDocument, &tShipDocument::ShipChanged, this, [this](tShipChanges changes) {
    if (changes.testFlag(tShipChange::Physics) && !grpShip->isHidden()) mPlans.ShowReport();
  });
}

void tPropertyPanels::CreatePanels(QWidget& page) {
  auto* shipPage = new QGridLayout(&page);
  shipPage->setContentsMargins(2, 1, 2, 1);
  grpHull = AddPropertyPanel(*shipPage, "grpHull", QStringLiteral("Hull"));
  grpShip = AddPropertyPanel(*shipPage, "grpShip", QStringLiteral("Ship"));
  grpMast = AddPropertyPanel(*shipPage, "grpMast", QStringLiteral("Mast"));
  grpSail = AddPropertyPanel(*shipPage, "grpSail", QStringLiteral("Sail"));
  grpRudder = AddPropertyPanel(*shipPage, "grpRudder", QStringLiteral("Rudder"));
  auto* shipButtons = new QHBoxLayout(grpShip);
  btRebuild = Named<QPushButton>("btRebuild", QStringLiteral("&Rebuild 3D ship"));
  btSailGroups = Named<QPushButton>("btSailGroups", QStringLiteral("Assign sail &groups"));
  shipButtons->addWidget(btRebuild);
  shipButtons->addWidget(btSailGroups);
  shipButtons->addStretch(1);
  connect(btSailGroups, &QPushButton::clicked, this, &tPropertyPanels::btSailGroupsClick);
  pnlNoShip = Named<QWidget>("pnlNoShip");
  pnlNoShip->hide();
  shipPage->addWidget(pnlNoShip, 0, 0);

  {
    seLength = NewSpin("seLength", 1, 1000, 1);
    seWidth = NewSpin("seWidth", 1, 1000, 1);
    seHeight = NewSpin("seHeight", 1, 1000, 1);
    seThickness = NewSpin("seThickness", 1, 100, 1);
    tbShape = NewBar("tbShape", 5, 20, 17, 1);
    tbSternway = NewBar("tbSternway", 10, 50, 10, 2);
    seBallast = WithTonnesWidth(NewSpin("seBallast", 0, TonnesMaximum, 1));
    seStores = WithTonnesWidth(NewSpin("seStores", 0, TonnesMaximum, 1));
    seStructure = WithTonnesWidth(NewReadOnlySpin("seStructure", 0, TonnesMaximum, 1));
    seNbDecks = NewReadOnlySpin("seNbDecks", 0, 10, 0);
    seNbGuns = NewReadOnlySpin("seNbGuns", 0, 200, 0);
    seArmament = WithTonnesWidth(NewReadOnlySpin("seArmament", 0, TonnesMaximum, 0));
    tPanelGrid grid(grpHull);
    grid.Add(QStringLiteral("&Length [dm]:"), seLength);
    grid.Add(QStringLiteral("&Beam [dm]:"), seWidth);
    grid.Add(QStringLiteral("&Height [dm]:"), seHeight);
    grid.NextColumn();
    grid.Add(QStringLiteral("&Thickness [cm]:"), seThickness);
    grid.Add(QStringLiteral("&Profile shape:"), tbShape);
    grid.Add(QStringLiteral("Sternway factor:"), tbSternway);
    grid.NextColumn();
    grid.Add(QStringLiteral("Ba&llast weight [tuns]:"), seBallast);
    grid.Add(QStringLiteral("Store weight [tuns]:"), seStores);
    grid.Add(QStringLiteral("Structural weight [tuns]:"), seStructure);
    grid.NextColumn();
    grid.Add(QStringLiteral("Number of decks:"), seNbDecks);
    grid.Add(QStringLiteral("Number of &guns:"), seNbGuns);
    grid.Add(QStringLiteral("Armament [tuns]:"), seArmament);
    for (QSpinBox* spin : {seLength, seWidth, seHeight, seThickness, seBallast, seStores})
      connect(spin, &QSpinBox::valueChanged, this, [this, spin] { OnHullChange(spin); });
    for (QSlider* bar : {tbShape, tbSternway})
      connect(bar, &QSlider::valueChanged, this, [this, bar] { OnHullChange(bar); });
  }
  {
    seRudderArea = NewSpin("seRudderArea", 1, 1000, 100);
    lblRudderArea = Named<QLabel>("lblRudderArea");
    tPanelGrid grid(grpRudder);
    grid.Add(QStringLiteral("Area [sq dm]:"), seRudderArea);
    grid.AddBeside(lblRudderArea);
    connect(seRudderArea, &QSpinBox::valueChanged, this, [this] { OnRudderChange(seRudderArea); });
  }
  {
    seMastLength = NewSpin("seMastLength", 1, 1000, 1);
    seDiametre = NewSpin("seDiametre", 1, 1000, 1);
    seMastAngle = NewSpin("seMastAngle", 0, 180, 90, 5);
    seMastPositionX = NewSpin("seMastPositionX", 0, 1000, 1);
    seMastPositionZ = NewSpin("seMastPositionZ", 0, 1000, 1);
    tPanelGrid grid(grpMast);
    grid.Add(QStringLiteral("&Length [dm]:"), seMastLength);
    grid.Add(QStringLiteral("Diametre [cm]:"), seDiametre);
    grid.Add(QStringLiteral("Angle from the keel [\u00B0]:"), seMastAngle);
    grid.NextColumn();
    grid.Add(QStringLiteral("Position &X [dm]:"), seMastPositionX);
    grid.Add(QStringLiteral("Position &Z [dm]:"), seMastPositionZ);
    for (QSpinBox* spin : {seMastLength, seDiametre})
      connect(spin, &QSpinBox::valueChanged, this, [this, spin] { OnMastChange(spin); });
    for (QSpinBox* spin : {seMastAngle, seMastPositionX, seMastPositionZ})
      connect(spin, &QSpinBox::valueChanged, this, [this, spin] { OnTrimMast(spin); });
  }
  {
    edSailType = NewReadOnlyText("edSailType");
    seSailHeight = NewSpin("seSailHeight", 1, 1000, 1);
    seSailHeadWidth = NewSpin("seSailHeadWidth", 0, 1000, 1);
    seSailFootWidth = NewSpin("seSailFootWidth", 0, 1000, 1);
    seSailPositionX = NewSpin("seSailPositionX", 0, 1000, 1);
    seSailPositionZ = NewSpin("seSailPositionZ", 0, 1000, 1);
    seNbReefs = NewSpin("seNbReefs", 0, 3, 0, 5);
    seGroup = NewSpin("seGroup", 0, 1000, 0);
    edArea = NewReadOnlyText("edArea");
    tPanelGrid grid(grpSail);
    grid.Add(QStringLiteral("Sail type:"), edSailType);
    grid.Add(QStringLiteral("&Height [dm]:"), seSailHeight);
    grid.Add(QStringLiteral("Area [sq m]:"), edArea);
    grid.NextColumn();
    lblSailHeadWidth = grid.Add(QStringLiteral("Hea&d width [dm]:"), seSailHeadWidth, "lblSailHeadWidth");
    grid.Add(QStringLiteral("&Foot width [dm]:"), seSailFootWidth);
    grid.NextColumn();
    grid.Add(QStringLiteral("Position &X [dm]:"), seSailPositionX);
    grid.Add(QStringLiteral("Position &Z [dm]:"), seSailPositionZ);
    grid.NextColumn();
    lblNbReefs = grid.Add(QStringLiteral("Number of reefs:"), seNbReefs, "lblNbReefs");
    grid.Add(QStringLiteral("&Group:"), seGroup);
    for (QSpinBox* spin : {seSailHeight, seSailHeadWidth, seSailFootWidth})
      connect(spin, &QSpinBox::valueChanged, this, [this, spin] { OnSailChange(spin); });
    for (QSpinBox* spin : {seSailPositionX, seSailPositionZ, seNbReefs})
      connect(spin, &QSpinBox::valueChanged, this, [this, spin] { OnTrimSail(spin); });
    connect(seGroup, &QSpinBox::valueChanged, this, [this] { seGroupChange(seGroup); });
  }
}

// --- filling ---------------------------------------------------------------------------------

void tPropertyPanels::FillHullPanel(const tHull& hull) {
  const auto fields = HullFields(*this);
  FillFields<tHull>(fields, hull);
  const auto derived = HullReadOnlyFields(*this);
  FillFields<tHull>(derived, hull);
  // The values stay the ship's: the model computes with them.
  ShowWarning(seHeight, Founders(hull),
              QStringLiteral("She founders: her draught, %1 m, is more than her height.").arg(Metres(hull.Draught)));
  ShowWarning(seThickness, PlankingFillsHull(hull),
              QStringLiteral("Planking %1 m thick fills a hull %2 m wide and %3 m high: nothing is left inside.")
                  .arg(Metres(hull.Thickness), Metres(hull.Beam), Metres(hull.Height)));
}

void tPropertyPanels::FillRudderPanel(const tRudder& rudder) {
  const auto fields = RudderFields(*this);
  FillFields<tRudder>(fields, rudder);
  // The label follows the field even while the panel is filled (the handler's first steps).
  OnRudderChange(seRudderArea);
}

void tPropertyPanels::FillMastPanel(const tMast& mast) {
  const auto fields = MastFields(*this);
  FillFields<tMast>(fields, mast);
  ShowWarning(seDiametre, ThickerThanLong(mast),
              QStringLiteral("The mast is %1 m thick and %2 m long: no spar is as thick as it is long.")
                  .arg(Metres(mast.Diameter), Metres(mast.Length)));
}

void tPropertyPanels::FillSailPanel(const tSail& sail) {
  edSailType->setText(FromWindows1252(std::string(sail.KindName())));
  const auto fields = SailFields(*this);
  FillFields<tSail>(fields, sail);
  edArea->setText(FromWindows1252(FormatFixed(sail.Area, 1, ReportSeparators(QLocale::system()))));

  const int kind = sail.SailKind();
  const bool hasHead = kind != skLateen && kind != skJib;
  for (QWidget* widget : std::initializer_list<QWidget*>{seSailHeadWidth, lblSailHeadWidth, seNbReefs, lblNbReefs})
    widget->setEnabled(hasHead);
  lblSailHeadWidth->setText(kind == skStay || kind == skGaff ? QStringLiteral("Fore height [dm]:")
                                                              : QStringLiteral("Head width [dm]:"));
}

tShipPart* tPropertyPanels::EditedPart(const QGroupBox* Panel) const {
  const tShip* ship = mDocument.Ship();
  if (!ship || Panel->isHidden()) return nullptr;
  tShipPart* part = NodeObject(mTree.currentItem()).Part;
  return part && part == mPanelPart ? part : nullptr;
}

void tPropertyPanels::ShowPanel(QGroupBox* Panel) {
  const QScopedValueRollback<bool> filling(FillingControls, true);
  const QTreeWidgetItem* node = mTree.currentItem();
  tShipPart* part = NodeObject(node).Part;
  // The panel shown always belongs to the selected node, whichever panel was asked for.
  if (dynamic_cast<tHull*>(part)) Panel = grpHull;
  else if (dynamic_cast<tRudder*>(part)) Panel = grpRudder;
  else if (dynamic_cast<tMast*>(part)) Panel = grpMast;
  else if (dynamic_cast<tSail*>(part)) Panel = grpSail;
  else Panel = grpShip;
  mPanelPart = part;

  // The panel keeps showing while it is refilled, so a field being edited keeps the focus.
  for (QGroupBox* panel : {grpHull, grpShip, grpMast, grpSail, grpRudder})
    if (panel != Panel) panel->hide();
  pnlNoShip->hide();
  Panel->setTitle(node ? node->text(0) : QString());
  Panel->show();
  mPlans.HideReport();
  if (Panel == grpShip) {
    mPlans.ShowReport();
  } else if (Panel == grpHull) {
    FillHullPanel(static_cast<const tHull&>(*part));
    mPlans.DrawPlans({LongitudinalPlane, HullTransversalPlane, HullSagittalPlane}, nullptr);
  } else if (Panel == grpRudder) {
    FillRudderPanel(static_cast<const tRudder&>(*part));
  } else if (Panel == grpMast) {
    FillMastPanel(static_cast<const tMast&>(*part));
    mPlans.DrawPlans({SagittalPlane}, part);
  } else {
    FillSailPanel(static_cast<const tSail&>(*part));
    // The rig seen from the side, with the sail outlined.
    mPlans.DrawPlans({SagittalPlane}, part);
  }
}

void tPropertyPanels::ShowSelectedPanel() {
  switch (NodeKind(mTree.currentItem())) {
    case tTreeNodeKind::Ship: ShowPanel(grpShip); break;
    case tTreeNodeKind::Hull: ShowPanel(grpHull); break;
    case tTreeNodeKind::Rudder: ShowPanel(grpRudder); break;
    case tTreeNodeKind::Mast: ShowPanel(grpMast); break;
    case tTreeNodeKind::Sail: ShowPanel(grpSail); break;
    case tTreeNodeKind::None: break;
  }
}

QGroupBox* tPropertyPanels::ShownPanel() const {
  for (QGroupBox* panel : {grpHull, grpShip, grpMast, grpSail, grpRudder})
    if (!panel->isHidden()) return panel;
  return nullptr;
}

bool tPropertyPanels::HasPendingEdit() const {
  const QGroupBox* panel = ShownPanel();
  if (!panel) return false;
  const QList<tNumberField*> fields = EditableFields(*panel);
  return std::any_of(fields.begin(), fields.end(), [](const tNumberField* field) { return field->HasTypedText(); });
}

bool tPropertyPanels::CommitPendingEdit() {
  const QGroupBox* panel = ShownPanel();
  if (!panel) return true;
  // The field's change handler makes the edit; refused text stops the command at the field.
  for (tNumberField* field : EditableFields(*panel))
    if (!field->CommitTypedText()) return false;
  return true;
}

void tPropertyPanels::ShowNoShip() {
  // Nothing is shown for a ship without hull; the page offers New ship and Load ship instead.
  for (QGroupBox* panel : {grpHull, grpShip, grpMast, grpSail, grpRudder}) panel->hide();
  mPanelPart = nullptr;
  mPlans.HideReport();
  pnlNoShip->show();
}

void tPropertyPanels::btSailGroupsClick() {
  tShip* ship = mDocument.Ship();
  if (!ship) return;
  ship->AssignSailGroups();
  mDocument.Edited(tShipChange::Sails, QStringLiteral("Assign sail groups"));
}

// --- handlers --------------------------------------------------------------------------------

void tPropertyPanels::OnHullChange(QObject* Sender) {
  if (FillingControls) return;
  auto* hull = dynamic_cast<tHull*>(EditedPart(grpHull));
  if (!hull) return;
  tShip& ship = *mDocument.Ship();
  const auto fields = HullFields(*this);
  const bool stored = StoreField<tHull>(fields, Sender, *hull);
  ship.Rebuild();
  ship.Step(0.0001);  // recomputes the forces and lays the ship at its new draught
  ShowPanel(grpHull);
  if (stored) {
    const auto [what, key] = EditStep("hull", QStringLiteral("hull"), Sender);
    mDocument.Edited(tShipChange::Shape, what, key);
  } else {
    mDocument.Changed(tShipChange::Shape);
  }
}

void tPropertyPanels::OnRudderChange(QObject* Sender) {
  lblRudderArea->setText(QStringLiteral("= %1 sq m").arg(FromWindows1252(
      FormatGeneral(seRudderArea->value() / 100.0, 1, ReportSeparators(QLocale::system())))));
  if (FillingControls) return;
  auto* rudder = dynamic_cast<tRudder*>(EditedPart(grpRudder));
  if (!rudder) return;
  const auto fields = RudderFields(*this);
  if (!StoreField<tRudder>(fields, Sender, *rudder)) return;
  rudder->Build();  // its mass follows the area
  mDocument.Ship()->RefreshGeometry();
  ShowPanel(grpRudder);
  const auto [what, key] = EditStep("rudder", QStringLiteral("rudder"), Sender);
  mDocument.Edited(tShipChange::Shape, what, key);
}

void tPropertyPanels::OnTrimMast(QObject* Sender) {
  TrimOnly = true;
  OnMastChange(Sender);
}

void tPropertyPanels::OnMastChange(QObject* Sender) {
  // Only the change that set it is light, also when this one is ignored.
  const bool trimOnly = std::exchange(TrimOnly, false);
  if (FillingControls) return;
  auto* mast = dynamic_cast<tMast*>(EditedPart(grpMast));
  if (!mast) return;
  tShip& ship = *mDocument.Ship();
  const float oldX = mast->Foot.x, oldZ = mast->Foot.z;
  const double oldLength = mast->Length;
  const auto fields = MastFields(*this);
  if (!StoreField<tMast>(fields, Sender, *mast)) return;
  // What stands on the mast follows its foot and its nominal top; a new angle alone moves nothing.
  if (mast->Foot.x != oldX || mast->Foot.z != oldZ || mast->Length != oldLength)
    ship.MoveDependents(*mast, static_cast<double>(mast->Foot.x) - oldX, (mast->Foot.z + mast->Length) - (oldZ + oldLength));
  if (trimOnly) {
    ship.RefreshGeometry();
    ship.UpdateSailPlan();  // the shading grid spans the moved sails
  } else {
    ship.Rebuild();
  }
  ShowPanel(grpMast);
  const auto [what, key] = EditStep("mast", IndexKey("mast", ship.Masts, mast), Sender);
  mDocument.Edited(trimOnly ? tShipChange::Positions : tShipChange::Shape, what, key);
}

void tPropertyPanels::OnTrimSail(QObject* Sender) {
  TrimOnly = true;
  OnSailChange(Sender);
}

void tPropertyPanels::seGroupChange(QObject* Sender) { OnTrimSail(Sender); }

void tPropertyPanels::OnSailChange(QObject* Sender) {
  const bool trimOnly = std::exchange(TrimOnly, false);
  if (FillingControls) return;
  auto* sail = dynamic_cast<tSail*>(EditedPart(grpSail));
  if (!sail) return;
  tShip& ship = *mDocument.Ship();
  const auto fields = SailFields(*this);
  if (!StoreField<tSail>(fields, Sender, *sail)) return;
  // Every change of a sail sets its reef heights from its height.
  constexpr std::array<double, 3> reefRatios = {0.9, 0.8, 0.7};
  for (std::size_t reef = 1; reef <= 3; ++reef) sail->Heights[reef] = reefRatios[reef - 1] * sail->Heights[0];
  tShipChanges changes = trimOnly ? tShipChange::Positions : tShipChange::Shape;
  if (trimOnly) {
    ship.RefreshGeometry();
    ship.UpdateSailPlan();  // the shading grid spans the moved sail
  } else {
    ship.Rebuild();
  }
  if (Sender == seGroup) {
    // A new group number rebuilds the groups, and the manoeuvre lists offer them.
    ship.BuildSailGroups();
    changes |= tShipChange::Sails;
  }
  ShowPanel(grpSail);
  const auto [what, key] = EditStep("sail", IndexKey("sail", ship.Sails, sail), Sender);
  mDocument.Edited(changes, what, key);
}
