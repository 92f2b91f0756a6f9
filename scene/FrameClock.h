#pragma once
// The frame clock of the simulation.
//
//   tFrameClock  the time arithmetic: steps between frames, capped, dropping the excess
//   tFrameTime   where the cadencer's time comes from and how it pauses (real or, in tests, fake)
//   tCadencer    runs frames whenever the event loop is idle (a zero-interval QTimer), pausing
//                SleepLength before each, and reports each frame's time step

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

class tFrameClock {
 public:
  double MaxDeltaTime = 1.0;  // s

  // The next frame measures its step from `now` (s).
  void Restart(double now);
  // The step of a frame at `now`: the time since the previous frame (or the restart), at most
  // MaxDeltaTime; the rest is dropped. The first frame without a restart, and a clock that went
  // backwards, give 0.
  double Frame(double now);
  // The sum of all steps reported (s).
  double CurrentTime() const { return mCurrentTime; }

 private:
  bool mStarted = false;
  double mLastFrame = 0.0;    // s
  double mCurrentTime = 0.0;  // s
};

// The present time and the pause before an idle frame. The program uses the steady clock and
// really sleeps; a test passes a clock it moves itself, so no test waits on the real one.
struct tFrameTime {
  std::function<double()> Now;               // s since any fixed start, never going back
  std::function<void(int milliseconds)> Sleep;

  static tFrameTime Real();
};

class tCadencer : public QObject {
  Q_OBJECT

 public:
  explicit tCadencer(QObject* parent = nullptr, tFrameTime time = tFrameTime::Real());

  // Reads time from `time` from now on; the next frame's step is measured from its present.
  void SetFrameTime(tFrameTime time);

  bool Enabled() const { return mTimer.isActive(); }
  // Enabling starts the time steps afresh: the first frame reports the time since enabling,
  // not the time the clock was off.
  void SetEnabled(bool enabled);
  // Runs one frame at once, enabled or not, and redraws the viewer at once.
  void FrameNow();
  // A widget redrawn after every frame; may be null. Not owned.
  void SetViewer(QWidget* viewer) { mViewer = viewer; }

  int SleepLength = 5;  // ms, before each idle frame
  double MaxDeltaTime() const { return mClock.MaxDeltaTime; }
  void SetMaxDeltaTime(double seconds) { mClock.MaxDeltaTime = seconds; }

 signals:
  // One frame: the time step (s) and the sum of all steps so far (s).
  void Progress(double deltaTime, double newTime);

 private:
  void IdleFrame();
  void RunFrame();

  QTimer mTimer;
  tFrameTime mTime;
  tFrameClock mClock;
  QPointer<QWidget> mViewer;
};
