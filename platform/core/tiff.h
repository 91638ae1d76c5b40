#pragma once
// Reads the TIFF files that pictures are most often kept in: 8-bit RGB or
// RGBA, uncompressed or LZW, in strips, as the program's own artwork is. Qt
// reads TIFF through a plug-in that loads libtiff and the nine libraries it
// brings (WebP, JPEG, JBIG, LERC, zstd ...), and reads the pixels through
// libtiff's general path; this reads such a file in one pass and loads
// nothing.
#include <QByteArray>
#include <QImage>

namespace platform {

// The image (ARGB32, premultiplied where the file says its alpha is), or a
// null image for a file this does not read, broken or of another kind: the
// caller then leaves it to Qt's plug-in.
QImage ReadPlainTiff(const QByteArray& file);

}  // namespace platform
