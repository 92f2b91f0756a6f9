// What the window keeps from one run to the next (QSettings): its geometry, the splitter, the
// "&Options" check boxes, the chosen camera and its level horizon, the simulation speed and physics
// model, and the folder of the file dialogs (the recent files keep themselves). Also a ship file
// dropped on the window.
// Settings that do not parse, or name what is not there, are passed over.

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QSplitter>
#include <QTimer>
#include <QUrl>
#include <algorithm>

#include "Cameras.h"
#include "FileCommands.h"
#include "ShipView.h"
#include "SimulationControl.h"
#include "TreeEditor.h"
#include "dlgShipViewerU.h"

namespace {

const QString GeometryKey = QStringLiteral("Window/Geometry");
const QString SplitterKey = QStringLiteral("Window/Splitter1");
const QString PagesSplitterKey = QStringLiteral("Window/Splitter2");
const QString OptionsGroup = QStringLiteral("Options");
const QString CameraKey = QStringLiteral("Camera");
const QString LastFolderKey = QStringLiteral("FileDialogs/LastFolder");
const QString SpeedKey = QStringLiteral("Simulation/Speed");
const QString PhysicsKey = QStringLiteral("Simulation/Physics");

// A bool written by QSettings reads back as the text "true" or "false"; anything else is no answer.
std::optional<bool> StoredBool(const QVariant& value) {
  if (value.typeId() == QMetaType::Bool) return value.toBool();
  const QString text = value.toString();
  if (text == QStringLiteral("true")) return true;
  if (text == QStringLiteral("false")) return false;
  return std::nullopt;
}

// The first local .ship file among dropped URLs.
QString DroppedShipFile(const QMimeData* data) {
  if (!data || !data->hasUrls()) return {};
  for (const QUrl& url : data->urls()) {
    const QString file = url.toLocalFile();
    if (!file.isEmpty() && QFileInfo(file).suffix().compare(QStringLiteral("ship"), Qt::CaseInsensitive) == 0) return file;
  }
  return {};
}

// The check boxes whose state the window keeps: the 3D view's options and the camera's.
QList<QCheckBox*> KeptBoxes(const tShipView& view, const tCameras& cameras) {
  return view.grpOptions->findChildren<QCheckBox*>() + cameras.grpCamera->findChildren<QCheckBox*>();
}

}  // namespace

void TdlgShipViewer::RestoreWindowSettings() {
  QSettings settings;
  if (const QVariant geometry = settings.value(GeometryKey); geometry.isValid()) restoreGeometry(geometry.toByteArray());
  if (const QVariant splitter = settings.value(SplitterKey); splitter.isValid()) {
    Splitter1->restoreState(splitter.toByteArray());
  } else {
    // The first start: the tree as wide as its names, within half the window.
    const int tree = std::min(std::max(mTree->treeShip->NamesWidth(), 121), std::max(width() / 2, 121));
    Splitter1->setSizes({tree, width() - tree - Splitter1->handleWidth()});
  }
  if (const QVariant splitter = settings.value(PagesSplitterKey); splitter.isValid()) Splitter2->restoreState(splitter.toByteArray());

  settings.beginGroup(OptionsGroup);
  for (QCheckBox* box : KeptBoxes(*mView, *mCameras)) {
    // Clicked, as by the user, so that each box's own handler applies it.
    const std::optional<bool> checked = StoredBool(settings.value(box->objectName()));
    if (checked && *checked != box->isChecked()) box->click();
  }
  settings.endGroup();

  const QString camera = settings.value(CameraKey).toString();
  for (QAction* choice : {mCameras->acCamFree, mCameras->acCamTracking, mCameras->acCamOnBoard})
    if (choice->objectName() == camera && !choice->isChecked()) choice->trigger();

  // A speed the list does not offer is passed over.
  bool isNumber = false;
  const double speed = settings.value(SpeedKey).toDouble(&isNumber);
  if (const int index = isNumber ? mSimulation->cbSimulationSpeed->findData(speed) : -1; index >= 0)
    mSimulation->cbSimulationSpeed->setCurrentIndex(index);
  // The model by its name; the ship shown takes it as from the Situation page.
  if (const std::optional<tPhysicsModel> physics = ParsePhysicsModel(settings.value(PhysicsKey).toString().toStdString()))
    mSimulation->cbPhysics->setCurrentIndex(mSimulation->cbPhysics->findData(static_cast<int>(*physics)));

  const QString folder = settings.value(LastFolderKey).toString();
  if (!folder.isEmpty() && QFileInfo(folder).isDir()) mDialogFolder.Folder = folder;
}

void TdlgShipViewer::SaveWindowSettings() const {
  QSettings settings;
  settings.setValue(GeometryKey, saveGeometry());
  settings.setValue(SplitterKey, Splitter1->saveState());
  settings.setValue(PagesSplitterKey, Splitter2->saveState());
  settings.beginGroup(OptionsGroup);
  for (const QCheckBox* box : KeptBoxes(*mView, *mCameras))
    if (!box->objectName().isEmpty()) settings.setValue(box->objectName(), box->isChecked());
  settings.endGroup();
  for (const QAction* choice : {mCameras->acCamFree, mCameras->acCamTracking, mCameras->acCamOnBoard})
    if (choice->isChecked()) settings.setValue(CameraKey, choice->objectName());
  settings.setValue(SpeedKey, mSimulation->SimulationSpeed());
  settings.setValue(PhysicsKey, QString::fromLatin1(PhysicsModelName(mSimulation->PhysicsModel())));
  if (!mDialogFolder.Folder.isEmpty()) settings.setValue(LastFolderKey, mDialogFolder.Folder);
}

void TdlgShipViewer::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedShipFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TdlgShipViewer::dropEvent(QDropEvent* event) {
  const QString file = DroppedShipFile(event->mimeData());
  if (file.isEmpty()) return;
  event->acceptProposedAction();
  // Asked and loaded once the drop is over: the program the file came from waits for its end.
  QTimer::singleShot(0, this, [this, file] {
    if (mFiles->MaybeSaveChanges()) mFiles->OpenShipFile(file);
  });
}
