// The manoeuvre rows of the "Simulation" page: three trim rows, each acting on one sail or one
// sail group, and the rudder row.

#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <QVariant>
#include <algorithm>
#include <cmath>

#include "SailHandling.h"
#include "SailsPanel.h"
#include "SceneViewer.h"
#include "Situation.h"
#include "Text1252.h"
#include "ShipView.h"
#include "SimulationControl.h"
#include "ViewKeys.h"

namespace {

const char* const TrimTargetProperty = "TrimTarget";

QString DegreesWithSpace(int value) { return QStringLiteral("%1 \u00B0").arg(value); }

// A bar's position for a trim (deg): the nearest whole degree within its range.
int BarPosition(const QSlider& bar, double trimDeg) {
  return std::clamp(static_cast<int>(std::lround(trimDeg)), bar.minimum(), bar.maximum());
}

}  // namespace

int tSimulationControl::TrimTarget(const QSlider* bar) { return bar->property(TrimTargetProperty).toInt(); }

void tSimulationControl::SetTrimTarget(QSlider* bar, int target) { bar->setProperty(TrimTargetProperty, target); }

QSlider* tSimulationControl::TrimBar(int row) const { return row == 1 ? tbObject1 : row == 2 ? tbObject2 : tbObject3; }
QComboBox* tSimulationControl::TrimList(int row) const { return row == 1 ? cbObject1 : row == 2 ? cbObject2 : cbObject3; }
QLabel* tSimulationControl::TrimLabel(int row) const { return row == 1 ? lblObject1 : row == 2 ? lblObject2 : lblObject3; }

tSail* tSimulationControl::ListedSail(const QComboBox& list, int index) const {
  if (!mView.ShipShown() || index < 0 || index >= list.count()) return nullptr;
  const auto address = list.itemData(index).value<quintptr>();
  if (address == 0) return nullptr;
  // Only a sail the current ship still has: a list filled for an earlier ship refers to none.
  for (const auto& sail : mDocument.Ship()->Sails)
    if (reinterpret_cast<quintptr>(sail.get()) == address) return sail.get();
  return nullptr;
}

int tSimulationControl::ListedGroup(const QComboBox& list, int index) const {
  if (!mView.ShipShown() || index < 0 || index >= list.count() || list.itemData(index).value<quintptr>() != 0) return -1;
  const int group = index - mDocument.Ship()->SailCount();
  return group >= 0 && group < static_cast<int>(mDocument.Ship()->SailGroups.size()) ? group : -1;
}

void tSimulationControl::UpdateTrimBars() {
  const int groups = mView.ShipShown() ? static_cast<int>(mDocument.Ship()->SailGroups.size()) : 0;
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

void tSimulationControl::FillManoeuvreLists() {
  const bool shown = mView.ShipShown();
  const int sailCount = shown ? mDocument.Ship()->SailCount() : 0;
  const int groups = shown ? static_cast<int>(mDocument.Ship()->SailGroups.size()) : 0;
  for (int row = 1; row <= 3; ++row) {
    QComboBox& list = *TrimList(row);
    const QSignalBlocker quiet(list);
    list.clear();
    if (shown) {
      for (const auto& sail : mDocument.Ship()->Sails)
        list.addItem(FromWindows1252(sail->Name), QVariant::fromValue(reinterpret_cast<quintptr>(sail.get())));
      // A group says which sails it holds.
      for (int g = 0; g < groups; ++g)
        list.addItem(QStringLiteral("Sail grp %1: %2").arg(g).arg(FromWindows1252(mDocument.Ship()->SailGroupName(g))),
                     QVariant::fromValue(quintptr{0}));
    }
    // Row N starts on group N - 1 when the ship has it, and on nothing otherwise.
    const int group = row - 1;
    if (group < groups) {
      list.setCurrentIndex(sailCount + group);
      SetTrimTarget(TrimBar(row), group);
    } else {
      list.setCurrentIndex(-1);
      SetTrimTarget(TrimBar(row), NoTrimTarget);
    }
  }
  UpdateTrimBars();
  // The bars start on the new ship's trims, not on the last ship's.
  ShowTrueTrims();
}

void tSimulationControl::ShowTrueTrims() {
  if (!mView.ShipShown()) return;
  const tShip& ship = *mDocument.Ship();
  const bool filling = mFillingControls;
  mFillingControls = true;
  for (int row = 1; row <= 3; ++row) {
    QSlider& bar = *TrimBar(row);
    const int target = TrimTarget(&bar);
    QString label;
    if (target >= 0 && target < static_cast<int>(ship.SailGroups.size())) {
      // A group's bar stands on its first sail's trim, where a key moves the group from; the
      // label gives the span when the sails differ.
      const tGroupTrim trim = SailGroupTrim(ship, target);
      bar.setValue(BarPosition(bar, trim.FirstDeg));
      label = GroupTrimText(trim);
    } else if (target >= -3 && target < 0) {
      const QComboBox& list = *TrimList(-target);
      const tSail* sail = ListedSail(list, list.currentIndex());
      if (!sail) continue;
      bar.setValue(BarPosition(bar, sail->AngleDeg()));
      label = DegreesWithSpace(bar.value());
    } else {
      continue;
    }
    TrimLabel(row)->setText(label);
  }
  mFillingControls = filling;
}

void tSimulationControl::cbObjectChange(QComboBox* Sender) {
  const int row = Sender->property("Tag").toInt();
  const int index = Sender->currentIndex();
  if (row < 1 || row > 3 || index < 0) return;
  SetKeyRow(row);
  QSlider& bar = *TrimBar(row);
  mFillingControls = true;
  if (ListedSail(*Sender, index)) {
    SetTrimTarget(&bar, -row);
  } else if (const int group = ListedGroup(*Sender, index); group >= 0) {
    SetTrimTarget(&bar, group);
  } else {
    SetTrimTarget(&bar, NoTrimTarget);  // an entry left from a ship no longer shown
  }
  mFillingControls = false;
  // The bar shows the true trim of what it now targets; a picked entry's label has no space.
  ShowTrueTrims();
  if (TrimLabel(row)->text() == DegreesWithSpace(bar.value())) TrimLabel(row)->setText(QStringLiteral("%1\u00B0").arg(bar.value()));
  UpdateTrimBars();
  mView.tbDummy->setFocus();
}

void tSimulationControl::tbObject1Change() {
  lblObject1->setText(DegreesWithSpace(tbObject1->value()));
  tbObjectChange(tbObject1);
}

void tSimulationControl::tbObject2Change() {
  lblObject2->setText(DegreesWithSpace(tbObject2->value()));
  tbObjectChange(tbObject2);
}

void tSimulationControl::tbObject3Change() {
  lblObject3->setText(DegreesWithSpace(tbObject3->value()));
  tbObjectChange(tbObject3);
}

void tSimulationControl::tbRudderChange() {
  lblRudder->setText(DegreesWithSpace(tbRudder->value()));
  tbObjectChange(tbRudder);
}

void tSimulationControl::tbObjectChange(QSlider* Sender) {
  if (mFillingControls || !mView.ShipShown()) return;
  const double angle = Sender->value();  // deg
  if (Sender == tbRudder) {
    if (!mDocument.Ship()->Rudder) return;
    mDocument.Ship()->Rudder->SetAngleDeg(angle);
  } else {
    const int target = TrimTarget(Sender);
    if (target >= 0) {
      // A group that no longer exists (its sails regrouped since the lists were filled) trims
      // nothing, and its bar goes grey.
      if (!TrimSailGroup(*mDocument.Ship(), target, angle)) {
        UpdateTrimBars();
        return;
      }
    } else if (target >= -3) {
      const QComboBox& list = *TrimList(-target);
      tSail* sail = ListedSail(list, list.currentIndex());
      if (!sail) return;
      TrimSail(*sail, angle);
    } else {
      return;
    }
  }
  ShowSailsWorked();
}

void tSimulationControl::OnSailingKey(const tViewKey& Key) {
  switch (Key.Action) {
    case tViewKeyAction::TrimMore:
    case tViewKeyAction::TrimZero:
    case tViewKeyAction::TrimLess:
      MoveTrimBar(Key);
      break;
    case tViewKeyAction::ReefMore:
    case tViewKeyAction::ReefLess:
    case tViewKeyAction::Furl:
    case tViewKeyAction::SetSail:
      ReefKeyRow(Key);
      break;
    case tViewKeyAction::Pause:
      acPause->trigger();  // nothing without a ship: the action is disabled then
      break;
    default:
      break;
  }
}

void tSimulationControl::MoveTrimBar(const tViewKey& Key) {
  if (!mView.ShipShown()) return;
  QSlider* const bars[] = {tbObject1, tbObject2, tbObject3, tbRudder};
  QSlider* bar = bars[static_cast<int>(Key.Bar)];
  if (bar != tbRudder) SetKeyRow(static_cast<int>(Key.Bar) + 1);
  if (!bar->isEnabled()) return;  // its row trims nothing
  // The bar's range clamps, its change handler applies.
  switch (Key.Action) {
    case tViewKeyAction::TrimMore: bar->setValue(bar->value() + Key.StepDeg); break;
    case tViewKeyAction::TrimZero: bar->setValue(0); break;
    case tViewKeyAction::TrimLess: bar->setValue(bar->value() - Key.StepDeg); break;
    default: break;
  }
}

void tSimulationControl::ReefKeyRow(const tViewKey& Key) {
  if (!mView.ShipShown()) return;
  tShip& ship = *mDocument.Ship();
  const int direction = Key.Action == tViewKeyAction::ReefLess ? -1 : 1;
  const auto stateFor = [&Key](int next) {
    if (Key.Action == tViewKeyAction::Furl) return FurledReefState;
    if (Key.Action == tViewKeyAction::SetSail) return 0;
    return next;
  };
  const int target = TrimTarget(TrimBar(mKeyRow));
  bool worked = false;
  if (target >= 0) {
    // A group the ship no longer has changes nothing.
    worked = target < static_cast<int>(ship.SailGroups.size()) &&
             SetSailGroupReefState(ship, target, stateFor(NextSailGroupReefState(ship, target, direction)));
  } else if (target >= -3) {
    const QComboBox& list = *TrimList(-target);
    if (tSail* sail = ListedSail(list, list.currentIndex()))
      worked = SetSailReefState(*sail, stateFor(NextSailReefState(*sail, direction)));
  }
  if (worked) ShowSailsWorked();
}

void tSimulationControl::SetKeyRow(int row) {
  mKeyRow = row;
  for (int r = 1; r <= 3; ++r) {
    QFont font = TrimList(r)->font();
    font.setBold(r == row);
    TrimList(r)->setFont(font);
  }
}

void tSimulationControl::ShowSailsWorked() {
  // Every row shows the trims as they now are: a sail in two rows, a limit the model set.
  ShowTrueTrims();
  emit TrimsChanged();
  mView.ShipObject->UpdateParts();
  mView.UpdateInstruments();
  mView.RefreshOverlays();
  mView.glsViewer->update();
}
