/*
 * Holds two constant tables, keys and mouse gestures, and hands them out as read-only spans.
 * FindViewKey filters a key event by its modifiers and then searches the same key table that
 * ViewKeys exposes, so a row found and a row listed are the same object. Nothing here changes at
 * run time, so the calls need no order, and the spans and row pointers stay valid for the whole
 * program.
 */
#include "ViewKeys.h"

#include <QKeyEvent>

#include <array>

namespace {

constexpr char Camera[] = "3D view: camera";
constexpr char Manoeuvre[] = "3D view: manoeuvre";
constexpr char Sailing[] = "3D view: sails and run";

// Steps are positive in both directions; the action gives the sign, so A and D both carry 5. Rows
// without a bar keep the default First, so Bar means something only once Action is known to be a
// trim. The step also stands in the text, and both must change together.
constexpr std::array Keys = {
    tViewKey{Qt::Key_Up, tViewKeyAction::CameraForward, Camera, "Free camera ahead; tracking camera higher"},
    tViewKey{Qt::Key_Down, tViewKeyAction::CameraBack, Camera, "Free camera back; tracking camera lower"},
    tViewKey{Qt::Key_Left, tViewKeyAction::CameraLeft, Camera, "Free camera to the left; tracking camera round the ship"},
    tViewKey{Qt::Key_Right, tViewKeyAction::CameraRight, Camera, "Free camera to the right; tracking camera round the ship"},
    tViewKey{Qt::Key_PageUp, tViewKeyAction::CameraUp, Camera, "Free camera up; tracking camera nearer"},
    tViewKey{Qt::Key_PageDown, tViewKeyAction::CameraDown, Camera, "Free camera down; tracking camera farther"},
    tViewKey{Qt::Key_Home, tViewKeyAction::CameraHome, Camera, "The camera back where it started"},
    tViewKey{Qt::Key_A, tViewKeyAction::TrimMore, Manoeuvre, "First manoeuvre bar 5\u00B0 more", tManoeuvreBar::First, 5},
    tViewKey{Qt::Key_S, tViewKeyAction::TrimZero, Manoeuvre, "First manoeuvre bar to 0\u00B0", tManoeuvreBar::First},
    tViewKey{Qt::Key_D, tViewKeyAction::TrimLess, Manoeuvre, "First manoeuvre bar 5\u00B0 less", tManoeuvreBar::First, 5},
    tViewKey{Qt::Key_Q, tViewKeyAction::TrimMore, Manoeuvre, "Second manoeuvre bar 5\u00B0 more", tManoeuvreBar::Second, 5},
    tViewKey{Qt::Key_W, tViewKeyAction::TrimZero, Manoeuvre, "Second manoeuvre bar to 0\u00B0", tManoeuvreBar::Second},
    tViewKey{Qt::Key_E, tViewKeyAction::TrimLess, Manoeuvre, "Second manoeuvre bar 5\u00B0 less", tManoeuvreBar::Second, 5},
    tViewKey{Qt::Key_1, tViewKeyAction::TrimMore, Manoeuvre, "Third manoeuvre bar 5\u00B0 more", tManoeuvreBar::Third, 5},
    tViewKey{Qt::Key_2, tViewKeyAction::TrimZero, Manoeuvre, "Third manoeuvre bar to 0\u00B0", tManoeuvreBar::Third},
    tViewKey{Qt::Key_3, tViewKeyAction::TrimLess, Manoeuvre, "Third manoeuvre bar 5\u00B0 less", tManoeuvreBar::Third, 5},
    tViewKey{Qt::Key_C, tViewKeyAction::TrimMore, Manoeuvre, "Rudder 1\u00B0 more", tManoeuvreBar::Rudder, 1},
    tViewKey{Qt::Key_X, tViewKeyAction::TrimZero, Manoeuvre, "Rudder to 0\u00B0", tManoeuvreBar::Rudder},
    tViewKey{Qt::Key_Y, tViewKeyAction::TrimLess, Manoeuvre, "Rudder 1\u00B0 less", tManoeuvreBar::Rudder, 1},
    tViewKey{Qt::Key_R, tViewKeyAction::ReefMore, Sailing, "Reef the current manoeuvre row's sails once more, furled after the last reef (the current row: the one last trimmed or picked, its list in bold)"},
    tViewKey{Qt::Key_T, tViewKeyAction::ReefLess, Sailing, "Shake out one reef of the current manoeuvre row's sails"},
    tViewKey{Qt::Key_F, tViewKeyAction::Furl, Sailing, "Furl the current manoeuvre row's sails"},
    tViewKey{Qt::Key_G, tViewKeyAction::SetSail, Sailing, "Set the current manoeuvre row's sails full"},
    tViewKey{Qt::Key_Space, tViewKeyAction::Pause, Sailing, "Pause the run, or run on (from the view or a sailing control)"},
};

// Descriptive text only: no action or button code is tied to these rows.
constexpr std::array Gestures = {
    tViewGesture{"Drag with a button held", "Look around with the camera in view"},
    tViewGesture{"Wheel", "Free camera ahead or back; tracking camera nearer or farther"},
    tViewGesture{"Click on a part", "Select it in the ship tree and show its panel"},
};

}  // namespace

std::span<const tViewKey> ViewKeys() { return Keys; }

std::span<const tViewGesture> ViewGestures() { return Gestures; }

const tViewKey* FindViewKey(const QKeyEvent& key) {
  // Shift is not in the mask, so Shift+A still finds the row for A.
  if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return nullptr;
  // Qt gives keypad digits the same codes as the main row, and only the modifier tells them apart.
  // The range test is needed too: with Num Lock off, keypad 8 arrives as Key_Up and must still
  // match.
  const bool keypadDigit = (key.modifiers() & Qt::KeypadModifier) && key.key() >= Qt::Key_0 && key.key() <= Qt::Key_9;
  if (keypadDigit) return nullptr;
  // The first match wins, so a key entered twice would be listed twice but act only by its earlier
  // row. Iterating by reference matters, because the address returned must be that of the table's
  // row.
  for (const tViewKey& entry : Keys)
    if (entry.Key == key.key()) return &entry;
  return nullptr;
}
