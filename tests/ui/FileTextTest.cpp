// Text from a received ship file in the window's message boxes and caption: control characters
// escaped and long text cut there, while the tree shows the name as it is.

#include <QTreeWidget>

#include "ShipViewerFixture.h"

namespace {

const QString Ellipsis(QChar(0x2026));

}  // namespace

TEST_F(ShipViewerTest, ErrorBoxShowsTheFilesTextEscapedAndCut) {
  StartWithKnorr();
  const QByteArray line = "\x1b]0;owned\x07\x7f\x81" + QByteArray(300, 'x');  // 0x81 decodes to a C1 control
  Load(WriteFile(QStringLiteral("hostile.ship"), "[Ship]\r\nNef\r\n\r\n0\r\n0\r\n" + line + "\r\n[End]\r\n"));
  const QString shown = QStringLiteral("File error: unknown keyword: \"\\x1b]0;owned\\x07\\x7f\\x81") +
                        QString(188, QLatin1Char('x')) + Ellipsis + QLatin1Char('"');
  EXPECT_EQ(Prompter.Errors, QStringList{shown});
}

TEST_F(ShipViewerTest, CaptionShowsTheNameEscapedAndCutTheTreeAsItIs) {
  TdlgShipViewer& window = StartWithKnorr();
  const std::string name = "\x1b[2J" + std::string(250, 'A');
  Load(WriteRenamedSample(QStringLiteral("Knorr.ship"), name, QStringLiteral("hostile.ship")));
  EXPECT_EQ(ShownCaption(window), QStringLiteral("Velaquin - \\x1b[2J") + QString(196, QLatin1Char('A')) + Ellipsis);
  EXPECT_EQ(window.Tree().treeShip->topLevelItem(0)->text(0), QString::fromLatin1(name));
}
