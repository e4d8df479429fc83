/*
 * Tests turning a prepared bill into files, the preview window that pages, searches, saves and
 * prints it, and the designer that edits its template. The output and preview tests share one
 * chain: makeBill gives the data, setUp ties it to a Report, BILL.rmf is loaded, and prepare() or
 * the preview lays out the pages. Files go to a temporary folder and are read back. The designer
 * tests change a template through the window's boxes, buttons or methods, then look at the
 * template or the saved file. Typing tests activate the window first, since keys go to the focused
 * widget.
 */
#include "ReportFixtures.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportPreview.h"
#include "tests/support/TestRegistry.h"
#include <QApplication>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFontMetrics>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QKeyEvent>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QProcess>
#include <QTest>
#include <QToolButton>

namespace {
// Counts page objects in the raw bytes instead of parsing the PDF, so it relies on the writer
// leaving those objects uncompressed. Returns -1 for a file that cannot be opened or lacks the
// %PDF header, which no expected page count can equal.
int pdfPageCount(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray pdf = f.readAll();
    if (!pdf.startsWith("%PDF"))
        return -1;
    // The lookahead leaves out /Type /Pages, the page tree's own node, which would otherwise add
    // to the count.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    // Latin-1 maps each byte to one character, so binary streams in the file cannot break the
    // conversion.
    return int(QString::fromLatin1(pdf).count(page));
}

// Key events into whichever widget holds the focus, one character at a time with the event loop
// run between them, as a person types (characters outside ASCII arrive as text only, as an input
// method delivers them).
void typeText(const QString &text)
{
    for (const QChar ch : text) {
        // Looked up again for each character, because a key may move the focus. Without a focused
        // widget the QVERIFY ends this helper alone; the calling test runs on and fails at its own
        // checks.
        QWidget *w = QApplication::focusWidget();
        QVERIFY(w);
        if (ch.unicode() < 0x80) {
            QTest::keyClick(w, char(ch.unicode()));
        } else {
            // QTest::keyClick takes a plain char, so a Chinese character is sent as a hand-made
            // key event with key code 0 and the character as its text.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(w, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(w, &release);
        }
        QApplication::processEvents();
    }
}

// Shows the window and waits up to two seconds for it to become active.
// QApplication::focusWidget() is null while no window of the application is active, so typeText
// has nothing to type into before this succeeds.
bool activate(QWidget *w)
{
    w->show();
    w->activateWindow();
    QApplication::setActiveWindow(w);
    return QTest::qWaitForWindowActive(w, 2000);
}
} // namespace

// The back-ends (PDF, images, CSV, RTF), the preview and the designer.
class OutputTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs pdfHasOnePagePerPage once for each row here: 3 bill lines fit on one page, 100
    // lines need three.
    void pdfHasOnePagePerPage_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("pages");
        QTest::newRow("one page") << 3 << 1;
        QTest::newRow("three pages") << 100 << 3;
    }
    void pdfHasOnePagePerPage()
    {
        QFETCH(int, lines);
        QFETCH(int, pages);
        // Declared before the report, so the bill is destroyed after it.
        auto bill = fixture::makeBill(lines);
        rpt::Report r;
        fixture::setUp(r, bill);
        QVERIFY(r.loadFromFile(fixture::sourceTemplate(QStringLiteral("BILL.rmf"))));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("bill.pdf"));
        QString err;
        QVERIFY2(rpt::exportPdf(r.prepare(), pdf, &err), qPrintable(err));
        QCOMPARE(pdfPageCount(pdf), pages);

        QStringList pngs;
        QVERIFY(rpt::exportImages(r.prepare(), dir.filePath(QStringLiteral("bill.png")), 50, &pngs, &err));
        QCOMPARE(pngs.size(), pages);
        const QImage img(pngs.first());
        // An A4 page of 210 x 297 mm at 50 dpi: 210 * 50 / 25.4 = 413.4 and 297 * 50 / 25.4 =
        // 584.6, both cut to whole pixels, so 413 x 584.
        QCOMPARE(img.size(), QSize(int(210 * 50 / 25.4), int(297 * 50 / 25.4)));
        // Something was drawn: the frame lines of the lines' cells are black.
        int dark = 0;
        // Each comparison adds 0 or 1, so dark counts the pixels with a grey value under 100. A
        // blank page gives 0; the limit of 500 is small against the 241,192 pixels of the image.
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                dark += qGray(img.pixel(x, y)) < 100;
        QVERIFY(dark > 500);
    }

    void csvAndRtfCarryTheTexts()
    {
        auto bill = fixture::makeBill(2);
        rpt::Report r;
        fixture::setUp(r, bill);
        QVERIFY(r.loadFromFile(fixture::sourceTemplate(QStringLiteral("BILL.rmf"))));
        QTemporaryDir dir;
        const QString csv = dir.filePath(QStringLiteral("b.csv"));
        const QString rtf = dir.filePath(QStringLiteral("b.rtf"));
        QVERIFY(rpt::exportByExtension(r.prepare(), csv));
        QVERIFY(rpt::exportByExtension(r.prepare(), rtf));
        QFile c(csv);
        QVERIFY(c.open(QIODevice::ReadOnly));
        // Splitting at CR LF also checks the line ends: with bare line feeds the whole file would
        // be one row and neither lookup would match.
        const QStringList rows = QString::fromUtf8(c.readAll()).split(QStringLiteral("\r\n"));
        QVERIFY(rows.contains(QStringLiteral("序号;品名;数量;单价;金额")));
        QVERIFY(rows.contains(QStringLiteral("2;品名2;2;1.50;3.00")));
        QFile f(rtf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        QVERIFY(text.startsWith("{\\rtf1"));
        // RTF writes characters outside ASCII as a decimal code with a fallback character after
        // it: 品 is 21697, 名 is 21517, each followed by a question mark, and the 2 stays as it is.
        QVERIFY(text.contains("\\u21697?\\u21517?2")); // 品名2
        // An extension without an exporter is refused by returning false.
        QVERIFY(!rpt::exportByExtension(r.prepare(), dir.filePath(QStringLiteral("b.doc"))));
    }

    void previewNavigatesFindsAndPrints()
    {
        auto bill = fixture::makeBill(100);
        rpt::Report r;
        fixture::setUp(r, bill);
        int printed = 0;
        // Counts how often the report says it was printed. One print of three pages must count
        // once, not once per page.
        r.onPrint = [&](rpt::Report &) { ++printed; };
        QVERIFY(r.loadFromFile(fixture::sourceTemplate(QStringLiteral("BILL.rmf"))));
        rpt::TReportPreviewFrm w(&r);
        QCOMPARE(w.pageCount(), 3);
        QCOMPARE(w.PageLbl->text(), QStringLiteral("1/3"));
        QVERIFY(!w.PriorBtn->isEnabled());
        w.NextBtn->click();
        QCOMPARE(w.currentPage(), 2);
        w.LastBtn->click();
        QCOMPARE(w.currentPage(), 3);
        QVERIFY(!w.NextBtn->isEnabled());
        w.FirstBtn->click();
        QVERIFY(w.find(QStringLiteral("品名75")));
        QCOMPARE(w.currentPage(), 2);
        // The bill's total stands on the last page: line n costs n * 1.50, and 1 to 100 add up to
        // 5050, so 5050 * 1.50 = 7,575.00.
        QVERIFY(w.find(QStringLiteral("7,575.00")));
        QCOMPARE(w.currentPage(), 3);
        QVERIFY(!w.find(QStringLiteral("不存在的文字")));
        w.setZoom(2);
        QCOMPARE(w.zoom(), 2.0);

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
        QVERIFY(w.printToPdfFile(pdf));
        QCOMPARE(printed, 1);
        QCOMPARE(pdfPageCount(pdf), 3);
    }

    // 保存 keeps the prepared report in a file of its own, which 打开 shows again in another
    // preview just as it was; 导出 writes the texts to a spreadsheet, figures as numbers.
    void previewSavesLoadsAndExportsASpreadsheet()
    {
        auto bill = fixture::makeBill(100);
        rpt::Report r;
        fixture::setUp(r, bill);
        QVERIFY(r.loadFromFile(fixture::sourceTemplate(QStringLiteral("BILL.rmf"))));
        rpt::TReportPreviewFrm w(&r);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTemporaryDir dir;
        QString answer;
        QStringList asked;
        // Takes the place of the file dialog. It returns whatever answer holds at the moment of
        // the click, so each step below sets answer first; asked records whether the dialog was to
        // save or open, and its filter.
        w.chooseFile = [&](bool save, const QString &filter) {
            asked << (save ? QStringLiteral("save ") : QStringLiteral("open ")) + filter;
            return answer;
        };
        answer = dir.filePath(QStringLiteral("bill")); // typed without extension
        QTest::mouseClick(w.SaveBtn, Qt::LeftButton);
        QVERIFY2(QFile::exists(dir.filePath(QStringLiteral("bill.rpp"))), qPrintable(asked.join(u'|')));
        answer = dir.filePath(QStringLiteral("bill.xlsx"));
        QTest::mouseClick(w.ExportBtn, Qt::LeftButton);
        QVERIFY(QFile::exists(answer));
        QVERIFY(asked.last().contains(QStringLiteral("*.xlsx")));

        // This second bill has a single line and fills one page, so the three pages seen after
        // loading can have come from the file alone.
        auto other = fixture::makeBill(1);
        rpt::Report r2;
        fixture::setUp(r2, other);
        QVERIFY(r2.loadFromFile(fixture::sourceTemplate(QStringLiteral("BILL.rmf"))));
        rpt::TReportPreviewFrm shown(&r2);
        // With a design handler present, the disabled DesignBtn below comes from the loaded file
        // and not from a missing handler.
        shown.setDesignHandler([](rpt::Report &) { return false; });
        QCOMPARE(shown.pageCount(), 1);
        // The copied lambda still refers to the same answer and asked, so both previews are
        // steered and recorded together.
        shown.chooseFile = w.chooseFile;
        answer = dir.filePath(QStringLiteral("bill.rpp"));
        shown.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shown));
        QTest::mouseClick(shown.LoadBtn, Qt::LeftButton);
        QVERIFY(asked.last().startsWith(QStringLiteral("open ")));
        QVERIFY(shown.showsLoadedFile());
        QCOMPARE(shown.pageCount(), 3);
        // Compares the whole prepared content, so a text or position lost in the saved file would
        // show even though the page count agrees.
        QCOMPARE(shown.prepared().dump(), w.prepared().dump());
        QVERIFY(shown.find(QStringLiteral("7,575.00")));
        QVERIFY(!shown.DesignBtn->isEnabled() && !shown.PageSetupBtn->isEnabled());
        // Printing the opened file marks nothing printed on the bill the preview was made for.
        int printed = 0;
        r2.onPrint = [&printed](rpt::Report &) { ++printed; };
        QVERIFY(shown.printToPdfFile(dir.filePath(QStringLiteral("again.pdf"))));
        QCOMPARE(pdfPageCount(dir.filePath(QStringLiteral("again.pdf"))), 3);
        QCOMPARE(printed, 0);

        // A file that is not a saved report is refused and the pages shown stay.
        QString failure;
        shown.setErrorHandler([&failure](const QString &t) { failure = t; });
        answer = dir.filePath(QStringLiteral("bill.xlsx"));
        QTest::mouseClick(shown.LoadBtn, Qt::LeftButton);
        QVERIFY(failure.startsWith(QStringLiteral("打开失败")));
        QCOMPARE(shown.pageCount(), 3);

        // Needs the unzip program on the machine; -p writes the member's content to standard
        // output. If the program fails to finish within 30 seconds the result is an empty string.
        auto unzip = [](const QString &zip, const QString &member) {
            QProcess p;
            p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, member});
            return testsupport::waitForFinished(p, 30000) ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
        };
        const QString strings = unzip(dir.filePath(QStringLiteral("bill.xlsx")), QStringLiteral("xl/sharedStrings.xml"));
        const QString sheet = unzip(dir.filePath(QStringLiteral("bill.xlsx")), QStringLiteral("xl/worksheets/sheet1.xml"));
        QVERIFY(strings.contains(QStringLiteral("品名75")));
        QVERIFY(strings.contains(QStringLiteral("序号")));
        // The positive checks stand first, so an empty string from unzip has already failed the
        // test before this negative one. The total must be missing from the shared texts because
        // it is stored as the bare number 7575 in the sheet.
        QVERIFY(!strings.contains(QStringLiteral("7,575.00")));
        QVERIFY(sheet.contains(QStringLiteral("<v>7575</v>")));
    }

    void previewWithoutPrintRightPrintsNothing()
    {
        auto bill = fixture::makeBill(1);
        rpt::Report r;
        fixture::setUp(r, bill);
        int printed = 0;
        r.onPrint = [&](rpt::Report &) { ++printed; };
        QVERIFY(r.loadFromFile(fixture::sourceTemplate(QStringLiteral("BILL.rmf"))));
        rpt::TReportPreviewFrm w(&r);
        // Gives DesignBtn something to do, so it starts enabled and its later state is due to
        // setAllowDesign(false).
        w.setDesignHandler([](rpt::Report &) { return false; });
        QVERIFY(w.PrintBtn->isEnabled() && w.DesignBtn->isEnabled());
        w.setAllowPrint(false);
        w.setAllowDesign(false);
        QVERIFY(!w.PrintBtn->isEnabled() && !w.ExportBtn->isEnabled() && !w.SaveBtn->isEnabled() && !w.DesignBtn->isEnabled());
        QTemporaryDir dir;
        // The methods must refuse as well as the buttons: called directly they return false, and
        // printing neither writes a file nor reports a print.
        QVERIFY(!w.printToPdfFile(dir.filePath(QStringLiteral("x.pdf"))));
        QVERIFY(!w.exportTo(dir.filePath(QStringLiteral("x.csv"))));
        QCOMPARE(printed, 0);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("x.pdf"))));
    }

    void designerEditsAndSaves()
    {
        rpt::ReportTemplate t;
        QVERIFY(t.load(fixture::sourceTemplate(QStringLiteral("BILL.rmf"))));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("d.rmf"));
        rpt::TReportDesignerFrm d(t);
        d.setFileName(path);
        const int before = int(d.templ().objectNames().size());

        // A newly added object becomes the selected one, so the name, text, move and resize steps
        // that follow all act on it.
        QVERIFY(d.addObject(rpt::ObjectType::Text, rpt::BandType::ReportSummary));
        d.NameEdt->setText(QStringLiteral("Memo1"));
        // QLineEdit emits textEdited for typing but not for setText, so the signal is sent by
        // hand. The text box below needs no such help, as setPlainText emits textChanged.
        emit d.NameEdt->textEdited(d.NameEdt->text());
        d.TextEdt->setPlainText(QStringLiteral("备注：[fstrMemo]"));
        d.moveSelected(100, 2);
        d.resizeSelected(80, 6);
        QVERIFY(d.addObject(rpt::ObjectType::Barcode, rpt::BandType::PageHeader)); // a new band
        // Removes the barcode just added and leaves its band, which must still be there, empty,
        // after saving and loading.
        d.deleteSelected();
        QVERIFY(d.isModified());
        QVERIFY(d.save());
        QVERIFY(!d.isModified());

        rpt::ReportTemplate u;
        QVERIFY(u.load(path));
        // Two objects were added and one deleted, hence one more than before. The count is taken
        // from the file read back, not from the designer's memory.
        QCOMPARE(u.objectNames().size(), before + 1);
        const rpt::ReportObject *o = u.findObject(QStringLiteral("Memo1"));
        QVERIFY(o);
        QCOMPARE(o->text, QStringLiteral("备注：[fstrMemo]"));
        QCOMPARE(o->rect, QRectF(100, 2, 80, 6));
        QVERIFY(u.pages[0].band(rpt::BandType::PageHeader));
        QVERIFY(u.pages[0].band(rpt::BandType::PageHeader)->objects.isEmpty());

        // Deleting an object of the template removes exactly that one.
        rpt::TReportDesignerFrm d2(u);
        // selectObject takes the band's index and the object's index within it, so the title
        // band's position is worked out here rather than assumed.
        const int bi = int(std::find_if(u.pages[0].bands.begin(), u.pages[0].bands.end(),
                                        [](const rpt::Band &b) { return b.type == rpt::BandType::ReportTitle; })
                           - u.pages[0].bands.begin());
        QVERIFY(d2.selectObject(bi, 0)); // titleicon
        d2.deleteSelected();
        QVERIFY(!d2.templ().objectNames().contains(QStringLiteral("titleicon")));
        // The reloaded template had before + 1 objects, and one deletion brings it back to before.
        QCOMPARE(d2.templ().objectNames().size(), before);
    }

    // Each row names a box by its object name, the keys typed into it and the value the selected
    // object must hold afterwards.
    void designerTakesTypedText_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // the object's text, name or width as typed
        QTest::newRow("content") << "TextEdt" << QStringLiteral("销售订单确认书") << QStringLiteral("销售订单确认书");
        QTest::newRow("field") << "TextEdt" << QStringLiteral("[Master.fstrBillCode]") << QStringLiteral("[Master.fstrBillCode]");
        QTest::newRow("name") << "NameEdt" << QStringLiteral("Title1") << QStringLiteral("Title1");
        QTest::newRow("width") << "WSpin" << QStringLiteral("25.5") << QStringLiteral("25.5");
    }

    void designerTakesTypedText()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        rpt::TReportDesignerFrm d(rpt::ReportTemplate::blank(QStringLiteral("p")));
        QVERIFY(d.addObject(rpt::ObjectType::Text, rpt::BandType::ReportTitle));
        QVERIFY(activate(&d));
        auto *w = d.findChild<QWidget *>(box);
        QVERIFY(w);
        w->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        // Ctrl+A selects what the box already holds, so the typed text replaces it instead of
        // being added to it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        typeText(typed);
        // The selection is a pair of band index and object index. It is read after the typing, so
        // the object checked is the one the designer then has selected.
        const QPair<int, int> sel = d.selection();
        const rpt::ReportObject &o = d.templ().pages.first().bands.at(sel.first).objects.at(sel.second);
        if (box == QLatin1String("TextEdt")) {
            QCOMPARE(o.text, stored);
            // The box is checked as well as the object: refreshing the box during typing could
            // lose or reorder characters on screen.
            QCOMPARE(d.TextEdt->toPlainText(), stored);
        } else if (box == QLatin1String("NameEdt")) {
            QCOMPARE(o.name, stored);
        } else {
            QCOMPARE(o.rect.width(), stored.toDouble());
        }
    }

    // A click on "保存" tells the designer on screen that the layout was written ("保存成功"),
    // and a change typed after it takes the word away again; a failed save never shows it.
    void designerSaysSaved()
    {
        QTemporaryDir dir;
        rpt::TReportDesignerFrm d(rpt::ReportTemplate::blank(QStringLiteral("p")));
        d.setFileName(dir.filePath(QStringLiteral("d.rmf")));
        QVERIFY(d.addObject(rpt::ObjectType::Text, rpt::BandType::ReportTitle));
        QVERIFY(activate(&d));
        // Looks through all the window's labels for the exact words. A label counts as visible
        // only when its window is shown, which is why the designer is activated before the first
        // use.
        const auto shownSaved = [&d] {
            for (const QLabel *l : d.findChildren<QLabel *>())
                if (l->isVisible() && l->text() == QStringLiteral("保存成功"))
                    return true;
            return false;
        };
        QVERIFY(!shownSaved());
        QTest::mouseClick(d.SaveBtn, Qt::LeftButton);
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("d.rmf"))));
        QVERIFY2(shownSaved(), "no confirmation of the save on screen");
        d.TextEdt->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        typeText(QStringLiteral("标题"));
        QVERIFY(d.isModified());
        QVERIFY(!shownSaved());

        // A save that cannot write says why, and never that it saved.
        QString error;
        d.setErrorHandler([&error](const QString &text) { error = text; });
        // The folder "none" does not exist inside the temporary folder, so the file cannot be
        // created.
        d.setFileName(dir.filePath(QStringLiteral("none/d.rmf")));
        QTest::mouseClick(d.SaveBtn, Qt::LeftButton);
        QVERIFY(!error.isEmpty());
        QVERIFY(!shownSaved());
    }

    void designerPreviewsTheEditedTemplate()
    {
        rpt::TReportDesignerFrm d(rpt::ReportTemplate::blank(QStringLiteral("p")));
        QVERIFY(d.addObject(rpt::ObjectType::Text, rpt::BandType::ReportTitle));
        d.TextEdt->setPlainText(QStringLiteral("送货单预览"));
        QApplication::processEvents();
        // The designer itself is not shown in this test, so isVisible() would be false;
        // isVisibleTo asks whether the button would appear if it were.
        QVERIFY(d.PreviewBtn && d.PreviewBtn->isVisibleTo(&d));
        QString shown;
        bool printable = true;
        // The click below opens a modal preview and does not return until that closes. The timer
        // is therefore set beforehand and fires inside the preview's event loop, where it takes
        // the values and rejects the dialog. If no preview is active, shown stays empty and the
        // test fails.
        QTimer::singleShot(0, [&] {
            auto *p = qobject_cast<rpt::TReportPreviewFrm *>(QApplication::activeModalWidget());
            if (!p)
                return;
            shown = p->prepared().dump();
            printable = p->PrintBtn->isEnabled();
            p->reject();
        });
        QTest::mouseClick(d.PreviewBtn, Qt::LeftButton);
        QVERIFY2(shown.contains(QStringLiteral("送货单预览")), qPrintable(shown));
        // A preview opened from the designer must not be printable; printable starts as true so
        // that this has to be read from the button.
        QVERIFY(!printable);
    }

    void designerShowsWholeFieldExpressions()
    {
        rpt::TReportDesignerFrm d(rpt::ReportTemplate::blank(QStringLiteral("p")));
        QVERIFY(d.addObject(rpt::ObjectType::Text, rpt::BandType::ReportTitle));
        const QString expr = QStringLiteral("[Master.fstrCustomerName]");
        d.TextEdt->setPlainText(expr);
        // The expression has 25 characters, and the cell is made 30 wide so that its type has to
        // shrink to show them.
        d.resizeSelected(30, 5);
        QApplication::processEvents();
        auto *view = d.findChild<QGraphicsView *>(QStringLiteral("DesignView"));
        QVERIFY(view);
        const QGraphicsItem *cell = nullptr;
        // The item is found by its tooltip, which has to carry the full expression.
        for (const QGraphicsItem *i : view->scene()->items())
            if (i->toolTip() == expr)
                cell = i;
        QVERIFY2(cell, "the cell names its whole expression");
        // Drawn in a type small enough to show it whole inside the cell.
        const QSizeF px = cell->boundingRect().size() - QSizeF(6, 2);
        const rpt::ReportObject &o = d.templ().pages.first().bands.first().objects.first();
        const QFont f = rpt::DesignCellFont(o, expr, px);
        QVERIFY2(QFontMetrics(f).horizontalAdvance(expr) <= px.width(), qPrintable(QString::number(f.pixelSize())));
        // A text that fits keeps the template's size.
        QCOMPARE(rpt::DesignCellFont(o, QStringLiteral("1"), px).pixelSize(), int(o.fontSize / 72.0 * 25.4 * 96 / 25.4));
    }

    void designerReportsFailedSave()
    {
        rpt::TReportDesignerFrm d(rpt::ReportTemplate::blank(QStringLiteral("p")));
        QStringList errors;
        // Errors are collected in a list, not a single string, so that a failure reported twice
        // would be noticed.
        d.setErrorHandler([&](const QString &e) { errors << e; });
        d.setFileName(QStringLiteral("/nonexistent/folder/x.rmf"));
        QVERIFY(!d.save());
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors.first().startsWith(QStringLiteral("报表保存失败")));
    }
};

TAVREL_TEST(OutputTest);
#include "OutputTest.moc"
