#pragma once
// The sailing keys of the window, in one table: the key handlers (tCameras::OnKeyDown,
// tSimulationControl::OnSailingKey) act on a key only through it, and Help > Keys and mouse lists
// it, so the two cannot drift apart. A new key is one more line in ViewKeys.cpp and one more
// case where its action is carried out.
//
// The keys work wherever the keyboard focus is not in a text entry (tCameras says where exactly:
// a slider or a list keeps the arrows it moves by; Space pauses only from the view or a sailing
// control). Keys held with Ctrl, Alt or Meta, and Tab, belong to the window's shortcuts and the
// focus chain; the digits count from the main keyboard only.

#include <Qt>
#include <span>

class QKeyEvent;

enum class tViewKeyAction {
  CameraUp,       // the free camera up, the tracking camera nearer
  CameraDown,
  CameraLeft,     // the free camera sideways, the tracking camera round the ship
  CameraRight,
  CameraForward,  // the free camera ahead, the tracking camera higher
  CameraBack,
  CameraHome,     // the camera in view back where it started
  TrimMore,       // a manoeuvre bar by StepDeg more
  TrimZero,       // a manoeuvre bar to 0
  TrimLess,       // a manoeuvre bar by StepDeg less
  Pause,          // stops a run or runs on
  ReefMore,       // the current manoeuvre row's sails one reef more (furled after the last reef)
  ReefLess,       // the current manoeuvre row's sails one reef less (a furled sail set at its last reef)
  Furl,           // the current manoeuvre row's sails furled
  SetSail,        // the current manoeuvre row's sails set full
};

// The manoeuvre bars the trim keys move, as tSimulationControl holds them.
enum class tManoeuvreBar { First, Second, Third, Rudder };

struct tViewKey {
  Qt::Key Key;
  tViewKeyAction Action;
  const char* Group;  // the heading "Keys and mouse" shows it under
  const char* Text;   // what it does, as "Keys and mouse" says it
  tManoeuvreBar Bar = tManoeuvreBar::First;  // trim keys only
  int StepDeg = 0;                           // trim keys only
};

std::span<const tViewKey> ViewKeys();

// The table's line for a key pressed in the view, or nullptr when the view has no use for it.
const tViewKey* FindViewKey(const QKeyEvent& key);

// The mouse in the view, for "Keys and mouse".
struct tViewGesture {
  const char* Gesture;
  const char* Text;
};
std::span<const tViewGesture> ViewGestures();
