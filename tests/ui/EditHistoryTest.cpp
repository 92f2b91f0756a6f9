// Undo and redo of ship edits: the exact file bytes come back, edits of one field merge, the
// modified mark follows the clean state, and what is not a ship edit (motion, rudder, trims,
// the selected node) stays as the user set it.

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>
#include <QUndoStack>
#include <functional>

#include "Hull.h"
#include "Mast.h"
#include "Rudder.h"
#include "Sails.h"
#include "ShipFile.h"
#include "ShipTree.h"
#include "ShipViewerFixture.h"

namespace {

using tChange = std::function<void(tShip&)>;

// A change made the way the editors make one: the model, its rebuild and 3D object, the record.
void Edit(TdlgShipViewer& window, const QString& what, const QString& key, const tChange& change) {
  // Record last: the step is taken from the model as it stands, so the change and the rebuild must
  // both be finished by then. Nothing here touches the tree directly, unlike the window's own
  // commands.
  change(*window.Document().Ship());
  window.Document().Ship()->Rebuild();
  window.View().ShipObject->BuildScene();
  window.Document().Edited(tShipChange::Shape, what, key);
}

// Saving goes through the window's Save action, so this is no mere read: it moves the clean state
// to the current step and ends a running merge. Tests that must leave both alone compare
// FormatShipFile texts instead.
QByteArray Saved(TdlgShipViewer& window) {
  window.Files().Saveship1->trigger();
  QFile file(window.Document().FileName());
  // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that returns
  // a value. If the file won't open, the bytes come back empty and the caller's comparison goes on
  // with those.
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return file.readAll();
}

// The ship, its 3D object and the tree are one again after a step.
void ExpectShownTogether(const TdlgShipViewer& window) {
  EXPECT_TRUE(window.View().ShipShown());
  // The object lists are compared by size with the model's, so a 3D object still built for the
  // ship before the step shows up as soon as a mast or sail was added or removed.
  EXPECT_EQ(window.View().ShipObject->MastObjects.size(), window.Document().Ship()->Masts.size());
  EXPECT_EQ(window.View().ShipObject->SailObjects.size(), window.Document().Ship()->Sails.size());
  ExpectTreeHoldsShip(*window.Tree().treeShip, *window.Document().Ship());
}

// ... and the tree is arranged as it was at that step, not as a loaded ship's.
void ExpectShownTogether(const TdlgShipViewer& window, const QStringList& treeShape) {
  // The shape is compared only on top of the checks above. Callers take `treeShape` with TreeShape
  // at the step they expect to come back to, as texts, so it stays usable after the ship and its
  // nodes are replaced.
  ExpectShownTogether(window);
  EXPECT_EQ(TreeShape(*window.Tree().treeShip), treeShape);
}

// One edit made directly on the model. What is both the text handed to the history and the text
// expected after "&Undo " and "&Redo ". Name becomes part of the test's name, so it must be unique
// in its list and hold only letters, digits and underscores.
struct tEditCase {
  const char* Name;
  QString What;
  tChange Change;
};

// GoogleTest finds this overload through the parameter's namespace and prints the case by name;
// without it, a failure would show the struct as raw bytes.
void PrintTo(const tEditCase& c, std::ostream* os) { *os << c.Name; }

// Common start for all history tests: each gets a brig whose history is empty and whose current
// state is the clean one.
class EditHistoryTest : public ShipViewerTest {
 protected:
  // The brig, loaded from a file of its own and saved once, so that its bytes are the writer's.
  TdlgShipViewer& StartWithBrig() {
    TdlgShipViewer& window = StartWithKnorr();
    // The copy's name is what the caption tests look for, so "brig.ship" here and in their
    // expected strings must change together.
    Load(CopySample(QStringLiteral("Brig.ship"), QStringLiteral("brig.ship")));
    Saved(window);
    return window;
  }
};

class UndoEditTest : public EditHistoryTest, public ::testing::WithParamInterface<tEditCase> {};

// Compares files rather than models: save, edit, save, undo, save, redo, save. The save after the
// edit makes the edited state the clean one, which is why the undo that follows leaves the window
// modified although it returns to the loaded ship.
TEST_P(UndoEditTest, UndoAndRedoGiveBackTheExactFileBytes) {
  TdlgShipViewer& window = StartWithBrig();
  const QByteArray before = Saved(window);
  EXPECT_FALSE(Find<QAction>(window, "Undo1")->isEnabled());

  // The empty key keeps this edit a step of its own, so a single undo must take back all of it.
  Edit(window, GetParam().What, {}, GetParam().Change);
  EXPECT_TRUE(window.isWindowModified());
  EXPECT_EQ(Find<QAction>(window, "Undo1")->text(), QStringLiteral("&Undo ") + GetParam().What);
  // Kept as text so that the redone model can be checked in memory before the last save writes it
  // out.
  const std::string editedText = FormatShipFile(*window.Document().Ship());
  const QByteArray after = Saved(window);
  // Stops here if the case changed nothing in the file, since the undo and redo comparisons below
  // would then hold without proving anything.
  ASSERT_NE(after, before);

  Find<QAction>(window, "Undo1")->trigger();
  EXPECT_EQ(Find<QAction>(window, "Redo1")->text(), QStringLiteral("&Redo ") + GetParam().What);
  EXPECT_TRUE(window.isWindowModified());  // the file now holds the edit
  ExpectShownTogether(window);
  ExpectShipTree(*window.Tree().treeShip, *window.Document().Ship());  // the tree was never rearranged
  EXPECT_EQ(Saved(window), before);

  Find<QAction>(window, "Redo1")->trigger();
  ExpectShownTogether(window);
  ExpectShipTree(*window.Tree().treeShip, *window.Document().Ship());
  EXPECT_EQ(FormatShipFile(*window.Document().Ship()), editedText);
  EXPECT_EQ(Saved(window), after);
  EXPECT_TRUE(Prompter.Log.filter(QStringLiteral("error")).isEmpty()) << Prompter.Log.join('\n').toStdString();
}

// The cases differ in what a step must restore: a number, a text, an added part, a removed part
// and a whole list. Their indices need a brig with at least two masts and two sails, as DeleteSail
// erases the second sail and MastRake turns Masts[1].
INSTANTIATE_TEST_SUITE_P(
    Edits, UndoEditTest,
    ::testing::Values(
        tEditCase{"HullLength", QStringLiteral("Change hull length"), [](tShip& ship) { ship.Hull->Length += 1.25; }},
        tEditCase{"ShipName", QStringLiteral("Rename ship"), [](tShip& ship) { ship.Name = "Niagara II"; }},
        tEditCase{"MastRake", QStringLiteral("Change mast angle"), [](tShip& ship) { ship.Masts[1]->SetAngleDeg(80.0); }},
        tEditCase{"NewMast", QStringLiteral("New mast"), [](tShip& ship) { ship.AddMast(ship.Masts[0].get()).Length = 5.0; }},
        tEditCase{"NewSail", QStringLiteral("New jib"), [](tShip& ship) { ship.AddSail(skJib, *ship.Masts[0]); }},
        tEditCase{"DeleteSail", QStringLiteral("Delete"), [](tShip& ship) { ship.Sails.erase(ship.Sails.begin() + 1); }},
        tEditCase{"SailGroup", QStringLiteral("Change sail group"), [](tShip& ship) { ship.Sails[0]->SailGroup = 7; }},
        tEditCase{"DeckHeights", QStringLiteral("Change decks"), [](tShip& ship) { ship.Hull->DeckHeights = {0.5, 2.75}; }}),
    [](const auto& info) { return std::string(info.param.Name); });

// An edit made with the window's own tree and panel commands, on the brig.
struct tWindowEditCase {
  // Edit also gets the prompter, so that a case whose command asks a question can queue the answer
  // before it runs the command.
  const char* Name;
  std::function<void(TdlgShipViewer&, tScriptedPrompter&)> Edit;
};

void PrintTo(const tWindowEditCase& c, std::ostream* os) { *os << c.Name; }

// Selects the node of `part` (none: the ship) and shows its panel, as a press on it does.
void Select(TdlgShipViewer& window, const tShipPart* part) {
  // An ASSERT that fails here leaves only this function, not the test that called it; the test
  // then goes on with the old selection.
  QTreeWidgetItem* node = part ? FindPartNode(*window.Tree().treeShip, part) : window.Tree().treeShip->topLevelItem(0);
  ASSERT_NE(node, nullptr);
  window.Tree().treeShip->setCurrentItem(node);
  window.Panels().ShowSelectedPanel();
}

// Looks the part up by index each time, because an undo or redo puts another ship in the document.
// A pointer taken before such a step must not be used after it.
tMast* MastOf(TdlgShipViewer& window, std::size_t i) { return window.Document().Ship()->Masts[i].get(); }
tSail* SailOf(TdlgShipViewer& window, std::size_t i) { return window.Document().Ship()->Sails[i].get(); }
QTreeWidgetItem* NodeOf(TdlgShipViewer& window, const tShipPart* part) { return FindPartNode(*window.Tree().treeShip, part); }

// Works through the field's own change signal, as typing does. QSpinBox keeps the value within its
// range and signals only a real change, so a field already at its limit would record no edit.
void Nudge(QSpinBox* field, int by) { field->setValue(field->value() + by); }

class WindowEditTest : public EditHistoryTest, public ::testing::WithParamInterface<tWindowEditCase> {};

// Unlike the direct edits, these commands may rearrange the tree, so its shape is noted before and
// after the command and expected back along with the bytes.
TEST_P(WindowEditTest, UndoAndRedoGiveBackTheExactFileBytes) {
  TdlgShipViewer& window = StartWithBrig();
  const QByteArray before = Saved(window);
  const QStringList treeBefore = TreeShape(*window.Tree().treeShip);
  GetParam().Edit(window, Prompter);
  const QStringList treeAfter = TreeShape(*window.Tree().treeShip);
  // Each case must leave exactly one step. With two, the single undo below would stop halfway and
  // never reach the bytes of `before`.
  ASSERT_EQ(window.Document().UndoStack().count(), 1);
  EXPECT_TRUE(window.isWindowModified());
  // The wording belongs to the command, so only its presence is checked: the menu text must be
  // longer than the bare "&Undo ".
  EXPECT_TRUE(Find<QAction>(window, "Undo1")->text().size() > QStringLiteral("&Undo ").size()) << Find<QAction>(window, "Undo1")->text().toStdString();
  const QByteArray after = Saved(window);
  ASSERT_NE(after, before);

  Find<QAction>(window, "Undo1")->trigger();
  ExpectShownTogether(window, treeBefore);
  EXPECT_EQ(Saved(window), before);
  Find<QAction>(window, "Redo1")->trigger();
  ExpectShownTogether(window, treeAfter);
  EXPECT_EQ(Saved(window), after);
  // A panel is shown, for the node selected.
  const QGroupBox* panel = nullptr;
  // isHidden tells a panel's own state even while the window is not on screen, where isVisible
  // would be false for every panel. If several were shown, the last in this list would count; if
  // none is, `panel` stays null and the assertion below stops the test.
  for (const QGroupBox* shown : {window.Panels().grpShip, window.Panels().grpHull, window.Panels().grpRudder, window.Panels().grpMast, window.Panels().grpSail})
    if (!shown->isHidden()) panel = shown;
  ASSERT_NE(panel, nullptr);
  // The panel's title matches the text of the current node, which ties the panel to the part
  // selected after the redo.
  EXPECT_EQ(panel->title(), window.Tree().treeShip->currentItem()->text(0));
  EXPECT_TRUE(Prompter.Errors.isEmpty()) << Prompter.Errors.join('\n').toStdString();
}

// Every case selects its node first, since the commands and the panel fields act on the selected
// part. The indices reach up to MastOf(7) and SailOf(3), so the brig must have at least eight
// masts and four sails.
INSTANTIATE_TEST_SUITE_P(
    Edits, WindowEditTest,
    ::testing::Values(
        tWindowEditCase{"TreeNewMastOnTheShip", [](TdlgShipViewer& w, tScriptedPrompter&) { Select(w, nullptr); w.Tree().popNewmastClick(); }},
        tWindowEditCase{"TreeNewMastOnAMast", [](TdlgShipViewer& w, tScriptedPrompter&) { Select(w, MastOf(w, 5)); w.Tree().popNewmastClick(); }},
        tWindowEditCase{"TreeNewCourse", [](TdlgShipViewer& w, tScriptedPrompter&) { Select(w, MastOf(w, 5)); w.Tree().popNewCourseClick(); }},
        tWindowEditCase{"TreeNewJib", [](TdlgShipViewer& w, tScriptedPrompter&) { Select(w, MastOf(w, 0)); w.Tree().popNewJibSailClick(); }},
        tWindowEditCase{"TreeDeleteSail", [](TdlgShipViewer& w, tScriptedPrompter&) { Select(w, SailOf(w, 3)); w.Tree().popDeleteClick(); }},
        tWindowEditCase{"TreeDeleteMastWithItsRig",
                        [](TdlgShipViewer& w, tScriptedPrompter& p) {
                          Select(w, MastOf(w, 2));
                          // The answer is queued before the command, because the question is put
                          // while popDeleteClick is still running.
                          p.Answers = {QMessageBox::Yes};
                          w.Tree().popDeleteClick();
                        }},
        tWindowEditCase{"TreeRename",
                        [](TdlgShipViewer& w, tScriptedPrompter&) {
                          Select(w, MastOf(w, 5));
                          // Calls the handler with the new name as if typed into the node. The
                          // name holds a letter outside ASCII, so the byte comparison covers its
                          // encoding as well.
                          w.Tree().treeShipEdited(NodeOf(w, MastOf(w, 5)), QString::fromUtf8("Grand m\u00E2t"));
                        }},
        tWindowEditCase{"TreeDropSail",
                        [](TdlgShipViewer& w, tScriptedPrompter&) {
                          Select(w, SailOf(w, 3));
                          // The node being dragged comes first, the mast it is dropped on second.
                          w.Tree().MoveSail(NodeOf(w, SailOf(w, 3)), NodeOf(w, MastOf(w, 5)));
                        }},
        tWindowEditCase{"TreeDropMast",
                        [](TdlgShipViewer& w, tScriptedPrompter&) {
                          Select(w, MastOf(w, 7));
                          w.Tree().MoveMast(NodeOf(w, MastOf(w, 7)), NodeOf(w, MastOf(w, 3)));
                        }},
        tWindowEditCase{"PanelHullLength", [](TdlgShipViewer& w, tScriptedPrompter&) { Select(w, w.Document().Ship()->Hull.get()); Nudge(w.Panels().seLength, 5); }},
        tWindowEditCase{"PanelRudderArea", [](TdlgShipViewer& w, tScriptedPrompter&) { Select(w, w.Document().Ship()->Rudder.get()); Nudge(w.Panels().seRudderArea, 40); }},
        tWindowEditCase{"PanelMastLength", [](TdlgShipViewer& w, tScriptedPrompter&) { Select(w, MastOf(w, 5)); Nudge(w.Panels().seMastLength, 10); }},
        tWindowEditCase{"PanelMastAngle", [](TdlgShipViewer& w, tScriptedPrompter&) { Select(w, MastOf(w, 5)); Nudge(w.Panels().seMastAngle, -5); }},
        tWindowEditCase{"PanelSailHeight", [](TdlgShipViewer& w, tScriptedPrompter&) { Select(w, SailOf(w, 3)); Nudge(w.Panels().seSailHeight, 10); }},
        tWindowEditCase{"PanelSailGroup", [](TdlgShipViewer& w, tScriptedPrompter&) { Select(w, SailOf(w, 3)); Nudge(w.Panels().seGroup, 30); }}),
    [](const auto& info) { return std::string(info.param.Name); });

// Undoing a length change leaves the tree as the editor arranged it: a mast on a mast stays
// under it, a new sail stays first under its mast (not every mast under the ship, sails in file order).
TEST_F(EditHistoryTest, UndoAndRedoKeepTheTreeAsItWasAtThatStep) {
  // Builds an arrangement that a freshly loaded tree would not have, then undoes and redoes a
  // change that has nothing to do with the tree's layout.
  TdlgShipViewer& window = StartWithBrig();
  Select(window, MastOf(window, 5));
  window.Tree().popNewmastClick();
  // A new mast is appended, so it is the last in the list. This pointer serves only until the
  // first undo below replaces the ship; the final check therefore looks the mast up again with
  // back().
  tMast* topmast = window.Document().Ship()->Masts.back().get();
  Select(window, MastOf(window, 5));
  window.Tree().popNewCourseClick();
  const QStringList arranged = TreeShape(*window.Tree().treeShip);
  // Makes sure the topmast really hangs under mast 5; otherwise the shape kept in `arranged` could
  // not tell a preserved tree from a flat one.
  ASSERT_EQ(NodeOf(window, topmast)->parent(), NodeOf(window, MastOf(window, 5)));

  Select(window, topmast);
  Nudge(window.Panels().seMastLength, 10);
  Find<QAction>(window, "Undo1")->trigger();
  ExpectShownTogether(window, arranged);
  Find<QAction>(window, "Redo1")->trigger();
  ExpectShownTogether(window, arranged);
  // The selection stays on the part it was on.
  EXPECT_EQ(window.Tree().treeShip->currentItem(), NodeOf(window, window.Document().Ship()->Masts.back().get()));
}

// The group is first moved by 30, so that the automatic assignment has something to change; an
// edit that leaves the file as it was would record no step. One undo must then return to the
// regrouped ship, not to the loaded one.
TEST_F(EditHistoryTest, AssigningSailGroupsIsAStep) {
  TdlgShipViewer& window = StartWithBrig();
  Select(window, SailOf(window, 3));
  Nudge(window.Panels().seGroup, 30);
  const std::string regrouped = FormatShipFile(*window.Document().Ship());
  Select(window, nullptr);
  window.Panels().btSailGroups->click();
  ASSERT_EQ(window.Document().UndoStack().count(), 2);
  Find<QAction>(window, "Undo1")->trigger();
  EXPECT_EQ(FormatShipFile(*window.Document().Ship()), regrouped);
}

TEST_F(EditHistoryTest, ConsecutivePanelEditsOfOneFieldAreOneStep) {
  TdlgShipViewer& window = StartWithBrig();
  const std::string original = FormatShipFile(*window.Document().Ship());
  Select(window, MastOf(window, 5));
  // Four nudges of the length merge into one step and the diameter makes the second: five edits,
  // two steps, so two undos bring back the loaded ship.
  for (int i = 0; i < 4; ++i) Nudge(window.Panels().seMastLength, 1);
  Nudge(window.Panels().seDiametre, 2);
  EXPECT_EQ(window.Document().UndoStack().count(), 2);
  Find<QAction>(window, "Undo1")->trigger();
  Find<QAction>(window, "Undo1")->trigger();
  EXPECT_EQ(FormatShipFile(*window.Document().Ship()), original);
  EXPECT_FALSE(window.isWindowModified());
}

TEST_F(EditHistoryTest, EditsOfOneFieldMergeIntoOneStep) {
  TdlgShipViewer& window = StartWithBrig();
  const std::string original = FormatShipFile(*window.Document().Ship());
  // The key, not the menu text, names the field; edits in a row with the same key are merged.
  const QString length = QStringLiteral("Hull/seLength");
  for (const double metres : {36.0, 37.0, 38.5})
    Edit(window, QStringLiteral("Change hull length"), length, [&](tShip& ship) { ship.Hull->Length = metres; });
  EXPECT_EQ(window.Document().UndoStack().count(), 1);
  // This is the ship at 38.5 m. The merged step runs from the loaded length straight to it, so 36
  // and 37 can't be reached by undoing.
  const std::string lengthened = FormatShipFile(*window.Document().Ship());

  // Another field, and an edit without a key, are steps of their own.
  Edit(window, QStringLiteral("Change hull beam"), QStringLiteral("Hull/seBeam"), [](tShip& ship) { ship.Hull->Beam = 9.0; });
  // These two edits have the same text and the same empty key, yet must not merge: an empty key
  // never counts as a match. That gives 1 length + 1 beam + 2 masts = 4 steps.
  Edit(window, QStringLiteral("New mast"), {}, [](tShip& ship) { ship.AddMast(nullptr); });
  Edit(window, QStringLiteral("New mast"), {}, [](tShip& ship) { ship.AddMast(nullptr); });
  EXPECT_EQ(window.Document().UndoStack().count(), 4);

  // Three undos take off both masts and the beam, which leaves the merged length step as the only
  // one still applied.
  for (int i = 0; i < 3; ++i) Find<QAction>(window, "Undo1")->trigger();
  EXPECT_EQ(FormatShipFile(*window.Document().Ship()), lengthened);
  Find<QAction>(window, "Undo1")->trigger();
  EXPECT_EQ(FormatShipFile(*window.Document().Ship()), original);
  EXPECT_FALSE(window.isWindowModified());
  Find<QAction>(window, "Redo1")->trigger();
  EXPECT_EQ(FormatShipFile(*window.Document().Ship()), lengthened);
}

// The second edit merges into the first, and the merged step then ends where it began. Such a step
// is dropped, so the count goes back to 0, not 1, and the asterisk leaves the caption.
TEST_F(EditHistoryTest, AFieldEditedBackLeavesNoStepAndNoMark) {
  TdlgShipViewer& window = StartWithBrig();
  const double length = window.Document().Ship()->Hull->Length;
  const QString key = QStringLiteral("Hull/seLength");
  Edit(window, QStringLiteral("Change hull length"), key, [](tShip& ship) { ship.Hull->Length = 40.0; });
  EXPECT_TRUE(window.isWindowModified());
  EXPECT_EQ(ShownCaption(window), QStringLiteral("brig.ship* - Velaquin"));
  Edit(window, QStringLiteral("Change hull length"), key, [&](tShip& ship) { ship.Hull->Length = length; });
  EXPECT_EQ(window.Document().UndoStack().count(), 0);
  EXPECT_FALSE(window.isWindowModified());
  EXPECT_EQ(ShownCaption(window), QStringLiteral("brig.ship - Velaquin"));

  // A record without a change to the file is no step either.
  window.Document().Edited(tShipChange::Shape, QStringLiteral("Change hull length"));
  EXPECT_EQ(window.Document().UndoStack().count(), 0);
}

// Both edits carry the same key and would normally merge. The save between them prevents it,
// because a merge across it would swallow the 40 m state that the file holds.
TEST_F(EditHistoryTest, SaveMarksTheCleanStateAndEndsAMerge) {
  TdlgShipViewer& window = StartWithBrig();
  const QString key = QStringLiteral("Hull/seLength");
  Edit(window, QStringLiteral("Change hull length"), key, [](tShip& ship) { ship.Hull->Length = 40.0; });
  const QByteArray saved = Saved(window);
  EXPECT_FALSE(window.isWindowModified());
  EXPECT_EQ(ShownCaption(window), QStringLiteral("brig.ship - Velaquin"));

  Edit(window, QStringLiteral("Change hull length"), key, [](tShip& ship) { ship.Hull->Length = 41.0; });
  EXPECT_EQ(window.Document().UndoStack().count(), 2);  // the saved state stays one to come back to
  EXPECT_EQ(ShownCaption(window), QStringLiteral("brig.ship* - Velaquin"));
  Find<QAction>(window, "Undo1")->trigger();
  EXPECT_FALSE(window.isWindowModified());
  // The first undo goes from 41 m to 40 m, the length last saved, so the model's text equals the
  // file's bytes and the window counts as unmodified.
  EXPECT_EQ(FormatShipFile(*window.Document().Ship()), saved.toStdString());
  Find<QAction>(window, "Undo1")->trigger();  // past the save: the file no longer holds this
  EXPECT_TRUE(window.isWindowModified());
}

TEST_F(EditHistoryTest, NewAndLoadStartAFreshCleanHistory) {
  TdlgShipViewer& window = StartWithBrig();
  Edit(window, QStringLiteral("Change hull length"), {}, [](tShip& ship) { ship.Hull->Length = 40.0; });
  // The ship has an unsaved edit, so loading asks about it first. The answer must be waiting
  // before Load is called, and Discard lets the load go on.
  Prompter.Answers = {QMessageBox::Discard};
  Load(CopySample(QStringLiteral("Cog.ship")));
  EXPECT_EQ(window.Document().UndoStack().count(), 0);
  EXPECT_FALSE(window.isWindowModified());
  EXPECT_FALSE(Find<QAction>(window, "Undo1")->isEnabled());

  // Edited again so that the New command, too, meets a modified ship and a history it has to
  // clear.
  Edit(window, QStringLiteral("Change hull length"), {}, [](tShip& ship) { ship.Hull->Length = 40.0; });
  Prompter.Answers = {QMessageBox::Discard};
  window.Files().Newship1->trigger();
  EXPECT_EQ(window.Document().Ship()->Name, "New ship");
  EXPECT_EQ(window.Document().UndoStack().count(), 0);
  EXPECT_FALSE(window.isWindowModified());

  // The new ship's own edits undo back to it.
  const std::string made = FormatShipFile(*window.Document().Ship());
  // The new ship has never been saved, yet it starts as the clean state; undoing its first edit
  // must therefore also clear the modified mark.
  Edit(window, QStringLiteral("New mast"), {}, [](tShip& ship) { ship.AddMast(nullptr); });
  Find<QAction>(window, "Undo1")->trigger();
  EXPECT_EQ(FormatShipFile(*window.Document().Ship()), made);
  EXPECT_FALSE(window.isWindowModified());
}

// The motion is set after the edit, directly and without a record. The undo must take back the
// hull length but carry over the ship's motion as it is now, not as it was when the step was
// recorded.
TEST_F(EditHistoryTest, MotionRudderAndTrimsAreNotUndone) {
  TdlgShipViewer& window = StartWithBrig();
  Edit(window, QStringLiteral("Change hull length"), {}, [](tShip& ship) { ship.Hull->Length += 2.0; });
  // Under way after the edit.
  tShip& ship = *window.Document().Ship();
  ship.Velocity = tVector{2.5f, -0.25f, 0.0f, 0.0f};
  ship.YawRate = 0.02;
  ship.RollRate = -0.01;
  ship.SetHeadingDeg(40.0);
  ship.Heel = 0.12;
  ship.WorldPosition = tVector{120.0f, -35.0f, -1.5f, 1.0f};
  ship.Rudder->Angle = 0.3;
  // Each sail gets the same trim, read back below as its Angle, so the check doesn't depend on the
  // order of the sails.
  for (auto& sail : ship.Sails) sail->SetTrim(0, -0.4);

  Find<QAction>(window, "Undo1")->trigger();
  const tShip& undone = *window.Document().Ship();
  // The undone ship is another object, so the values below can be right only if they were carried
  // over to it. From here on read them from `undone`, not from `ship`.
  ASSERT_NE(&undone, &ship);
  EXPECT_EQ(undone.Velocity.x, 2.5f);
  EXPECT_EQ(undone.Velocity.y, -0.25f);
  EXPECT_EQ(undone.YawRate, 0.02);
  EXPECT_EQ(undone.RollRate, -0.01);
  // The heading is set and read in degrees through a conversion, hence the tolerance; the plain
  // fields around it are expected back exactly.
  EXPECT_NEAR(undone.HeadingDeg(), 40.0, 1e-4);
  EXPECT_EQ(undone.Heel, 0.12);
  EXPECT_EQ(undone.WorldPosition.x, 120.0f);
  EXPECT_EQ(undone.WorldPosition.y, -35.0f);
  EXPECT_EQ(undone.Rudder->Angle, 0.3);
  for (const auto& sail : undone.Sails) EXPECT_EQ(sail->Angle, -0.4) << sail->Name;
  // The forces are those of the ship under way, not at rest.
  EXPECT_NE(undone.ApparentWind.x, 0.0f);
}

TEST_F(EditHistoryTest, TheSelectedNodeAndItsPanelStay) {
  TdlgShipViewer& window = StartWithBrig();
  // The rest relies on child 2 being the node of Masts[1]; the assertion below checks that pairing
  // before anything is selected.
  QTreeWidgetItem* mainmast = window.Tree().treeShip->topLevelItem(0)->child(2);
  ASSERT_EQ(NodeObject(mainmast).Part, window.Document().Ship()->Masts[1].get());
  window.Tree().treeShip->setCurrentItem(mainmast);
  window.Panels().ShowPanel(window.Panels().grpMast);

  Edit(window, QStringLiteral("Change mast length"), {}, [](tShip& ship) { ship.Masts[1]->Length += 1.0; });
  Find<QAction>(window, "Undo1")->trigger();
  // The part is compared with the mast of the ship now in the document, so the selection must have
  // moved to the same mast in the new ship, not kept a pointer into the old one.
  EXPECT_EQ(NodeObject(window.Tree().treeShip->currentItem()).Part, window.Document().Ship()->Masts[1].get());
  EXPECT_FALSE(window.Panels().grpMast->isHidden());
  EXPECT_EQ(window.Panels().grpMast->title(), QString::fromStdString(window.Document().Ship()->Masts[1]->Name));

  // A node whose part the step takes away leaves the ship selected.
  Edit(window, QStringLiteral("New mast"), {}, [](tShip& ship) { ship.AddMast(nullptr); });
  // Edit does not itself add a node for the mast. Undoing and redoing lets the history show the
  // ship again, after which the new mast's node is the last child.
  Find<QAction>(window, "Undo1")->trigger();
  Find<QAction>(window, "Redo1")->trigger();
  QTreeWidgetItem* added = window.Tree().treeShip->topLevelItem(0)->child(window.Tree().treeShip->topLevelItem(0)->childCount() - 1);
  ASSERT_EQ(NodeObject(added).Part, window.Document().Ship()->Masts.back().get());
  window.Tree().treeShip->setCurrentItem(added);
  window.Panels().ShowPanel(window.Panels().grpMast);
  Find<QAction>(window, "Undo1")->trigger();
  // The selected mast is gone after this undo, so the selection falls back to the ship and her
  // panel, titled with the brig's name.
  ExpectShipPanel(window, QStringLiteral("Niagara"));
}

// --- The undo keys pressed in the window

struct tUndoKeyCase {
  // Focus is a function because the widgets exist only once the test has made its window.
  const char* Name;
  std::function<QWidget*(TdlgShipViewer&)> Focus;  // where the keyboard focus is, outside every edit field
};

void PrintTo(const tUndoKeyCase& c, std::ostream* os) { *os << c.Name; }

class UndoKeyTest : public EditHistoryTest, public ::testing::WithParamInterface<tUndoKeyCase> {};

// Makes one panel edit and one tree edit, then walks the history with keys alone, including one
// press too many at either end. The window must be shown and active first, or no widget in it
// could take the keyboard focus.
TEST_P(UndoKeyTest, CtrlZUndoesAndCtrlShiftZAndCtrlYRedoPanelAndTreeEdits) {
  TdlgShipViewer& window = StartWithBrig();
  ASSERT_TRUE(ShowActive(window));
  // Cleared after the setup, so that the empty log expected at the end speaks only for the edits
  // and the key presses.
  Prompter.Log.clear();
  const std::string original = FormatShipFile(*window.Document().Ship());
  // This shape is expected after the panel edit as well, since a new mast length moves no node.
  const QStringList loaded = TreeShape(*window.Tree().treeShip);
  Select(window, MastOf(window, 5));
  Nudge(window.Panels().seMastLength, 10);
  const std::string panelEdited = FormatShipFile(*window.Document().Ship());
  window.Tree().popNewmastClick();
  const std::string treeEdited = FormatShipFile(*window.Document().Ship());
  const QStringList newMastOnMast = TreeShape(*window.Tree().treeShip);
  ASSERT_EQ(window.Document().UndoStack().count(), 2);
  ASSERT_NE(panelEdited, original);
  ASSERT_NE(treeEdited, panelEdited);

  QWidget* focus = GetParam().Focus(window);
  const struct {
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    // Text and Tree are references to the strings and lists declared above, which live as long as
    // the table; don't put temporaries in their place.
    const std::string& Text;  // the ship after the key
    const QStringList& Tree;  // and its tree
  } presses[] = {{Qt::Key_Z, Qt::ControlModifier, panelEdited, loaded},
                 {Qt::Key_Z, Qt::ControlModifier, original, loaded},
                 {Qt::Key_Z, Qt::ControlModifier, original, loaded},  // nothing left to undo
                 {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, panelEdited, loaded},
                 {Qt::Key_Y, Qt::ControlModifier, treeEdited, newMastOnMast},
                 {Qt::Key_Y, Qt::ControlModifier, treeEdited, newMastOnMast}};  // nothing left to redo
  int press = 0;
  for (const auto& p : presses) {
    SCOPED_TRACE(testing::Message() << "press " << ++press);
    // Set again before each press, because the step before it may have rebuilt the tree or moved
    // the focus.
    focus->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), focus);
    QTest::keyClick(focus, p.Key, p.Modifiers);
    EXPECT_EQ(FormatShipFile(*window.Document().Ship()), p.Text);
    ExpectShownTogether(window, p.Tree);
  }
  // The presses end on the redone tree edit, two steps past the saved state, so the mark must be
  // on.
  EXPECT_TRUE(window.isWindowModified());
  EXPECT_TRUE(Prompter.Log.isEmpty()) << Prompter.Log.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Focus, UndoKeyTest,
    ::testing::Values(tUndoKeyCase{"Tree", [](TdlgShipViewer& w) -> QWidget* { return w.Tree().treeShip; }},
                      tUndoKeyCase{"View", [](TdlgShipViewer& w) -> QWidget* { return w.View().tbDummy; }}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(EditHistoryTest, TheEditMenuFollowsTheFileMenuWithTheUsualKeys) {
  TdlgShipViewer& window = StartWithKnorr();
  const QList<QAction*> menus = Find<QMenuBar>(window, "MainMenu1")->actions();
  // Guards the index below, which takes the second menu in the bar, the one directly after File.
  ASSERT_GE(menus.size(), 2);
  EXPECT_EQ(menus[1], Find<QMenu>(window, "Edit1")->menuAction());
  EXPECT_EQ(Find<QMenu>(window, "Edit1")->title(), QStringLiteral("&Edit"));
  EXPECT_EQ(Find<QAction>(window, "Undo1")->shortcuts(), QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Z"))});
  // The whole list is compared, order included, so an added or swapped shortcut fails too. The
  // outer parentheses keep the comma between the two keys from splitting the macro's arguments.
  EXPECT_EQ(Find<QAction>(window, "Redo1")->shortcuts(),
            (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))}));
  // With an empty history the text is the bare command, with no step name after it.
  EXPECT_EQ(Find<QAction>(window, "Undo1")->text(), QStringLiteral("&Undo"));
  EXPECT_FALSE(Find<QAction>(window, "Undo1")->isEnabled());
  EXPECT_FALSE(Find<QAction>(window, "Redo1")->isEnabled());
}

}  // namespace
