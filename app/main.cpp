// ordnarium: the desktop program. It takes no command-line arguments.

#include <QApplication>

#include "gui/desktop_program.h"
#include "panel/settings_file.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The panel ends the program itself, also while the processing window stays open.
  QApplication::setQuitOnLastWindowClosed(false);
  ord::DesktopProgram program;
  const std::filesystem::path programPath = QApplication::applicationFilePath().toStdString();
  program.Start(ord::LocateSettingsFiles(programPath));
  return QApplication::exec();
}
