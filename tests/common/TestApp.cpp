#include "common/TestApp.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <memory>
#include <thread>

namespace corvane::test {

void EnsureApplication() {
  if (QCoreApplication::instance()) return;
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "corvane-test";
  static char* argv[] = {name, nullptr};
  // Kept to the end of the process on purpose: destroying it from an exit handler runs the browser
  // engine's clean-up after Qt's thread storage is gone, which crashes.
  static QApplication* app = new QApplication(argc, argv);
  (void)app;
}

namespace {

// How often a wait looks at its condition when no event comes: a condition may watch what the event loop
// does not see (a file another process writes, a thread's flag), and a sleeping loop must still notice it.
constexpr qint64 kRecheckMs = 10;

// Handles what is pending, else sleeps until an event comes or the time passes, and handles what came. A
// thread without an event loop (no application yet) has nothing to handle: it only sleeps.
void HandleOrSleep(qint64 milliseconds) {
  milliseconds = std::max<qint64>(milliseconds, 0);
  if (!QAbstractEventDispatcher::instance()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(milliseconds, kRecheckMs)));
    return;
  }
  QTimer wake;  // an event at the end of the time, which ends the sleep
  wake.setTimerType(Qt::PreciseTimer);
  wake.setSingleShot(true);
  wake.start(static_cast<int>(std::min<qint64>(milliseconds, std::numeric_limits<int>::max())));
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

}  // namespace

void PumpEvents(int milliseconds) {
  QDeadlineTimer deadline(milliseconds, Qt::PreciseTimer);
  do {
    HandleOrSleep(deadline.remainingTime());
  } while (!deadline.hasExpired());
}

bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs, Qt::PreciseTimer);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    HandleOrSleep(std::min(deadline.remainingTime(), kRecheckMs));
  }
  return true;
}

void PumpPosted() {
  auto reached = std::make_shared<bool>(false);  // outlives a wait that gives up
  QTimer::singleShot(0, qApp, [reached] { *reached = true; });
  PumpUntil([&] { return *reached; });
}

std::string MakeTempDir(const std::string& prefix) {
  QTemporaryDir dir(QDir::tempPath() + "/" + QString::fromStdString(prefix) + "-XXXXXX");
  dir.setAutoRemove(false);
  return dir.path().toStdString();
}

}  // namespace corvane::test
