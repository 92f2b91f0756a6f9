// The manoeuvre rows of the "Simulation" page: three trim rows, each acting on one sail or one
// sail group, and the rudder row.

#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <QVariant>
#include <algorithm>
#include <cmath>

#include "SceneViewer.h"
#include "Situation.h"
#include "Text1252.h"
#include "dlgShipViewerU.h"

namespace {

// The number stored under this property encodes what a bar trims: 0 and up is a sail group index,
// -1 to -3 is the single sail chosen in the list of row 1 to 3, and anything lower is nothing. A
// bar without the property reads as 0, which means group 0.
const char* const TrimTargetProperty = "TrimTarget";

QString DegreesWithSpace(int value) { return QStringLiteral("%1 \u00B0").arg(value); }

}  // namespace

int TdlgShipViewer::TrimTarget(const QSlider* bar) { return bar->property(TrimTargetProperty).toInt(); }

void TdlgShipViewer::SetTrimTarget(QSlider* bar, int target) { bar->setProperty(TrimTargetProperty, target); }

// Rows count from 1; a number other than 1 or 2 gives the third row.
QSlider* TdlgShipViewer::TrimBar(int row) const { return row == 1 ? tbObject1 : row == 2 ? tbObject2 : tbObject3; }
QComboBox* TdlgShipViewer::TrimList(int row) const { return row == 1 ? cbObject1 : row == 2 ? cbObject2 : cbObject3; }
QLabel* TdlgShipViewer::TrimLabel(int row) const { return row == 1 ? lblObject1 : row == 2 ? lblObject2 : lblObject3; }

// An entry's data is a sail's address as a number. It is only compared with the sails of the
// current ship, never dereferenced. Group entries carry 0 and give null.
tSail* TdlgShipViewer::ListedSail(const QComboBox& list, int index) const {
  if (!ShipAttached() || index < 0 || index >= list.count()) return nullptr;
  const auto address = list.itemData(index).value<quintptr>();
  if (address == 0) return nullptr;
  // Only a sail the current ship still has: a list filled for an earlier ship refers to none.
  for (const auto& sail : Ship->Sails)
    if (reinterpret_cast<quintptr>(sail.get()) == address) return sail.get();
  return nullptr;
}

// Groups follow the sails in the list, so with 5 sails index 6 is group 1. Sail entries and
// indexes outside the list give -1.
int TdlgShipViewer::ListedGroup(const QComboBox& list, int index) const {
  if (!ShipAttached() || index < 0 || index >= list.count() || list.itemData(index).value<quintptr>() != 0) return -1;
  const int group = index - Ship->SailCount();
  return group >= 0 && group < static_cast<int>(Ship->SailGroups.size()) ? group : -1;
}

void TdlgShipViewer::UpdateTrimBars() {
  const int groups = ShipAttached() ? static_cast<int>(Ship->SailGroups.size()) : 0;
  for (int row = 1; row <= 3; ++row) {
    QSlider& bar = *TrimBar(row);
    const int target = TrimTarget(&bar);
    bool targetsSomething = false;
    if (target >= 0) {
      targetsSomething = target < groups;
    } else if (target >= -3) {
      const QComboBox& list = *TrimList(-target);
      targetsSomething = ListedSail(list, list.currentIndex()) != nullptr;
    }
    bar.setEnabled(targetsSomething);
  }
}

void TdlgShipViewer::FillManoeuvreLists() {
  const bool shown = ShipAttached();
  const int sailCount = shown ? Ship->SailCount() : 0;
  const int groups = shown ? static_cast<int>(Ship->SailGroups.size()) : 0;
  for (int row = 1; row <= 3; ++row) {
    QComboBox& list = *TrimList(row);
    // Clearing and refilling would otherwise signal index changes while the list is half built.
    const QSignalBlocker quiet(list);
    list.clear();
    if (shown) {
      for (const auto& sail : Ship->Sails)
        list.addItem(FromWindows1252(sail->Name), QVariant::fromValue(reinterpret_cast<quintptr>(sail.get())));
      for (int g = 0; g < groups; ++g) list.addItem(QStringLiteral("Sail grp %1").arg(g), QVariant::fromValue(quintptr{0}));
    }
    // Row N starts on group N - 1 when the ship has it, and on nothing otherwise.
    const int group = row - 1;
    // With 5 sails and 2 groups, row 1 selects index 5, row 2 index 6, and row 3 is left without a
    // selection.
    if (group < groups) {
      list.setCurrentIndex(sailCount + group);
      SetTrimTarget(TrimBar(row), group);
    } else {
      list.setCurrentIndex(-1);
      SetTrimTarget(TrimBar(row), NoTrimTarget);
    }
  }
  UpdateTrimBars();
}

// Choosing an entry re-aims the row's bar without trimming anything: FillingControls makes
// tbObjectChange return while the bar is being set.
void TdlgShipViewer::cbObjectChange(QComboBox* Sender) {
  const int row = Sender->property("Tag").toInt();
  const int index = Sender->currentIndex();
  if (row < 1 || row > 3 || index < 0) return;
  QSlider& bar = *TrimBar(row);
  FillingControls = true;
  if (tSail* sail = ListedSail(*Sender, index)) {
    // The slider holds whole degrees, so a sail at 12.6 shows 13, kept within the bar's range.
    bar.setValue(std::clamp(static_cast<int>(std::lround(sail->AngleDeg())), bar.minimum(), bar.maximum()));
    SetTrimTarget(&bar, -row);
  } else if (const int group = ListedGroup(*Sender, index); group >= 0) {
    SetTrimTarget(&bar, group);
    // The bar starts at 0 whatever the present angles of the group's sails, which stay as they are
    // until the bar is moved.
    bar.setValue(0);
  } else {
    SetTrimTarget(&bar, NoTrimTarget);  // an entry left from a ship no longer shown
  }
  // Written here as well because setValue signals nothing when the value is unchanged.
  TrimLabel(row)->setText(QStringLiteral("%1\u00B0").arg(bar.value()));
  FillingControls = false;
  UpdateTrimBars();
  tbDummy->setFocus();
}

void TdlgShipViewer::tbObject1Change() {
  lblObject1->setText(DegreesWithSpace(tbObject1->value()));
  tbObjectChange(tbObject1);
}

void TdlgShipViewer::tbObject2Change() {
  lblObject2->setText(DegreesWithSpace(tbObject2->value()));
  tbObjectChange(tbObject2);
}

void TdlgShipViewer::tbObject3Change() {
  lblObject3->setText(DegreesWithSpace(tbObject3->value()));
  tbObjectChange(tbObject3);
}

void TdlgShipViewer::tbRudderChange() {
  lblRudder->setText(DegreesWithSpace(tbRudder->value()));
  tbObjectChange(tbRudder);
}

// The label is already updated by the caller, so it follows the bar even when this returns early.
void TdlgShipViewer::tbObjectChange(QSlider* Sender) {
  if (FillingControls || !ShipAttached()) return;
  const double angle = Sender->value();  // deg
  if (Sender == tbRudder) {
    if (!Ship->Rudder) return;
    Ship->Rudder->SetAngleDeg(angle);
  } else {
    const int target = TrimTarget(Sender);
    if (target >= 0) {
      // A group that no longer exists (its sails regrouped since the lists were filled) trims
      // nothing, and its bar goes grey.
      if (!TrimSailGroup(*Ship, target, angle)) {
        UpdateTrimBars();
        return;
      }
    } else if (target >= -3) {
      // The target names only the row; the sail is looked up again from the list's current entry
      // at each move.
      const QComboBox& list = *TrimList(-target);
      tSail* sail = ListedSail(list, list.currentIndex());
      if (!sail) return;
      TrimSail(*sail, angle);
    } else {
      return;
    }
  }
  // The scene parts take the new angles first, then the instruments and overlays are brought up to
  // date before the redraw.
  ShipObject->UpdateParts();
  UpdateInstruments();
  RefreshOverlays();
  glsViewer->update();
}
