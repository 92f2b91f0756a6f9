#include "FrameClock.h"

#include <QThread>
#include <algorithm>

void tFrameClock::Restart(double now) {
  mStarted = true;
  mLastFrame = now;
}

double tFrameClock::Frame(double now) {
  if (!mStarted) {
    Restart(now);
    return 0.0;
  }
  const double step = std::clamp(now - mLastFrame, 0.0, MaxDeltaTime);
  mLastFrame = now;
  mCurrentTime += step;
  return step;
}

tCadencer::tCadencer(QObject* parent) : QObject(parent) {
  mElapsed.start();
  mTimer.setInterval(0);  // fires whenever the event loop has nothing else to do
  connect(&mTimer, &QTimer::timeout, this, &tCadencer::IdleFrame);
}

double tCadencer::Now() const { return static_cast<double>(mElapsed.nsecsElapsed()) * 1e-9; }

void tCadencer::SetEnabled(bool enabled) {
  if (enabled == Enabled()) return;
  if (enabled) {
    mClock.Restart(Now());
    mTimer.start();
  } else {
    mTimer.stop();
  }
}

void tCadencer::IdleFrame() {
  if (SleepLength > 0) QThread::msleep(static_cast<unsigned long>(SleepLength));
  RunFrame();
  if (mViewer) mViewer->update();
}

void tCadencer::FrameNow() {
  RunFrame();
  if (mViewer) mViewer->repaint();
}

void tCadencer::RunFrame() {
  const double step = mClock.Frame(Now());
  emit Progress(step, mClock.CurrentTime());
}
