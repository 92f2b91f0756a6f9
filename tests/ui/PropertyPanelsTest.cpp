// The property panels: what a panel shows of its part, how typed text reaches the model, what an
// edit changes and rebuilds, and that a panel never writes into a part it does not show.

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPalette>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>
#include <cmath>
#include <functional>
#include <optional>
#include <random>

#include "FileNames.h"
#include "NumberField.h"
#include "QtTestFiles.h"
#include "ShipTree.h"
#include "ShipViewerFixture.h"

namespace {

// Drives the property panels and compares their spin fields and bars with the parts of the loaded
// ship, in both directions. StartWith writes a sample, changed if need be, to the file the window
// loads; Select makes a part's node current and shows its panel; then values are set or keys are
// sent, and the model is read directly. Select has to come before an edit, because a panel writes
// only into the part it shows, and tests that depend on focus activate the window first. NodeOf
// walks the whole tree and returns null when no node holds the part.
QTreeWidgetItem* NodeOf(const QTreeWidget& tree, const tShipPart* part) {
  QTreeWidgetItem* found = nullptr;
  // A std::function rather than auto, because the lambda calls itself by name to go down the
  // branches.
  std::function<void(QTreeWidgetItem*)> visit = [&](QTreeWidgetItem* node) {
    if (NodeObject(node).Part == part) found = node;
    for (int i = 0; i < node->childCount(); ++i) visit(node->child(i));
  };
  for (int i = 0; i < tree.topLevelItemCount(); ++i) visit(tree.topLevelItem(i));
  return found;
}

// Looks the control up by its object name. An unknown name or another kind of widget records a
// failure and gives -1, so the test goes on to its own comparison.
int ShownValue(const TdlgShipViewer& window, const QString& control) {
  const auto* widget = window.findChild<const QWidget*>(control);
  if (const auto* spin = qobject_cast<const QSpinBox*>(widget)) return spin->value();
  if (const auto* bar = qobject_cast<const QSlider*>(widget)) return bar->value();
  ADD_FAILURE() << "no spin field or bar " << control.toStdString();
  return -1;
}

// Counts only sails on the named mast, because index-- runs only when the name matches. With index
// 1 the first match compares 1 with 0 and lowers it, and the second match is returned. Null when
// the mast has too few sails.
tSail* SailOn(tShip& ship, const char* mastName, int index = 0) {
  for (const auto& sail : ship.Sails)
    if (sail->Mast->Name == mastName && index-- == 0) return sail.get();
  return nullptr;
}

// Null when no mast has exactly this name. Several callers use the result unchecked, so they rely
// on the names in the sample file.
tMast* MastNamed(tShip& ship, const char* name) {
  for (const auto& mast : ship.Masts)
    if (mast->Name == name) return mast.get();
  return nullptr;
}

class PropertyPanelsTest : public ShipViewerTest {
 protected:
  // Starts the window on the sample, changed by `change` before it is loaded.
  tShip& StartWith(const QString& sample, const std::function<void(tShip&)>& change = {}) {
    // The change is made to a separate ship and reaches the window only through the file, so each
    // changed value has also been written and read once.
    tWorld world;
    tShip ship(world);
    ship.LoadFromFile(QFile::encodeName(CopySample(sample)).toStdString());
    // The default argument is an empty std::function, and calling that would throw.
    if (change) change(ship);
    // Saved as Knorr.ship whatever the sample is. Start() gets no file name, so the file must be
    // in place before it runs.
    ship.SaveToFile(QFile::encodeName(InFolder(QStringLiteral("Knorr.ship"))).toStdString());
    Start();
    return *Window->Document().Ship();
  }

  // Selects the part's node and shows its panel, as a press on the node does.
  void Select(const tShipPart* part, QGroupBox* panel) {
    // A missing node ends only this helper; the test that called it carries on with the panel
    // shown before.
    QTreeWidgetItem* node = NodeOf(*Window->Tree().treeShip, part);
    ASSERT_NE(node, nullptr);
    Window->Tree().treeShip->setCurrentItem(node);
    Window->Panels().ShowPanel(panel);
  }

  // Tests that check focus, or a commit on leaving a field, need an active window. Tests that only
  // call setValue do without it.
  void ShowAndFocus() { ASSERT_TRUE(ShowActive(*Window)); }

  // Types into a spin field as the user does: all its text selected and replaced.
  static void Type(QSpinBox* spin, const QString& text) {
    spin->setFocus();
    spin->selectAll();
    // Delete is what empties the field when the text is empty, since keyClicks then sends nothing.
    QTest::keyClick(spin, Qt::Key_Delete);
    QTest::keyClicks(spin, text);
  }
};

// --- What a panel shows ----------------------------------------------------------------------

struct tShownCase {
  const char* Name;
  std::function<void(tShip&)> Change;  // applied to the Frigate before it is loaded
  // Finds the part in the window's ship. That is another object than the one Change worked on, so
  // a pointer kept from Change would be of no use.
  std::function<tShipPart*(tShip&)> Part;
  const char* Control;
  // In the control's own units: a length of 45.7 m is expected as 457 in a field of decimetres.
  int Expected;
};

// GoogleTest prints parameters through this function, so a failing case appears by its name.
void PrintTo(const tShownCase& c, std::ostream* os) { *os << c.Name; }

class PanelShowsTest : public PropertyPanelsTest, public ::testing::WithParamInterface<tShownCase> {};

// These three have the signature of tShownCase::Part, so the table below can name them directly.
tShipPart* Hull(tShip& s) { return s.Hull.get(); }
tShipPart* Foremast(tShip& s) { return MastNamed(s, "Foremast"); }
tShipPart* ForeSail(tShip& s) { return SailOn(s, "Foremast"); }

TEST_P(PanelShowsTest, TheControlShowsTheModelValueScaledRoundedAndClamped) {
  const tShownCase& c = GetParam();
  tShip& ship = StartWith(QStringLiteral("Frigate.ship"), c.Change);
  tShipPart* part = c.Part(ship);
  ASSERT_NE(part, nullptr);
  // The panel follows from the part's dynamic type, with the rudder as the last choice when it is
  // none of the others.
  QGroupBox* panel = dynamic_cast<tHull*>(part)   ? Window->Panels().grpHull
                     : dynamic_cast<tMast*>(part) ? Window->Panels().grpMast
                     : dynamic_cast<tSail*>(part) ? Window->Panels().grpSail
                                                  : Window->Panels().grpRudder;
  Select(part, panel);
  // The window itself is not shown in this test, so isVisible() would be false. isVisibleTo() asks
  // whether the panel would show along with it.
  EXPECT_TRUE(panel->isVisibleTo(Window.get()));
  EXPECT_EQ(ShownValue(*Window, QString::fromLatin1(c.Control)), c.Expected);
}

// Values are scaled to the control's unit, then ties go to the even number, then the result is
// held within the control's range. A beam of 0.25 m is 2.5 dm and shows 2, a ballast of 3500 kg is
// 3.5 t and shows 4, and a length of 150 m would be 1500 dm but shows the maximum of 1000.
INSTANTIATE_TEST_SUITE_P(
    Fields, PanelShowsTest,
    ::testing::Values(
        tShownCase{"HullLengthInDecimetres", {}, Hull, "seLength", 457},
        tShownCase{"HullBeam", {}, Hull, "seWidth", 122},
        tShownCase{"HullHeight", {}, Hull, "seHeight", 70},
        tShownCase{"ThicknessInCentimetres", {}, Hull, "seThickness", 30},
        tShownCase{"ProfileShapeTimesTen", {}, Hull, "tbShape", 17},
        tShownCase{"SternwayFactorTimesTen", {}, Hull, "tbSternway", 30},
        tShownCase{"BallastInTonnes", {}, Hull, "seBallast", 220},
        tShownCase{"StoresInTonnes", {}, Hull, "seStores", 385},
        tShownCase{"ArmamentInTonnes", {}, Hull, "seArmament", 75},
        tShownCase{"NumberOfDecksIsTheHullsDeckCount", {}, Hull, "seNbDecks", 2},
        tShownCase{"TieRoundsToEven", [](tShip& s) { s.Hull->Beam = 0.25; }, Hull, "seWidth", 2},
        // 57.49999999999999 in double, 57.5 in single precision
        tShownCase{"TieTakenInSinglePrecision", [](tShip& s) { s.Hull->Thickness = 0.575; }, Hull, "seThickness", 58},
        tShownCase{"TonnesTieRoundsToEven", [](tShip& s) { s.Hull->BallastMass = 2500; }, Hull, "seBallast", 2},
        tShownCase{"OddTonnesTieRoundsUp", [](tShip& s) { s.Hull->BallastMass = 3500; }, Hull, "seBallast", 4},
        tShownCase{"LongHullShownAtTheMaximum", [](tShip& s) { s.Hull->Length = 150; }, Hull, "seLength", 1000},
        tShownCase{"FewKilogramsShownAsNoTonne", [](tShip& s) { s.Hull->BallastMass = 400; }, Hull, "seBallast", 0},
        tShownCase{"NotANumberShownAtTheMinimum", [](tShip& s) { s.Hull->Thickness = std::nan(""); }, Hull,
                   "seThickness", 1},
        tShownCase{"RudderAreaInSquareDecimetres", {}, [](tShip& s) -> tShipPart* { return s.Rudder.get(); },
                   "seRudderArea", 650},
        tShownCase{"MastLength", {}, Foremast, "seMastLength", 285},
        tShownCase{"MastDiameterInCentimetres", {}, Foremast, "seDiametre", 85},
        tShownCase{"MastAngleInDegrees", {}, Foremast, "seMastAngle", 90},
        tShownCase{"MastAngleTieToEven", [](tShip& s) { MastNamed(s, "Foremast")->SetAngleDeg(87.5); }, Foremast,
                   "seMastAngle", 88},
        tShownCase{"MastFootX", {}, Foremast, "seMastPositionX", 370},
        tShownCase{"MastFootZ", {}, Foremast, "seMastPositionZ", 8},
        tShownCase{"SailHeight", [](tShip& s) { SailOn(s, "Foremast")->Heights[0] = 7.25; }, ForeSail,
                   "seSailHeight", 72},
        tShownCase{"SailHeadWidth", [](tShip& s) { SailOn(s, "Foremast")->HeadWidth = 12.3; }, ForeSail,
                   "seSailHeadWidth", 123},
        tShownCase{"SailFootWidth", [](tShip& s) { SailOn(s, "Foremast")->FootWidth = 14.56; }, ForeSail,
                   "seSailFootWidth", 146},
        tShownCase{"SailAnchorX", [](tShip& s) { SailOn(s, "Foremast")->Anchor.x = 36.5f; }, ForeSail,
                   "seSailPositionX", 365},
        tShownCase{"SailAnchorZ", [](tShip& s) { SailOn(s, "Foremast")->Anchor.z = 9.0f; }, ForeSail,
                   "seSailPositionZ", 90},
        tShownCase{"SailReefs", [](tShip& s) { SailOn(s, "Foremast")->ReefCount = 2; }, ForeSail, "seNbReefs", 2},
        tShownCase{"SailGroup", [](tShip& s) { SailOn(s, "Foremast")->SailGroup = 7; }, ForeSail, "seGroup", 7}),
    [](const ::testing::TestParamInfo<tShownCase>& info) { return std::string(info.param.Name); });

TEST_F(PropertyPanelsTest, DerivedHullAndSailValuesFollowTheModel) {
  tShip& ship = StartWith(QStringLiteral("Frigate.ship"));
  Select(ship.Hull.get(), Window->Panels().grpHull);
  EXPECT_EQ(Window->Panels().seStructure->value(), qRound(ship.Hull->Mass / 1000));

  tSail& sail = *SailOn(ship, "Foremast");
  Select(&sail, Window->Panels().grpSail);
  // The kind's name is passed with its size, so the conversion does not depend on a terminating
  // zero.
  EXPECT_EQ(Window->Panels().edSailType->text(), QString::fromLatin1(sail.KindName().data(), sail.KindName().size()));
  EXPECT_EQ(Window->Panels().edArea->text(), QString::number(sail.Area, 'f', 1));

  Select(ship.Rudder.get(), Window->Panels().grpRudder);
  EXPECT_EQ(Window->Panels().lblRudderArea->text(), QStringLiteral("= 7 sq m"));  // 6.5 to one digit
  // 250 sq dm is 2.5 sq m and the label says 3. It rounds this tie up, where the spin fields would
  // go to the even 2.
  Window->Panels().seRudderArea->setValue(250);
  EXPECT_EQ(Window->Panels().lblRudderArea->text(), QStringLiteral("= 3 sq m"));
}

struct tKindCase {
  int Kind;
  // Expected enabled state of the head width and reefs fields together with their labels.
  bool HeadAndReefs;
  const char* HeadCaption;
};

class SailKindTest : public PropertyPanelsTest, public ::testing::WithParamInterface<tKindCase> {};

TEST_P(SailKindTest, TheHeadWidthAndReefsFieldsFollowTheKind) {
  const tKindCase& c = GetParam();
  // Each kind is tried as an extra sail on the first mast of the same cutter, with the same sizes,
  // so the kind is the only thing that varies.
  tShip& ship = StartWith(QStringLiteral("Cutter.ship"), [&](tShip& s) {
    tSail& sail = s.AddSail(c.Kind, *s.Masts.front());
    sail.Heights[0] = 5;
    sail.HeadWidth = 2;
    sail.FootWidth = 3;
    sail.Name = "Tested";
  });
  tSail& sail = *ship.Sails.back();
  // Makes sure that the added sail is still the last one, and kept its kind, after the way through
  // the file.
  ASSERT_EQ(sail.SailKind(), c.Kind);
  Select(&sail, Window->Panels().grpSail);
  for (const QWidget* field : {static_cast<QWidget*>(Window->Panels().seSailHeadWidth), static_cast<QWidget*>(Window->Panels().lblSailHeadWidth),
                               static_cast<QWidget*>(Window->Panels().seNbReefs), static_cast<QWidget*>(Window->Panels().lblNbReefs)})
    EXPECT_EQ(field->isEnabled(), c.HeadAndReefs) << field->objectName().toStdString();
  EXPECT_EQ(Window->Panels().lblSailHeadWidth->text(), QString::fromLatin1(c.HeadCaption));
  EXPECT_EQ(Window->Panels().seSailHeadWidth->value(), 20);  // a disabled field still shows its value
}

INSTANTIATE_TEST_SUITE_P(Kinds, SailKindTest,
                         ::testing::Values(tKindCase{skCourse, true, "Head width [dm]:"},
                                           tKindCase{skSquare, true, "Head width [dm]:"},
                                           tKindCase{skStay, true, "Fore height [dm]:"},
                                           tKindCase{skGaff, true, "Fore height [dm]:"},
                                           tKindCase{skLateen, false, "Head width [dm]:"},
                                           tKindCase{skJib, false, "Head width [dm]:"}));

// --- Typed text ------------------------------------------------------------------------------

struct tTypedCase {
  const char* Name;
  const char* Text;
  // 10 stands for a refused text, since no accepted text in the table means 10 m.
  double Height;  // m, after the text is finished with Enter; the sail is 10 m high
};

void PrintTo(const tTypedCase& c, std::ostream* os) { *os << c.Name; }

class TypedTextTest : public PropertyPanelsTest, public ::testing::WithParamInterface<tTypedCase> {};

TEST_P(TypedTextTest, OnlyAFinishedNumberInRangeReachesTheModel) {
  const tTypedCase& c = GetParam();
  tShip& ship = StartWith(QStringLiteral("Cutter.ship"), [](tShip& s) { s.Sails.front()->Heights[0] = 10; });
  tSail& sail = *ship.Sails.front();
  ShowAndFocus();
  Select(&sail, Window->Panels().grpSail);
  Type(Window->Panels().seSailHeight, QString::fromLatin1(c.Text));
  // Keystrokes alone must not reach the model. Otherwise "20" would pass through a height of 2 dm
  // on its way.
  EXPECT_EQ(sail.Heights[0], 10.0) << "committed while typing";
  QTest::keyClick(Window->Panels().seSailHeight, Qt::Key_Return);
  EXPECT_DOUBLE_EQ(sail.Heights[0], c.Height);
  EXPECT_TRUE(std::isfinite(ship.Sails.front()->Area));
}

// The field is in decimetres, so "20" means 2 m. "5000" is refused rather than cut down to the
// maximum, and the sail keeps its 10 m.
INSTANTIATE_TEST_SUITE_P(Texts, TypedTextTest,
                         ::testing::Values(tTypedCase{"Number", "20", 2.0}, tTypedCase{"Empty", "", 10.0},
                                           tTypedCase{"Zero", "0", 10.0}, tTypedCase{"Minus", "-", 10.0},
                                           tTypedCase{"Negative", "-5", 10.0}, tTypedCase{"Letters", "abc", 10.0},
                                           tTypedCase{"BeyondTheMaximum", "5000", 10.0}),
                         [](const ::testing::TestParamInfo<tTypedCase>& info) { return std::string(info.param.Name); });

// Typed text is a decimal number in the field's locale, rounded to the field's unit, or it is
// refused where the user sees it: never read as another number. The hull is 200 dm long.
struct tTypedNumberCase {
  const char* Name;
  const char* Locale;
  const char* Text;
  // An empty optional means a refusal, which the test checks along a different path than an
  // accepted number.
  std::optional<double> Length;  // m; none: refused, the hull keeps its 20 m
};

void PrintTo(const tTypedNumberCase& c, std::ostream* os) { *os << c.Name; }

class TypedNumberTest : public PropertyPanelsTest, public ::testing::WithParamInterface<tTypedNumberCase> {};

TEST_P(TypedNumberTest, IsTakenAsWrittenOrRefusedVisibly) {
  const tTypedNumberCase& c = GetParam();
  tShip& ship = StartWith(QStringLiteral("Cutter.ship"), [](tShip& s) { s.Hull->Length = 20; });
  ShowAndFocus();
  Select(ship.Hull.get(), Window->Panels().grpHull);
  auto& field = static_cast<tNumberField&>(*Window->Panels().seLength);
  // Set after the panel is filled and before typing, so the text is read in the case's locale and
  // not in that of the machine running the test.
  field.setLocale(QLocale(QString::fromLatin1(c.Locale)));
  Type(&field, QString::fromUtf8(c.Text));
  QTest::keyClick(&field, Qt::Key_Return);
  if (c.Length) {
    EXPECT_DOUBLE_EQ(ship.Hull->Length, *c.Length);
    EXPECT_TRUE(field.toolTip().isEmpty()) << field.toolTip().toStdString();
  } else {
    // A refusal leaves the model alone and puts the old number back into the field. The typed text
    // survives only in the tool tip, and the changed background is compared with that of seWidth,
    // a field nobody touched.
    EXPECT_EQ(ship.Hull->Length, 20.0);
    EXPECT_EQ(field.value(), 200);
    EXPECT_EQ(field.text(), QStringLiteral("200"));
    EXPECT_TRUE(field.toolTip().contains(QString::fromUtf8(c.Text).trimmed())) << field.toolTip().toStdString();
    EXPECT_NE(field.palette().color(QPalette::Base), Window->Panels().seWidth->palette().color(QPalette::Base))
        << "the refused field is not marked";
    // Typing again takes the mark away.
    QTest::keyClick(&field, Qt::Key_1);
    EXPECT_TRUE(field.toolTip().isEmpty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TypedNumberTest,
    ::testing::Values(tTypedNumberCase{"Whole", "en_US", "350", 35.0},
                      tTypedNumberCase{"BlanksAround", "en_US", " 350 ", 35.0},
                      tTypedNumberCase{"DecimalRoundedToTheUnit", "en_US", "125.4", 12.5},
                      tTypedNumberCase{"HalfRoundsToEven", "en_US", "12.5", 1.2},
                      tTypedNumberCase{"DecimalComma", "de_DE", "125,6", 12.6},
                      tTypedNumberCase{"Negative", "en_US", "-5", std::nullopt},
                      tTypedNumberCase{"Exponent", "en_US", "3e2", std::nullopt},
                      tTypedNumberCase{"ThousandsSeparator", "en_US", "1,000", std::nullopt},
                      tTypedNumberCase{"OtherLocalesDecimalPoint", "de_DE", "12.5", std::nullopt},
                      tTypedNumberCase{"TwoDecimalPoints", "en_US", "1.2.5", std::nullopt},
                      tTypedNumberCase{"BeyondTheMaximum", "en_US", "1000.6", std::nullopt},
                      tTypedNumberCase{"Letters", "en_US", "12x", std::nullopt},
                      tTypedNumberCase{"Nothing", "en_US", "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PropertyPanelsTest, TypedTextIsCommittedWhenTheFieldIsLeft) {
  tShip& ship = StartWith(QStringLiteral("Cutter.ship"));
  tSail& sail = *ship.Sails.front();
  // Written straight into the window's ship, so it must come before Select, which fills the panel
  // with it.
  sail.SailGroup = 3;
  ShowAndFocus();
  Select(&sail, Window->Panels().grpSail);
  // A negative group would take the sail off every list: the minus is not taken.
  Type(Window->Panels().seGroup, QStringLiteral("-"));
  Type(Window->Panels().seSailFootWidth, QStringLiteral("45"));
  // Typing into the foot width took the focus from the group field, and that finished the edit
  // there: nothing valid was typed, so the group stays 3.
  EXPECT_EQ(sail.SailGroup, 3);
  EXPECT_EQ(Window->Panels().seGroup->value(), 3);
  Type(Window->Panels().seGroup, QStringLiteral("12"));
  EXPECT_EQ(sail.SailGroup, 3) << "committed while typing";
  // Going back to the group field was the moment the foot width was left, so its 45 dm are now in
  // the model while the group's 12 are still pending.
  EXPECT_DOUBLE_EQ(sail.FootWidth, 4.5);
  Window->Panels().seSailPositionX->setFocus();
  EXPECT_EQ(sail.SailGroup, 12);
  EXPECT_TRUE(Window->Panels().seSailPositionX->hasFocus()) << "the refill took the focus the user moved";

  // An arrow step commits at once; the refilled panel leaves the focus in the field.
  const float x = sail.Anchor.x;
  QTest::keyClick(Window->Panels().seSailPositionX, Qt::Key_Up);
  // One arrow step is one unit of the field, 1 dm, hence 0.1 m.
  EXPECT_FLOAT_EQ(sail.Anchor.x, x + 0.1f);
  EXPECT_TRUE(Window->Panels().seSailPositionX->hasFocus());
}

// --- What an edit changes --------------------------------------------------------------------

TEST_F(PropertyPanelsTest, AnEditWritesOnlyItsOwnField) {
  // Both values lie outside what their fields can show, so an edit that wrote the whole panel back
  // would turn them into 100 m and 0 kg.
  tShip& ship = StartWith(QStringLiteral("Frigate.ship"), [](tShip& s) {
    s.Hull->Length = 150;      // shown as 1000 dm
    s.Hull->BallastMass = 400;  // shown as 0 t
  });
  Select(ship.Hull.get(), Window->Panels().grpHull);
  Window->Panels().seWidth->setValue(130);
  EXPECT_DOUBLE_EQ(ship.Hull->Beam, 13.0);
  Window->Panels().seStores->setValue(300);
  EXPECT_DOUBLE_EQ(ship.Hull->StoresMass, 300000.0);
  Window->Panels().tbShape->setValue(12);
  EXPECT_DOUBLE_EQ(ship.Hull->ProfileShape, 1.2);
  // Three other fields were edited and the panel refilled in between, yet the two values shown
  // inexactly are still those from the file.
  EXPECT_EQ(ship.Hull->Length, 150.0);
  EXPECT_EQ(ship.Hull->BallastMass, 400.0);
  EXPECT_EQ(Window->Panels().seLength->value(), 1000);

  // Editing the clamped field itself stores what it shows.
  Window->Panels().seLength->setValue(999);
  // 999 dm is stored as 99.9 m. Setting the 1000 already shown would not do for this check,
  // because a spin box emits no change signal for an equal value.
  EXPECT_DOUBLE_EQ(ship.Hull->Length, 99.9);
  // The refill shows the rebuilt hull.
  EXPECT_EQ(Window->Panels().seStructure->value(), qRound(ship.Hull->Mass / 1000));
}

// On a change the reef heights are set again from the full height, each reef taking off another
// tenth: 10 m gives 9, 8 and 7, and 15 m gives 13.5, 12 and 10.5. The file starts with 9.5, 9 and
// 8.5, so it shows when they are rewritten.
TEST_F(PropertyPanelsTest, ReefHeightsFollowTheSailHeightOnEveryChange) {
  tShip& ship = StartWith(QStringLiteral("Cutter.ship"), [](tShip& s) {
    tSail& sail = *s.Sails.front();
    sail.Heights[0] = 10;
    sail.Heights[1] = 9.5;
    sail.Heights[2] = 9;
    sail.Heights[3] = 8.5;
  });
  tSail& sail = *ship.Sails.front();
  Select(&sail, Window->Panels().grpSail);
  // The foot width has nothing to do with the reefs, which is the point: an edit of another field
  // sets them too. Adding 1 to the shown value makes sure that there is a change to signal.
  Window->Panels().seSailFootWidth->setValue(Window->Panels().seSailFootWidth->value() + 1);
  EXPECT_DOUBLE_EQ(sail.Heights[1], 9.0);
  EXPECT_DOUBLE_EQ(sail.Heights[2], 8.0);
  EXPECT_DOUBLE_EQ(sail.Heights[3], 7.0);
  Window->Panels().seSailHeight->setValue(150);
  EXPECT_DOUBLE_EQ(sail.Heights[0], 15.0);
  EXPECT_DOUBLE_EQ(sail.Heights[1], 13.5);
  EXPECT_DOUBLE_EQ(sail.Heights[2], 12.0);
  EXPECT_DOUBLE_EQ(sail.Heights[3], 10.5);
}

// Heights of everything the foremast carries: its sails' anchors and the feet of its topmasts.
std::vector<float> Dependents(tShip& ship, bool heights) {
  // The order is fixed, sails in ship order and then the two topmast feet, so lists taken before
  // and after an edit can be compared entry by entry.
  std::vector<float> values;
  for (const auto& sail : ship.Sails)
    for (const char* mast : {"Foremast", "Fore topmast", "Fore topgallant mast"})
      if (sail->Mast->Name == mast) values.push_back(heights ? sail->Anchor.z : sail->Anchor.x);
  for (const char* mast : {"Fore topmast", "Fore topgallant mast"})
    values.push_back(heights ? MastNamed(ship, mast)->Foot.z : MastNamed(ship, mast)->Foot.x);
  return values;
}

// Takes the list by value, so the caller's starting values stay as they were for later
// comparisons.
std::vector<float> Shifted(std::vector<float> values, float by) {
  for (float& v : values) v += by;
  return values;
}

TEST_F(PropertyPanelsTest, MastLengthAndPositionMoveWhatStandsOnTheMast) {
  tShip& ship = StartWith(QStringLiteral("Frigate.ship"));
  tMast& foremast = *MastNamed(ship, "Foremast");
  // Two of the values are the topmast feet, so more than four means that at least three sails hang
  // on these masts and the comparisons below have something to compare.
  ASSERT_GT(Dependents(ship, true).size(), 4u);
  const tSail* mainSail = SailOn(ship, "Mainmast");
  // The ship may have no sail on the mainmast. The pointer is then null, and the checks at the end
  // are left out.
  const tVector otherAnchor = mainSail ? mainSail->Anchor : tVector{};
  Select(&foremast, Window->Panels().grpMast);

  // Taken before the first edit. Later checks compare with these same lists, so the shifts add up
  // from here.
  const std::vector<float> z = Dependents(ship, true), x = Dependents(ship, false);
  Window->Panels().seMastLength->setValue(305);  // 28.5 m to 30.5 m
  EXPECT_DOUBLE_EQ(foremast.Length, 30.5);
  // A mast 2 m longer raises everything that stands on it by 2 m, and the positions along the ship
  // stay, as the next check shows.
  EXPECT_EQ(Dependents(ship, true), Shifted(z, 2.0f));
  EXPECT_EQ(Dependents(ship, false), x);

  Window->Panels().seMastAngle->setValue(80);
  EXPECT_NEAR(foremast.AngleDeg(), 80.0, 1e-9);
  // Turning the mast to 80 degrees moves nothing it carries; the heights still show only the 2 m
  // from the length.
  EXPECT_EQ(Dependents(ship, true), Shifted(z, 2.0f));
  EXPECT_EQ(Dependents(ship, false), x);

  Window->Panels().seMastPositionX->setValue(360);  // 37 m to 36 m
  EXPECT_EQ(foremast.Foot.x, 36.0f);
  // Moving the foot from 37 m to 36 m takes the sails and topmasts along by -1 m, while the sail
  // on the mainmast below keeps its place.
  EXPECT_EQ(Dependents(ship, false), Shifted(x, -1.0f));
  if (mainSail) {
    EXPECT_EQ(mainSail->Anchor.x, otherAnchor.x);
    EXPECT_EQ(mainSail->Anchor.z, otherAnchor.z);
  }
}

TEST_F(PropertyPanelsTest, RudderAreaChangeRebuildsTheRudder) {
  tShip& ship = StartWith(QStringLiteral("Frigate.ship"));
  Select(ship.Rudder.get(), Window->Panels().grpRudder);
  // The mass of everything but the rudder, taken before the edit, so the new total can be worked
  // out without knowing the old area.
  const double otherMass = ship.TotalMass - ship.Rudder->Mass;
  Window->Panels().seRudderArea->setValue(300);
  EXPECT_DOUBLE_EQ(ship.Rudder->Area, 3.0);
  // The mass follows from the area as 0.1 * area * 700, so 3 sq m weigh 210 kg. The ship's total
  // has to take up the new mass as well.
  EXPECT_DOUBLE_EQ(ship.Rudder->Mass, 0.1 * 3.0 * 700.0);
  EXPECT_NEAR(ship.TotalMass, otherMass + 210.0, 1e-6 * ship.TotalMass);
}

TEST_F(PropertyPanelsTest, MovingASailUpdatesTheSailPlan) {
  tShip& ship = StartWith(QStringLiteral("Frigate.ship"));
  tSail& sail = *SailOn(ship, "Foremast");
  Select(&sail, Window->Panels().grpSail);
  // The front must start below 90 m, or the check after the move would prove nothing.
  ASSERT_LT(ship.SailPlanFront, 90.0f);
  Window->Panels().seSailPositionX->setValue(1000);  // 100 m, far ahead of the bow
  EXPECT_EQ(sail.Anchor.x, 100.0f);
  EXPECT_GT(ship.SailPlanFront, 90.0f);
}

TEST_F(PropertyPanelsTest, AGroupEditRebuildsTheGroups) {
  tShip& ship = StartWith(QStringLiteral("Frigate.ship"));
  tSail& sail = *SailOn(ship, "Foremast");
  Select(&sail, Window->Panels().grpSail);
  Window->Panels().seGroup->setValue(40);
  EXPECT_EQ(sail.SailGroup, 40);
  // SailGroups is indexed by the group number, so group 40 needs at least 41 entries, the unused
  // numbers in between included.
  ASSERT_GT(ship.SailGroups.size(), 40u);
  EXPECT_EQ(ship.SailGroups[40], std::vector<tSail*>{&sail});
  // The manoeuvre lists offer the new group.
  EXPECT_EQ(Window->Simulation().cbObject1->count(), ship.SailCount() + static_cast<int>(ship.SailGroups.size()));
  // The groups follow the sails in the list, and 40 is the highest number, so its entry is the
  // last one.
  EXPECT_EQ(Window->Simulation().cbObject1->itemText(Window->Simulation().cbObject1->count() - 1),
            QStringLiteral("Sail grp 40: ") + QString::fromStdString(sail.Name));
}

// --- A panel edits only the part it shows ----------------------------------------------------

TEST_F(PropertyPanelsTest, APanelNeverWritesIntoAPartItDoesNotShow) {
  tShip& ship = StartWith(QStringLiteral("Frigate.ship"));
  tSail& sail = *SailOn(ship, "Foremast");
  const double length = ship.Hull->Length, beam = ship.Hull->Beam, height = sail.Heights[0];
  Select(&sail, Window->Panels().grpSail);

  // The selection moves to the hull without the panel being refilled.
  {
    // With the tree's signals blocked the panel does not hear of the new selection and still shows
    // the sail. The braces end the blocking before the fields are edited.
    const QSignalBlocker quiet(Window->Tree().treeShip);
    Window->Tree().treeShip->setCurrentItem(NodeOf(*Window->Tree().treeShip, ship.Hull.get()));
  }
  Window->Panels().seSailHeight->setValue(Window->Panels().seSailHeight->value() + 10);
  Window->Panels().seSailPositionX->setValue(Window->Panels().seSailPositionX->value() + 10);
  EXPECT_EQ(ship.Hull->Length, length);
  EXPECT_EQ(ship.Hull->Beam, beam);
  // The edits are dropped altogether: they go neither into the selected hull nor into the sail the
  // fields still describe.
  EXPECT_EQ(sail.Heights[0], height);

  // A sail handler run while the hull panel shows does nothing either.
  Window->Panels().ShowPanel(Window->Panels().grpHull);
  // The handlers are called directly, since the sail's fields are hidden now and no user could
  // reach them.
  Window->Panels().OnSailChange(Window->Panels().seSailHeight);
  Window->Panels().OnTrimSail(Window->Panels().seSailPositionX);
  EXPECT_EQ(ship.Hull->Length, length);
  EXPECT_EQ(sail.Heights[0], height);
  // The trim handler must not leave this flag set when it returns without doing anything, as it
  // would still be there for the next edit.
  EXPECT_FALSE(Window->Panels().TrimOnly);
}

TEST_F(PropertyPanelsTest, ThePanelShownIsTheSelectedNodes) {
  tShip& ship = StartWith(QStringLiteral("Frigate.ship"));
  // The current node decides which panel appears, and the panel passed to ShowPanel does not
  // override it. The random edits below rely on this when they ask for grpShip each time.
  Window->Tree().treeShip->setCurrentItem(NodeOf(*Window->Tree().treeShip, ship.Hull.get()));
  Window->Panels().ShowPanel(Window->Panels().grpSail);
  EXPECT_TRUE(Window->Panels().grpHull->isVisibleTo(Window.get()));
  EXPECT_FALSE(Window->Panels().grpSail->isVisibleTo(Window.get()));
  EXPECT_EQ(Window->Panels().grpHull->title(), QStringLiteral("Hull"));
}

// The ship file keeps no number of guns: the field shows the current ship's none, never a
// count typed for the ship before, and takes no typing that would be kept nowhere.
TEST_F(PropertyPanelsTest, NumberOfGunsShowsTheCurrentShipsNone) {
  tShip& frigate = StartWith(QStringLiteral("Frigate.ship"));
  ShowAndFocus();
  Select(frigate.Hull.get(), Window->Panels().grpHull);
  Type(Window->Panels().seNbGuns, QStringLiteral("24"));
  QTest::keyClick(Window->Panels().seNbGuns, Qt::Key_Return);
  Window->Document().Load(CopySample(QStringLiteral("Cog.ship")));
  // The hull is fetched again from the document, because `frigate` refers to the ship that was
  // there before the load.
  Select(Window->Document().Ship()->Hull.get(), Window->Panels().grpHull);
  EXPECT_EQ(Window->Panels().seNbGuns->value(), 0);
  EXPECT_TRUE(Window->Panels().seNbGuns->isReadOnly());
}

// A size the model can take but no ship has is taken, with a warning at its field that goes
// once the size makes sense again.
TEST_F(PropertyPanelsTest, ImpossibleSizesAreTakenWithAWarningAtTheField) {
  tShip& ship = StartWith(QStringLiteral("Cutter.ship"));
  ShowAndFocus();
  tPropertyPanels& panels = Window->Panels();
  // Warning() belongs to tNumberField, so the cast holds only for panel fields of that class.
  const auto warned = [](QSpinBox* field) { return !static_cast<tNumberField*>(field)->Warning().isEmpty(); };
  Select(ship.Hull.get(), panels.grpHull);
  ASSERT_FALSE(warned(panels.seHeight) || warned(panels.seThickness));

  // A 100 cm plank on a 1 dm hull.
  panels.seHeight->setValue(1);
  // 100 cm is 1 m of plank on a hull 0.1 m high. Both numbers lie within their fields' ranges, so
  // they are stored as typed and only the warning tells.
  panels.seThickness->setValue(100);
  EXPECT_EQ(ship.Hull->Thickness, 1.0);
  EXPECT_EQ(ship.Hull->Height, 0.1);
  EXPECT_TRUE(warned(panels.seThickness));
  panels.seThickness->setValue(2);
  EXPECT_FALSE(warned(panels.seThickness));

  // Ballast enough to sink her.
  panels.seHeight->setValue(30);
  // With a height of 3 m the hull is plausible again, so the warning expected below comes from the
  // ballast alone.
  ASSERT_FALSE(warned(panels.seHeight)) << "draught " << ship.Hull->Draught;
  // A million tonnes, stored as 1e9 kg. The warning appears at the height field, not at the
  // ballast that was edited.
  panels.seBallast->setValue(1000000);
  EXPECT_EQ(ship.Hull->BallastMass, 1e9);
  EXPECT_TRUE(warned(panels.seHeight));
  EXPECT_TRUE(static_cast<tNumberField*>(panels.seHeight)->Warning().contains(QStringLiteral("founders")));

  tMast& mast = *ship.Masts.front();
  Select(&mast, panels.grpMast);
  EXPECT_FALSE(warned(panels.seDiametre));
  panels.seMastLength->setValue(5);
  // 60 cm of diameter on a mast of 5 dm makes it thicker than it is long. The length is set first,
  // so the warning is due once the diameter follows.
  panels.seDiametre->setValue(60);
  EXPECT_EQ(mast.Diameter, 0.6);
  EXPECT_TRUE(warned(panels.seDiametre));
}

// The 150 m hull is shown as 1000 dm, so a fill that wrote its fields back would store 100 m.
// Saving before and after filling every part's panel and comparing the bytes would also show a
// change in any other value the file holds.
TEST_F(PropertyPanelsTest, FillingAPanelChangesNothing) {
  tShip& ship = StartWith(QStringLiteral("Frigate.ship"), [](tShip& s) { s.Hull->Length = 150; });
  ship.SaveToFile(LocalFileName(InFolder(QStringLiteral("before.ship"))));
  const QByteArray before = Contents(InFolder(QStringLiteral("before.ship")));
  for (const auto& sail : ship.Sails) Select(sail.get(), Window->Panels().grpSail);
  for (const auto& mast : ship.Masts) Select(mast.get(), Window->Panels().grpMast);
  Select(ship.Hull.get(), Window->Panels().grpHull);
  Select(ship.Rudder.get(), Window->Panels().grpRudder);
  ship.SaveToFile(QFile::encodeName(InFolder(QStringLiteral("after.ship"))).toStdString());
  QFile after(InFolder(QStringLiteral("after.ship")));
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  EXPECT_EQ(after.readAll(), before);
  // The flag must be down again after the last fill.
  EXPECT_FALSE(Window->Panels().FillingControls);
}

// --- Random edits ----------------------------------------------------------------------------

// A panel field as the user sees it: which model value it shows, in which units.
struct tEditedField {
  const char* Control;
  // Multiplying a model value by this gives the control's number: 1e-3 turns 2500 kg into 2.5 t,
  // and 10 turns metres into decimetres.
  double Factor;  // control units per model unit
  std::function<double(const tShipPart&)> Value;
};

const std::vector<tEditedField>& FieldsOf(const tShipPart& part) {
  // Each helper turns a member pointer into a function reading that member. The static_cast is
  // valid only for parts of that type, which holds as long as a list is used with the part it was
  // returned for.
  const auto hull = [](double tHull::*field) { return [field](const tShipPart& p) { return static_cast<const tHull&>(p).*field; }; };
  const auto mast = [](double tMast::*field) { return [field](const tShipPart& p) { return static_cast<const tMast&>(p).*field; }; };
  const auto sail = [](double tSail::*field) { return [field](const tShipPart& p) { return static_cast<const tSail&>(p).*field; }; };
  // The lists are built on the first call and live until the program ends, so returning a
  // reference to them is sound.
  static const std::vector<tEditedField> hullFields = {
      {"seLength", 10, hull(&tHull::Length)},          {"seWidth", 10, hull(&tHull::Beam)},
      {"seHeight", 10, hull(&tHull::Height)},          {"seThickness", 100, hull(&tHull::Thickness)},
      {"tbShape", 10, hull(&tHull::ProfileShape)},     {"tbSternway", 10, hull(&tHull::SternwayFactor)},
      {"seBallast", 1e-3, hull(&tHull::BallastMass)},  {"seStores", 1e-3, hull(&tHull::StoresMass)}};
  static const std::vector<tEditedField> rudderFields = {
      {"seRudderArea", 100, [](const tShipPart& p) { return static_cast<const tRudder&>(p).Area; }}};
  static const std::vector<tEditedField> mastFields = {
      {"seMastLength", 10, mast(&tMast::Length)},
      {"seDiametre", 100, mast(&tMast::Diameter)},
      {"seMastAngle", 1, [](const tShipPart& p) { return p.AngleDeg(); }},
      {"seMastPositionX", 10, [](const tShipPart& p) { return double{static_cast<const tMast&>(p).Foot.x}; }},
      {"seMastPositionZ", 10, [](const tShipPart& p) { return double{static_cast<const tMast&>(p).Foot.z}; }}};
  static const std::vector<tEditedField> sailFields = {
      {"seSailHeight", 10, [](const tShipPart& p) { return static_cast<const tSail&>(p).Heights[0]; }},
      {"seSailHeadWidth", 10, sail(&tSail::HeadWidth)},
      {"seSailFootWidth", 10, sail(&tSail::FootWidth)},
      {"seSailPositionX", 10, [](const tShipPart& p) { return double{static_cast<const tSail&>(p).Anchor.x}; }},
      {"seSailPositionZ", 10, [](const tShipPart& p) { return double{static_cast<const tSail&>(p).Anchor.z}; }},
      {"seNbReefs", 1, [](const tShipPart& p) { return double(static_cast<const tSail&>(p).ReefCount); }},
      {"seGroup", 1, [](const tShipPart& p) { return double(static_cast<const tSail&>(p).SailGroup); }}};
  // Chooses by dynamic type, and whatever is no hull, rudder or mast is taken for a sail. A new
  // kind of part needs a line of its own here, or it would be cast to tSail.
  if (dynamic_cast<const tHull*>(&part)) return hullFields;
  if (dynamic_cast<const tRudder*>(&part)) return rudderFields;
  if (dynamic_cast<const tMast*>(&part)) return mastFields;
  return sailFields;
}

// Random panel edits on the sample ships: typed text of digits, signs, blanks and letters
// finished with Enter or by leaving the field, arrow steps and bar moves. After each, the edited
// value is the model's or was refused, no value has become undefined, and the ship file reads
// back as written.
TEST_F(PropertyPanelsTest, RandomPanelEditsKeepTheModelDefinedAndTheFileInStep) {
  const QStringList samples = {"Knorr.ship", "Cog.ship", "Caravel.ship", "Cutter.ship", "Brig.ship", "Xebec.ship", "Frigate.ship"};
  // 13 of the 22 characters are digits, four of them zeros, so valid numbers, plain zeros and
  // leading zeros all turn up often among the broken texts.
  const QString alphabet = QStringLiteral("0123456789000-+ .,eE\u00B0x");
  // The fixed seed repeats the same edits on each run with the same standard library, so a failure
  // can be reproduced.
  std::mt19937 random(20261215);
  // Gives 0 to count - 1, so the count must be at least 1.
  const auto pick = [&](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };
  constexpr int EditsPerShip = 150;

  for (const QString& sample : samples) {
    SCOPED_TRACE(sample.toStdString());
    tShip& ship = StartWith(sample);
    ShowAndFocus();
    int committed = 0;
    // Stops at the first failure, so the report shows the edit that caused it and not the ones
    // that followed from it.
    for (int edit = 0; edit < EditsPerShip && !HasFailure(); ++edit) {
      std::vector<tShipPart*> parts = {ship.Hull.get(), ship.Rudder.get()};
      for (const auto& mast : ship.Masts) parts.push_back(mast.get());
      for (const auto& sail : ship.Sails) parts.push_back(sail.get());
      tShipPart& part = *parts[static_cast<std::size_t>(pick(static_cast<int>(parts.size())))];
      Select(&part, Window->Panels().grpShip);  // the panel of the node's part is shown, whichever is asked for
      const std::vector<tEditedField>& fields = FieldsOf(part);
      const tEditedField& field = fields[static_cast<std::size_t>(pick(static_cast<int>(fields.size())))];
      auto* control = Window->findChild<QWidget*>(QString::fromLatin1(field.Control));
      ASSERT_NE(control, nullptr);
      // A disabled field, such as the reefs of a jib, cannot be edited by a user. The round still
      // counts towards the 150.
      if (!control->isEnabled()) continue;
      const double before = field.Value(part);
      auto* spin = qobject_cast<QSpinBox*>(control);

      QString typed;
      // For a spin field, 0 is an arrow step, 1 is typed text ended with Enter, and 2 is typed
      // text ended by moving the focus to the tree. Bars get a key press whichever number comes
      // up.
      const int action = pick(3);
      if (!spin) {
        control->setFocus();
        QTest::keyClick(control, pick(2) ? Qt::Key_Right : Qt::Key_PageDown);
      } else if (action == 0) {
        QTest::keyClick(spin, pick(2) ? Qt::Key_Up : Qt::Key_Down);
      } else {
        // pick(7) gives lengths from 0 to 6, so an empty field is among the texts tried.
        for (int length = pick(7); length > 0; --length) typed += alphabet[pick(static_cast<int>(alphabet.size()))];
        Type(spin, typed);
        if (action == 1) QTest::keyClick(spin, Qt::Key_Return);
        else Window->Tree().treeShip->setFocus();
      }
      // Set only now, because the typed text has to be known, but ahead of the checks, so each of
      // their failures names the edit.
      SCOPED_TRACE(QStringLiteral("edit %1: %2 of %3 with \"%4\"").arg(edit).arg(QLatin1String(field.Control), part.Name.c_str(), typed).toStdString());

      const double after = field.Value(part);
      const int shown = spin ? spin->value() : static_cast<QSlider*>(control)->value();
      // The model is compared with the control only after a change. An untouched value may differ
      // from what is shown, by rounding or because it lies outside the control's range.
      if (after != before) {
        ++committed;
        // What changed is what the field shows, in model units.
        EXPECT_NEAR(after * field.Factor, shown, 1e-3 * std::max(1.0, std::fabs(after * field.Factor)));
      }
      if (spin) {
        // Whatever was typed, the field must end up showing its value as a plain number: accepted
        // text is replaced by the rounded number and refused text by the old one.
        EXPECT_EQ(spin->text(), QString::number(spin->value())) << "text left unfinished";
        EXPECT_GE(shown, spin->minimum());
        EXPECT_LE(shown, spin->maximum());
      }
      EXPECT_TRUE(std::isfinite(ship.TotalMass));
      for (const auto& sail : ship.Sails) EXPECT_TRUE(std::isfinite(sail->Area) && sail->Heights[0] > 0) << sail->Name;
      ExpectSaveLoadSave(ship);
    }
    // More than 37 of the 150 edits must have changed a value. If nearly all were refused, the
    // checks above would pass without having tested much.
    EXPECT_GT(committed, EditsPerShip / 4) << "the edits hardly reached the ship";
  }
}

// --- Layout ----------------------------------------------------------------------------------

TEST_F(PropertyPanelsTest, EveryFieldFitsItsPanelInTheWindowsFirstSize) {
  tShip& ship = StartWith(QStringLiteral("Frigate.ship"));
  ShowAndFocus();
  const std::vector<std::pair<tShipPart*, QGroupBox*>> panels = {{ship.Hull.get(), Window->Panels().grpHull},
                                                                 {ship.Rudder.get(), Window->Panels().grpRudder},
                                                                 {ship.Masts.front().get(), Window->Panels().grpMast},
                                                                 {ship.Sails.front().get(), Window->Panels().grpSail}};
  EXPECT_LE(Window->minimumSizeHint().width(), 763);
  for (const auto& [part, panel] : panels) {
    Select(part, panel);
    // Lets the layout requests of the newly shown panel run, because the geometry read next would
    // otherwise be the old one.
    QApplication::processEvents();
    const QRect inside = panel->contentsRect();
    // Only direct children, since geometry() is relative to the parent and so compares with the
    // panel's contentsRect().
    for (const QWidget* child : panel->findChildren<const QWidget*>(Qt::FindDirectChildrenOnly)) {
      const QRect place = child->geometry();
      EXPECT_TRUE(inside.contains(place)) << child->objectName().toStdString() << " of "
                                          << panel->objectName().toStdString();
      EXPECT_GE(place.height(), child->fontMetrics().height() + 4) << child->objectName().toStdString();
      if (const auto* spin = qobject_cast<const QSpinBox*>(child)) {
        // The value shown is not cut (fields of tonnes are narrower than their largest value).
        const int buttons = spin->buttonSymbols() == QAbstractSpinBox::NoButtons ? 0 : 16;
        // Room for the text shown, 16 pixels for the arrow buttons if there are any, and 6 to
        // spare.
        EXPECT_GE(place.width(), spin->fontMetrics().horizontalAdvance(spin->text()) + buttons + 6)
            << spin->objectName().toStdString();
      } else {
        EXPECT_GE(place.width(), child->minimumSizeHint().width()) << child->objectName().toStdString();
      }
      if (const auto* label = qobject_cast<const QLabel*>(child)) {
        // Stricter than the minimum checked above: a label needs its full preferred width, so that
        // its text is not cut.
        EXPECT_GE(place.width(), label->sizeHint().width()) << label->text().toStdString();
      }
    }
  }
}

}  // namespace
