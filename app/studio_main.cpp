// ordnarium-studio: recordings of up to four catalogue entries on the same start set,
// replayed side by side with pause, single steps and seeking.

#include <QApplication>

#include "studio/studio_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Ordnarium Studio");
  ord::StudioWindow window;
  window.show();
  return QApplication::exec();
}
