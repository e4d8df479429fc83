#pragma once
#include <QImage>
#include <QString>

namespace sys {

// The skin pictures shared by the caption bars and the grids, loaded once at start from the
// "ConfigFile" folder under the program's folder and kept for the life of the program. The
// files keep their historic names (".qv", "arr.bmp") but hold PNG data; they are read by
// content, not by extension.
struct SkinImages
{
    QImage SkinLeftBitmap;      // "left.qv": left end of the caption bar
    QImage SkinRightBitmap;     // "right.qv": right end of the caption bar
    QImage SkinCloseBitmap;     // "close.qv"
    QImage SkinRestoreBitmap;   // "max1.qv": maximise button while maximised
    QImage SkinMaxBitmap;       // "max.qv"
    QImage SkinMinBitmap;       // "min.qv"
    QImage SkinTopBitmap;       // "top.qv": caption-bar background, stretched
    QImage SkinListArrowBitmap; // "listArr.qv": drop-down glyph of edit buttons
    QImage GridArrowGraphic;    // "arr.bmp": row arrow drawn in grid columns named PICARR
    QImage AttachmentBitmap;    // "FJ.bmp": marks a message that carries attachments
    QImage BillBitmap;          // "Bill.bmp": marks a message that carries bill rows
    bool HasLogo = false;       // "ICON/ICON.bmp" exists and could be read
    QImage LogoBitmap;

    // Loads every skin file from <programFolder>/ConfigFile and the optional logo from
    // <programFolder>/ICON/ICON.bmp. A missing or unreadable skin file fails: false, with its
    // name in failedFile.
    bool load(const QString &programFolder, QString *failedFile = nullptr);

    // Draws the project's own skin and writes every skin file into configFolder (the
    // "ConfigFile" folder itself). False, with the file's name, when one cannot be written.
    static bool generateDefaults(const QString &configFolder, QString *failedFile = nullptr);

    // The program's one set, filled by the start-up.
    static SkinImages &shared();
    // The shared set's picture, or the project's own drawing of it where the set was not loaded
    // (a window shown before the start-up, or under test).
    static QImage picture(QImage SkinImages::*member);
};

} // namespace sys
