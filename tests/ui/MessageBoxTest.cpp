// The real message boxes: a long text without spaces (a path, a name from a file) wraps inside a
// box narrower than the screen, nothing of it is lost nor copied with the breaks, and the buttons
// answer as they always did.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>

#include "Prompter.h"

namespace {

constexpr QChar ZeroWidthSpace(0x200B);

struct tBoxCase {
  const char* Name;
  QString Text;
  // Puts up the box; its answer (NoButton for a box that gives none).
  std::function<QMessageBox::StandardButton(tDialogPrompter&, const QString&)> Show;
  QMessageBox::StandardButton DefaultAnswer;
  bool ShownAsGiven = false;  // ordinary words: the label holds the text unchanged
};

void PrintTo(const tBoxCase& c, std::ostream* os) { *os << c.Name; }

// What the box showed, seen while it was up.
struct tSeenBox {
  bool Seen = false;
  QRect Frame;
  QRect Screen;
  QString LabelText;
  int LabelWidth = 0;
  int LabelWidthNeeded = 0;  // its longest run that cannot break
  int LabelHeight = 0;
  int LabelHeightNeeded = 0;
  QString Copied;
  QString CopiedByMenu;
};

class MessageBoxTest : public ::testing::TestWithParam<tBoxCase> {
 protected:
  void SetUp() override {
    if (!qApp) GTEST_SKIP() << "no display";
  }
};

// Runs `show` and, once its box is up, `onBox` on it, which must close it; false when no box came up.
bool WhileBoxIsUp(const std::function<void()>& show, const std::function<void(QMessageBox&)>& onBox) {
  bool seen = false;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible() || seen) return;
    seen = true;
    onBox(*box);
  });
  poll.start();
  show();
  return seen;
}

TEST_P(MessageBoxTest, LongTextWrapsInsideANarrowBoxAndNothingIsLost) {
  const tBoxCase& c = GetParam();
  tDialogPrompter prompter;
  QMessageBox::StandardButton answered = QMessageBox::NoButton;
  tSeenBox seen;
  seen.Seen = WhileBoxIsUp([&] { answered = c.Show(prompter, c.Text); }, [&](QMessageBox& box) {
    seen.Frame = box.frameGeometry();
    seen.Screen = box.screen()->availableGeometry();
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
      seen.LabelText = label->text();
      seen.LabelWidth = label->width();
      seen.LabelWidthNeeded = label->minimumSizeHint().width();
      seen.LabelHeight = label->height();
      seen.LabelHeightNeeded = label->heightForWidth(label->width());
      // The clipboard and the pop-up's grab are the display's, and the display is this process's
      // own: one copy is the answer.
      const auto copyOnce = [&](const auto& copy) {
        QGuiApplication::clipboard()->clear();
        copy();
        return QGuiApplication::clipboard()->text();
      };
      // All of the text selected and copied, as a user copies it from the box.
      seen.Copied = copyOnce([&] {
        label->setSelection(0, static_cast<int>(label->text().size()));
        QTest::keyClick(label, Qt::Key_C, Qt::ControlModifier);
      });
      // And by the text's context menu: its "&Copy" chosen with its key.
      seen.CopiedByMenu = copyOnce([&] {
        QTimer chooseCopy;
        chooseCopy.setInterval(10);
        QObject::connect(&chooseCopy, &QTimer::timeout, [&] {
          if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) QTest::keyClick(menu, Qt::Key_C);
        });
        chooseCopy.start();
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(2, 2), label->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(label, &menuEvent);
        chooseCopy.stop();
      });
    }
    // The default answer: the default button, or the only one.
    QAbstractButton* answer = box.defaultButton();
    if (!answer && box.buttons().size() == 1) answer = box.buttons().front();
    if (answer) answer->click();
    else box.reject();
  });
  EXPECT_EQ(answered, c.DefaultAnswer);

  ASSERT_TRUE(seen.Seen);
  EXPECT_LT(seen.Frame.width(), 800);
  EXPECT_TRUE(seen.Screen.contains(seen.Frame)) << seen.Frame.width() << "x" << seen.Frame.height();
  EXPECT_GE(seen.LabelWidth, seen.LabelWidthNeeded) << "the text is cut off at the side";
  EXPECT_GE(seen.LabelHeight, seen.LabelHeightNeeded) << "the text is cut off at the bottom";
  // The text shown is the text given, with at most break opportunities between its characters.
  EXPECT_EQ(QString(seen.LabelText).remove(ZeroWidthSpace).toStdString(), c.Text.toStdString());
  for (qsizetype i = 0; i + 1 < seen.LabelText.size(); ++i) {
    if (seen.LabelText[i] != ZeroWidthSpace) continue;
    const QChar next = seen.LabelText[i + 1];
    EXPECT_FALSE(next.isLowSurrogate() || next.isMark() || next.isSpace()) << "a break inside a character at " << i;
  }
  if (c.ShownAsGiven) {
    EXPECT_EQ(seen.LabelText.toStdString(), c.Text.toStdString());
  }
  EXPECT_EQ(seen.Copied.toStdString(), c.Text.toStdString()) << "copied from the box";
  EXPECT_EQ(seen.CopiedByMenu.toStdString(), c.Text.toStdString()) << "copied by the context menu";
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, MessageBoxTest,
    ::testing::Values(
        tBoxCase{"ErrorWithAFilesLongKeyword",
                 QStringLiteral("File error: unknown keyword: \"") + QString(199, QLatin1Char('W')) + QChar(0x2026) + QLatin1Char('"'),
                 [](tDialogPrompter& p, const QString& text) { p.ShowError(nullptr, text); return QMessageBox::NoButton; },
                 QMessageBox::NoButton},
        tBoxCase{"WarningWithALongPath",
                 QStringLiteral("The unsaved changes cannot be kept in the recovery file /home/") +
                     QStringLiteral("Sch\u00F6ne_Schiffe_").repeated(16) + QStringLiteral("/recovery.ship: Path not found"),
                 [](tDialogPrompter& p, const QString& text) { p.ShowWarning(nullptr, text); return QMessageBox::NoButton; },
                 QMessageBox::NoButton},
        tBoxCase{"ConfirmWithCombinedAndPairedCharacters",
                 QStringLiteral("Delete the mast \"") + QStringLiteral("e\u0301\U0001F6A2").repeated(70) + QStringLiteral("\"?"),
                 [](tDialogPrompter& p, const QString& text) { return p.Confirm(nullptr, text); }, QMessageBox::Yes},
        tBoxCase{"SaveChangesWithALongName",
                 QStringLiteral("Save changes to \"") + QString(200, QLatin1Char('N')) + QStringLiteral("\"?"),
                 [](tDialogPrompter& p, const QString& text) { return p.AskSaveChanges(nullptr, text); }, QMessageBox::Save},
        tBoxCase{"RecoverWithAShortText", QStringLiteral("Velaquin did not close properly. Recover the ship \"Knorr\"?"),
                 [](tDialogPrompter& p, const QString& text) { return p.AskRecover(nullptr, text); }, QMessageBox::Yes,
                 true}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(MessageBoxEscapeTest, EscapeCancelsAQuestionAndKeepsARecoveredShip) {
  if (!qApp) GTEST_SKIP() << "no display";
  tDialogPrompter prompter;
  const std::pair<std::function<QMessageBox::StandardButton()>, QMessageBox::StandardButton> cases[] = {
      {[&] { return prompter.Confirm(nullptr, QStringLiteral("Sure?")); }, QMessageBox::Cancel},
      {[&] { return prompter.AskSaveChanges(nullptr, QStringLiteral("Save changes to \"Knorr\"?")); }, QMessageBox::Cancel},
      {[&] { return prompter.AskRecover(nullptr, QStringLiteral("Recover the ship \"Knorr\"?")); }, QMessageBox::Yes}};
  for (const auto& [ask, expected] : cases) {
    QMessageBox::StandardButton answered = QMessageBox::NoButton;
    const auto& askNow = ask;  // Clang 14 captures no structured binding
    EXPECT_TRUE(WhileBoxIsUp([&] { answered = askNow(); }, [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }));
    EXPECT_EQ(answered, expected);
  }
}

}  // namespace
