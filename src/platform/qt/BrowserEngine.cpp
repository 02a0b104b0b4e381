#include "qt/BrowserEngine.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QLibrary>
#include <QLoggingCategory>

#include "qt/QtConvert.h"
#include "vcl/SysUtils.h"

namespace {

constexpr const char* kModuleName = "corvane_browser";

// The engine tells the terminal about itself as it starts: how it set itself up (GL, its flags), that
// its sandbox is off (the layer turns it off for the superuser), that it was loaded after the
// application object; and it passes on every page's console. None of it is news to a user of a normal
// start. The engine's warnings and errors still get through, so a failure says what failed, and
// QT_LOGGING_RULES can still bring its categories back. Its browser part logs errors that are none of
// the user's (a GPU channel closing as the program ends) unless a log level is asked for in
// QTWEBENGINE_CHROMIUM_FLAGS.
QtMessageHandler gPreviousHandler = nullptr;

bool IsStartNote(QtMsgType type, const QString& message) {
  if (message.contains(QLatin1String("AA_ShareOpenGLContexts"))) return true;
  return type == QtInfoMsg && message.startsWith(QLatin1String("Sandboxing disabled"));
}

void DropStartNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (!IsStartNote(type, message)) gPreviousHandler(type, context, message);
}

void QuietEngine() {
  if (gPreviousHandler) return;  // quiet already: a load that failed may be tried again
  QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false\njs=false"));
  QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
  if (!flags.contains("--log-level")) qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags + " --log-level=3");
  gPreviousHandler = qInstallMessageHandler(&DropStartNotes);
}

// The module lies a fixed way from the program's folder, alike in the build tree (where the tests,
// from a folder beside the programs', find it the same way) and in an installed tree.
TBrowserEngine* LoadEngine() {
  QuietEngine();
  // The engine shares its GL context with the windows, and looks for this when its module loads.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QLibrary module(QCoreApplication::applicationDirPath() + "/" CORVANE_MODULES_FROM_PROGRAM "/lib" + kModuleName);
  using TEntry = TBrowserEngine* (*)();
  if (auto entry = reinterpret_cast<TEntry>(module.resolve("CorvaneBrowserEngine"))) return entry();
  throw Exception("Cannot start the browser engine. " + FromQString(module.errorString()));
}

}  // namespace

TBrowserEngine& BrowserEngine() {
  static TBrowserEngine* engine = LoadEngine();
  return *engine;
}
