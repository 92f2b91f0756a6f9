// Recovery files: written while there are unsaved changes, gone once the ship is clean or the
// window closes, and offered at the next start when a run ended without closing.

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

#include "Hull.h"
#include "QtTestFiles.h"
#include "ShipFile.h"
#include "ShipViewerFixture.h"

namespace {

QString RecoveryFolder() { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/recovery"); }

QStringList RecoveryFiles() {
  return QDir(RecoveryFolder()).entryList({QStringLiteral("*.ship")}, QDir::Files);
}

// Edits the hull `count` times, each a step of its own.
void Edit(TdlgShipViewer& window, int count) {
  for (int i = 0; i < count; ++i) {
    window.Document().Ship()->Hull->Length += 0.5;
    window.Document().Ship()->Rebuild();
    window.Document().Edited(tShipChange::Shape, QStringLiteral("Change hull length"));
  }
}

const QString RecoverQuestionStart = QStringLiteral("Velaquin did not close properly. Recover the ship \"");

class RecoveryTest : public ShipViewerTest {
 protected:
  void WriteLeftFile(const QString& name, const QByteArray& contents) {
    ASSERT_TRUE(QDir().mkpath(RecoveryFolder()));
    QFile file(RecoveryFolder() + QLatin1Char('/') + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
  }
};

TEST_F(RecoveryTest, TheShipIsKeptAtEvery20thEditAndWhileUnsavedEvery30Seconds) {
  TdlgShipViewer& window = StartWithKnorr();
  const auto* timer = window.Document().findChild<QTimer*>(QStringLiteral("RecoveryTimer"));
  ASSERT_NE(timer, nullptr);
  EXPECT_FALSE(timer->isActive());
  Edit(window, 19);
  EXPECT_TRUE(RecoveryFiles().isEmpty());
  EXPECT_TRUE(timer->isActive());
  EXPECT_EQ(timer->interval(), 30000);
  Edit(window, 1);
  ASSERT_EQ(RecoveryFiles().size(), 1);
  const QString kept = RecoveryFolder() + QLatin1Char('/') + RecoveryFiles().front();
  EXPECT_EQ(Contents(kept).toStdString(), FormatShipFile(*window.Document().Ship()));

  // Back at the ship as loaded: nothing left to recover.
  while (window.Document().UndoStack().canUndo()) Find<QAction>(window, "Undo1")->trigger();
  EXPECT_FALSE(window.isWindowModified());
  EXPECT_FALSE(timer->isActive());
  EXPECT_TRUE(RecoveryFiles().isEmpty());
}

TEST_F(RecoveryTest, SavingAndClosingRemoveTheFileAndTheNextStartOffersNothing) {
  TdlgShipViewer& window = StartWithKnorr();
  Edit(window, 20);
  ASSERT_EQ(RecoveryFiles().size(), 1);
  Prompter.Files = {InFolder(QStringLiteral("saved.ship"))};
  window.Files().Saveship1->trigger();
  EXPECT_TRUE(RecoveryFiles().isEmpty());

  Edit(window, 20);
  ASSERT_EQ(RecoveryFiles().size(), 1);
  Prompter.Answers = {QMessageBox::Discard};
  ASSERT_TRUE(window.close());
  EXPECT_TRUE(QDir(RecoveryFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());  // nor a lock

  Prompter.Log.clear();
  Start();
  EXPECT_TRUE(Prompter.Log.isEmpty()) << Prompter.Log.join('\n').toStdString();
}

// A file where the recovery folder goes: no folder can be made there, even by a privileged user.
void BlockRecoveryFolder() {
  QDir(RecoveryFolder()).removeRecursively();
  ASSERT_TRUE(QDir().mkpath(QFileInfo(RecoveryFolder()).path()));
  QFile blocker(RecoveryFolder());
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
}

TEST_F(RecoveryTest, AFailedWriteIsSaidOnceUntilAWriteSucceedsAgain) {
  BlockRecoveryFolder();
  TdlgShipViewer& window = StartWithKnorr();
  auto* timer = window.Document().findChild<QTimer*>(QStringLiteral("RecoveryTimer"));
  ASSERT_NE(timer, nullptr);
  // The 30 s pass at once: the timer's signal is sent here, so every tick surely writes.
  const auto tick = [timer] { ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout")); };

  Edit(window, 20);
  ASSERT_EQ(Prompter.Errors.size(), 1);
  const QString said = Prompter.Errors[0];
  EXPECT_TRUE(said.startsWith(QStringLiteral("The unsaved changes cannot be kept in the recovery file ") +
                              QDir::toNativeSeparators(RecoveryFolder() + QLatin1Char('/'))))
      << said.toStdString();
  EXPECT_TRUE(said.endsWith(QStringLiteral(": Path not found"))) << said.toStdString();
  // Neither the timer nor the next edits say it again while the writes keep failing.
  tick();
  Edit(window, 40);
  tick();
  EXPECT_EQ(Prompter.Errors.size(), 1);
  EXPECT_TRUE(timer->isActive());

  // Once a write succeeds, the next failure is a new one and is said again.
  ASSERT_TRUE(QFile::remove(RecoveryFolder()));
  tick();
  ASSERT_EQ(RecoveryFiles().size(), 1);
  EXPECT_EQ(Prompter.Errors.size(), 1);
  BlockRecoveryFolder();
  tick();
  ASSERT_EQ(Prompter.Errors.size(), 2);
  tick();
  EXPECT_EQ(Prompter.Errors.size(), 2);

  Prompter.Answers = {QMessageBox::Discard};
  EXPECT_TRUE(window.close());
  EXPECT_TRUE(Prompter.Questions.size() == 1 && Prompter.Errors.size() == 2) << Prompter.Log.join('\n').toStdString();
}

class LeftShipTest : public RecoveryTest, public ::testing::WithParamInterface<QMessageBox::StandardButton> {};

TEST_P(LeftShipTest, AShipLeftByARunThatDidNotCloseIsOfferedFirst) {
  TdlgShipViewer& first = StartWithKnorr();
  Load(CopySample(QStringLiteral("Cog.ship")));
  Edit(first, 20);
  const std::string left = FormatShipFile(*first.Document().Ship());
  // A crash leaves the file without a live lock: a copy of it stays when the window goes.
  ASSERT_EQ(RecoveryFiles().size(), 1);
  ASSERT_TRUE(QFile::copy(RecoveryFolder() + QLatin1Char('/') + RecoveryFiles().front(),
                          RecoveryFolder() + QStringLiteral("/left.ship")));
  Window.reset();
  ASSERT_EQ(RecoveryFiles(), QStringList{QStringLiteral("left.ship")});

  Prompter.Log.clear();
  Prompter.Answers = {GetParam()};
  TdlgShipViewer& window = Start();
  ASSERT_EQ(Prompter.Questions.size(), 1);
  EXPECT_TRUE(Prompter.Questions[0].startsWith(RecoverQuestionStart + QStringLiteral("Bremen cog\", last kept on ")))
      << Prompter.Questions[0].toStdString();
  EXPECT_TRUE(Prompter.Errors.isEmpty());
  if (GetParam() == QMessageBox::Yes) {
    EXPECT_EQ(FormatShipFile(*window.Document().Ship()), left);  // not the start-up ship
    EXPECT_TRUE(window.View().ShipShown());
    ExpectShipTree(*window.Tree().treeShip, *window.Document().Ship());
    EXPECT_TRUE(window.isWindowModified());
    // A recovery file of an older run names no file: the ship is saved nowhere.
    EXPECT_EQ(ShownCaption(window), QStringLiteral("Bremen cog* - Velaquin"));
    EXPECT_TRUE(window.Document().FileName().isEmpty());
    // Kept again in this run's own file, which a clean close removes.
    ASSERT_EQ(RecoveryFiles().size(), 1);
    EXPECT_EQ(Contents(RecoveryFolder() + QLatin1Char('/') + RecoveryFiles().front()).toStdString(), left);
    Prompter.Answers = {QMessageBox::Discard};
    EXPECT_TRUE(window.close());
  } else {
    EXPECT_EQ(window.Document().Ship()->Name, "Knorr");
    EXPECT_FALSE(window.isWindowModified());
  }
  EXPECT_TRUE(RecoveryFiles().isEmpty());
}

class OriginTest : public RecoveryTest {
 protected:
  // A run on the cog, edited and then ended without closing: its recovery file and the path of
  // the cog's file beside it stay behind as "left.ship". Returns the ship's text.
  std::string LeaveEditedCog() {
    Cog = CopySample(QStringLiteral("Cog.ship"));
    TdlgShipViewer& first = StartWithKnorr();
    Load(Cog);
    Edit(first, 20);
    const std::string left = FormatShipFile(*first.Document().Ship());
    EXPECT_EQ(RecoveryFiles().size(), 1);
    const QString kept = RecoveryFolder() + QLatin1Char('/') + RecoveryFiles().front();
    for (const QString& suffix : {QString(), QStringLiteral(".origin")})
      EXPECT_TRUE(QFile::copy(kept + suffix, RecoveryFolder() + QStringLiteral("/left.ship") + suffix));
    Window.reset();
    return left;
  }

  QString Cog;
};

TEST_F(OriginTest, ARecoveredShipReturnsToItsFileAndTheOfferNamesIt) {
  const std::string left = LeaveEditedCog();
  Prompter.Log.clear();
  Prompter.Answers = {QMessageBox::Yes};
  TdlgShipViewer& window = Start();
  ASSERT_EQ(Prompter.Questions.size(), 1);
  EXPECT_TRUE(Prompter.Questions[0].startsWith(RecoverQuestionStart + QStringLiteral("Bremen cog\" from %1, last kept on ")
                                                                          .arg(QDir::toNativeSeparators(Cog))))
      << Prompter.Questions[0].toStdString();
  EXPECT_EQ(FormatShipFile(*window.Document().Ship()), left);
  EXPECT_EQ(window.Document().FileName(), Cog);
  EXPECT_EQ(ShownCaption(window), QStringLiteral("Cog.ship* - Velaquin"));

  // Save goes back to that file, without a dialog.
  const std::size_t dialogs = Prompter.Dialogs.size();
  window.Files().Saveship1->trigger();
  EXPECT_EQ(Prompter.Dialogs.size(), dialogs);
  EXPECT_EQ(Contents(Cog).toStdString(), left);
  EXPECT_EQ(ShownCaption(window), QStringLiteral("Cog.ship - Velaquin"));
}

TEST_F(OriginTest, AFileNamedOnTheCommandLineOpensAndTheLeftShipStaysOnOffer) {
  const std::string left = LeaveEditedCog();
  const QString cutter = CopySample(QStringLiteral("Cutter.ship"));
  Prompter.Log.clear();
  {
    TdlgShipViewer& window = Start(cutter);
    EXPECT_TRUE(Prompter.Log.isEmpty()) << Prompter.Log.join('\n').toStdString();
    EXPECT_EQ(window.Document().FileName(), cutter);
    QAction* recover = window.Files().Recover1;
    EXPECT_TRUE(recover->isVisible());
    EXPECT_TRUE(recover->text().contains(QStringLiteral("\"Bremen cog\""))) << recover->text().toStdString();
    EXPECT_TRUE(recover->statusTip().contains(QDir::toNativeSeparators(Cog))) << recover->statusTip().toStdString();
  }
  // Not taken, it is offered again at the next start.
  Window.reset();
  EXPECT_TRUE(RecoveryFiles().contains(QStringLiteral("left.ship")));
  TdlgShipViewer& window = Start(cutter);
  ASSERT_TRUE(window.Files().Recover1->isVisible());
  window.Files().Recover1->trigger();  // nothing unsaved: no question
  EXPECT_TRUE(Prompter.Questions.isEmpty()) << Prompter.Questions.join('\n').toStdString();
  EXPECT_EQ(FormatShipFile(*window.Document().Ship()), left);
  EXPECT_EQ(window.Document().FileName(), Cog);
  EXPECT_TRUE(window.isWindowModified());
  EXPECT_FALSE(window.Files().Recover1->isVisible());
  EXPECT_FALSE(RecoveryFiles().contains(QStringLiteral("left.ship")));
}

INSTANTIATE_TEST_SUITE_P(Answers, LeftShipTest, ::testing::Values(QMessageBox::Yes, QMessageBox::Discard),
                         [](const auto& info) { return std::string(info.param == QMessageBox::Yes ? "Recover" : "Discard"); });

TEST_F(RecoveryTest, ABrokenRecoveryFileIsReportedDeletedAndTheStartGoesOn) {
  WriteLeftFile(QStringLiteral("broken.ship"), "[Ship]\r\nHalf\r\n\r\n2\r\n0\r\n[Mast]\r\n7\r\n");
  const QString message = ReaderMessage(RecoveryFolder() + QStringLiteral("/broken.ship"));
  ASSERT_FALSE(message.isEmpty());
  TdlgShipViewer& window = StartWithKnorr();
  EXPECT_EQ(Prompter.Errors, QStringList{QStringLiteral("The recovered ship cannot be read and is deleted: ") + message});
  EXPECT_TRUE(Prompter.Questions.isEmpty());
  EXPECT_EQ(window.Document().Ship()->Name, "Knorr");
  EXPECT_TRUE(RecoveryFiles().isEmpty());
}

TEST_F(RecoveryTest, TheFileOfARunningWindowIsNotOfferedToAnother) {
  TdlgShipViewer& first = StartWithKnorr();
  Edit(first, 20);
  ASSERT_EQ(RecoveryFiles().size(), 1);
  TdlgShipViewer second(&Prompter);
  EXPECT_TRUE(Prompter.Questions.isEmpty());
  EXPECT_EQ(RecoveryFiles().size(), 1);
}

TEST_F(RecoveryTest, AFileLockedByAProcessThatHasEndedIsOffered) {
  QProcess ended;
  ended.start(QStringLiteral("true"), {});
  ASSERT_TRUE(ended.waitForStarted());
  const qint64 pid = ended.processId();
  ASSERT_TRUE(ended.waitForFinished());
  tWorld world;
  tShip crashed(world);
  BuildDefaultShip(crashed);
  crashed.Name = "Crashed";
  WriteLeftFile(QStringLiteral("crashed.ship"), QByteArray::fromStdString(FormatShipFile(crashed)));
  WriteLeftFile(QStringLiteral("crashed.ship.lock"),
                QStringLiteral("%1\nui_tests\n%2\n").arg(pid).arg(QSysInfo::machineHostName()).toUtf8());

  Prompter.Answers = {QMessageBox::Yes};
  TdlgShipViewer& window = StartWithKnorr();
  ASSERT_EQ(Prompter.Questions.size(), 1);
  EXPECT_TRUE(Prompter.Questions[0].startsWith(RecoverQuestionStart + QStringLiteral("Crashed\"")));
  EXPECT_EQ(window.Document().Ship()->Name, "Crashed");
}

}  // namespace
