// The tree editor driven as a user drives it: presses, drags, keys and the popup menu on the
// tree of a small test ship, with the ship, the tree and the panel checked after each.

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <random>

#include "ShipFile.h"
#include "ShipTree.h"
#include "ShipViewerFixture.h"
#include "Text1252.h"

namespace {

// Masts by index into the test ship's list, as the test ship is built.
struct tMastSpec {
  const char* Name;
  tVector Foot;
  double Length;
  double Diameter;
  int Supporting;  // -1: on the hull
};

struct tSailSpec {
  int Kind;
  int Mast;
};

// The default hull (20 x 4 x 2 m) and rudder with the given masts and sails.
void BuildTestShip(tShip& ship, const std::vector<tMastSpec>& masts, const std::vector<tSailSpec>& sails) {
  BuildDefaultShip(ship);
  ship.Name = "Test ship";
  for (const tMastSpec& spec : masts) {
    tMast& mast = ship.AddMast(nullptr);
    mast.Name = spec.Name;
    mast.Foot = spec.Foot;
    mast.Length = spec.Length;
    mast.Diameter = spec.Diameter;
  }
  for (std::size_t i = 0; i < masts.size(); ++i)
    if (masts[i].Supporting >= 0)
      ship.Masts[i]->SupportingMast = ship.Masts[static_cast<std::size_t>(masts[i].Supporting)].get();
  for (const tSailSpec& spec : sails) {
    tSail& sail = ship.AddSail(spec.Kind, *ship.Masts[static_cast<std::size_t>(spec.Mast)]);
    sail.FootWidth = sail.HeadWidth = 4.0;
    sail.Heights = {6.0, 5.0, 4.0, 3.0};
    sail.Anchor = sail.Mast->Foot + tVector{0.3f, 0.0f, 5.0f, 0.0f};
  }
  ship.Rebuild();
}

// Main (foot (5, 0, 2), 20 m, upright) carrying a square sail and a gaff sail, and Fore (foot
// (12, 0, 3)) carrying a jib.
const std::vector<tMastSpec> TwoMasts = {{"Main", {5.0f, 0.0f, 2.0f, 0.0f}, 20.0, 0.4, -1},
                                         {"Fore", {12.0f, 0.0f, 3.0f, 0.0f}, 15.0, 0.3, -1}};
const std::vector<tSailSpec> TwoMastSails = {{skSquare, 0}, {skGaff, 0}, {skJib, 1}};

// Every mast and sail has exactly one node, under the node of what it hangs on (a mast may also
// hang under the root), mast IDs are their places, and no node carries anything else.
void ExpectVector(const tVector& actual, const tVector& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5);
  EXPECT_NEAR(actual.y, expected.y, 1e-5);
  EXPECT_NEAR(actual.z, expected.z, 1e-5);
}

QStringList Texts(const QTreeWidgetItem* node) {
  QStringList texts;
  for (int i = 0; node && i < node->childCount(); ++i) texts << node->child(i)->text(0);
  return texts;
}

}  // namespace

class TreeEditorTest : public ShipViewerTest {
 protected:
  // Starts the window on the ship built from the specs, as the start-up ship.
  TdlgShipViewer& StartWith(const std::vector<tMastSpec>& masts, const std::vector<tSailSpec>& sails) {
    tWorld world;
    tShip ship(world);
    BuildTestShip(ship, masts, sails);
    ship.SaveToFile(QFile::encodeName(InFolder(QStringLiteral("Knorr.ship"))).toStdString());
    TdlgShipViewer& window = Start();
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    return window;
  }

  QTreeWidget& Tree() { return *Window->Tree().treeShip; }
  QWidget& Viewport() { return *Window->Tree().treeShip->viewport(); }
  QTreeWidgetItem* Root() { return Tree().topLevelItem(0); }
  QTreeWidgetItem* NodeOf(const tShipPart* part) { return FindPartNode(Tree(), part); }
  tMast* Mast(int i) { return Window->Document().Ship()->Masts[static_cast<std::size_t>(i)].get(); }
  tSail* Sail(int i) { return Window->Document().Ship()->Sails[static_cast<std::size_t>(i)].get(); }

  // A point on the node's text; long names reach beyond the narrow tree.
  QPoint Centre(QTreeWidgetItem* node) {
    Tree().scrollToItem(node);
    const QRect rect = Tree().visualItemRect(node);
    return {std::min(rect.left() + 12, Viewport().width() - 2), rect.center().y()};
  }
  void Press(QTreeWidgetItem* node, Qt::MouseButton button = Qt::LeftButton) {
    const QPoint at = Centre(node);
    QTest::mousePress(&Viewport(), button, Qt::NoModifier, at);
    QTest::mouseRelease(&Viewport(), button, Qt::NoModifier, at);
    if (Window->Tree().poptreeShip->isVisible()) Window->Tree().poptreeShip->hide();
  }
  void MoveHeld(const QPoint& to) {
    QMouseEvent move(QEvent::MouseMove, QPointF(to), Viewport().mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Viewport(), &move);
  }
  // Presses on `from`, moves past the drag distance and on to `to` (none: outside every node),
  // and releases there.
  void Drag(QTreeWidgetItem* from, QTreeWidgetItem* to) {
    const QPoint start = Centre(from);
    const QPoint end = to ? Centre(to) : QPoint(Viewport().width() / 2, Viewport().height() - 2);
    QTest::mousePress(&Viewport(), Qt::LeftButton, Qt::NoModifier, start);
    MoveHeld(start + QPoint(QApplication::startDragDistance() + 2, 0));
    EXPECT_TRUE(Window->Tree().DraggingSail);
    MoveHeld(end);
    QTest::mouseRelease(&Viewport(), Qt::LeftButton, Qt::NoModifier, end);
    EXPECT_FALSE(Window->Tree().DraggingSail);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  }

  const QGroupBox* ShownPanel() {
    const QGroupBox* shown = nullptr;
    for (const QGroupBox* panel : {Window->Panels().grpShip, Window->Panels().grpHull, Window->Panels().grpRudder, Window->Panels().grpMast, Window->Panels().grpSail})
      if (panel->isVisibleTo(Window.get())) {
        EXPECT_EQ(shown, nullptr) << "two panels shown";
        shown = panel;
      }
    return shown;
  }
  // The panel shown is the one of the selected node, titled with its text.
  void ExpectPanelOf(QTreeWidgetItem* node, const QGroupBox* panel) {
    EXPECT_EQ(Tree().currentItem(), node);
    EXPECT_EQ(ShownPanel(), panel);
    if (panel) {
      EXPECT_EQ(panel->title(), node->text(0));
    }
  }

  std::string SavedText() { return FormatShipFile(*Window->Document().Ship()); }
  // The manoeuvre lists name every sail of the ship, in its order, before the sail groups.
  void ExpectListedSails() {
    QStringList expected, listed;
    for (const auto& sail : Window->Document().Ship()->Sails) expected << FromWindows1252(sail->Name);
    for (const QComboBox* list : {Window->Simulation().cbObject1, Window->Simulation().cbObject2, Window->Simulation().cbObject3}) {
      listed.clear();
      for (int i = 0; i < std::min(list->count(), Window->Document().Ship()->SailCount()); ++i) listed << list->itemText(i);
      EXPECT_EQ(listed, expected) << list->objectName().toStdString();
    }
  }
  // The in-place editor of a node's text, while one is open (closed ones linger until deleted).
  QLineEdit* OpenEditor() {
    for (QLineEdit* editor : Viewport().findChildren<QLineEdit*>())
      if (editor->isVisible()) return editor;
    return nullptr;
  }
};

TEST_F(TreeEditorTest, PopupEnablesItsItemsByTheKindOfTheNode) {
  StartWith(TwoMasts, TwoMastSails);
  struct tCase {
    const char* Node;
    std::function<QTreeWidgetItem*()> Find;
    bool Opens, NewMast, NewSail, Delete;
  };
  const std::vector<tCase> cases = {
      {"ship", [&] { return Root(); }, true, true, false, false},
      {"mast", [&] { return NodeOf(Mast(0)); }, true, true, true, true},
      {"sail", [&] { return NodeOf(Sail(0)); }, true, false, false, true},
      {"hull", [&] { return NodeOf(Window->Document().Ship()->Hull.get()); }, false, false, false, false},
      {"rudder", [&] { return NodeOf(Window->Document().Ship()->Rudder.get()); }, false, false, false, false},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.Node);
    QTreeWidgetItem* node = c.Find();
    QTest::mousePress(&Viewport(), Qt::RightButton, Qt::NoModifier, Centre(node));
    EXPECT_EQ(Tree().currentItem(), node);
    EXPECT_EQ(Window->Tree().poptreeShip->isVisible(), c.Opens);
    if (c.Opens) {
      EXPECT_EQ(Window->Tree().popNewmast->isEnabled(), c.NewMast);
      EXPECT_EQ(Window->Tree().popNewsail->menuAction()->isEnabled(), c.NewSail);
      EXPECT_EQ(Window->Tree().popDelete->isEnabled(), c.Delete);
    }
    QTest::mouseRelease(&Viewport(), Qt::RightButton, Qt::NoModifier, Centre(node));
    Window->Tree().poptreeShip->hide();
  }
  // The menu as it reads.
  QStringList captions;
  for (const QAction* action : Window->Tree().poptreeShip->actions()) captions << action->text();
  EXPECT_EQ(captions, (QStringList{"New &mast", "New &sail", "", "&Delete"}));
  captions.clear();
  for (const QAction* action : Window->Tree().popNewsail->actions()) captions << action->text();
  EXPECT_EQ(captions, (QStringList{"&Course", "S&quare sail", "", "&Gaff sail", "&Lateen sail", "Sta&y sail", "&Jib"}));
}

TEST_F(TreeEditorTest, NewMastStandsOnTheShipOrOnTheHeadOfTheSelectedMast) {
  StartWith(TwoMasts, TwoMastSails);
  Press(Root());
  Window->Tree().popNewmast->trigger();
  ASSERT_EQ(Window->Document().Ship()->MastCount(), 3);
  const tMast& onShip = *Mast(2);
  ExpectVector(onShip.Foot, {0.0f, 0.0f, 0.0f});
  EXPECT_EQ(onShip.Length, 10.0);
  EXPECT_EQ(onShip.Diameter, 0.3);
  EXPECT_DOUBLE_EQ(onShip.AngleDeg(), 90.0);
  EXPECT_EQ(onShip.SupportingMast, nullptr);
  EXPECT_EQ(onShip.Name, "Mast 3");
  EXPECT_EQ(Root()->child(Root()->childCount() - 1), NodeOf(&onShip));
  ExpectPanelOf(NodeOf(&onShip), Window->Panels().grpMast);

  Press(NodeOf(Mast(0)));
  Window->Tree().popNewmast->trigger();
  ASSERT_EQ(Window->Document().Ship()->MastCount(), 4);
  const tMast& onMast = *Mast(3);
  ExpectVector(onMast.Foot, {5.0f, 0.0f, 22.0f});
  EXPECT_DOUBLE_EQ(onMast.Length, 15.0);
  EXPECT_DOUBLE_EQ(onMast.Diameter, 0.3);
  EXPECT_EQ(onMast.SupportingMast, Mast(0));
  EXPECT_EQ(onMast.ID, 3);
  QTreeWidgetItem* mainNode = NodeOf(Mast(0));
  EXPECT_EQ(mainNode->child(mainNode->childCount() - 1), NodeOf(&onMast));
  EXPECT_EQ(NodeOf(&onMast)->text(0), QStringLiteral("Mast 4"));
  ExpectPanelOf(NodeOf(&onMast), Window->Panels().grpMast);
  EXPECT_EQ(Window->View().ShipObject->MastObjects.size(), 4u);  // the 3D ship was rebuilt
  ExpectTreeHoldsShip(Tree(), *Window->Document().Ship());
}

TEST_F(TreeEditorTest, NewSailOfEachKindTakesItsSizeAndPlaceFromTheMast) {
  struct tCase {
    QAction* tTreeEditor::*Command;
    const char* Kind;
    int ReefCount;
    double HeadWidth, FootWidth, Height;
    tVector Anchor;
  };
  // Main: 20 m long, 0.4 m thick, upright, foot (5, 0, 2).
  const std::vector<tCase> cases = {
      {&tTreeEditor::popCourse, "Course", 1, 10.0, 10.0, 16.0, {5.3f, 0.0f, 20.0f}},
      {&tTreeEditor::popSquaresail, "Square", 3, 8.0, 10.0, 16.0, {5.3f, 0.0f, 20.0f}},
      {&tTreeEditor::popGaffsail, "Gaff", 1, 12.0, 14.0, 16.0, {4.7f, 0.0f, 16.0f}},
      {&tTreeEditor::popLateenSail, "Lateen", 0, 0.0, 20.0, 16.0, {5.3f, 0.0f, 12.0f}},
      {&tTreeEditor::popStaysail, "Stay", 0, 5.0, 14.0, 10.0, {5.3f, 0.0f, 18.0f}},
      {&tTreeEditor::popJib, "Jib", 0, 0.0, 14.0, 16.0, {5.3f, 0.0f, 20.0f}},
  };
  StartWith(TwoMasts, {});
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.Kind);
    QTreeWidgetItem* mainNode = NodeOf(Mast(0));
    Press(mainNode);
    (Window->Tree().*c.Command)->trigger();
    const tSail& sail = *Window->Document().Ship()->Sails.back();
    EXPECT_EQ(sail.KindName(), c.Kind);
    EXPECT_EQ(sail.Mast, Mast(0));
    EXPECT_EQ(sail.ReefCount, c.ReefCount);
    EXPECT_DOUBLE_EQ(sail.HeadWidth, c.HeadWidth);
    EXPECT_DOUBLE_EQ(sail.FootWidth, c.FootWidth);
    EXPECT_DOUBLE_EQ(sail.Heights[0], c.Height);
    ExpectVector(sail.Anchor, c.Anchor);
    EXPECT_EQ(mainNode->child(0), NodeOf(&sail));
    EXPECT_EQ(QString::fromStdString(sail.Name), QString::asprintf("%s %2d on Main", c.Kind, Window->Document().Ship()->SailCount()));
    ExpectPanelOf(NodeOf(&sail), Window->Panels().grpSail);
    ExpectListedSails();
  }
  EXPECT_EQ(Window->View().ShipObject->SailObjects.size(), cases.size());
  ExpectTreeHoldsShip(Tree(), *Window->Document().Ship());
}

TEST_F(TreeEditorTest, DraggingASailHangsItOnTheMastDroppedOn) {
  StartWith(TwoMasts, TwoMastSails);
  tSail* square = Sail(0);
  const tVector anchor = square->Anchor;
  // Dropped on the jib, a sail of Fore: it goes to Fore, keeping its place relative to the foot.
  Drag(NodeOf(square), NodeOf(Sail(2)));
  EXPECT_EQ(square->Mast, Mast(1));
  ExpectVector(square->Anchor, anchor + tVector{7.0f, 0.0f, 1.0f, 0.0f});
  EXPECT_EQ(NodeOf(Mast(1))->child(0), NodeOf(square));
  EXPECT_EQ(square->Name, "Square  3 on Main");  // names are not recomputed
  ExpectPanelOf(NodeOf(square), Window->Panels().grpSail);
  ExpectTreeHoldsShip(Tree(), *Window->Document().Ship());

  // Dropped on a sail of its own mast, or on its mast: only its node moves, to the top.
  const std::string before = SavedText();
  Drag(NodeOf(Sail(2)), NodeOf(square));
  EXPECT_EQ(Texts(NodeOf(Mast(1))), (QStringList{"Jib  3 on Fore", "Square  3 on Main"}));
  Drag(NodeOf(square), NodeOf(Mast(1)));
  EXPECT_EQ(Texts(NodeOf(Mast(1))), (QStringList{"Square  3 on Main", "Jib  3 on Fore"}));
  EXPECT_EQ(SavedText(), before);
}

TEST_F(TreeEditorTest, RefusedDropsChangeNothing) {
  // Main on the hull; Top on Main; Fore on the hull.
  StartWith({{"Main", {5.0f, 0.0f, 2.0f, 0.0f}, 20.0, 0.4, -1},
             {"Top", {5.0f, 0.0f, 22.0f, 0.0f}, 10.0, 0.2, 0},
             {"Fore", {12.0f, 0.0f, 3.0f, 0.0f}, 15.0, 0.3, -1}},
            {{skSquare, 0}, {skSquare, 1}});
  struct tCase {
    const char* What;
    std::function<QTreeWidgetItem*()> From, To;
  };
  const std::vector<tCase> cases = {
      {"sail on the ship", [&] { return NodeOf(Sail(0)); }, [&] { return Root(); }},
      {"sail on the hull", [&] { return NodeOf(Sail(0)); }, [&] { return NodeOf(Window->Document().Ship()->Hull.get()); }},
      {"sail on the rudder", [&] { return NodeOf(Sail(0)); }, [&] { return NodeOf(Window->Document().Ship()->Rudder.get()); }},
      {"sail on itself", [&] { return NodeOf(Sail(0)); }, [&] { return NodeOf(Sail(0)); }},
      {"sail outside the nodes", [&] { return NodeOf(Sail(0)); }, [] { return nullptr; }},
      {"mast on the hull", [&] { return NodeOf(Mast(2)); }, [&] { return NodeOf(Window->Document().Ship()->Hull.get()); }},
      {"mast on the rudder", [&] { return NodeOf(Mast(2)); }, [&] { return NodeOf(Window->Document().Ship()->Rudder.get()); }},
      {"mast on itself", [&] { return NodeOf(Mast(0)); }, [&] { return NodeOf(Mast(0)); }},
      {"mast on its own sail", [&] { return NodeOf(Mast(0)); }, [&] { return NodeOf(Sail(0)); }},
      {"mast on a mast standing on it", [&] { return NodeOf(Mast(0)); }, [&] { return NodeOf(Mast(1)); }},
      {"mast on a sail of a mast standing on it", [&] { return NodeOf(Mast(0)); }, [&] { return NodeOf(Sail(1)); }},
  };
  const std::string before = SavedText();
  const QStringList tree = TreeLines(Tree());
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.What);
    QTreeWidgetItem* from = c.From();
    Drag(from, c.To());
    EXPECT_EQ(SavedText(), before);
    EXPECT_EQ(TreeLines(Tree()), tree);
    EXPECT_EQ(Tree().currentItem(), from);
  }
}

TEST_F(TreeEditorTest, DroppedMastsKeepTheirPlaceOnWhatTheyStandOnAndCarryTheirRig) {
  // Main upright at (5, 0, 2), 20 m; Mizzen on the hull at (10, 0, 0) with a sail and a topmast
  // (with a sail of its own) standing on it.
  StartWith({{"Main", {5.0f, 0.0f, 2.0f, 0.0f}, 20.0, 0.4, -1},
             {"Mizzen", {10.0f, 0.0f, 0.0f, 0.0f}, 12.0, 0.3, -1},
             {"Mizzen top", {10.0f, 0.0f, 12.0f, 0.0f}, 6.0, 0.2, 1}},
            {{skGaff, 1}, {skSquare, 2}});
  tMast* mizzen = Mast(1);
  tMast* top = Mast(2);
  const tVector sail = Sail(0)->Anchor, topSail = Sail(1)->Anchor, topFoot = top->Foot;

  Drag(NodeOf(mizzen), NodeOf(Mast(0)));
  ExpectVector(mizzen->Foot, {15.0f, 0.0f, 22.0f});
  EXPECT_EQ(mizzen->SupportingMast, Mast(0));
  const tVector shift{5.0f, 0.0f, 22.0f, 0.0f};
  ExpectVector(Sail(0)->Anchor, sail + shift);
  ExpectVector(top->Foot, topFoot + shift);
  ExpectVector(Sail(1)->Anchor, topSail + shift);
  QTreeWidgetItem* mainNode = NodeOf(Mast(0));
  EXPECT_EQ(mainNode->child(mainNode->childCount() - 1), NodeOf(mizzen));
  ExpectPanelOf(NodeOf(mizzen), Window->Panels().grpMast);
  ExpectTreeHoldsShip(Tree(), *Window->Document().Ship());

  // Back on the ship node of the 2 m high hull: the offset from Main's head (10, 0) goes onto
  // the deck at the stern.
  Drag(NodeOf(mizzen), Root());
  ExpectVector(mizzen->Foot, {10.0f, 0.0f, 2.0f});
  EXPECT_EQ(mizzen->SupportingMast, nullptr);
  ExpectVector(Sail(0)->Anchor, sail + tVector{0.0f, 0.0f, 2.0f, 0.0f});
  EXPECT_EQ(Root()->child(Root()->childCount() - 1), NodeOf(mizzen));

  // A mast dropped on a sail of another mast goes onto that mast.
  Drag(NodeOf(top), NodeOf(Sail(0)));
  EXPECT_EQ(top->SupportingMast, mizzen);
  EXPECT_EQ(NodeOf(top)->parent(), NodeOf(mizzen));
  ExpectTreeHoldsShip(Tree(), *Window->Document().Ship());
}

TEST_F(TreeEditorTest, AMastDroppedOnWhatItStandsOnOnlyMovesItsNode) {
  StartWith({{"Main", {5.0f, 0.0f, 2.0f, 0.0f}, 20.0, 0.4, -1},
             {"Top", {5.0f, 0.0f, 22.0f, 0.0f}, 10.0, 0.2, 0},
             {"Fore", {12.0f, 0.0f, 3.0f, 0.0f}, 15.0, 0.3, -1}},
            {{skSquare, 0}, {skSquare, 1}});
  const std::string before = SavedText();
  // A hull mast on the ship node, again and again: it is not lifted by the hull's height.
  for (int drop = 0; drop < 3; ++drop) {
    Drag(NodeOf(Mast(0)), Root());
    EXPECT_EQ(Root()->child(Root()->childCount() - 1), NodeOf(Mast(0)));
  }
  // Top onto Main, which it already stands on.
  Drag(NodeOf(Mast(1)), NodeOf(Mast(0)));
  EXPECT_EQ(NodeOf(Mast(1))->parent(), NodeOf(Mast(0)));
  EXPECT_EQ(SavedText(), before);
  ExpectPanelOf(NodeOf(Mast(1)), Window->Panels().grpMast);
  ExpectTreeHoldsShip(Tree(), *Window->Document().Ship());
}

TEST_F(TreeEditorTest, EveryDropShowsThePanelOfTheDraggedNodeAgain) {
  StartWith(TwoMasts, TwoMastSails);
  const auto decimetres = [](float metres) { return static_cast<int>(std::lround(metres * 10.0f)); };
  // The square sail onto Fore: the panel, filled at the press, shows where the drop put it.
  tSail* square = Sail(0);
  Drag(NodeOf(square), NodeOf(Mast(1)));
  ExpectPanelOf(NodeOf(square), Window->Panels().grpSail);
  EXPECT_EQ(Window->Panels().seSailPositionX->value(), decimetres(square->Anchor.x));
  EXPECT_EQ(Window->Panels().seSailPositionZ->value(), decimetres(square->Anchor.z));
  // Fore onto Main, carrying the square sail along.
  tMast* fore = Mast(1);
  Drag(NodeOf(fore), NodeOf(Mast(0)));
  ExpectPanelOf(NodeOf(fore), Window->Panels().grpMast);
  EXPECT_EQ(Window->Panels().seMastPositionX->value(), decimetres(fore->Foot.x));
  EXPECT_EQ(Window->Panels().seMastPositionZ->value(), decimetres(fore->Foot.z));
  // Drops that move only a node, or nothing.
  Drag(NodeOf(Sail(1)), NodeOf(Mast(0)));
  ExpectPanelOf(NodeOf(Sail(1)), Window->Panels().grpSail);
  Drag(NodeOf(Sail(2)), Root());
  ExpectPanelOf(NodeOf(Sail(2)), Window->Panels().grpSail);
  Drag(NodeOf(Mast(0)), nullptr);
  ExpectPanelOf(NodeOf(Mast(0)), Window->Panels().grpMast);
}

TEST_F(TreeEditorTest, ADragNearTheBottomEdgeScrollsToNodesOutOfSight) {
  CopySample(QStringLiteral("Frigate.ship"), QStringLiteral("Knorr.ship"));
  Start().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
  tShip& ship = *Window->Document().Ship();
  tSail* sail = nullptr;
  for (const auto& s : ship.Sails)
    if (s->Mast == Mast(0)) sail = s.get();
  ASSERT_NE(sail, nullptr);
  tMast* last = Mast(ship.MastCount() - 1);
  const auto inSight = [&] {
    const QRect rect = Tree().visualItemRect(NodeOf(last));
    return rect.top() >= 0 && rect.bottom() < Viewport().height();
  };
  ASSERT_FALSE(inSight()) << "the tree is tall enough to show every node";

  const QPoint start = Centre(NodeOf(sail));
  QTest::mousePress(&Viewport(), Qt::LeftButton, Qt::NoModifier, start);
  MoveHeld(start + QPoint(QApplication::startDragDistance() + 2, 0));
  MoveHeld(QPoint(start.x(), Viewport().height() - 4));
  EXPECT_TRUE(QTest::qWaitFor(inSight, 10000));
  const QRect target = Tree().visualItemRect(NodeOf(last));
  const QPoint end(std::min(target.left() + 12, Viewport().width() - 2), target.center().y());
  MoveHeld(end);
  QTest::mouseRelease(&Viewport(), Qt::LeftButton, Qt::NoModifier, end);
  EXPECT_EQ(sail->Mast, last);
  EXPECT_EQ(NodeOf(last)->child(0), NodeOf(sail));
}

TEST_F(TreeEditorTest, ARightPressSelectsTheNodeAndShowsItsPanel) {
  StartWith(TwoMasts, TwoMastSails);
  Press(NodeOf(Sail(0)));
  ExpectPanelOf(NodeOf(Sail(0)), Window->Panels().grpSail);
  QTreeWidgetItem* fore = NodeOf(Mast(1));
  QTest::mousePress(&Viewport(), Qt::RightButton, Qt::NoModifier, Centre(fore));
  EXPECT_TRUE(Window->Tree().poptreeShip->isVisible());
  Window->Tree().poptreeShip->hide();
  ExpectPanelOf(fore, Window->Panels().grpMast);
  QTest::mousePress(&Viewport(), Qt::RightButton, Qt::NoModifier, Centre(NodeOf(Window->Document().Ship()->Hull.get())));
  EXPECT_FALSE(Window->Tree().poptreeShip->isVisible());
  ExpectPanelOf(NodeOf(Window->Document().Ship()->Hull.get()), Window->Panels().grpHull);
}

TEST_F(TreeEditorTest, DeleteMastTakesEveryMastStandingOnItAndAllTheirSails) {
  // Fore, which stays; M; T standing on A; A standing on M. T comes before A in the list, so
  // deleting A (with T) from M's walk down the list removes places the walk has yet to visit: a
  // walk by index then reads past the list's end (a sanitizer build of the window reports it).
  StartWith({{"Fore", {12.0f, 0.0f, 3.0f, 0.0f}, 15.0, 0.3, -1},
             {"M", {5.0f, 0.0f, 2.0f, 0.0f}, 20.0, 0.4, -1},
             {"T", {5.0f, 0.0f, 37.0f, 0.0f}, 8.0, 0.2, 3},
             {"A", {5.0f, 0.0f, 22.0f, 0.0f}, 15.0, 0.3, 1}},
            {{skSquare, 2}, {skCourse, 1}, {skJib, 0}, {skSquare, 3}, {skGaff, 1}});
  tMast* fore = Mast(0);
  tSail* jib = Sail(2);

  // Declined, nothing goes.
  Press(NodeOf(Mast(1)));
  Prompter.Answers = {QMessageBox::No};
  Window->Tree().popDeleteClick();
  EXPECT_EQ(Prompter.Questions, QStringList{"Delete mast 'M' with 2 masts and 4 sails standing on it?"});
  EXPECT_EQ(Window->Document().Ship()->MastCount(), 4);
  EXPECT_EQ(Window->Document().Ship()->SailCount(), 5);

  Prompter.Answers = {QMessageBox::Yes};
  Window->Tree().popDeleteClick();
  ASSERT_EQ(Window->Document().Ship()->MastCount(), 1);
  EXPECT_EQ(Mast(0), fore);
  EXPECT_EQ(fore->ID, 0);
  ASSERT_EQ(Window->Document().Ship()->SailCount(), 1);
  EXPECT_EQ(Sail(0), jib);
  ExpectTreeHoldsShip(Tree(), *Window->Document().Ship());
  ExpectListedSails();
  EXPECT_EQ(Window->View().ShipObject->MastObjects.size(), 1u);
  // The root is selected, and the report is that of the ship without them.
  ExpectShipPanel(*Window, QStringLiteral("Test ship"));
  const QString report = Window->Plans().mmShip->toPlainText();
  Window->Panels().ShowPanel(Window->Panels().grpShip);
  EXPECT_EQ(Window->Plans().mmShip->toPlainText(), report);
}

TEST_F(TreeEditorTest, DeletingASailOrABareMastAsksNothingAndRenumbersTheMasts) {
  StartWith({{"Main", {5.0f, 0.0f, 2.0f, 0.0f}, 20.0, 0.4, -1},
             {"Bare", {8.0f, 0.0f, 2.0f, 0.0f}, 10.0, 0.3, -1},
             {"Fore", {12.0f, 0.0f, 3.0f, 0.0f}, 15.0, 0.3, -1}},
            {{skSquare, 0}, {skJib, 2}, {skGaff, 0}});
  tSail* gaff = Sail(2);
  Press(NodeOf(Sail(0)));
  QTest::keyClick(&Tree(), Qt::Key_Delete);  // the key does what the menu does
  ASSERT_EQ(Window->Document().Ship()->SailCount(), 2);
  EXPECT_EQ(Sail(1), gaff);
  Press(NodeOf(Mast(1)));
  Window->Tree().popDelete->trigger();
  EXPECT_TRUE(Prompter.Questions.isEmpty());
  ASSERT_EQ(Window->Document().Ship()->MastCount(), 2);
  EXPECT_EQ(Mast(1)->Name, "Fore");
  EXPECT_EQ(Mast(1)->ID, 1);
  ExpectTreeHoldsShip(Tree(), *Window->Document().Ship());
  ExpectShipPanel(*Window, QStringLiteral("Test ship"));

  // Saved and read back, the sails are on the same masts.
  const QString file = InFolder(QStringLiteral("after.ship"));
  Window->Document().Ship()->SaveToFile(QFile::encodeName(file).toStdString());
  tWorld world;
  tShip read(world);
  read.LoadFromFile(QFile::encodeName(file).toStdString());
  EXPECT_EQ(FormatShipFile(read), SavedText());
}

TEST_F(TreeEditorTest, RenamingInPlaceRenamesThePart) {
  StartWith(TwoMasts, TwoMastSails);
  const auto rename = [&](QTreeWidgetItem* node, const QString& text) {
    Tree().setCurrentItem(node);
    QTest::keyClick(&Tree(), Qt::Key_F2);
    QLineEdit* editor = OpenEditor();
    if (!editor) return false;
    editor->setText(text);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    return true;
  };
  ASSERT_TRUE(rename(NodeOf(Sail(0)), QStringLiteral("Main course")));
  EXPECT_EQ(Sail(0)->Name, "Main course");
  EXPECT_EQ(NodeOf(Sail(0))->text(0), QStringLiteral("Main course"));
  ExpectListedSails();
  ExpectPanelOf(NodeOf(Sail(0)), Window->Panels().grpSail);

  ASSERT_TRUE(rename(NodeOf(Mast(0)), QStringLiteral("Grand mât")));
  EXPECT_EQ(Mast(0)->Name, "Grand m\xE2t");

  // The root renames the ship; saved nowhere yet, the ship is named in the caption too.
  ASSERT_TRUE(Window->Document().FileName().isEmpty());
  ASSERT_TRUE(rename(Root(), QStringLiteral("Renamed")));
  EXPECT_EQ(Window->Document().Ship()->Name, "Renamed");
  EXPECT_EQ(Window->windowTitle(), QStringLiteral("Renamed[*] - Velaquin"));
  ExpectShipPanel(*Window, QStringLiteral("Renamed"));

  // Refused: a blank name, and characters a ship file cannot hold.
  ASSERT_TRUE(rename(NodeOf(Mast(1)), QStringLiteral("   ")));
  ASSERT_TRUE(rename(NodeOf(Mast(1)), QStringLiteral("Fore \u03A8")));
  EXPECT_EQ(Mast(1)->Name, "Fore");
  EXPECT_EQ(NodeOf(Mast(1))->text(0), QStringLiteral("Fore"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !Prompter.Errors.isEmpty(); }, 2000));  // told once the editor is gone
  ASSERT_EQ(Prompter.Errors.size(), 1);
  EXPECT_TRUE(Prompter.Errors[0].contains(QStringLiteral("Windows-1252")));

  // The hull and the rudder keep their names: their nodes open no editor.
  EXPECT_FALSE(rename(NodeOf(Window->Document().Ship()->Hull.get()), QStringLiteral("Keel")));
  EXPECT_FALSE(rename(NodeOf(Window->Document().Ship()->Rudder.get()), QStringLiteral("Helm")));
  EXPECT_EQ(NodeOf(Window->Document().Ship()->Hull.get())->text(0), QStringLiteral("Hull"));
}

TEST_F(TreeEditorTest, ASlowSecondClickRenamesAndADragDoesNot) {
  StartWith(TwoMasts, TwoMastSails);
  // A second click on a selected node opens the editor once the double-click interval has
  // passed without a double click. The interval is made zero, so the delayed edit is due at the
  // next turn of the event loop and no test waits for it on the real clock.
  const int doubleClickInterval = QApplication::doubleClickInterval();
  QApplication::setDoubleClickInterval(0);
  const auto turnEventLoop = [] {
    for (int turn = 0; turn < 10; ++turn) QCoreApplication::processEvents();
  };
  QTreeWidgetItem* node = NodeOf(Sail(0));
  Press(node);
  Press(node);
  turnEventLoop();
  const auto editorOpen = [&] { return OpenEditor() != nullptr; };
  EXPECT_TRUE(editorOpen());
  if (editorOpen()) QTest::keyClick(OpenEditor(), Qt::Key_Escape);
  EXPECT_FALSE(editorOpen());

  // A drag that comes back to the node it left neither renames nor moves anything: after as many
  // turns as opened the editor above, none is open.
  const std::string before = SavedText();
  Drag(node, node);
  turnEventLoop();
  EXPECT_FALSE(editorOpen());
  EXPECT_EQ(SavedText(), before);
  QApplication::setDoubleClickInterval(doubleClickInterval);
}

TEST_F(TreeEditorTest, KeysOpenTheMenuAndCancelADrag) {
  StartWith(TwoMasts, TwoMastSails);
  QTreeWidgetItem* node = NodeOf(Sail(0));
  // F2 renames while the tree has the focus, although it is also the free camera's shortcut.
  QApplication::setActiveWindow(Window.get());
  Tree().setFocus();
  QSignalSpy camera(Window->Cameras().acCamFree, &QAction::triggered);
  Tree().setCurrentItem(node);
  QTest::keyClick(&Tree(), Qt::Key_F2);
  ASSERT_NE(OpenEditor(), nullptr);
  EXPECT_EQ(camera.count(), 0);
  QTest::keyClick(OpenEditor(), Qt::Key_Escape);

  Press(node);
  QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(0, 0), Tree().mapToGlobal(QPoint(0, 0)));
  QApplication::sendEvent(&Tree(), &key);
  EXPECT_TRUE(Window->Tree().poptreeShip->isVisible());
  EXPECT_TRUE(Window->Tree().popDelete->isEnabled());
  Window->Tree().poptreeShip->hide();

  const std::string before = SavedText();
  const QPoint start = Centre(node);
  QTest::mousePress(&Viewport(), Qt::LeftButton, Qt::NoModifier, start);
  MoveHeld(start + QPoint(QApplication::startDragDistance() + 2, 0));
  MoveHeld(Centre(NodeOf(Mast(1))));
  EXPECT_NE(QApplication::overrideCursor(), nullptr);
  QTest::keyClick(&Tree(), Qt::Key_Delete);  // keys wait for the drag to end
  EXPECT_EQ(SavedText(), before);
  QTest::keyClick(&Tree(), Qt::Key_Escape);
  EXPECT_FALSE(Window->Tree().DraggingSail);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  QTest::mouseRelease(&Viewport(), Qt::LeftButton, Qt::NoModifier, Centre(NodeOf(Mast(1))));
  EXPECT_EQ(SavedText(), before);
  EXPECT_EQ(Tree().currentItem(), node);
}

namespace {

bool Finite(const tVector& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// No mast or sail value the editor sets has become NaN or infinite.
void ExpectFiniteRig(const tShip& ship) {
  for (const auto& mast : ship.Masts)
    EXPECT_TRUE(Finite(mast->Foot) && std::isfinite(mast->Length) && std::isfinite(mast->Diameter)) << mast->Name;
  for (const auto& sail : ship.Sails)
    EXPECT_TRUE(Finite(sail->Anchor) && std::isfinite(sail->HeadWidth) && std::isfinite(sail->FootWidth) &&
                std::isfinite(sail->Heights[0]))
        << sail->Name;
}

}  // namespace

// Random editor operations on the sample ships, each checked against what it must do to the
// ship, and every time against the tree, the values and the ship file.
TEST_F(TreeEditorTest, RandomEditsKeepTheTreeTheShipAndItsFileInStep) {
  const QStringList samples = {"Knorr.ship", "Cog.ship", "Caravel.ship", "Cutter.ship", "Brig.ship", "Xebec.ship", "Frigate.ship"};
  const QStringList names = {"", "   ", "Fore", "Grand m\u00E2t", "\u03A8 sail", "two\nlines", "Mizzen \u20AC", QString(300, 'x')};
  std::mt19937 random(20261215);
  const auto pick = [&](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };
  constexpr int OperationsPerShip = 720;  // 5040 in all

  for (const QString& sample : samples) {
    SCOPED_TRACE(sample.toStdString());
    CopySample(sample, QStringLiteral("Knorr.ship"));
    Window.reset();
    TdlgShipViewer& window = Start();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    tShip& ship = *window.Document().Ship();

    for (int op = 0; op < OperationsPerShip && !HasFailure(); ++op) {
      const int masts = ship.MastCount(), sails = ship.SailCount();
      std::vector<QTreeWidgetItem*> nodes;
      std::function<void(QTreeWidgetItem*)> collect = [&](QTreeWidgetItem* node) {
        nodes.push_back(node);
        for (int i = 0; i < node->childCount(); ++i) collect(node->child(i));
      };
      collect(Root());
      QTreeWidgetItem* node = nodes[static_cast<std::size_t>(pick(static_cast<int>(nodes.size())))];
      Tree().setCurrentItem(node);
      window.Tree().treeShipMouseDown(Qt::LeftButton, QPoint());  // as a press on it does
      const tTreeNodeKind kind = NodeKind(node);
      const int action = pick(5);
      SCOPED_TRACE(QStringLiteral("operation %1: %2 on %3").arg(op).arg(action).arg(node->text(0)).toStdString());

      if (action == 0) {  // New mast
        window.Tree().popNewmastClick();
        const bool allowed = kind == tTreeNodeKind::Ship || kind == tTreeNodeKind::Mast;
        EXPECT_EQ(ship.MastCount(), masts + (allowed ? 1 : 0));
      } else if (action == 1) {  // New sail of any kind
        const std::array<void (tTreeEditor::*)(), 6> commands = {
            &tTreeEditor::popNewCourseClick,   &tTreeEditor::popNewSquareSailClick, &tTreeEditor::popNewGaffsailClick,
            &tTreeEditor::popNewLateenSailClick, &tTreeEditor::popNewStaySailClick,  &tTreeEditor::popNewJibSailClick};
        (window.Tree().*commands[static_cast<std::size_t>(pick(6))])();
        EXPECT_EQ(ship.SailCount(), sails + (kind == tTreeNodeKind::Mast ? 1 : 0));
      } else if (action == 2) {  // Delete, answering any question with yes
        int goneMasts = 0, goneSails = kind == tTreeNodeKind::Sail ? 1 : 0;
        if (const tMast* mast = NodeMast(node)) {
          for (const auto& other : ship.Masts) goneMasts += other.get() == mast || StandsOn(*other, *mast) ? 1 : 0;
          for (const auto& sail : ship.Sails)
            goneSails += sail->Mast && (sail->Mast == mast || StandsOn(*sail->Mast, *mast)) ? 1 : 0;
        }
        Prompter.Answers = {QMessageBox::Yes};
        window.Tree().popDeleteClick();
        Prompter.Answers.clear();
        EXPECT_EQ(ship.MastCount(), masts - goneMasts);
        EXPECT_EQ(ship.SailCount(), sails - goneSails);
        if (goneMasts + goneSails > 0) {
          EXPECT_EQ(Tree().currentItem(), Root());
        }
      } else if (action == 3) {  // Drop the node on another one, accepted or refused
        QTreeWidgetItem* under = nodes[static_cast<std::size_t>(pick(static_cast<int>(nodes.size())))];
        QTreeWidgetItem* target = DropTarget(node, under);
        const std::string before = SavedText();
        window.Tree().DraggingSail = true;
        window.Tree().treeShipMouseUp(Qt::LeftButton, Centre(under));
        EXPECT_FALSE(window.Tree().DraggingSail);
        EXPECT_EQ(Tree().currentItem(), node);
        if (!target) {
          EXPECT_EQ(SavedText(), before);
        } else if (tSail* sail = NodeSail(node)) {
          EXPECT_EQ(sail->Mast, NodeMast(target));
          EXPECT_EQ(target->child(0), node);
        } else {
          EXPECT_EQ(NodeMast(node)->SupportingMast, NodeMast(target));
          EXPECT_EQ(target->child(target->childCount() - 1), node);
        }
      } else {  // Rename with any text
        const QString name = names[pick(static_cast<int>(names.size()))] + (pick(2) ? QString::number(op) : QString());
        window.Tree().treeShipEdited(node, name);
      }
      ExpectTreeHoldsShip(Tree(), ship);
      ExpectListedSails();
      ExpectFiniteRig(ship);
      ExpectSaveLoadSave(ship);
      EXPECT_EQ(window.View().ShipObject->MastObjects.size(), ship.Masts.size());
      EXPECT_EQ(window.View().ShipObject->SailObjects.size(), ship.Sails.size());
      const std::map<tTreeNodeKind, QGroupBox*> panels = {
          {tTreeNodeKind::Ship, window.Panels().grpShip}, {tTreeNodeKind::Hull, window.Panels().grpHull}, {tTreeNodeKind::Rudder, window.Panels().grpRudder},
          {tTreeNodeKind::Mast, window.Panels().grpMast}, {tTreeNodeKind::Sail, window.Panels().grpSail}};
      ExpectPanelOf(Tree().currentItem(), panels.at(NodeKind(Tree().currentItem())));
    }
  }
}
