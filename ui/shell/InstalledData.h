#pragma once
// Velaquin's shared files where the package puts them: the sample ships in
// <prefix>/share/velaquin/ships and the user guide in <prefix>/share/doc/velaquin. They are
// looked for beside the program first (<prefix>/bin/..), so that any install prefix serves, then
// in the system's data folders (XDG_DATA_DIRS). A program run from its build folder finds the
// guide the build made and, through the build folder's share/velaquin/ships, the repository's ships.

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// The folder of the sample ships, or an empty text when none is installed.
QString SampleShipsFolder(const QString& programFolder = QCoreApplication::applicationDirPath());
// The sample ships in `folder`: its own by name, then those of its subfolders by path. Empty for
// an empty `folder`.
QStringList SampleShipsIn(const QString& folder);
// The sample ships installed, as SampleShipsIn(SampleShipsFolder()).
QStringList SampleShips(const QString& programFolder = QCoreApplication::applicationDirPath());
// How a sample ship is offered: its file's name without ".ship", and the subfolder it is in, if
// any ("Leda (replicas)").
QString SampleShipTitle(const QString& folder, const QString& sampleFile);
// True when `fileName` lies in the sample ships' `folder`: it opens as a template, never to be
// written.
bool IsInSampleFolder(const QString& folder, const QString& fileName);
// The user guide's HTML file, or an empty text when it is not installed.
QString UserGuideFile(const QString& programFolder = QCoreApplication::applicationDirPath());
