#pragma once
// Every picture of the program, each drawn at the size of the control that
// shows it.
#include <QImage>

namespace artwork {

// Small pictures on the launcher window's search frame and panel.
QImage Magnifier();       // 16 x 16
QImage ResetSearch();     // 19 x 17, circled cross
QImage Information();     // 35 x 34, circled i

// The statistics window's 51 x 52 buttons.
QImage SaveSettings();    // disk with a check mark
QImage ClearDatabase();   // database cylinder with a cross
QImage ExportSheet();     // sheet with an outgoing arrow

// The icon button's stock pictures, 24 x 24.
QImage StockAction();
QImage StockAdd();
QImage StockDelete();
QImage StockHelp();
QImage StockRemove();

// Larger pieces.
QImage WindowPanel();     // 473 x 276, the launcher window's outline
QImage Mascot();          // 126 x 126
QImage Wordmark();        // 151 x 39
QImage ApplicationIcon(); // 64 x 64

}  // namespace artwork
