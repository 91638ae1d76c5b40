// Draws the program's pictures into the folder given as the only argument:
// the bundle's Resources folder at build time. Each file is read back after
// writing, so a missing image plug-in (TIFF) or a lost alpha channel fails
// the build instead of shipping a broken picture.
#include <QDir>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>

#include <cstdio>

#include "artwork.h"

namespace {

struct Output {
  const char* fileName;
  const char* format;
  QImage (*draw)();
};

constexpr Output kOutputs[] = {
    {"qorvLogo200.png", "png", artwork::Wordmark},
    {"searchclearicon.png", "png", artwork::ResetSearch},
    {"info.png", "png", artwork::Information},
    {"plimbotan.png", "png", artwork::Mascot},
    {"search.png", "png", artwork::Magnifier},
    {"save.png", "png", artwork::SaveSettings},
    {"cleardatabase.png", "png", artwork::ClearDatabase},
    {"exportstats.png", "png", artwork::ExportSheet},
    {"actionMenuButton.tif", "tiff", artwork::StockAction},
    {"AddButton.tif", "tiff", artwork::StockAdd},
    {"DeleteButton.tiff", "tiff", artwork::StockDelete},
    {"HelpButton.tif", "tiff", artwork::StockHelp},
    {"RemoveButton.tif", "tiff", artwork::StockRemove},
    {"Morquell.tiff", "tiff", artwork::WindowPanel},
    {"AppIcon.png", "png", artwork::ApplicationIcon},
};

bool Fail(const QString& message) {
  std::fprintf(stderr, "make_artwork: %s\n", qPrintable(message));
  return false;
}

// Writes the picture, then reads it back and compares every pixel, alpha
// included.
bool WriteAndCheck(const QDir& folder, const Output& output) {
  const QImage image = output.draw().convertToFormat(QImage::Format_ARGB32);
  const QString path = folder.filePath(QString::fromLatin1(output.fileName));
  QImageWriter writer(path, output.format);
  if (writer.format() == "tiff") writer.setCompression(1);  // LZW
  if (!writer.write(image)) return Fail(path + ": " + writer.errorString());
  QImageReader reader(path);
  const QImage back = reader.read().convertToFormat(QImage::Format_ARGB32);
  if (back.isNull()) return Fail(path + ": cannot be read back: " + reader.errorString());
  if (back != image) return Fail(path + ": reads back different from what was written");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_artwork <output folder>\n");
    return 2;
  }
  // Text is set through the font database, which needs a GUI application;
  // no display is ever needed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  if (!folder.mkpath(QStringLiteral("."))) {
    Fail(folder.path() + ": cannot be created");
    return 1;
  }
  for (const Output& output : kOutputs) {
    if (!WriteAndCheck(folder, output)) return 1;
  }
  return 0;
}
