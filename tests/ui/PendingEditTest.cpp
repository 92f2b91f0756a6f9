// Text typed into a property field and not yet committed: every command that saves, closes,
// loads, starts a new ship, runs or undoes commits it first, or stops when the field refuses it;
// and the undo keys in a field undo its own typing before the ship's history.

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QSpinBox>
#include <QTest>
#include <QUndoStack>
#include <functional>

#include "QtTestFiles.h"
#include "Sails.h"
#include "ShipFile.h"
#include "ShipTree.h"
#include "ShipViewerFixture.h"

namespace {

double SavedSailHeight(const QString& fileName) {  // m, of the first sail
  tWorld world;
  tShip ship(world);
  ship.LoadFromFile(QFile::encodeName(fileName).toStdString());
  return ship.Sails.front()->Heights[0];
}

class PendingEditTest : public ShipViewerTest {
 protected:
  // The cutter loaded from its own file, its first sail's panel shown, the window active.
  TdlgShipViewer& StartOnSail() {
    TdlgShipViewer& window = StartWithKnorr();
    CutterFile = CopySample(QStringLiteral("Cutter.ship"));
    Load(CutterFile);
    EXPECT_TRUE(ShowActive(window));
    QTreeWidgetItem* node = FindPartNode(*window.Tree().treeShip, Sail());
    EXPECT_NE(node, nullptr);
    window.Tree().treeShip->setCurrentItem(node);
    window.Panels().ShowSelectedPanel();
    EXPECT_FALSE(window.Panels().grpSail->isHidden());
    Prompter.Log.clear();
    return window;
  }

  const tSail* Sail() const { return Window->Document().Ship()->Sails.front().get(); }
  QSpinBox* Height() const { return Window->Panels().seSailHeight; }

  // Types into the field as the user does, all its text replaced, without Enter.
  void Type(const QString& text) const {
    Height()->setFocus();
    Height()->selectAll();
    QTest::keyClick(Height(), Qt::Key_Delete);
    QTest::keyClicks(Height(), text);
  }

  QString CutterFile;
};

// --- Typed text is committed before a command

struct tCommandCase {
  const char* Name;
  std::function<void(TdlgShipViewer&, tScriptedPrompter&)> Run;  // with "160" typed in the sail's height
  const char* Question;  // the command's question about the unsaved change, if it asks one
};

void PrintTo(const tCommandCase& c, std::ostream* os) { *os << c.Name; }

class CommitBeforeCommandTest : public PendingEditTest, public ::testing::WithParamInterface<tCommandCase> {};

TEST_P(CommitBeforeCommandTest, TheTypedValueIsPartOfTheShipTheCommandActsOn) {
  TdlgShipViewer& window = StartOnSail();
  ASSERT_NE(Sail()->Heights[0], 16.0);
  Type(QStringLiteral("160"));
  ASSERT_NE(Sail()->Heights[0], 16.0) << "committed while typing";

  GetParam().Run(window, Prompter);
  ASSERT_TRUE(window.Document().HasShip());
  EXPECT_DOUBLE_EQ(Sail()->Heights[0], 16.0);
  EXPECT_TRUE(window.Document().IsModified());
  EXPECT_TRUE(ShownCaption(window).contains(QLatin1Char('*'))) << ShownCaption(window).toStdString();
  EXPECT_EQ(Prompter.Questions, GetParam().Question ? QStringList{QString::fromLatin1(GetParam().Question)} : QStringList{});
  EXPECT_TRUE(window.isVisible());
}

const char* const SaveCutter = "Save changes to \"Cutter.ship\"?";

INSTANTIATE_TEST_SUITE_P(
    Commands, CommitBeforeCommandTest,
    ::testing::Values(
        tCommandCase{"ExitCancelled",
                     [](TdlgShipViewer& w, tScriptedPrompter& p) {
                       p.Answers = {QMessageBox::Cancel};
                       QTest::keyClick(w.Panels().seSailHeight, Qt::Key_Q, Qt::ControlModifier);
                     },
                     SaveCutter},
        tCommandCase{"NewShipCancelled",
                     [](TdlgShipViewer& w, tScriptedPrompter& p) {
                       p.Answers = {QMessageBox::Cancel};
                       QTest::keyClick(w.Panels().seSailHeight, Qt::Key_N, Qt::ControlModifier);
                     },
                     SaveCutter},
        tCommandCase{"LoadCancelled",
                     [](TdlgShipViewer& w, tScriptedPrompter& p) {
                       p.Answers = {QMessageBox::Cancel};
                       QTest::keyClick(w.Panels().seSailHeight, Qt::Key_O, Qt::ControlModifier);
                     },
                     SaveCutter},
        tCommandCase{"Step", [](TdlgShipViewer& w, tScriptedPrompter&) { w.Simulation().acStep->trigger(); }, nullptr},
        tCommandCase{"UndoThenRedo",
                     [](TdlgShipViewer& w, tScriptedPrompter&) {
                       // Undo undoes the typed value, now a step of its own.
                       w.Document().Undo();
                       EXPECT_NE(w.Document().Ship()->Sails.front()->Heights[0], 16.0);
                       w.Document().Redo();
                     },
                     nullptr}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PendingEditTest, CtrlSSavesTheTypedValueAndTheCaptionSaysSaved) {
  TdlgShipViewer& window = StartOnSail();
  Type(QStringLiteral("160"));
  QTest::keyClick(Height(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(SavedSailHeight(CutterFile), 16.0);
  EXPECT_DOUBLE_EQ(Sail()->Heights[0], 16.0);
  EXPECT_FALSE(window.isWindowModified());
  EXPECT_FALSE(ShownCaption(window).contains(QLatin1Char('*'))) << ShownCaption(window).toStdString();
  EXPECT_TRUE(Prompter.Log.isEmpty()) << Prompter.Log.join('\n').toStdString();
  // Closing asks nothing: everything typed is saved.
  EXPECT_TRUE(window.close());
}

TEST_F(PendingEditTest, TextThatIsNoValueStopsTheCommandAndMarksTheField) {
  TdlgShipViewer& window = StartOnSail();
  const QByteArray onDisk = Contents(CutterFile);
  const double height = Sail()->Heights[0];
  Type(QStringLiteral("0"));  // below the smallest height

  // The commands as the menu runs them, the focus staying in the field.
  for (const char* command : {"Saveship1", "Newship1", "Loadship1"}) {
    SCOPED_TRACE(command);
    Find<QAction>(window, command)->trigger();
    EXPECT_EQ(Contents(CutterFile), onDisk);
    EXPECT_EQ(window.Document().FileName(), CutterFile);
    EXPECT_EQ(Sail()->Heights[0], height);
    EXPECT_TRUE(Height()->property("refused").toBool());
    EXPECT_TRUE(Height()->toolTip().contains(QStringLiteral("\"0\""))) << Height()->toolTip().toStdString();
    EXPECT_EQ(QApplication::focusWidget(), Height());
    EXPECT_EQ(Height()->text(), QStringLiteral("0")) << "the typed text is kept for the user to mend";
  }
  EXPECT_FALSE(window.close());
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(Prompter.Log.isEmpty()) << Prompter.Log.join('\n').toStdString();

  // Mended, the mark goes and the command goes through.
  Type(QStringLiteral("120"));
  EXPECT_FALSE(Height()->property("refused").toBool());
  EXPECT_TRUE(Height()->toolTip().isEmpty());
  Find<QAction>(window, "Saveship1")->trigger();
  EXPECT_DOUBLE_EQ(SavedSailHeight(CutterFile), 12.0);
}

// --- The undo keys in a field

TEST_F(PendingEditTest, UndoKeysUndoTheFieldsTypingFirstThenTheShipsHistory) {
  TdlgShipViewer& window = StartOnSail();
  const double loaded = Sail()->Heights[0];
  Type(QStringLiteral("160"));
  QTest::keyClick(Height(), Qt::Key_Return);
  ASSERT_DOUBLE_EQ(Sail()->Heights[0], 16.0);
  const QUndoStack& history = window.Document().UndoStack();
  ASSERT_EQ(history.index(), 1);

  // Typing of its own: the field's undo and redo, and the ship stays as it is.
  Type(QStringLiteral("77"));
  for (int press = 0; press < 8 && Height()->text() != QStringLiteral("160"); ++press)
    QTest::keyClick(Height(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Height()->text(), QStringLiteral("160"));
  QTest::keyClick(Height(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_NE(Height()->text(), QStringLiteral("160")) << "the field's typing is redone";
  EXPECT_EQ(history.index(), 1);
  EXPECT_DOUBLE_EQ(Sail()->Heights[0], 16.0);
  for (int press = 0; press < 8 && Height()->text() != QStringLiteral("160"); ++press)
    QTest::keyClick(Height(), Qt::Key_Z, Qt::ControlModifier);
  ASSERT_EQ(Height()->text(), QStringLiteral("160"));

  // None left: the ship's history, the focus staying in the field.
  const struct {
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    int Index;      // of the history after the key
    double Height;  // m
  } presses[] = {{Qt::Key_Z, Qt::ControlModifier, 0, loaded},
                 {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, 1, 16.0},
                 {Qt::Key_Z, Qt::ControlModifier, 0, loaded},
                 {Qt::Key_Y, Qt::ControlModifier, 1, 16.0}};
  for (const auto& p : presses) {
    SCOPED_TRACE(testing::Message() << "history " << p.Index);
    QTest::keyClick(QApplication::focusWidget(), p.Key, p.Modifiers);
    EXPECT_EQ(history.index(), p.Index);
    EXPECT_DOUBLE_EQ(Sail()->Heights[0], p.Height);
    EXPECT_EQ(QApplication::focusWidget(), Height());
  }
  // After Enter the typed value is the ship's: Ctrl+Z undoes it in the ship (one field's edits
  // in a row are one step).
  Type(QStringLiteral("90"));
  QTest::keyClick(Height(), Qt::Key_Return);
  ASSERT_DOUBLE_EQ(Sail()->Heights[0], 9.0);
  QTest::keyClick(Height(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(Sail()->Heights[0], loaded);
  EXPECT_EQ(Height()->text(), QString::number(static_cast<int>(loaded * 10)));
  EXPECT_TRUE(Prompter.Log.isEmpty()) << Prompter.Log.join('\n').toStdString();
}

}  // namespace
