// velaquin_asset_tool: makes, while building, the package's files that are derived from sources,
// with Qt alone:
//   velaquin_asset_tool icon IN.svg SIZE OUT.png      the icon at SIZE x SIZE pixels
//   velaquin_asset_tool guide IN.md TITLE OUT.html    a Markdown page as a standalone HTML page
//   velaquin_asset_tool manual CLI IN.1 OUT.1         a man page whose line ".\" COMMANDS" becomes
//                                                     the commands and options of CLI's own --help,
//                                                     so the manual cannot drift from the tool
//   velaquin_asset_tool screen WINDOW OUT.png         a picture of the X window WINDOW (an id), for
//                                                     the user guide (scripts/make-screenshots.sh)

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QSaveFile>
#include <QSvgRenderer>
#include <QTextDocument>

#include <cstdio>
#include <cstring>

namespace {

int Fail(const QString& message) {
  std::fprintf(stderr, "velaquin_asset_tool: %s\n", qUtf8Printable(message));
  return 1;
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

int RenderIcon(const QString& svgPath, const QString& sizeText, const QString& pngPath) {
  bool ok = false;
  const int size = sizeText.toInt(&ok);
  if (!ok || size < 16 || size > 1024) return Fail(QString("'%1' is not an icon size from 16 to 1024").arg(sizeText));
  QSvgRenderer renderer(svgPath);
  if (!renderer.isValid()) return Fail(QString("%1: not a readable SVG image").arg(svgPath));
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  renderer.render(&painter);
  painter.end();
  QSaveFile file(pngPath);
  if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit())
    return Fail(QString("cannot write %1: %2").arg(pngPath, file.errorString()));
  return 0;
}

int ConvertGuide(const QString& markdownPath, const QString& title, const QString& htmlPath) {
  QFile source(markdownPath);
  if (!source.open(QIODevice::ReadOnly)) return Fail(QString("%1: %2").arg(markdownPath, source.errorString()));
  QTextDocument document;
  document.setMarkdown(QString::fromUtf8(source.readAll()), QTextDocument::MarkdownDialectGitHub);
  document.setMetaInformation(QTextDocument::DocumentTitle, title);
  // Qt writes its own default font into the body; a browser should use the reader's.
  QString html = document.toHtml();
  html.replace(QRegularExpression("<body style=\"[^\"]*\">"),
               "<body style=\"font-family: sans-serif; max-width: 52em; margin: 1em auto; padding: 0 1em;\">");
  html.replace("</style>", "img { max-width: 100%; }\n</style>");
  if (!WriteFile(htmlPath, html.toUtf8())) return Fail(QString("cannot write %1").arg(htmlPath));
  return 0;
}

// --- The command-line tool's manual --------------------------------------------------------

// Text as roff shows it: no escapes, no requests at a line's start, minus signs for dashes.
QString Roff(QString text) {
  text.replace('\\', "\\e").replace('-', "\\-");
  if (text.startsWith('.') || text.startsWith('\'')) text.prepend("\\&");
  return text;
}

QString HelpOf(const QString& cli, const QStringList& arguments) {
  QProcess process;
  process.start(cli, arguments);
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return {};
  return QString::fromUtf8(process.readAllStandardOutput());
}

// One command's --help: its usage line as a subsection, the description as paragraphs (indented
// lines as they stand), then every option and argument as a tagged paragraph.
QString CommandSection(const QString& help) {
  static const QRegularExpression entry("^  (\\S.*?)  +(\\S.*)$");
  static const QRegularExpression continuation("^ {4,}(\\S.*)$");
  QStringList lines = help.split('\n');
  QString roff = ".SS \"" + Roff(lines.takeFirst().remove(QRegularExpression("^Usage: "))) + "\"\n";
  bool inList = false;
  bool verbatim = false;
  for (const QString& line : lines) {
    if (line == "Options:" || line == "Arguments:") {
      if (verbatim) roff += ".fi\n.RE\n";
      inList = true;
      verbatim = false;
      continue;
    }
    if (line.isEmpty()) continue;
    const QRegularExpressionMatch item = entry.match(line);
    const QRegularExpressionMatch more = continuation.match(line);
    if (inList && item.hasMatch()) {
      roff += ".TP\n.B \"" + Roff(item.captured(1)) + "\"\n" + Roff(item.captured(2)) + '\n';
    } else if (inList && more.hasMatch()) {
      roff += Roff(more.captured(1)) + '\n';
    } else if (line.startsWith("  ") != verbatim) {
      verbatim = !verbatim;
      roff += verbatim ? ".PP\n.RS\n.nf\n" + Roff(line.trimmed()) + '\n' : ".fi\n.RE\n.PP\n" + Roff(line) + '\n';
    } else {
      roff += Roff(verbatim ? line.trimmed() : line) + '\n';
    }
  }
  return roff;
}

int WriteManual(const QString& cli, const QString& templatePath, const QString& outPath) {
  QFile source(templatePath);
  if (!source.open(QIODevice::ReadOnly)) return Fail(QString("%1: %2").arg(templatePath, source.errorString()));
  const QString toolHelp = HelpOf(cli, {"--help"});
  const qsizetype list = toolHelp.indexOf("\nCommands:\n");
  if (list < 0) return Fail(QString("%1 --help lists no commands").arg(cli));
  QString commands;
  static const QRegularExpression commandLine("^  (\\S+)  ", QRegularExpression::MultilineOption);
  for (auto it = commandLine.globalMatch(toolHelp, list); it.hasNext();) {
    const QString command = it.next().captured(1);
    const QString help = HelpOf(cli, {command, "--help"});
    if (help.isEmpty()) return Fail(QString("%1 %2 --help failed").arg(cli, command));
    commands += CommandSection(help);
  }
  QString page = QString::fromUtf8(source.readAll());
  const QString marker = ".\\\" COMMANDS\n";
  if (!page.contains(marker)) return Fail(QString("%1 has no line '.\\\" COMMANDS'").arg(templatePath));
  page.replace(marker, commands);
  if (!WriteFile(outPath, page.toUtf8())) return Fail(QString("cannot write %1").arg(outPath));
  return 0;
}

int GrabWindow(const QString& windowText, const QString& pngPath) {
  bool ok = false;
  const WId window = windowText.toULongLong(&ok, 0);
  if (!ok) return Fail(QString("'%1' is not a window id").arg(windowText));
  const QPixmap picture = QGuiApplication::primaryScreen()->grabWindow(window);
  if (picture.isNull() || !picture.save(pngPath, "PNG")) return Fail(QString("cannot grab window %1 into %2").arg(windowText, pngPath));
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Fonts and painting need a graphical application; the build has no display. Only a picture of
  // the screen needs the real one.
  if (argc < 2 || std::strcmp(argv[1], "screen") != 0) qputenv("QT_QPA_PLATFORM", "offscreen");
  QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false\n*.warning=false"));
  const QGuiApplication application(argc, argv);
  const QStringList arguments = QGuiApplication::arguments();
  if (arguments.size() == 5 && arguments[1] == "icon") return RenderIcon(arguments[2], arguments[3], arguments[4]);
  if (arguments.size() == 5 && arguments[1] == "guide") return ConvertGuide(arguments[2], arguments[3], arguments[4]);
  if (arguments.size() == 5 && arguments[1] == "manual") return WriteManual(arguments[2], arguments[3], arguments[4]);
  if (arguments.size() == 4 && arguments[1] == "screen") return GrabWindow(arguments[2], arguments[3]);
  return Fail("usage: velaquin_asset_tool icon IN.svg SIZE OUT.png | guide IN.md TITLE OUT.html | manual CLI IN.1 OUT.1 |\n"
              "       screen WINDOW OUT.png");
}
