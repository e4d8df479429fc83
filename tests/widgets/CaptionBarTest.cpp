/*
 * Checks the custom title bar that replaces the system frame, on base windows and on the main
 * window: layout, pictures, button actions, dragging, title and maximising. A Form builds the bar
 * on a real window, and the tests send mouse events to its parts and compare the resulting
 * geometry in exact pixels. All the tests share the skin pictures and the maximise area installed
 * by initTestCase(), and cleanupTestCase() takes both away again. A form's restore depends on the
 * SavedBounds kept beside its parts, so the same pair has to go into both toggles.
 */
#include "core/CaptionBarSkin.h"
#include "platform/system/SkinImages.h"
#include "platform/widgets/CaptionBar.h"
#include "tests/support/TestRegistry.h"
#include <QTemporaryDir>
#include <QTest>

using widgets::CaptionBar;
using widgets::CaptionButton;
using widgets::CaptionPart;

namespace {

// A base window with its bar, as the base forms hold them.
struct Form
{
    QWidget window;
    CaptionBarParts parts;
    SavedBounds saved;
    explicit Form(const QRect &geometry = QRect(40, 120, 300, 200))
    {
        window.setWindowTitle(QStringLiteral("客户资料"));
        window.setGeometry(geometry);
        // The builder fills parts and keeps using saved for the maximise button, so both live in
        // the Form as long as the window does.
        BuildFormCaptionBar(&window, parts, saved);
        window.show();
    }
};

const QRect WorkArea(0, 80, 1000, 600); // the main window below its top panel

} // namespace

class CaptionBarTest : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        // The pictures are written into a ConfigFile folder inside the temporary directory, while
        // load() gets the directory above it.
        QVERIFY(sys::SkinImages::generateDefaults(m_dir.filePath(QStringLiteral("ConfigFile"))));
        QVERIFY(sys::SkinImages::shared().load(m_dir.path()));
        // With a fixed area the maximised geometry can be compared exactly, whatever screen the
        // tests run on.
        MaximizedFormArea = [] { return WorkArea; };
    }
    void cleanupTestCase()
    {
        MaximizedFormArea = nullptr;
        // Both settings are global to the process, so they are reset here to keep them from
        // reaching test classes that run later.
        sys::SkinImages::shared() = sys::SkinImages();
    }

    void partsInOrderWithTheirGaps()
    {
        Form f;
        const auto &p = f.parts;
        QVERIFY(f.window.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(p.bar->geometry(), QRect(0, 0, 300, 29));
        QCOMPARE(f.window.contentsRect().top(), 29); // the window's layout starts below the bar
        QCOMPARE(p.leftGlyph->x(), 0);
        // QRect::right() is the last column inside the rectangle, x + width - 1, so + 1 gives the
        // first free column. For the same reason the last glyph of a 300 pixel bar ends at 299.
        QCOMPARE(p.captionGlyph->x(), p.leftGlyph->geometry().right() + 1);
        QCOMPARE(p.captionGlyph->height(), 20);
        QCOMPARE(p.rightGlyph->geometry().right(), 299);
        QCOMPARE(p.closeButton->geometry().right() + 1, p.rightGlyph->x());  // gap 0
        QCOMPARE(p.maxButton->geometry().right() + 1 + 4, p.closeButton->x()); // gap 4
        QCOMPARE(p.minButton->geometry().right() + 1 + 4, p.maxButton->x());
        QCOMPARE(p.closeButton->size(), QSize(25, 25));
        // Centred in the bar: (29 - 25) / 2 = 2.
        QCOMPARE(p.closeButton->y(), 2);
        QCOMPARE(p.captionGlyph->fontColor(), QColor(0xDE, 0xDF, 0xCE));
        QCOMPARE(p.closeButton->picture(), sys::SkinImages::shared().SkinCloseBitmap);
        // The buttons paint their own square: none lets the bar show through.
        for (const CaptionButton *b : {p.closeButton.data(), p.maxButton.data(), p.minButton.data()})
            QVERIFY2(!b->isTransparent(), qPrintable(b->objectName()));
    }

    void buildingTwiceKeepsOneSet()
    {
        Form f;
        const CaptionBarParts first = f.parts;
        // The second call gets parts that are already filled and must reuse them. A second bar
        // would also push the layout down by another 29 pixels.
        BuildFormCaptionBar(&f.window, f.parts, f.saved);
        QCOMPARE(f.window.findChildren<CaptionBar *>().size(), 1);
        QCOMPARE(f.parts.bar->findChildren<CaptionPart *>().size(), 6);
        QCOMPARE(f.parts.closeButton.data(), first.closeButton.data());
        QCOMPARE(f.window.contentsRect().top(), 29);
        // One click, one action: the callbacks were not wired twice.
        QTest::mouseClick(f.parts.maxButton, Qt::LeftButton);
        // Wired twice, one click would maximise and restore at once, and the window would be back
        // at its first bounds.
        QCOMPARE(f.window.geometry(), WorkArea);
    }

    void buttons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("minimise") << "MinBtn";
        QTest::newRow("close") << "CloseBtn";
        QTest::newRow("maximise") << "MaxBtn";
    }
    void buttons()
    {
        QFETCH(QString, button);
        Form f;
        auto *b = f.parts.bar->findChild<CaptionButton *>(button);
        QVERIFY(b);
        // (12, 12) is the centre of the 25 × 25 button.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(12, 12));
        if (button == u"MinBtn") {
            QVERIFY(f.window.isMinimized());
        } else if (button == u"CloseBtn") {
            QVERIFY(!f.window.isVisible());
        } else {
            QCOMPARE(f.window.geometry(), WorkArea);
            QCOMPARE(b->picture(), sys::SkinImages::shared().SkinRestoreBitmap);
        }
    }

    void pressReleasedOutsideDoesNotClick()
    {
        Form f;
        QTest::mousePress(f.parts.closeButton, Qt::LeftButton, {}, QPoint(12, 12));
        // x = 60 lies outside the 25 pixel wide button, so the release must not count as a click,
        // although the press began on it.
        QTest::mouseMove(f.parts.closeButton, QPoint(60, 12));
        QTest::mouseRelease(f.parts.closeButton, Qt::LeftButton, {}, QPoint(60, 12));
        QVERIFY(f.window.isVisible());
    }

    // The remembered bounds come back, also for a window at the screen's left edge.
    void maximiseAndRestore_data()
    {
        QTest::addColumn<QRect>("bounds");
        // A left edge of 0 is a real position and must not be taken for "nothing saved".
        QTest::newRow("left 0") << QRect(0, 120, 300, 200);
        QTest::newRow("left 2") << QRect(2, 130, 320, 210);
        QTest::newRow("left 50") << QRect(50, 140, 340, 220);
    }
    void maximiseAndRestore()
    {
        QFETCH(QRect, bounds);
        Form f(bounds);
        QTest::mouseClick(f.parts.maxButton, Qt::LeftButton);
        QCOMPARE(f.window.geometry(), WorkArea);
        // The bar follows the window's new width, and its right glyph moves along: 1000 wide, last
        // column 999.
        QCOMPARE(f.parts.bar->width(), WorkArea.width());
        QCOMPARE(f.parts.rightGlyph->geometry().right(), WorkArea.width() - 1);
        QTest::mouseClick(f.parts.maxButton, Qt::LeftButton);
        QCOMPARE(f.window.geometry(), bounds);
        QCOMPARE(f.parts.maxButton->picture(), sys::SkinImages::shared().SkinMaxBitmap);
    }

    void widthOnlyKeepsTopAndHeight()
    {
        QWidget w;
        w.setGeometry(60, 200, 300, 150);
        CaptionBarParts parts;
        SavedBounds saved;
        BuildFormCaptionBar(&w, parts, saved);
        MaximizeToggle(&w, saved, parts, MaximizeMode::WidthOnly);
        // Only x and width come from the work area (0 and 1000); top 200 and height 150 stay. The
        // second call restores x 60 and width 300 from the same saved bounds.
        QCOMPARE(w.geometry(), QRect(0, 200, 1000, 150));
        MaximizeToggle(&w, saved, parts, MaximizeMode::WidthOnly);
        QCOMPARE(w.geometry(), QRect(60, 200, 300, 150));
    }

    void doubleClickTogglesMaximise()
    {
        Form f;
        QTest::mouseDClick(f.parts.bar, Qt::LeftButton, {}, QPoint(150, 14));
        QCOMPARE(f.window.geometry(), WorkArea);
        QTest::mouseDClick(f.parts.captionGlyph, Qt::LeftButton, {}, QPoint(5, 5)); // the glyph passes it on
        QCOMPARE(f.window.geometry(), QRect(40, 120, 300, 200));
    }

    void noMaximiseButtonNoMaximise()
    {
        Form f;
        f.parts.maxButton->hide();
        // A hidden button gives up its place and its gap, so the minimise button moves up to 4
        // pixels before the close button.
        QCOMPARE(f.parts.minButton->geometry().right() + 1 + 4, f.parts.closeButton->x());
        // A double click on the bar obeys the maximise button: with the button hidden it leaves
        // the bounds alone.
        QTest::mouseDClick(f.parts.bar, Qt::LeftButton, {}, QPoint(150, 14));
        QCOMPARE(f.window.geometry(), QRect(40, 120, 300, 200));
    }

    void dragMovesTheWindow()
    {
        Form f;
        QTest::mousePress(f.parts.bar, Qt::LeftButton, {}, QPoint(100, 10));
        QTest::mouseMove(f.parts.bar, QPoint(150, 40));
        QTest::mouseRelease(f.parts.bar, Qt::LeftButton, {}, QPoint(150, 40));
        // The pointer moved by (50, 30), from (100, 10) to (150, 40), so the window goes from (40,
        // 120) to (90, 150).
        QCOMPARE(f.window.pos(), QPoint(90, 150));
    }

    void titleFollowsWindowTitle()
    {
        Form f;
        QCOMPARE(f.parts.captionGlyph->caption(), QStringLiteral("客户资料"));
        f.window.setWindowTitle(QStringLiteral("生产领料"));
        QCOMPARE(f.parts.captionGlyph->caption(), QStringLiteral("生产领料"));
    }

    void longTitleGivesWayToButtons()
    {
        Form f;
        // 200 wide characters can't fit into a 300 pixel bar, so the caption has to be cut short
        // of the buttons.
        f.window.setWindowTitle(QString(200, u'长'));
        QVERIFY(f.parts.captionGlyph->geometry().right() < f.parts.minButton->x());
    }

    void mainWindowBar()
    {
        QWidget main;
        main.setGeometry(0, 0, 800, 600);
        bool closed = false;
        // The two empty callbacks leave minimising and maximising to the bar itself, as the clicks
        // below show; closing is handed to the caller.
        BuildMainCaptionBar(&main, {}, {}, [&closed] { closed = true; });
        main.show();
        const CaptionBarParts &p = MainCaptionBarParts;
        QVERIFY(p.bar && p.bar->parentWidget() == &main);
        QCOMPARE(p.maxButton->geometry().right() + 1 + 4, p.closeButton->x());
        QCOMPARE(p.closeButton->geometry().right() + 1 + 4, p.rightGlyph->x()); // gap 4 on the main window
        QTest::mouseClick(p.maxButton, Qt::LeftButton);
        QVERIFY(main.isMaximized());
        QCOMPARE(p.maxButton->picture(), sys::SkinImages::shared().SkinRestoreBitmap);
        QTest::mouseClick(p.maxButton, Qt::LeftButton);
        QVERIFY(!main.isMaximized());
        QCOMPARE(p.maxButton->picture(), sys::SkinImages::shared().SkinMaxBitmap);
        QTest::mouseClick(p.minButton, Qt::LeftButton);
        QVERIFY(main.isMinimized());
        QTest::mouseClick(p.closeButton, Qt::LeftButton);
        QVERIFY(closed);
    }

    void buttonsShowTheBarThrough_data()
    {
        QTest::addColumn<bool>("mainWindow");
        QTest::newRow("main window") << true;
        QTest::newRow("base window") << false;
    }
    void buttonsShowTheBarThrough()
    {
        // A colour nothing else draws: a button painting its own square would show it.
        QFETCH(bool, mainWindow);
        const QColor marker(255, 0, 255);
        QWidget main;
        main.setGeometry(0, 0, 600, 400);
        QPalette pal = main.palette();
        // Child widgets inherit the window's palette, so a button that filled itself from the Dark
        // role would leave marker pixels in the grab.
        pal.setColor(QPalette::Dark, marker);
        main.setPalette(pal);
        CaptionBarParts formParts;
        if (mainWindow)
            BuildMainCaptionBar(&main, {}, {}, [] {});
        else
            BuildFormCaptionBar(&main, {}, {}, [] {}, formParts);
        // The main window's parts are kept in a global, while a base form's go into the object
        // passed to the builder.
        const CaptionBarParts &p = mainWindow ? MainCaptionBarParts : formParts;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        const QImage shot = main.grab().toImage();
        for (CaptionButton *b : {p.closeButton.data(), p.maxButton.data(), p.minButton.data()}) {
            // The grab covers the whole window, so each button's corner is mapped to window
            // coordinates. bottom() and right() are inside the rectangle, hence <= in the loops.
            const QRect r(b->mapTo(&main, QPoint(0, 0)), b->size());
            int marked = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    marked += QColor(shot.pixel(x, y)) == marker;
            QCOMPARE(marked, 0);
        }
    }
};

TAVREL_TEST(CaptionBarTest);
#include "CaptionBarTest.moc"
