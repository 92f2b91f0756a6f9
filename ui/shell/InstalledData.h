#pragma once
// Velaquin's shared files where the package puts them: the sample ships in
// <prefix>/share/velaquin/ships and the user guide in <prefix>/share/doc/velaquin. They are
// looked for beside the program first (<prefix>/bin/..), so that any install prefix serves, then
// in the system's data folders (XDG_DATA_DIRS). A program run from its build folder finds the
// guide the build made.

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// The folder of the sample ships, or an empty text when none is installed.
QString SampleShipsFolder(const QString& programFolder = QCoreApplication::applicationDirPath());
// The sample ships in it, sorted by name.
QStringList SampleShips(const QString& programFolder = QCoreApplication::applicationDirPath());
// The user guide's HTML file, or an empty text when it is not installed.
QString UserGuideFile(const QString& programFolder = QCoreApplication::applicationDirPath());
