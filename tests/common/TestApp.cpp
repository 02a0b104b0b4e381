#include "common/TestApp.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <memory>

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
constexpr int kRecheckMs = 10;

// Handles what is pending, or sleeps until the next event (a timer of ours is one) and handles it.
void HandleOrSleep() {
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

}  // namespace

void PumpEvents(int milliseconds) {
  QDeadlineTimer deadline(milliseconds, Qt::PreciseTimer);
  QTimer wake;  // ends the sleep at the deadline
  wake.setTimerType(Qt::PreciseTimer);
  wake.setSingleShot(true);
  do {
    if (!wake.isActive()) wake.start(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1)));
    HandleOrSleep();
  } while (!deadline.hasExpired());
}

bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs, Qt::PreciseTimer);
  QTimer recheck;
  recheck.start(kRecheckMs);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    HandleOrSleep();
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
