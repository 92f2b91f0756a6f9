// The record of the run's frames and File > Export trajectory...: the same CSV, written by the
// same code, as `velaquin-cli simulate --csv`.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QSaveFile>
#include <QSlider>

#include "Prompter.h"
#include "Text1252.h"
#include "DialogFolder.h"
#include "SimulationControl.h"

namespace {

// Both arguments go into one arg call, which replaces them in a single pass: a "%2" within the
// file name stays as it is.
QString WriteError(const QString& fileName, const QString& reason) {
  return QStringLiteral("Could not write \"%1\": %2").arg(QDir::toNativeSeparators(fileName), reason);
}

// Writes the record through a QSaveFile: a failed export leaves any file it would replace.
// An error message, or nothing.
QString SaveTrajectoryCsv(const QString& fileName, const tTrajectoryRecord& record) {
  // The data goes to a temporary file until commit. Each early return below destroys `file`
  // uncommitted, which discards that temporary file.
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) return WriteError(fileName, file.errorString());
  // A short write counts as a failure. The text is cleared either way, so the same buffer serves
  // the next block.
  const auto write = [&file](std::string& text) {
    const bool written = file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
    text.clear();
    return written;
  };
  constexpr std::size_t flushSize = 1 << 16;
  std::string text;
  // The text is below 65536 bytes when a line is added, so the spare 256 bytes let a line of up to
  // that length fit without the buffer growing.
  text.reserve(flushSize + 256);
  const auto& changes = record.ControlChanges();
  tGroupColumns columns;
  // The header comes before all lines, so the columns are gathered from every control change
  // first; a group that appears late in the run still gets its column.
  for (const auto& change : changes) AddGroupColumns(columns, change.Controls);
  AppendTrajectoryCsvHeader(text, columns);
  std::size_t change = 0;
  // The changes are in order of their first frame, so one index moves along with the frames. With
  // changes at frames 0 and 300, frames 0 to 299 take the first controls and frame 300 on the
  // second.
  for (std::size_t i = 0; i < record.Size(); ++i) {
    while (change + 1 < changes.size() && changes[change + 1].First <= i) ++change;
    AppendTrajectoryCsvLine(text, record[i], changes[change].Controls, columns);
    if (text.size() >= flushSize && !write(text)) return WriteError(fileName, file.errorString());
  }
  if (!write(text)) return WriteError(fileName, file.errorString());
  // Only commit puts the new file in place of the old one, and it also reports a write error met
  // earlier.
  if (!file.commit()) return WriteError(fileName, file.errorString());
  return {};
}

}  // namespace

void tSimulationControl::RecordTrajectoryFrame(double SimulatedTime) {
  // Asked before Add, since the record is no longer empty after it.
  const bool first = TrajectoryRecord.Empty();
  const tShip& ship = *mDocument.Ship();
  TrajectoryRecord.Add(ship, SimulatedTime, TrajectoryControlsOf(ship, tbWindSpeed->value(), tbWindDir->value()));
  if (first) Exporttrajectory1->setEnabled(true);
}

void tSimulationControl::ClearTrajectoryRecord() {
  TrajectoryRecord.Clear();
  Exporttrajectory1->setEnabled(false);
}

void tSimulationControl::Exporttrajectory1Click() {
  if (TrajectoryRecord.Empty()) {
    mPrompter.ShowError(&mWindow, QStringLiteral("There is no trajectory to export yet: it is recorded while the simulation "
                                              "runs, from the last Reset on."));
    return;
  }
  if (!dlgExportTrajectory) {
    dlgExportTrajectory = new QFileDialog(&mWindow, QStringLiteral("Export trajectory"));
    dlgExportTrajectory->setObjectName(QStringLiteral("dlgExportTrajectory"));
    dlgExportTrajectory->setAcceptMode(QFileDialog::AcceptSave);
    dlgExportTrajectory->setFileMode(QFileDialog::AnyFile);
    dlgExportTrajectory->setNameFilter(QStringLiteral("Comma-separated values (*.csv)"));
    dlgExportTrajectory->setDefaultSuffix(QStringLiteral("csv"));
  }
  // The folder is set first, because the name selected below is a bare one and is taken relative
  // to it.
  mFolder.Prepare(*dlgExportTrajectory);
  // The ship's name proposed in the folder the dialog shows: slashes must not lead elsewhere.
  dlgExportTrajectory->selectFile(FromWindows1252(mDocument.Ship()->Name).replace(QLatin1Char('/'), QLatin1Char('_')) +
                                  QStringLiteral(" trajectory"));
  const std::optional<QString> fileName = mPrompter.ChooseFile(*dlgExportTrajectory);
  if (!fileName) return;
  mFolder.Remember(*fileName);

  // The wait cursor is taken back before either message is shown.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const QString error = SaveTrajectoryCsv(*fileName, TrajectoryRecord);
  QApplication::restoreOverrideCursor();
  if (!error.isEmpty()) {
    mPrompter.ShowError(&mWindow, error);
    return;
  }
  // Reached after a successful write. With a limit of 1000000 and 1000500 frames run, it reports
  // 1000000 kept and 500 missing.
  if (TrajectoryRecord.Dropped() > 0) {
    mPrompter.ShowWarning(
        &mWindow, QStringLiteral("The run is longer than the %1 frames the window keeps: the file holds its first %1 frames, up "
                             "to %2 s, and the %3 frames after them are missing. Reset starts a new record.")
                  .arg(TrajectoryRecord.Size())
                  .arg(TrajectoryRecord.KeptTime(), 0, 'f', 3)
                  .arg(TrajectoryRecord.Dropped()));
  }
}
