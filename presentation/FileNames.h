#pragma once
// File names as the engine's file code takes them.

#include <QFile>
#include <QString>
#include <string>

// The name in the file system's own 8-bit encoding, which the engine hands to the system unchanged.
inline std::string LocalFileName(const QString& fileName) { return QFile::encodeName(fileName).toStdString(); }
