// A Qt Quick window showing a menu like the app's: the menu background and a grid of the
// activities' pictures with captions, each breathing a little. Prints "first frame" on
// standard error when its first frame is on the screen, so that a harness can time the
// start-up and read the memory at that moment. With QT_PEER_STILL=1 in the environment
// nothing moves: the window at rest, as the idle benchmark's bar.
//
//   qt_peer ASSETS_DIR [WIDTHxHEIGHT [SCREENSHOT.png]]   (the screenshot after a second, then quit)
#include <QGuiApplication>
#include <QQmlContext>
#include <QQuickView>
#include <QTimer>
#include <QUrl>
#include <cstdio>

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: qt_peer ASSETS_DIR [WIDTHxHEIGHT]\n");
    return 2;
  }
  int width = 1280, height = 800;
  if (argc > 2) std::sscanf(argv[2], "%dx%d", &width, &height);
  QQuickView view;
  view.setResizeMode(QQuickView::SizeRootObjectToView);
  view.rootContext()->setContextProperty("assets",
                                         QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1]) + "/"));
  view.rootContext()->setContextProperty("animate", qEnvironmentVariableIntValue("QT_PEER_STILL") == 0);
  view.setSource(QUrl::fromLocalFile(QString::fromLocal8Bit(SOURCE_DIR "/main.qml")));
  if (view.status() != QQuickView::Ready) return 1;
  view.resize(width, height);
  bool first = true;
  QObject::connect(&view, &QQuickWindow::frameSwapped, [&] {
    if (!first) return;
    first = false;
    std::fprintf(stderr, "first frame\n");
    std::fflush(stderr);
  });
  if (argc > 3) {
    QTimer::singleShot(1000, [&] {
      view.grabWindow().save(QString::fromLocal8Bit(argv[3]));
      app.quit();
    });
  }
  view.show();
  return app.exec();
}
