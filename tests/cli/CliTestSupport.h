#pragma once
// Running the tool in-process, the sample fleet, and ship files written for a test.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <filesystem>
#include <string>
#include <vector>

class tShip;

struct tCliRun {
  int ExitCode = -1;
  std::string Out;  // UTF-8 bytes
  std::string Err;
};

// Runs `velaquin-cli ARGUMENTS...` in-process.
tCliRun RunTool(const QStringList& arguments);

// The sample ships of ships/, sorted by file name.
std::vector<std::filesystem::path> SampleShips();
std::string SampleName(const std::filesystem::path& path);  // file name without extension
QString ToQString(const std::filesystem::path& path);

// A folder for one test's files, removed afterwards.
class tTestFolder {
 public:
  tTestFolder();
  QString Path(const QString& fileName) const { return mFolder.filePath(fileName); }
  // Writes `ship` with the engine's writer and gives the file's path.
  QString Save(const tShip& ship, const QString& fileName) const;
  // Writes raw bytes.
  QString Write(const QString& fileName, const std::string& bytes) const;

 private:
  QTemporaryDir mFolder;
};

std::string ReadFile(const QString& path);
bool FileExists(const QString& path);

// The output split at line feeds (a final line feed ends the last line).
std::vector<std::string> SplitLines(const std::string& text);
