/*
 * Runs the tool inside the test process and prepares or inspects the files it works on. RunTool
 * passes arguments to RunCli and captures both streams as strings, which SplitLines can cut up;
 * tTestFolder supplies paths that ReadFile and FileExists can then check. Write and ReadFile
 * handle raw bytes, so line ends and 8-bit text stay as they are.
 */
#include "CliTestSupport.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cctype>
#include <sstream>

#include <gtest/gtest.h>

#include "Commands.h"
#include "Ship.h"

tCliRun RunTool(const QStringList& arguments) {
  std::ostringstream out, err;
  tCliRun run;
  run.ExitCode = RunCli(arguments, tCliStreams{out, err});
  run.Out = out.str();
  run.Err = err.str();
  return run;
}

std::vector<std::filesystem::path> SampleShips() {
  std::vector<std::filesystem::path> ships;
  const std::filesystem::path folder = std::filesystem::path(VELAQUIN_SOURCE_DIR) / "ships";
  if (std::filesystem::is_directory(folder))
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      if (entry.path().extension() == ".ship") ships.push_back(entry.path());
  // Directory iteration has no specified order; sorting gives the tests the same sequence on each
  // run.
  std::sort(ships.begin(), ships.end());
  return ships;
}

std::string SampleName(const std::filesystem::path& path) {
  std::string name = path.stem().string();
  // Googletest allows only letters, digits and underscores in test names, so "Santa Maria" becomes
  // "Santa_Maria". The cast is needed because isalnum is undefined for negative char values.
  std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return name;
}

QString ToQString(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

tTestFolder::tTestFolder() { EXPECT_TRUE(mFolder.isValid()); }

QString tTestFolder::Save(const tShip& ship, const QString& fileName) const {
  const QString path = Path(fileName);
  ship.SaveToFile(QFile::encodeName(path).toStdString());
  return path;
}

QString tTestFolder::Write(const QString& fileName, const std::string& bytes) const {
  const QString path = Path(fileName);
  QFile file(path);
  // ASSERT_TRUE would not compile here, as it needs a function returning void.
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes.data(), static_cast<qint64>(bytes.size()));
  return path;
}

std::string ReadFile(const QString& path) {
  QFile file(path);
  // A file that cannot be opened reads as empty, just like an empty file; FileExists tells the two
  // apart.
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}

bool FileExists(const QString& path) { return QFileInfo::exists(path); }

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // "a\n\nb\n" gives "a", "" and "b"; an empty text gives no lines at all.
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}
