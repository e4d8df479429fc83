#pragma once
#include <QImage>
#include <QSize>
#include <QString>

// The splash picture (the company's product look: press sheets and the title), drawn.
QImage DrawSplashPicture(const QSize &size);
// The size the splash shows its picture at.
inline constexpr QSize SplashPictureSize{435, 250};
// The picture drawn once when the program was built, in ConfigFile beside the program: drawing
// its two titles loaded two sizes of the face and laid out and rasterised their Chinese, a tenth
// of the simple edition's start to its login window.
QString SplashPictureFile(const QString &programFolder);
// The file holds the picture's pixels as they lie in memory (a picture file's decoder, converting
// pixel by pixel, cost as much as drawing the titles): "TSPL", the width and the height (32 bits
// each, in the machine's order), then the rows of 32-bit pixels.
bool WriteSplashPicture(const QImage &picture, const QString &file);
// The picture read from file; a null image when the file is missing, short or of another size.
QImage ReadSplashPicture(const QString &file, const QSize &size);
