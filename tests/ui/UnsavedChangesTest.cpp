// The unsaved-changes question of New ship, Load ship and closing the window: Save, Discard
// and Cancel, a save that fails or is cancelled, and no question while nothing is unsaved.

#include <QAction>
#include <QDir>
#include <QUndoStack>

#include "Hull.h"
#include "QtTestFiles.h"
#include "ShipFile.h"
#include "ShipViewerFixture.h"

namespace {

// Unsaved edits are made with LengthenHull, a command is then triggered with the prompter's
// answers already queued, and the outcome is read from the prompter's records, the document, the
// window and the file on disk. The parameterised test sends each pairing of command and answer
// through Run; the plain tests cover closing without edits, a ship without a file, saves that do
// not complete, and Exit. Answers and file choices have to be queued before the trigger, because
// the question is asked while the command runs.
enum class tCommand { New, Load, Close };

struct tAnswerCase {
  const char* Name;
  tCommand Command;
  QMessageBox::StandardButton Answer;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// tAnswerCase. Failure messages then show the case name instead of the raw bytes of the struct.
void PrintTo(const tAnswerCase& c, std::ostream* os) { *os << c.Name; }

class UnsavedChangesTest : public ShipViewerTest, public ::testing::WithParamInterface<tAnswerCase> {
 protected:
  // Runs the command with `answer` to the unsaved-changes question; true when it went ahead.
  bool Run(tCommand command, QMessageBox::StandardButton answer) {
    // trigger() returns nothing, so New and Load are judged by the document they leave behind;
    // close() reports its own result.
    switch (command) {
      case tCommand::New:
        Prompter.Answers = {answer};
        Window->Files().Newship1->trigger();
        return Window->Document().Ship()->Name == "New ship";
      case tCommand::Load:
        Prompter.Answers = {answer};
        // After Cancel the load should stop before choosing a file, so none is queued. With Save
        // one path is enough, since the edited ship already has a file name and the choice is left
        // for the load.
        if (answer != QMessageBox::Cancel) Prompter.Files = {Other};
        Window->Files().Loadship1->trigger();
        return Window->Document().FileName() == Other;
      case tCommand::Close:
        Prompter.Answers = {answer};
        return Window->close();
    }
    return false;
  }

  // Path that Load picks and is then checked against; set it before calling Run.
  QString Other;
};

TEST_P(UnsavedChangesTest, AnswersDecideWhatHappensToTheEdits) {
  StartWithKnorr();
  TdlgShipViewer& window = *Window;
  Other = CopySample(QStringLiteral("Xebec.ship"));
  const QString cog = CopySample(QStringLiteral("Cog.ship"));
  Load(cog);
  const QByteArray onDisk = Contents(cog);
  LengthenHull(window);
  // Taken before Run, because New and Load replace the ship in the document.
  const std::string edited = FormatShipFile(*window.Document().Ship());

  const bool wentAhead = Run(GetParam().Command, GetParam().Answer);
  const QString question = QStringLiteral("question: Save changes to \"Cog.ship\"?");
  // Comparing with a one-element list also proves that the question came exactly once.
  EXPECT_EQ(Prompter.Log.filter(QStringLiteral("question: Save")), QStringList{question});
  EXPECT_TRUE(Prompter.Errors.isEmpty());
  switch (GetParam().Answer) {
    case QMessageBox::Cancel:
      EXPECT_FALSE(wentAhead);
      EXPECT_EQ(FormatShipFile(*window.Document().Ship()), edited);
      EXPECT_TRUE(window.isWindowModified());
      // The single hull edit is still there to undo after Cancel.
      EXPECT_EQ(window.Document().UndoStack().count(), 1);
      EXPECT_EQ(Contents(cog), onDisk);
      break;
    case QMessageBox::Discard:
      EXPECT_TRUE(wentAhead);
      EXPECT_EQ(Contents(cog), onDisk);
      break;
    default:  // Save
      EXPECT_TRUE(wentAhead);
      // For NewSave this shows that the edited Cog was written, not the new ship that replaced it.
      EXPECT_EQ(Contents(cog).toStdString(), edited);
      break;
  }
  if (wentAhead && GetParam().Command != tCommand::Close) {
    EXPECT_FALSE(window.isWindowModified());
  }
}

// The lambda turns Name into the test name suffix, so each Name must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Answers, UnsavedChangesTest,
    ::testing::Values(tAnswerCase{"NewSave", tCommand::New, QMessageBox::Save},
                      tAnswerCase{"NewDiscard", tCommand::New, QMessageBox::Discard},
                      tAnswerCase{"NewCancel", tCommand::New, QMessageBox::Cancel},
                      tAnswerCase{"LoadSave", tCommand::Load, QMessageBox::Save},
                      tAnswerCase{"LoadDiscard", tCommand::Load, QMessageBox::Discard},
                      tAnswerCase{"LoadCancel", tCommand::Load, QMessageBox::Cancel},
                      tAnswerCase{"CloseSave", tCommand::Close, QMessageBox::Save},
                      tAnswerCase{"CloseDiscard", tCommand::Close, QMessageBox::Discard},
                      tAnswerCase{"CloseCancel", tCommand::Close, QMessageBox::Cancel}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ShipViewerTest, NothingUnsavedAsksNothing) {
  TdlgShipViewer& window = StartWithKnorr();
  Load(CopySample(QStringLiteral("Cog.ship")));
  window.Files().Newship1->trigger();
  EXPECT_EQ(window.Document().Ship()->Name, "New ship");
  // The fresh ship from New counts as unmodified too, so closing straight after it raises no
  // question.
  EXPECT_TRUE(window.close());
  EXPECT_TRUE(Prompter.Questions.isEmpty()) << Prompter.Questions.join('\n').toStdString();
}

TEST_F(ShipViewerTest, TheQuestionNamesTheShipWhenThereIsNoFile) {
  TdlgShipViewer& window = StartWithKnorr();  // the start-up ship has no save file name
  LengthenHull(window);
  Prompter.Answers = {QMessageBox::Cancel};
  EXPECT_FALSE(window.close());
  EXPECT_EQ(Prompter.Questions, QStringList{QStringLiteral("Save changes to \"Knorr\"?")});
}

TEST_F(ShipViewerTest, ASaveThatIsCancelledOrFailsKeepsTheWindowOpen) {
  TdlgShipViewer& window = StartWithKnorr();
  LengthenHull(window);
  // No file yet: Save runs Save as, whose dialog is cancelled.
  Prompter.Answers = {QMessageBox::Save};
  // An empty optional plays the dismissed file dialog.
  Prompter.Files = {std::nullopt};
  EXPECT_FALSE(window.close());
  EXPECT_TRUE(window.isWindowModified());

  // The folder of the file has gone: the save fails with its message.
  ASSERT_TRUE(QDir(Folder.path()).mkdir(QStringLiteral("fleet")));
  const QString cog = CopySample(QStringLiteral("Cog.ship"), QStringLiteral("fleet/cog.ship"));
  // The first hull edit is still unsaved, so loading the sample raises the question as well.
  Prompter.Answers = {QMessageBox::Discard};
  Load(cog);
  LengthenHull(window);
  // Removed only after loading and editing, so the document keeps a path that can no longer be
  // written.
  ASSERT_TRUE(QDir(InFolder(QStringLiteral("fleet"))).removeRecursively());
  Prompter.Answers = {QMessageBox::Save};
  EXPECT_FALSE(window.close());
  // One error in total: the failed write reports, while the cancelled Save as before it added
  // nothing.
  EXPECT_EQ(Prompter.Errors.size(), 1);
  EXPECT_TRUE(window.isWindowModified());

  // Nor does Load ship go on.
  Prompter.Answers = {QMessageBox::Save};
  window.Files().Loadship1->trigger();
  EXPECT_EQ(window.Document().FileName(), cog);
  EXPECT_TRUE(window.isWindowModified());
}

TEST_F(ShipViewerTest, ExitAsksLikeClosingTheWindow) {
  TdlgShipViewer& window = StartWithKnorr();
  // Without this the window would be hidden from the start and the last visibility check would
  // prove nothing.
  window.show();
  LengthenHull(window);
  Prompter.Answers = {QMessageBox::Cancel};
  window.Files().Exit1->trigger();
  EXPECT_TRUE(window.isVisible());
  Prompter.Answers = {QMessageBox::Discard};
  window.Files().Exit1->trigger();
  EXPECT_FALSE(window.isVisible());
  // One question for each Exit, so leaving through the action does not ask again when the window
  // closes.
  EXPECT_EQ(Prompter.Questions.size(), 2);
}

}  // namespace
