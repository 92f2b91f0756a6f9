// Text from a received ship file in the window's message boxes and caption: control characters
// escaped and long text cut there, while the tree shows the name as it is.

#include <QDir>
#include <QTreeWidget>

#include "ShipViewerFixture.h"

namespace {

const QString Ellipsis(QChar(0x2026));

}  // namespace

TEST_F(ShipViewerTest, ErrorBoxShowsTheFilesTextEscapedAndCut) {
  StartWithKnorr();
  const QByteArray line = "\x1b]0;owned\x07\x7f\x81" + QByteArray(300, 'x');  // 0x81 decodes to a C1 control
  const QString file = WriteFile(QStringLiteral("hostile.ship"), "[Ship]\r\nNef\r\n\r\n0\r\n0\r\n" + line + "\r\n[End]\r\n");
  Load(file);
  const QString shown = QStringLiteral("Cannot open %1: Line 6: File error: unknown keyword: \"\\x1b]0;owned\\x07\\x7f\\x81")
                            .arg(QDir::toNativeSeparators(file)) +
                        QString(188, QLatin1Char('x')) + Ellipsis + QLatin1Char('"');
  EXPECT_EQ(Prompter.Errors, QStringList{shown});
}

// The start-up ship has no file of its own: the caption shows the ship's name.
TEST_F(ShipViewerTest, CaptionShowsTheNameEscapedAndCutTheTreeAsItIs) {
  const std::string name = "\x1b[2J" + std::string(250, 'A');
  WriteRenamedSample(QStringLiteral("Knorr.ship"), name, QStringLiteral("Knorr.ship"));
  TdlgShipViewer& window = Start();
  EXPECT_EQ(ShownCaption(window), QStringLiteral("\\x1b[2J") + QString(196, QLatin1Char('A')) + Ellipsis + QStringLiteral(" - Velaquin"));
  EXPECT_EQ(window.Tree().treeShip->topLevelItem(0)->text(0), QString::fromLatin1(name));
}
