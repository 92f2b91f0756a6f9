/*
 * Measures the time between frames and reports it through the Progress signal. Idle and immediate
 * frames share RunFrame and one clock, so a forced frame shortens the next idle step instead of
 * counting time twice.
 */
#include "FrameClock.h"

#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <memory>

void tFrameClock::Restart(double now) {
  mStarted = true;
  mLastFrame = now;
}

double tFrameClock::Frame(double now) {
  if (!mStarted) {
    Restart(now);
    return 0.0;
  }
  // After a gap of 3.5 s with the cap at 1, the step is 1.
  const double step = std::clamp(now - mLastFrame, 0.0, MaxDeltaTime);
  // Moves to now rather than by the step, so that the dropped excess does not return in later
  // frames.
  mLastFrame = now;
  mCurrentTime += step;
  return step;
}

tFrameTime tFrameTime::Real() {
  // Shared, because copies of the std::function must read the same timer and keep it alive.
  auto elapsed = std::make_shared<QElapsedTimer>();
  elapsed->start();  // monotonic
  return {[elapsed] { return static_cast<double>(elapsed->nsecsElapsed()) * 1e-9; },
          [](int milliseconds) { QThread::msleep(static_cast<unsigned long>(milliseconds)); }};
}

tCadencer::tCadencer(QObject* parent, tFrameTime time) : QObject(parent), mTime(std::move(time)) {
  mTimer.setInterval(0);  // fires whenever the event loop has nothing else to do
  connect(&mTimer, &QTimer::timeout, this, &tCadencer::IdleFrame);
}

void tCadencer::SetFrameTime(tFrameTime time) {
  mTime = std::move(time);
  mClock.Restart(mTime.Now());
}

void tCadencer::SetEnabled(bool enabled) {
  if (enabled == Enabled()) return;
  if (enabled) {
    mClock.Restart(mTime.Now());
    mTimer.start();
  } else {
    mTimer.stop();
  }
}

void tCadencer::IdleFrame() {
  if (SleepLength > 0) mTime.Sleep(SleepLength);
  RunFrame();
  if (mViewer) mViewer->update();
}

void tCadencer::FrameNow() {
  RunFrame();
  if (mViewer) mViewer->repaint();
}

void tCadencer::RunFrame() {
  // Frame adds the step to the sum before CurrentTime is read, so the reported total includes this
  // frame.
  const double step = mClock.Frame(mTime.Now());
  emit Progress(step, mClock.CurrentTime());
}
