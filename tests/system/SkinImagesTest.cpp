/*
 * Generates the default skin in a temporary directory, loads it, and checks the images, a missing
 * file and the optional logo. generateDefaults() takes the ConfigFile folder itself, while load()
 * takes the folder above it, where ICON/ICON.bmp may lie too. Each row starts from a full set and
 * changes one thing, so that change alone decides the result.
 */
#include "platform/system/SkinImages.h"
#include "tests/support/TestRegistry.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using sys::SkinImages;

class SkinImagesTest : public QObject
{
    Q_OBJECT

    static QString configFolder(const QTemporaryDir &dir) { return dir.filePath(QStringLiteral("ConfigFile")); }

private slots:
    void generatedSkinLoads()
    {
        QTemporaryDir dir;
        QString failed;
        QVERIFY2(SkinImages::generateDefaults(configFolder(dir), &failed), qPrintable(failed));
        SkinImages skin;
        QVERIFY2(skin.load(dir.path(), &failed), qPrintable(failed));
        // The caption bar is 29 pixels high and its buttons 25 × 25.
        QCOMPARE(skin.SkinTopBitmap.height(), 29);
        QCOMPARE(skin.SkinLeftBitmap.height(), 29);
        QCOMPARE(skin.SkinRightBitmap.height(), 29);
        for (const QImage *button : {&skin.SkinCloseBitmap, &skin.SkinMaxBitmap, &skin.SkinRestoreBitmap, &skin.SkinMinBitmap})
            QCOMPARE(button->size(), QSize(25, 25));
        QVERIFY(!skin.SkinListArrowBitmap.isNull());
        QVERIFY(skin.GridArrowGraphic.hasAlphaChannel()); // drawn over grid cells
        // QImage compares the pixels, so the two buttons must really be drawn differently.
        QVERIFY(skin.SkinMaxBitmap != skin.SkinRestoreBitmap);
        // No ICON folder was made: load() succeeds without a logo and leaves its image null.
        QVERIFY(!skin.HasLogo);
        QVERIFY(skin.LogoBitmap.isNull());
    }

    void missingSkinFileFails_data()
    {
        QTest::addColumn<QString>("file");
        for (const char *name : {"left.qv", "right.qv", "close.qv", "max1.qv", "max.qv", "min.qv", "top.qv",
                                 "listArr.qv", "arr.bmp", "FJ.bmp", "Bill.bmp"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void missingSkinFileFails()
    {
        QFETCH(QString, file);
        QTemporaryDir dir;
        QVERIFY(SkinImages::generateDefaults(configFolder(dir)));
        // remove() returns false for a file that is not there, so this also proves that
        // generateDefaults() wrote the file.
        QVERIFY(QFile::remove(QDir(configFolder(dir)).filePath(file)));
        SkinImages skin;
        QString failed;
        QVERIFY(!skin.load(dir.path(), &failed));
        // The bare file name is reported, such as "top.qv", without its folder.
        QCOMPARE(failed, file);
    }

    void logo_data()
    {
        QTest::addColumn<QByteArray>("format"); // empty: a file that is no picture
        QTest::addColumn<bool>("hasLogo");
        QTest::newRow("bitmap") << QByteArray("BMP") << true;
        QTest::newRow("png under the .bmp name") << QByteArray("PNG") << true;
        QTest::newRow("jpeg under the .bmp name") << QByteArray("JPG") << true;
        QTest::newRow("damaged") << QByteArray() << false;
        QTest::newRow("png signature, damaged after it") << QByteArray("\x89PNG\r\n\x1a\n") << false;
    }
    void logo()
    {
        QFETCH(QByteArray, format);
        QFETCH(bool, hasLogo);
        QTemporaryDir dir;
        QVERIFY(SkinImages::generateDefaults(configFolder(dir)));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("ICON")));
        const QString logoFile = dir.filePath(QStringLiteral("ICON/ICON.bmp"));
        // The column has two uses: a format name for save(), or the first bytes of a damaged file.
        // The PNG signature starts with the byte 0x89, which no format name here does.
        if (format.isEmpty() || format.startsWith('\x89')) {
            QFile f(logoFile);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(format + "not a picture");
        } else {
            QImage logo(40, 20, QImage::Format_RGB32);
            logo.fill(Qt::darkBlue);
            // The format is passed by name because save() would otherwise go by the .bmp ending
            // and write a bitmap in every row.
            QVERIFY(logo.save(logoFile, format.constData()));
        }
        SkinImages skin;
        // A damaged logo must not fail the load, unlike a missing skin file.
        QVERIFY(skin.load(dir.path()));
        QCOMPARE(skin.HasLogo, hasLogo);
        // A null QImage has the size 0 × 0, whereas a default QSize() is -1 × -1 and would not
        // match.
        QCOMPARE(skin.LogoBitmap.size(), hasLogo ? QSize(40, 20) : QSize(0, 0));
    }
};

TAVREL_TEST(SkinImagesTest);
#include "SkinImagesTest.moc"
