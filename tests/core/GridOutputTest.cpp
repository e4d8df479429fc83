/*
 * Exporting and printing a grid are tested here without a user: small helper objects replace the
 * file chooser and the log writer, and scripted dialogs answer or record what would appear on
 * screen. Each helper installs itself in its constructor and removes itself in its destructor, so
 * it must live as long as the call under test. The checks follow one request through permission,
 * log entry, file choice and output, including refusal, cancelling and a failed write.
 */
#include "core/CommonSql.h"
#include "core/GridOutput.h"
#include "platform/data/DataSet.h"
#include "platform/export/GridPrinter.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestRegistry.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
struct SmallList
{
    // Declared before the grid, so the grid that points to it is destroyed first.
    db::DataSet ds;
    widgets::DataGrid grid;
    SmallList()
    {
        ds.addField(QStringLiteral("fstrName"), QMetaType::QString);
        ds.addField(QStringLiteral("fdblAmount"), QMetaType::Double);
        ds.open();
        ds.appendRecord({QStringLiteral("甲"), 1.5});
        // The comma inside the name is there for the CSV test: it forces the exporter to quote the
        // field.
        ds.appendRecord({QStringLiteral("乙,丙"), 2.0});
        grid.setDataSet(&ds);
        grid.addColumn(QStringLiteral("fstrName"), QStringLiteral("名称"), 80);
        grid.addColumn(QStringLiteral("fdblAmount"), QStringLiteral("金额"), 80)->setFooterKind(widgets::FooterKind::Sum);
        grid.setFooterVisible(true);
    }
};

struct LogCapture
{
    QStringList texts;
    LogCapture()
    {
        SetOperationLogWriter([this](const QString &t) { texts << t; });
    }
    // The installed writer holds a pointer to this object, so it has to be removed before the
    // object is gone.
    ~LogCapture() { SetOperationLogWriter({}); }
};

// Answers the file question with a fixed path and format and counts how often it is asked. With ok
// set to false it acts as a cancelled dialog.
struct Chooser
{
    int calls = 0;
    Chooser(const QString &path, gridexport::Format format, bool ok = true)
    {
        // Path, format and answer are copied into the function, because the constructor's
        // references end with the constructor. Only the counter is reached through this.
        SetExportFileChooser([=, this](QString *p, gridexport::Format *f) {
            ++calls;
            *p = path;
            *f = format;
            return ok;
        });
    }
    ~Chooser() { SetExportFileChooser({}); }
};
} // namespace

class GridOutputTest : public QObject
{
    Q_OBJECT
private slots:
    void exportWritesTheLogAndTheFile()
    {
        SmallList list;
        LogCapture log;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.csv"));
        Chooser chooser(path, gridexport::Format::Csv);
        ScriptedDialogService dialogs;
        QVERIFY(ListExportGrid(list.grid, QStringLiteral("导出材料明细日期：2024-02-01"), true));
        QCOMPARE(log.texts, QStringList{QStringLiteral("导出材料明细日期：2024-02-01")});
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The name with the comma stays one quoted field, and the amount 2.0 is written as 2.
        QVERIFY(f.readAll().contains("\"乙,丙\",2"));
        QVERIFY(dialogs.shown().isEmpty());
    }

    void withoutThePrintRightNothingRuns()
    {
        SmallList list;
        LogCapture log;
        QTemporaryDir dir;
        Chooser chooser(dir.filePath(QStringLiteral("out.csv")), gridexport::Format::Csv);
        ScriptedDialogService dialogs;
        QVERIFY(!ListExportGrid(list.grid, QStringLiteral("导出"), false));
        QVERIFY(!ListPrintGrid(list.grid, {}, QStringLiteral("打印"), false));
        // The right is checked before anything else: no file question, no log entry, no file. Each
        // of the two calls shows its own message.
        QCOMPARE(chooser.calls, 0);
        QVERIFY(log.texts.isEmpty());
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message), (QStringList{NoPrintRightText, NoPrintRightText}));
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    void failedExportShowsTheWarning()
    {
        SmallList list;
        QTemporaryDir dir;
        // The folder "missing" is not created, so opening the file for writing fails.
        Chooser chooser(dir.filePath(QStringLiteral("missing/out.xlsx")), gridexport::Format::Xlsx);
        ScriptedDialogService dialogs;
        QVERIFY(!ExportGrid(list.grid));
        // The known warning, in the warning box captioned "注意", and why the file could not be written.
        QCOMPARE(dialogs.shown().size(), 1);
        QCOMPARE(int(dialogs.shown().first().kind), int(ScriptedDialogService::Kind::Warning));
        QCOMPARE(dialogs.shown().first().caption, ExportFailedCaption);
        const QStringList shown = dialogs.texts(ScriptedDialogService::Kind::Warning);
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].startsWith(ExportFailedText + QStringLiteral("\n原因：")), qPrintable(shown[0]));
        // The line break and 原因： are 4 characters, so a longer text means that a reason really
        // follows them.
        QVERIFY2(shown[0].size() > ExportFailedText.size() + 4, qPrintable(shown[0]));
    }

    void cancelledDialogWritesNothing()
    {
        SmallList list;
        QTemporaryDir dir;
        // The chooser fills in a path even though it answers false; the answer decides, and
        // cancelling is not reported as an error.
        Chooser chooser(dir.filePath(QStringLiteral("out.csv")), gridexport::Format::Csv, false);
        ScriptedDialogService dialogs;
        QVERIFY(!ExportGrid(list.grid));
        QVERIFY(QDir(dir.path()).isEmpty());
        QVERIFY(dialogs.shown().isEmpty());
    }

    void printOpensThePreviewThatPrintsToPdf()
    {
        SmallList list;
        LogCapture log;
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
        ScriptedDialogService dialogs;
        QString title;
        bool printed = false;
        // Runs in place of the user while the preview is open. The title and the print result are
        // copied out here, because the preview is only at hand inside this handler. Any other
        // dialog is just closed with 0.
        dialogs.onModal([&](QWidget *w) {
            auto *preview = qobject_cast<gridexport::GridPreviewDialog *>(w);
            if (!preview)
                return 0;
            title = preview->windowTitle();
            printed = preview->gridPrinter().printToPdf(pdf);
            return 0;
        });
        gridexport::PrintSetup setup;
        setup.headerLines = {QStringLiteral("材料明细")};
        setup.footerLeft = VersionPrintFooter(QDate(2024, 2, 1));
        QVERIFY(ListPrintGrid(list.grid, setup, QStringLiteral("打印材料明细 打印日期：2024-02-01"), true));
        QCOMPARE(log.texts, QStringList{QStringLiteral("打印材料明细 打印日期：2024-02-01")});
        // The preview takes its window title from the header line of the setup.
        QCOMPARE(title, QStringLiteral("材料明细"));
        QVERIFY(printed);
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // A PDF file begins with these five bytes, so this tells a real document from an empty
        // file.
        QCOMPARE(f.read(5), QByteArray("%PDF-"));
    }

    void printFooters()
    {
        // The literals fix the exact spacing and the date form, with month and day padded to two
        // digits.
        QCOMPARE(VersionPrintFooter(QDate(2024, 2, 1)), QStringLiteral("version.dll        打 印 日 期：2024-02-01"));
        QCOMPARE(CompanyPrintFooter(QStringLiteral("某印刷厂"), QDate(2024, 2, 1), QStringLiteral("张三")),
                 QStringLiteral("某印刷厂        打 印 日 期：2024-02-01 打印人员:张三"));
    }
};

TAVREL_TEST(GridOutputTest);
#include "GridOutputTest.moc"
