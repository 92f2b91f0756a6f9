#pragma once
// Files as the Qt-side tests read them back.

#include <QByteArray>
#include <QFile>
#include <QString>

// The whole file, byte for byte; empty when it cannot be read.
inline QByteArray Contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
