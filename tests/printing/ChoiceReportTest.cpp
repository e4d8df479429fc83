/*
 * Drives the report layout chooser, and the preview and designer opened from it, against scratch
 * databases, and checks the REPORT rows, template files, dialogs, rights and log lines that
 * result. Plant sets up the globals the chooser reads and resets them at the end; open() then
 * shows the chooser with a modal handler that returns at once, so tests call its methods or click
 * its buttons directly. Handlers given to onModal act inside the windows that open next and are
 * registered in opening order. Two tests differ: one scans the program's sources, another runs the
 * real modal loop.
 */
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "platform/data/Connection.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/TemplatePaths.h"
#include "platform/system/ProgramFolder.h"
#include "printing/Choice_ReportUnt.h"
#include "platform/widgets/CaptionBar.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

using testsupport::ScratchDb;

namespace {
// One string with three uses: the fsrtFormName value of the REPORT rows, the folder below
// ReportFile that holds the layouts, and, with _PrintAct added, the object name of the print
// right.
const QString Form = QStringLiteral("Fix_Bill_DocuFrm");

// A migrated database with a two-bill fixture document, a program folder with ReportFile, and
// the chooser's globals pointed at them.
struct Plant
{
    // Borrowed, not owned: the scratch database has to be declared before the Plant, so that it is
    // still there when ~Plant frees the chooser.
    ScratchDb &sdb;
    QTemporaryDir folder;
    explicit Plant(ScratchDb &db) : sdb(db)
    {
        SetCommonConnection(&sdb.con());
        sys::setProgramFolder(folder.path());
        QDir(folder.path()).mkdir(QStringLiteral("ReportFile"));
        // The edition follows the engine, SQLite giving Simple and PostgreSQL giving Full. Later
        // checks depend on it, because a set mark is stored as -1 in the Simple edition and as 1
        // in the other.
        SetEdition(sdb.con().dialect() == db::Dialect::SQLite ? Edition::Simple : Edition::Full);
        // The lines of B001 go in as 2 and then 1, so a report printed in insertion order is
        // noticed. Their money is 500 + 200 = 700, the total looked for later. B002 has a line
        // with a name of its own, which shows up in the output if the filter on the bill is lost.
        sdb.con().executeScript(QStringLiteral(
            "create table FixBillMaster (YWD varchar(20) primary key, fstrCustomerName varchar(50), "
            "fdatMakeDate varchar(10), fstrMakePerson varchar(20), fbitPrint smallint default 0);\n"
            "create table FixBillDetail (YWD varchar(20) not null, fintorder integer not null, fstrName varchar(50), "
            "fdblQty numeric(18,4), fdblPrice numeric(18,4), fdblMoney numeric(18,4), primary key (YWD, fintorder));\n"
            "insert into FixBillMaster values ('B001', '华南彩印有限公司', '2026-03-09', '张三', 0);\n"
            "insert into FixBillMaster values ('B002', '其他客户', '2026-03-10', '李四', 0);\n"
            "insert into FixBillDetail values ('B001', 2, '彩盒', 1000, 0.5, 500);\n"
            "insert into FixBillDetail values ('B001', 1, '说明书', 2000, 0.1, 200);\n"
            "insert into FixBillDetail values ('B002', 1, '别的', 1, 1, 1);\n"));
    }
    ~Plant()
    {
        // The chooser goes first, while its connection and program folder are still set. Resetting
        // IsSuperUser here lets a test switch it on without clearing it, even when a failed check
        // leaves the test early.
        FreeReportChoice();
        SetCommonConnection(nullptr);
        sys::setProgramFolder({});
        SetEdition(Edition::Full);
        IsSuperUser = false;
    }
    // The constructor makes ReportFile but not this folder below it, so whether it exists tells if
    // a layout file was written for the form.
    QString reportDir() const { return QDir(folder.path()).filePath(QStringLiteral("ReportFile/") + Form); }
};

// Shows the chooser for bill B001 without a real modal loop.
TChoice_ReportFrm *open(ScriptedDialogService &dialogs, const QString &bill = QStringLiteral("B001"))
{
    // The handler has to be registered before ShowReportChoice, which opens the window. The
    // pointer returned below is good until FreeReportChoice; a test that frees the chooser must
    // fetch it again.
    dialogs.onModal([](QWidget *) { return 0; });
    ShowReportChoice(Form, QStringLiteral("测试单据"), QStringLiteral("FixBillMaster"), QStringLiteral("FixBillDetail"),
                     QStringLiteral("YWD"), bill);
    return ReportChoiceWindow();
}

bool addLayout(TChoice_ReportFrm *f, const QString &name)
{
    // Goes through the add button, which opens the name panel, before it sets the name and saves.
    // The result is what saveLayout reports, so callers wrap it in QVERIFY.
    f->SpeedButton1->click();
    f->RepotrNameEdt->setText(name);
    return f->saveLayout();
}

QString templateOf(const QString &stamp)
{
    // Reads the template kept in the database, not the file on disk. The row is found by its file
    // name alone, without the form, so a test must not give two rows the same one.
    return QueryString(QStringLiteral("select fstrTemplate from REPORT where fstrFileName = :s"), QStringLiteral("fstrTemplate"),
                       {{QStringLiteral("s"), stamp}});
}

QByteArray billTemplate()
{
    // Taken from the source tree named by TAVREL_SOURCE_DIR. A file that cannot be opened gives an
    // empty array and no failure here; the checks on the printed text then fail.
    QFile f(QDir(qEnvironmentVariable("TAVREL_SOURCE_DIR")).filePath(QStringLiteral("resources/ReportFile/BILL.rmf")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// The REPORT table as one text, to see whether anything in it changed.
QString layoutRows()
{
    // Ordering by ID makes two calls comparable. The loop bound 6 is the number of selected
    // columns and has to change with the list. A null and an empty text look the same in the
    // result.
    QStringList out;
    for (auto r = CON().exec(QStringLiteral("select ID, fsrtFormName, fstrRepotrName, fstrFileName, fbit1, fstrTemplate "
                                            "from REPORT order by ID"));
         r.next();)
        for (int i = 0; i < 6; ++i)
            out << r.value(i).toString();
    return out.join(u'|');
}

// A main window whose rights let the clerk print the fixture bill but not design reports.
struct ClerkWithoutDesignRight
{
    QWidget main;
    ClerkWithoutDesignRight()
    {
        auto *print = new QAction(&main);
        print->setObjectName(Form + QStringLiteral("_PrintAct"));
        auto *design = new QAction(&main);
        design->setObjectName(QLatin1String(ReportDesignRight));
        // The design action stays enabled and is refused through its granted property, while the
        // print action above is left as created and so permits printing.
        // withoutPrintRightNothingOpens withdraws the print right by disabling its action instead.
        design->setProperty("granted", false);
        SetMainWindow(&main);
    }
    // The body of a destructor runs before the members go, so the main window is unregistered
    // while it still exists.
    ~ClerkWithoutDesignRight() { SetMainWindow(nullptr); }
};

// The enclosing top-level function of a source line: from the last line that opens a definition
// at the left margin up to the line.
QString enclosingFunction(const QStringList &lines, int at)
{
    // A line opens a definition when it starts in the first column, is not a lone brace and
    // contains a parenthesis; indented lines and lines such as "namespace {" are passed over. The
    // size test comes first because at(0) needs a non-empty line. Text after the given line is
    // left out, so a check of the right that follows the road does not count. With no such line
    // the result begins at the top of the file.
    int start = at;
    while (start > 0 && !(lines[start].size() > 0 && !lines[start].at(0).isSpace() && lines[start] != QLatin1String("{")
                          && lines[start] != QLatin1String("}") && lines[start].contains(u'(')))
        --start;
    return lines.mid(start, at - start + 1).join(u'\n');
}
} // namespace

// Qt Test calls a slot's _data partner first and then the slot once for each row it added. The
// slots without a partner run once.
class ChoiceReportTest : public QObject
{
    Q_OBJECT
private slots:
    void addRenameDelete_data() { testsupport::addEngineRows(); }
    // Takes two layouts through adding, renaming and deleting, comparing the grid, the REPORT
    // table and the files on disk after the steps.
    void addRenameDelete()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        Plant plant(sdb);
        ScriptedDialogService dialogs;
        TChoice_ReportFrm *f = open(dialogs);
        QCOMPARE(f->TemplateModule, QStringLiteral("销售管理"));
        QCOMPARE(f->rowCount(), 0);

        // An empty name keeps the panel open and writes nothing.
        f->SpeedButton1->click();
        // While a name for a new layout is being typed the grid is locked, so the current row
        // cannot change under the edit; cancelEdit must unlock it again.
        QVERIFY(!f->Report_GridEh->isEnabled());
        // isVisibleTo asks whether the panel would show if the chooser did. open() returns without
        // leaving the window on screen, so isVisible could not tell an open panel from a closed
        // one.
        QVERIFY(f->Panel1->isVisibleTo(f));
        f->SpeedButton3->click();
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Error), QStringList{QStringLiteral("打印名不能为空！")});
        QVERIFY(f->isEditing());
        f->cancelEdit();
        QVERIFY(f->Report_GridEh->isEnabled());

        // Two layouts within one second get two files.
        QVERIFY(addLayout(f, QStringLiteral("格式一")));
        QVERIFY(addLayout(f, QStringLiteral("格式二")));
        QCOMPARE(f->rowCount(), 2);
        // File names are stamps such as 20260101000000, fine to one second. The second add comes
        // at once after the first, so it has to end up with a different stamp.
        const QString a = f->rowFileName(0), b = f->rowFileName(1);
        QVERIFY(rpt::isValidStamp(a) && rpt::isValidStamp(b));
        QVERIFY(a != b);
        QVERIFY(QFile::exists(plant.reportDir() + QLatin1Char('/') + a + QStringLiteral(".rmf")));
        QVERIFY(QFile::exists(plant.reportDir() + QLatin1Char('/') + b + QStringLiteral(".rmf")));
        QCOMPARE(QueryString(QStringLiteral("select fstrMKname from REPORT where fstrFileName = :s"), QStringLiteral("fstrMKname"),
                             {{QStringLiteral("s"), a}}),
                 QStringLiteral("销售管理"));
        rpt::ReportTemplate t;
        // The name typed by the user also becomes the name of the first page in the stored
        // template. value(0) gives a default page when there is none, so an empty template fails
        // the comparison and does not stop the program.
        QVERIFY(t.fromXml(templateOf(b).toUtf8()));
        QCOMPARE(t.pages.value(0).name, QStringLiteral("格式二"));

        // A rename changes the display name only.
        f->setCurrentRow(0);
        f->renameCurrent(30);
        // Unlike adding, a rename leaves the grid enabled, and the edit starts with the present
        // name.
        QVERIFY(f->Report_GridEh->isEnabled());
        QCOMPARE(f->RepotrNameEdt->text(), QStringLiteral("格式一"));
        f->RepotrNameEdt->setText(QStringLiteral("格式一改"));
        QVERIFY(f->saveLayout());
        QCOMPARE(f->rowName(0), QStringLiteral("格式一改"));
        // The file name ties the row to its template, so it must survive the rename.
        QCOMPARE(f->rowFileName(0), a);

        // Deleting asks, then removes the row and its file.
        f->setCurrentRow(1);
        // No must leave both rows, and Yes removes row 1 with its file. The question comes up both
        // times, hence two recorded texts at the end.
        dialogs.answerYesNo(false);
        f->deleteCurrent();
        QCOMPARE(f->rowCount(), 2);
        dialogs.answerYesNo(true);
        f->deleteCurrent();
        QCOMPARE(f->rowCount(), 1);
        QVERIFY(!QFile::exists(plant.reportDir() + QLatin1Char('/') + b + QStringLiteral(".rmf")));
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::YesNo).size(), 2);
    }

    // A new layout starts from the window's shipped template (its bill type's), named as typed;
    // without one it starts blank. The shipped file stays as it is.
    void addStartsFromTheWindowsTemplate_data()
    {
        // Two engines with and without the shipped file make four rows, named for example "sqlite
        // with template".
        QTest::addColumn<int>("dialect");
        QTest::addColumn<bool>("shipped");
        for (auto [name, d] : {std::pair{"sqlite", db::Dialect::SQLite}, std::pair{"postgres", db::Dialect::PostgreSQL}}) {
            QTest::newRow(QByteArray(name).append(" with template").constData()) << int(d) << true;
            QTest::newRow(QByteArray(name).append(" without").constData()) << int(d) << false;
        }
    }
    void addStartsFromTheWindowsTemplate()
    {
        QFETCH(bool, shipped);
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        Plant plant(sdb);
        // The source file is the yardstick in all rows. The copy beside the program is what the
        // chooser can find, and it is missing in the "without" rows.
        const QString source = QDir(qEnvironmentVariable("TAVREL_SOURCE_DIR")).filePath(QStringLiteral("resources/ReportFile/YWD.rmf"));
        const QString beside = QDir(plant.folder.path()).filePath(QStringLiteral("ReportFile/YWD.rmf"));
        if (shipped)
            QVERIFY(QFile::copy(source, beside));
        ScriptedDialogService dialogs;
        TChoice_ReportFrm *f = open(dialogs);
        f->show();
        // Real clicks and keys are used here in place of addLayout, so the wiring of the two
        // buttons and of the name edit is tested as well. They need the window shown.
        QTest::mouseClick(f->SpeedButton1, Qt::LeftButton);
        QVERIFY(f->RepotrNameEdt->hasFocus() || f->RepotrNameEdt->isVisible());
        QTest::keyClicks(f->RepotrNameEdt, QStringLiteral("Order A"));
        QTest::mouseClick(f->SpeedButton3, Qt::LeftButton);
        QCOMPARE(f->rowCount(), 1);

        // Equal object names and band counts show that the shipped template was taken over; the
        // page name is the part that has to differ. Without the file there is still one page with
        // the typed name, but no bands on it.
        rpt::ReportTemplate added, original;
        QVERIFY(added.fromXml(templateOf(f->rowFileName(0)).toUtf8()));
        QCOMPARE(added.pages.size(), 1);
        QCOMPARE(added.pages.first().name, QStringLiteral("Order A"));
        QVERIFY(original.load(source));
        if (shipped) {
            QCOMPARE(added.objectNames(), original.objectNames());
            QCOMPARE(added.pages.first().bands.size(), original.pages.first().bands.size());
            // The file beside the program keeps its own page name.
            rpt::ReportTemplate kept;
            QVERIFY(kept.load(beside));
            QCOMPARE(kept.pages.first().name, original.pages.first().name);
        } else {
            QVERIFY(added.pages.first().bands.isEmpty());
        }
        f->hide();
    }

    // "修改报表名" from the grid's popup puts the name panel wholly inside the chooser with the
    // name edit focused: the name typed there is saved.
    void renameFromThePopup_data() { testsupport::addEngineRows(); }
    void renameFromThePopup()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        Plant plant(sdb);
        ScriptedDialogService dialogs;
        TChoice_ReportFrm *f = open(dialogs);
        QVERIFY(addLayout(f, QStringLiteral("格式一")));
        f->show();
        // Item positions and the popup's place on screen can be relied on once the window is
        // exposed.
        QVERIFY(QTest::qWaitForWindowExposed(f));
        // Item rectangles are in the coordinates of the viewport, not of the grid, so the mouse
        // events must go to the viewport.
        QWidget *cells = f->Report_GridEh->viewport();
        const QPoint at = f->Report_GridEh->visualItemRect(f->Report_GridEh->item(0, 0)).center();
        QTest::mouseClick(cells, Qt::LeftButton, {}, at);
        // A click simulated by QTest does not bring a context menu event with it, so one is sent
        // by hand with the local and the global position of the same point.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, cells->mapToGlobal(at));
        QApplication::sendEvent(cells, &menu);
        QVERIFY(QTest::qWaitForWindowExposed(f->PopupMenu1));
        QTest::mouseClick(f->PopupMenu1, Qt::LeftButton, {}, f->PopupMenu1->actionGeometry(f->N3).center());
        QTRY_VERIFY(f->Panel1->isVisible());
        // A widget's geometry is measured in its parent, so it is compared with the parent's own
        // rectangle. The message gives position and size, since a panel partly outside can still
        // count as visible.
        QVERIFY2(f->Panel1->parentWidget()->rect().contains(f->Panel1->geometry()),
                 qPrintable(QStringLiteral("panel at %1,%2 size %3x%4").arg(f->Panel1->x()).arg(f->Panel1->y())
                                .arg(f->Panel1->width()).arg(f->Panel1->height())));
        // Focus may arrive a few events after the popup closes, so the check is repeated for a
        // while.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f->RepotrNameEdt));
        // The keys go to whatever holds the focus, not to the name edit by name, so text typed
        // into the wrong place shows up as a wrong row name.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("A5 format"));
        QTest::mouseClick(f->SpeedButton3, Qt::LeftButton);
        QCOMPARE(f->rowName(0), QStringLiteral("A5 format"));
        f->hide();
    }

    void defaultsBySuperUser_data() { testsupport::addEngineRows(); }
    void defaultsBySuperUser()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        Plant plant(sdb);
        ScriptedDialogService dialogs;
        TChoice_ReportFrm *f = open(dialogs);
        QVERIFY(addLayout(f, QStringLiteral("A")));
        QVERIFY(addLayout(f, QStringLiteral("B")));
        // IsSuperUser is still false here. toggleDefault is called although the menu does not
        // offer it, which shows that the method checks the right itself and does not count on the
        // menu.
        f->setCurrentRow(1);
        f->preparePopup();
        QVERIFY(!f->N1->isVisible());
        f->toggleDefault(); // not a super user: nothing
        QVERIFY(!f->rowIsDefault(1));

        IsSuperUser = true;
        f->setCurrentRow(1);
        // The popup is prepared again because its items depend on the user and on the current
        // row's mark, and both can change while the chooser is open.
        f->preparePopup();
        QVERIFY(f->N1->isVisible());
        QCOMPARE(f->N1->text(), QStringLiteral("设为默认"));
        f->toggleDefault();
        // Setting the mark also sorts the grid again: B moves from row 1 to row 0, and the row
        // numbers used below follow the new order.
        QCOMPARE(f->rowName(0), QStringLiteral("B")); // defaults first
        QVERIFY(f->rowIsDefault(0));
        // The table holds -1 in the Simple edition and 1 in the full one, so a query comparing the
        // mark with 1 alone would miss rows in one of them.
        QCOMPARE(QueryFloat(QStringLiteral("select fbit1 from REPORT where fstrRepotrName = 'B'"), QStringLiteral("fbit1")),
                 IsSimpleEdition() ? -1.0 : 1.0);
        QVERIFY(f->Report_GridEh->item(0, 0)->font().bold());
        QVERIFY(!f->Report_GridEh->item(1, 0)->font().bold());

        // A default is protected until its mark is cleared.
        f->setCurrentRow(0);
        // Taken before the attempt, to show afterwards that the refused delete left the file as
        // well as the row.
        const QString file = plant.reportDir() + QLatin1Char('/') + f->rowFileName(0) + QStringLiteral(".rmf");
        f->deleteCurrent();
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Error), QStringList{QStringLiteral("系统报表，不可删除")});
        QCOMPARE(f->rowCount(), 2);
        QVERIFY(QFile::exists(file));
        f->preparePopup();
        QCOMPARE(f->N1->text(), QStringLiteral("取消默认"));
        f->toggleDefault();
        QVERIFY(!f->rowIsDefault(0) && !f->rowIsDefault(1));
        // With no default left the rows are back in their first order, A and then B, so row 1 is B
        // again and A is the one that remains.
        f->setCurrentRow(1);
        dialogs.answerYesNo(true);
        f->deleteCurrent();
        QCOMPARE(f->rowCount(), 1);
        QCOMPARE(f->rowName(0), QStringLiteral("A"));
    }

    void printsAndMarksTheBill_data() { testsupport::addEngineRows(); }
    void printsAndMarksTheBill()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        Plant plant(sdb);
        // A global read while the report is prepared. It is cleared after the print, so that later
        // tests do not find this heading.
        PrintHeading = QStringLiteral("泰瑞印刷厂");
        ScriptedDialogService dialogs;
        TChoice_ReportFrm *f = open(dialogs);
        // With no layout in the list a message must come and no window; no modal handler is
        // waiting, so a preview would fail the test.
        f->printCurrent();
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message), QStringList{QStringLiteral("打印样式为空，请先添加！")});

        QVERIFY(addLayout(f, QStringLiteral("标准格式")));
        // The statement has no condition because the table is expected to hold this one row. The
        // layout was added without a shipped template and is blank, so the bill template is put
        // into the database, where the print must pick it up.
        sdb.con().execute(QStringLiteral("update REPORT set fstrTemplate = :t"), {{QStringLiteral("t"), QString::fromUtf8(billTemplate())}});
        const QString pdf = QDir(plant.folder.path()).filePath(QStringLiteral("bill.pdf"));
        QString dump;
        // The preview exists only while this handler runs, so its text and the PDF are taken here.
        // Were another window to open, dump would stay empty and the checks below would fail.
        dialogs.onModal([&](QWidget *w) {
            auto *preview = qobject_cast<rpt::TReportPreviewFrm *>(w);
            if (!preview)
                return 0;
            dump = preview->prepared().dump();
            preview->printToPdfFile(pdf);
            return 0;
        });
        f->printCurrent();
        PrintHeading.clear();
        QVERIFY(dump.contains(QStringLiteral("\"泰瑞印刷厂\"")));
        QVERIFY(dump.contains(QStringLiteral("\"单号：B001\"")));
        QVERIFY(dump.contains(QStringLiteral("\"客户：华南彩印有限公司\"")));
        // Lines in their order, the total of this bill only.
        QVERIFY(dump.indexOf(QStringLiteral("说明书")) < dump.indexOf(QStringLiteral("彩盒")));
        // This name belongs to B002 and would appear if the lines were not limited to the chosen
        // bill. With its money of 1 the total would also read 701.00 and not 700.00.
        QVERIFY(!dump.contains(QStringLiteral("别的")));
        QVERIFY(dump.contains(QStringLiteral("\"700.00\"")));
        QVERIFY(QFile(pdf).size() > 0);
        // Printing marks the bill in its master table. B002 is read too, because an update without
        // the key would mark both bills.
        const double mark = IsSimpleEdition() ? -1 : 1;
        QCOMPARE(QueryFloat(QStringLiteral("select fbitPrint from FixBillMaster where YWD = 'B001'"), QStringLiteral("fbitPrint")), mark);
        QCOMPARE(QueryFloat(QStringLiteral("select fbitPrint from FixBillMaster where YWD = 'B002'"), QStringLiteral("fbitPrint")), 0.0);
    }

    // Enter on a row of the list previews that layout, as a double click does; it does not press
    // 添加 (the name panel stays shut and no layout is added). The chooser opens with its list
    // focused, so Enter typed straight after opening previews the highlighted layout, in both
    // editions.
    void enterOnTheListPreviews_data() { testsupport::addEngineRows(); }
    void enterOnTheListPreviews()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        Plant plant(sdb);
        ScriptedDialogService dialogs;
        TChoice_ReportFrm *f = open(dialogs);
        QVERIFY(addLayout(f, QStringLiteral("标准格式")));
        // Gives the blank layout real content, so that the bill number can be found in the
        // preview.
        sdb.con().execute(QStringLiteral("update REPORT set fstrTemplate = :t"), {{QStringLiteral("t"), QString::fromUtf8(billTemplate())}});
        const int layouts = f->Report_GridEh->rowCount();
        // Opened afresh, as a bill's 打印/预览 opens it, with nothing clicked in it.
        FreeReportChoice();
        // FreeReportChoice destroyed the window f pointed to, so the pointer must be taken anew
        // before it is used.
        f = open(dialogs);
        QString dump;
        dialogs.onModal([&](QWidget *w) {
            if (auto *preview = qobject_cast<rpt::TReportPreviewFrm *>(w))
                dump = preview->prepared().dump();
            return 0;
        });
        // Without an active window the application has no focus widget, and the key would have
        // nowhere to go.
        QVERIFY(testsupport::activate(f));
        QVERIFY(QApplication::focusWidget());
        // The key is sent to whatever has the focus after opening. Looking up the grid here would
        // hide a chooser that starts with another control focused.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!f->Panel1->isVisible());
        QCOMPARE(f->Report_GridEh->rowCount(), layouts);
        QVERIFY(dump.contains(QStringLiteral("\"单号：B001\"")));
        f->hide();
    }

    // A default layout prints the shipped template its row names; designing it keeps the design
    // in the database and leaves the shipped file alone; it cannot be deleted.
    void defaultLayoutPrintsTheShippedTemplate_data() { testsupport::addEngineRows(); }
    void defaultLayoutPrintsTheShippedTemplate()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        Plant plant(sdb);
        const QString shipped = QDir(plant.folder.path()).filePath(QStringLiteral("ReportFile/BILL.rmf"));
        QVERIFY(QFile::copy(QDir(qEnvironmentVariable("TAVREL_SOURCE_DIR")).filePath(QStringLiteral("resources/ReportFile/BILL.rmf")),
                            shipped));
        // A copy takes over the permissions of its source. Making it writable means that an
        // unwanted write would succeed and show up in the byte comparison, not be stopped by a
        // read-only file.
        QFile::setPermissions(shipped, QFile::ReadOwner | QFile::WriteOwner);
        const QByteArray before = billTemplate();
        // The row names the file BILL and has no stored template, so the first print has to fall
        // back to the shipped file in ReportFile. The 1 in the last column makes it a default.
        sdb.con().execute(QStringLiteral("insert into REPORT (fsrtFormName, fstrRepotrName, fstrFileName, fbit1) values "
                                         "(:f, '标准单据', 'BILL', 1)"),
                          {{QStringLiteral("f"), Form}});
        ScriptedDialogService dialogs;
        TChoice_ReportFrm *f = open(dialogs);
        QCOMPARE(f->rowCount(), 1);
        QString dump;
        // This handler serves the preview and the next one the designer, which opens from inside
        // the preview when its button is clicked. Exchanging the two registrations would leave
        // both casts failing and nothing designed.
        dialogs.onModal([&](QWidget *w) {
            if (auto *preview = qobject_cast<rpt::TReportPreviewFrm *>(w)) {
                dump = preview->prepared().dump();
                preview->DesignBtn->click();
            }
            return 0;
        });
        dialogs.onModal([](QWidget *w) {
            if (auto *d = qobject_cast<rpt::TReportDesignerFrm *>(w)) {
                d->addObject(rpt::ObjectType::Text, rpt::BandType::ReportSummary);
                d->TextEdt->setPlainText(QStringLiteral("本厂签章"));
                d->save();
            }
            return 0;
        });
        f->printCurrent();
        QVERIFY2(dump.contains(QStringLiteral("\"单号：B001\"")), qPrintable(dump));
        QVERIFY(dump.contains(QStringLiteral("\"700.00\"")));
        // The design is stored under the same file name in the row, while the file on disk keeps
        // its bytes and no folder is made for the form.
        QVERIFY(templateOf(QStringLiteral("BILL")).contains(QStringLiteral("本厂签章")));
        QFile file(shipped);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        QVERIFY(!QDir(plant.reportDir()).exists());

        // The next print uses the design.
        dialogs.onModal([&](QWidget *w) {
            if (auto *preview = qobject_cast<rpt::TReportPreviewFrm *>(w))
                dump = preview->prepared().dump();
            return 0;
        });
        // From now on two templates exist for BILL, and the one in the database has to win over
        // the file.
        f->printCurrent();
        QVERIFY(dump.contains(QStringLiteral("本厂签章")));
        f->deleteCurrent();
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Error), QStringList{QStringLiteral("系统报表，不可删除")});
        QCOMPARE(f->rowCount(), 1);
        QVERIFY(QFile::exists(shipped));

        // A variant naming a shipped template goes with its row only; the file stays.
        const QString variant = QDir(plant.folder.path()).filePath(QStringLiteral("ReportFile/BILL2.rmf"));
        // The mark of this row is 0, so it may be deleted, unlike the default. Its file name is no
        // stamp made by the chooser, which is why the file is not removed along with the row.
        QVERIFY(QFile::copy(shipped, variant));
        sdb.con().execute(QStringLiteral("insert into REPORT (fsrtFormName, fstrRepotrName, fstrFileName, fbit1) values "
                                         "(:f, '变体', 'BILL2', 0)"),
                          {{QStringLiteral("f"), Form}});
        // The row went in past the chooser, so its list must be read again. The default sorts
        // first, which puts the variant at row 1.
        f->reload();
        QCOMPARE(f->rowCount(), 2);
        f->setCurrentRow(1);
        dialogs.answerYesNo(true);
        f->deleteCurrent();
        QCOMPARE(f->rowCount(), 1);
        QVERIFY(QFile::exists(variant));
    }

    void storedRowsCannotReachOutside_data() { testsupport::addEngineRows(); }
    void storedRowsCannotReachOutside()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        Plant plant(sdb);
        // A file beside ReportFile that a crafted row would name.
        const QString outside = QDir(plant.folder.path()).filePath(QStringLiteral("outside.rmf"));
        // The file holds a working template, so if the row's path were followed a preview would
        // open and, with no handler waiting, fail the test.
        QFile o(outside);
        QVERIFY(o.open(QIODevice::WriteOnly));
        o.write(billTemplate());
        o.close();
        // Seen from ReportFile/Fix_Bill_DocuFrm, two steps up lead to the program folder, where
        // outside.rmf lies.
        sdb.con().execute(QStringLiteral("insert into REPORT (fsrtFormName, fstrRepotrName, fstrFileName, fbit1) values "
                                         "(:f, 'crafted', '../../outside', 0)"),
                          {{QStringLiteral("f"), Form}});
        // The second row has a well-formed stamp, but neither a stored template nor a file. It
        // must be reported in the same way, with the file name in the text.
        sdb.con().execute(QStringLiteral("insert into REPORT (fsrtFormName, fstrRepotrName, fstrFileName, fbit1) values "
                                         "(:f, 'missing', '20260101000000', 0)"),
                          {{QStringLiteral("f"), Form}});
        ScriptedDialogService dialogs;
        TChoice_ReportFrm *f = open(dialogs);
        QCOMPARE(f->rowCount(), 2);
        // Row 0 is the crafted one, so the two errors are recorded in this order, one for each
        // print.
        for (int row : {0, 1}) {
            f->setCurrentRow(row);
            f->printCurrent(); // no preview: a missing template is reported
        }
        const QStringList errors = dialogs.texts(ScriptedDialogService::Kind::Error);
        QCOMPARE(errors.size(), 2);
        QVERIFY(errors.at(0).startsWith(QStringLiteral("报表模板文件不存在")));
        QVERIFY(errors.at(1).contains(QStringLiteral("20260101000000.rmf")));
        f->setCurrentRow(0);
        dialogs.answerYesNo(true);
        // Removing the crafted row must not take the file it names along.
        f->deleteCurrent();
        QCOMPARE(f->rowCount(), 1);
        QVERIFY(QFile::exists(outside));
    }

    void anotherWorkstationPrintsADesignedLayout_data() { testsupport::addEngineRows(); }
    void anotherWorkstationPrintsADesignedLayout()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        Plant plant(sdb);
        ScriptedDialogService dialogs;
        TChoice_ReportFrm *f = open(dialogs);
        QVERIFY(addLayout(f, QStringLiteral("新格式")));
        // Preview, design button, designer: add a text and save.
        dialogs.onModal([](QWidget *w) {
            auto *preview = qobject_cast<rpt::TReportPreviewFrm *>(w);
            if (preview)
                preview->DesignBtn->click();
            return 0;
        });
        dialogs.onModal([](QWidget *w) {
            auto *d = qobject_cast<rpt::TReportDesignerFrm *>(w);
            if (d) {
                d->addObject(rpt::ObjectType::Text, rpt::BandType::MasterData);
                // Setting the text leaves the cursor at the start. Moving it to the end makes the
                // field land behind the text, as the dump checked further down expects.
                d->TextEdt->setPlainText(QStringLiteral("一号机设计 "));
                d->TextEdt->moveCursor(QTextCursor::End);
                // The bill's fields are offered for insertion.
                const int i = d->FieldCmb->findText(QStringLiteral("Master.fstrCustomerName"), Qt::MatchFixedString);
                if (i > 0)
                    emit d->FieldCmb->activated(i);
                d->save();
            }
            return 0;
        });
        QStringList logged;
        // The writer refers to a local list, so the guard takes it out again however the test
        // ends; otherwise a later log line would reach a list that is gone.
        SetOperationLogWriter([&logged](const QString &text) { logged << text; });
        const auto restoreLog = qScopeGuard([] { SetOperationLogWriter({}); });
        f->printCurrent();
        // Fetched while this chooser still lives; it names the row in the log and the file
        // expected on the second workstation.
        const QString stamp = f->rowFileName(0);
        QVERIFY(templateOf(stamp).contains(QStringLiteral("一号机设计")));
        // The saved design is in the operation log.
        QVERIFY2(logged.contains(QStringLiteral("保存报表模板：测试单据(%1\\%2)").arg(Form, stamp)), qPrintable(logged.join(u'|')));

        // The second workstation: its own connection and a program folder without the file.
        db::Connection second;
        QVERIFY2(second.open(sdb.settings()), qPrintable(second.lastError()));
        // This folder has ReportFile but nothing in it, so what prints there can only have come
        // through the database.
        QTemporaryDir other;
        QDir(other.path()).mkdir(QStringLiteral("ReportFile"));
        // The first chooser is freed before the globals change, so the next one is built entirely
        // on the second connection and folder.
        FreeReportChoice();
        SetCommonConnection(&second);
        sys::setProgramFolder(other.path());
        QString dump;
        // Serves the chooser itself; the two handlers after it wait for the preview and the
        // designer.
        dialogs.onModal([](QWidget *) { return 0; });
        ShowReportChoice(Form, QStringLiteral("测试单据"), QStringLiteral("FixBillMaster"), QStringLiteral("FixBillDetail"),
                         QStringLiteral("YWD"), QStringLiteral("B001"));
        dialogs.onModal([&](QWidget *w) {
            if (auto *preview = qobject_cast<rpt::TReportPreviewFrm *>(w)) {
                dump = preview->prepared().dump();
                preview->DesignBtn->click();
            }
            return 0;
        });
        // Designing there too writes its own local copy, in a folder made for the window.
        dialogs.onModal([](QWidget *w) {
            if (auto *d = qobject_cast<rpt::TReportDesignerFrm *>(w))
                d->save();
            return 0;
        });
        ReportChoiceWindow()->printCurrent();
        // The text typed on the first workstation is followed by the value of the inserted field,
        // the customer of bill B001.
        QVERIFY2(dump.contains(QStringLiteral("\"一号机设计 华南彩印有限公司\"")), qPrintable(dump));
        QVERIFY(QFile::exists(QDir(other.path()).filePath(QStringLiteral("ReportFile/%1/%2.rmf").arg(Form, stamp))));
        // The second connection and folder are destroyed before the Plant, so the window and the
        // global must let go of them here and not wait for ~Plant.
        FreeReportChoice();
        SetCommonConnection(&sdb.con());
    }

    void closingWhileEditingAsks_data() { testsupport::addEngineRows(); }
    void closingWhileEditingAsks()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        Plant plant(sdb);
        ScriptedDialogService dialogs;
        TChoice_ReportFrm *f = open(dialogs);
        f->show();
        f->SpeedButton1->click();
        f->RepotrNameEdt->setText(QStringLiteral("X"));
        // Cancel must keep both the window and the open edit, so the typed name is not lost;
        // close() is then called again with Yes, which saves and closes.
        dialogs.answerYesNoCancel(AnswerCancel);
        f->close();
        QVERIFY(f->isVisible() && f->isEditing());
        dialogs.answerYesNoCancel(AnswerYes);
        f->close();
        QVERIFY(!f->isVisible() && !f->isEditing());
        // A count of exactly 1 shows that Yes stored the layout and that the cancelled attempt had
        // not stored one already.
        QCOMPARE(QueryFloat(QStringLiteral("select count(*) as n from REPORT where fsrtFormName = :f"), QStringLiteral("n"),
                            {{QStringLiteral("f"), Form}}),
                 1.0);
    }

    void withoutPrintRightNothingOpens()
    {
        // There is no Plant here, so the refusal has to work without a database or a program
        // folder.
        ScriptedDialogService dialogs; // an unexpected modal show fails the test
        QWidget main;
        auto *right = new QAction(&main);
        right->setObjectName(Form + QStringLiteral("_PrintAct"));
        right->setEnabled(false);
        SetMainWindow(&main);
        ShowReportChoice(Form, QStringLiteral("测试单据"), QStringLiteral("FixBillMaster"), QStringLiteral("FixBillDetail"),
                         QStringLiteral("YWD"), QStringLiteral("B001"));
        // The window object exists even though it was never shown, which lets its methods be tried
        // directly.
        QVERIFY(!ReportChoiceWindow()->printAllowed());
        QCOMPARE(dialogs.shown().size(), 0);
        ReportChoiceWindow()->addLayout();
        QVERIFY(!ReportChoiceWindow()->isEditing());
        // The right is read at the time of asking: enabling the action changes the answer of the
        // same window without opening it again.
        right->setEnabled(true);
        QVERIFY(ReportChoiceWindow()->printAllowed());
        // Done before main leaves its scope, so that the global does not keep pointing to it.
        SetMainWindow(nullptr);
        FreeReportChoice();
    }


    // Every road that opens the report designer or writes a stored layout, found in the program's
    // own sources, checks the right to design reports before it goes on.
    void everyLayoutRoadChecksTheDesignRight()
    {
        const QDir root(qEnvironmentVariable("TAVREL_SOURCE_DIR"));
        QVERIFY(root.exists(QStringLiteral("printing")));
        // A road is the declaration of a designer variable, an execute call whose statement comes
        // from a reportchoice function ending in Sql, or a call of one of the listed design
        // functions. New ways to open the designer or to write a layout must match this pattern,
        // or else be added to it, before this test can see them.
        const QRegularExpression road(QStringLiteral(
            R"(TReportDesignerFrm\s+\w+\s*[({]|\.execute\(\s*reportchoice::\w+Sql\(\)|DesignReportRow\(|DesignTemplateFile\(|DesignReportTemplate\(|setAllowDesign\()"));
        // Any one of three spellings counts: the two functions that ask for the right, or the
        // right's name passed alone in parentheses. The test works on text and looks for one of
        // them between the head of the function and the road.
        const QRegularExpression guard(QStringLiteral(R"(MayDesignReports\(\)|mayChangeLayouts\(\)|\(ReportDesignRight\))"));
        // The counts keep the scan honest: if the patterns stopped matching, there would be no
        // faults either, and the test would pass without having looked at anything.
        int reached = 0, designers = 0, writes = 0;
        QStringList faults, seen;
        // Looks through the subfolders of the source tree, leaving out the tests, build folders
        // and hidden ones. Files lying directly in the root are not read.
        for (const QString &top : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (top == QLatin1String("tests") || top.startsWith(QLatin1String("build")) || top.startsWith(u'.'))
                continue;
            QDirIterator it(root.filePath(top), {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                QFile f(path);
                QVERIFY(f.open(QIODevice::ReadOnly));
                const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
                for (int i = 0; i < lines.size(); ++i) {
                    const QString &line = lines[i];
                    // One match is taken for a line, so two roads on the same line count once.
                    const auto m = road.match(line);
                    if (!m.hasMatch() || line.trimmed().startsWith(QLatin1String("//")))
                        continue;
                    const QString where = root.relativeFilePath(path) + u':' + QString::number(i + 1);
                    // A preview told never to design is no road; the designer's own preview neither.
                    if (line.contains(QLatin1String("setAllowDesign(false)")))
                        continue;
                    // A definition at the left margin (DesignReportRow's own) is reached through its callers.
                    if (!line.isEmpty() && !line.at(0).isSpace())
                        continue;
                    ++reached;
                    seen << where;
                    // The start of the match tells the kinds apart: the type name means a designer
                    // is opened, a dot means an execute call and so a write. The other
                    // alternatives count as reached but in neither group.
                    if (m.captured(0).startsWith(QLatin1String("TReportDesignerFrm")))
                        ++designers;
                    else if (m.captured(0).startsWith(u'.'))
                        ++writes;
                    if (!guard.match(enclosingFunction(lines, i)).hasMatch())
                        faults << where + QStringLiteral(": ") + line.trimmed();
                }
            }
        }
        qInfo("layout roads reached: %d (designers %d, layout writes %d)", reached, designers, writes);
        qInfo("%s", qPrintable(seen.join(u' ')));
        // The program opens the designer from the chooser, its rows, the main menu's templates and
        // the job ticket; it writes layouts on store, add, rename, delete and the default mark.
        QVERIFY2(designers >= 4, qPrintable(seen.join(u' ')));
        // A lower bound, so new writes do not break the test while a pattern that loses some of
        // the known ones does.
        QVERIFY2(writes >= 6, qPrintable(seen.join(u' ')));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // A clerk who may print a bill but not design reports tries every button and menu item of the
    // chooser and the preview's 设计: no designer opens and no stored layout changes.
    void withoutDesignRightNoLayoutChanges_data() { testsupport::addEngineRows(); }
    void withoutDesignRightNoLayoutChanges()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        Plant plant(sdb);
        QVERIFY(QFile::copy(QDir(qEnvironmentVariable("TAVREL_SOURCE_DIR")).filePath(QStringLiteral("resources/ReportFile/BILL.rmf")),
                            QDir(plant.folder.path()).filePath(QStringLiteral("ReportFile/BILL.rmf"))));
        // An ordinary row with a shipped template: it can be previewed, and its mark of 0 means
        // that nothing but the missing right stands against changing or deleting it.
        sdb.con().execute(QStringLiteral("insert into REPORT (fsrtFormName, fstrRepotrName, fstrFileName, fbit1) values "
                                         "(:f, '标准单据', 'BILL', 0)"),
                          {{QStringLiteral("f"), Form}});
        ClerkWithoutDesignRight clerk;
        IsSuperUser = true; // even the 设为默认 item is a road to try
        QStringList logged;
        SetOperationLogWriter([&logged](const QString &t) { logged << t; });
        auto noLog = qScopeGuard([] { SetOperationLogWriter({}); });
        // The state that every road is compared with. It is not renewed, so one change is reported
        // for the road that made it and again for those after it.
        const QString before = layoutRows();
        ScriptedDialogService dialogs;
        TChoice_ReportFrm *f = open(dialogs);
        QVERIFY(f->printAllowed());
        QCOMPARE(f->rowCount(), 1);
        QVERIFY(testsupport::activate(f));

        // Faults are gathered and reported together at the end, so one open road does not keep the
        // others from being tried.
        QStringList faults;
        int roads = 0;
        bool designOffered = false;
        // Whatever opens: a preview has its 设计 pressed; a designer is a fault (and is saved, as
        // a person would, so that a write shows in the table).
        auto handle = [&](QWidget *w) {
            // The button is pressed whether or not it is enabled. A click on a disabled button
            // does nothing, so the designer branch is reached only if the right was not respected.
            if (auto *preview = qobject_cast<rpt::TReportPreviewFrm *>(w)) {
                designOffered = designOffered || preview->DesignBtn->isEnabled();
                QTest::mouseClick(preview->DesignBtn, Qt::LeftButton);
            } else if (auto *d = qobject_cast<rpt::TReportDesignerFrm *>(w)) {
                faults << QStringLiteral("the designer opened");
                d->save();
            }
            return 0;
        };
        // Goes on as a person would when the name panel opened: types a name and saves.
        auto finish = [&](const QString &road) {
            // An opened panel is already a fault, but the name is still saved to learn whether the
            // table can be changed that way. The chooser is shown again if the road closed it,
            // because the next road needs it on screen.
            if (f->Panel1->isVisible()) {
                faults << road + QStringLiteral(": the name panel opened");
                f->RepotrNameEdt->setFocus();
                QTest::keyClicks(f->RepotrNameEdt, QStringLiteral("新格式"));
                QTest::mouseClick(f->SpeedButton3, Qt::LeftButton);
            }
            if (!f->isVisible())
                f->show();
            if (layoutRows() != before)
                faults << road + QStringLiteral(": a stored layout changed");
        };

        // The rows' own road: Enter previews (and offers 设计). Any other window or question that
        // opens finds no scripted answer and fails the test.
        dialogs.onModal(handle);
        ++roads;
        QVERIFY(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // A third entry would be a window opened from the preview by the click on its design
        // button.
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Modal).size(), 2); // the chooser, the preview
        if (designOffered)
            faults << QStringLiteral("preview: 设计 is enabled");
        finish(QStringLiteral("preview"));

        // Every button of the chooser outside the name panel.
        for (QAbstractButton *b : f->findChildren<QAbstractButton *>()) {
            // The name panel is reached through 添加; closing and the list's corner select nothing.
            if (!b->isVisible() || f->Panel1->isAncestorOf(b) || f->Report_GridEh->isAncestorOf(b) || b == f->ExitBtn
                || (f->CaptionBarParts.bar && f->CaptionBarParts.bar->isAncestorOf(b)))
                continue;
            // After the exclusions one button is expected to remain; the sum checked at the end
            // allows for exactly one.
            ++roads;
            QTest::mouseClick(b, Qt::LeftButton);
            finish(b->objectName() + u'/' + b->text());
        }
        // Every item of the list's popup menu, chosen with the mouse.
        QWidget *cells = f->Report_GridEh->viewport();
        const QPoint at = f->Report_GridEh->visualItemRect(f->Report_GridEh->item(0, 0)).center();
        const QList<QAction *> items = f->PopupMenu1->actions();
        for (QAction *item : items) {
            // The row is selected and the popup opened afresh for each item, because choosing an
            // item closes the menu.
            QTest::mouseClick(cells, Qt::LeftButton, {}, at);
            QContextMenuEvent menu(QContextMenuEvent::Mouse, at, cells->mapToGlobal(at));
            QApplication::sendEvent(cells, &menu);
            QVERIFY(QTest::qWaitForWindowExposed(f->PopupMenu1));
            // Counted even if the item turns out to be hidden or disabled, so the total depends on
            // the length of the menu and not on what the rights leave available.
            ++roads;
            if (item->isVisible() && item->isEnabled())
                QTest::mouseClick(f->PopupMenu1, Qt::LeftButton, {}, f->PopupMenu1->actionGeometry(item).center());
            f->PopupMenu1->hide();
            finish(item->objectName() + u'/' + item->text());
        }
        qInfo("chooser roads tried without the design right: %d", roads);
        // A button added to the chooser changes the count and fails here, which makes its author
        // decide how it behaves without the right. Popup items are included in the sum by
        // themselves.
        QCOMPARE(roads, 1 + 1 + items.size()); // the preview, 添加 and every popup item
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        // Refused actions must not leave a log line either, since a line stands for a stored
        // change.
        QVERIFY2(logged.isEmpty(), qPrintable(logged.join(u'|')));
        // The button stays in view but disabled, and must carry a tooltip.
        QVERIFY(!f->SpeedButton1->isEnabled());
        QVERIFY(!f->SpeedButton1->toolTip().isEmpty());
        f->hide();
    }

    // Every write of a layout from the chooser leaves one log line, written once the row is stored.
    void layoutWritesAreLogged_data() { testsupport::addEngineRows(); }
    void layoutWritesAreLogged()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        Plant plant(sdb);
        IsSuperUser = true;
        QStringList logged, rowsAtLog;
        // The table is read at the very moment of logging. Each snapshot is later compared with
        // the table after the action, so a line written before its row was stored would show the
        // older state.
        SetOperationLogWriter([&](const QString &t) {
            logged << t;
            rowsAtLog << layoutRows();
        });
        auto noLog = qScopeGuard([] { SetOperationLogWriter({}); });
        ScriptedDialogService dialogs;
        TChoice_ReportFrm *f = open(dialogs);
        // Runs one action and expects exactly one new line with the given beginning. A failing
        // check inside the lambda leaves the lambda, not the test, so later steps still run while
        // the test counts as failed.
        auto step = [&](const QString &expected, const std::function<void()> &act) {
            const int n = int(logged.size());
            act();
            QVERIFY2(logged.size() == n + 1, qPrintable(expected + QStringLiteral(": ") + logged.mid(n).join(u'|')));
            QVERIFY2(logged.last().startsWith(expected), qPrintable(logged.last()));
            QCOMPARE(rowsAtLog.last(), layoutRows()); // the change was in the table when it was logged
        };
        step(QStringLiteral("添加报表：") + Form + QStringLiteral("\\格式一"), [&] { QVERIFY(addLayout(f, QStringLiteral("格式一"))); });
        f->setCurrentRow(0);
        // The line gives the old and the new name, and it comes with the save; opening the rename
        // writes nothing, or there would be two lines.
        step(QStringLiteral("报表改名：") + Form + QStringLiteral("\\格式一 → 格式二"), [&] {
            f->renameCurrent(30);
            f->RepotrNameEdt->setText(QStringLiteral("格式二"));
            QVERIFY(f->saveLayout());
        });
        // The same call sets the mark and then clears it, and the two directions have different
        // texts. The single row stays current throughout.
        step(QStringLiteral("设为默认报表：") + Form + QStringLiteral("\\格式二"), [&] { f->toggleDefault(); });
        step(QStringLiteral("取消默认报表：") + Form + QStringLiteral("\\格式二"), [&] { f->toggleDefault(); });
        dialogs.answerYesNo(true);
        step(QStringLiteral("删除报表：") + Form + QStringLiteral("\\格式二"), [&] { f->deleteCurrent(); });
        QCOMPARE(f->rowCount(), 0);
    }

    void moduleTable_data()
    {
        // Both columns are QString; Qt Test converts the plain literals in the rows below for such
        // columns.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("module");
        QTest::newRow("sales") << "CKD" << "销售管理";
        QTest::newRow("finance") << "TJD" << "财务管理";
        QTest::newRow("purchase") << "SOD" << "采购管理";
        QTest::newRow("stock") << "PKD" << "库存管理";
        QTest::newRow("logistics") << "LDC" << "物流管理";
        QTest::newRow("production") << "SWK" << "生产管理";
        // A key the table does not know returns the second argument unchanged.
        QTest::newRow("unknown keeps the previous") << "ZZZ" << "previous";
    }
    void moduleTable()
    {
        QFETCH(QString, key);
        QFETCH(QString, module);
        // moduleOf is static, so neither a window nor a database is needed.
        QCOMPARE(TChoice_ReportFrm::moduleOf(key, QStringLiteral("previous")), module);
    }

    // The chooser closes from inside, as every window of the program: Escape, its caption's
    // close button, and "退出" once no name panel is open (with one open, "退出" leaves the panel).
    void closesFromInside_data()
    {
        // The number selects the branch in the driver below: 0 presses Escape, 1 clicks the
        // caption's button and the rest clicks the exit button.
        QTest::addColumn<int>("how");
        QTest::newRow("Escape") << 0;
        QTest::newRow("caption close button") << 1;
        QTest::newRow("退出") << 2;
    }
    void closesFromInside()
    {
        QFETCH(int, how);
        TAVREL_CLASS_SCRATCH_ROW(sdb, db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        Plant plant(sdb);
        ScriptedDialogService dialogs;
        // Here the chooser runs its real modal loop, so ShowReportChoice does not return until the
        // window is closed from inside. The driver's action must therefore be registered before
        // that call.
        dialogs.allowRealModalShows(true);
        ModalDriver driver;
        bool exitKeptIt = false;
        QString caption;
        driver.whenShown(QStringLiteral("Choice_ReportFrm"), [&](QWidget *w) {
            auto *f = static_cast<TChoice_ReportFrm *>(w);
            QVERIFY(f->CaptionBarParts.bar && f->CaptionBarParts.closeButton);
            // A hidden caption bar gives an empty text, so the comparison after the loop checks
            // both the title and that the bar is on screen.
            caption = f->CaptionBarParts.bar->isVisible() ? f->windowTitle() : QString();
            // With the name panel open, the first click on the exit button may close just the
            // panel: the window must stay and the grid be usable again. All three ways of closing
            // start from that state.
            QTest::mouseClick(f->SpeedButton1, Qt::LeftButton);
            QTest::mouseClick(f->ExitBtn, Qt::LeftButton);
            exitKeptIt = f->isVisible() && !f->Panel1->isVisible() && f->Report_GridEh->isEnabled();
            if (how == 0) {
                QWidget *focus = QApplication::focusWidget();
                // The key goes to the focused widget if it belongs to this window, as a real key
                // would, and otherwise to the window itself.
                QTest::keyClick(focus && focus->window() == f ? focus : f, Qt::Key_Escape);
            } else if (how == 1) {
                QVERIFY(f->CaptionBarParts.closeButton->isVisible());
                QTest::mouseClick(f->CaptionBarParts.closeButton, Qt::LeftButton);
            } else {
                QTest::mouseClick(f->ExitBtn, Qt::LeftButton);
            }
        });
        ShowReportChoice(Form, QStringLiteral("测试单据"), QStringLiteral("FixBillMaster"), QStringLiteral("FixBillDetail"),
                         QStringLiteral("YWD"), QStringLiteral("B001"));
        // Looked at first, because the values checked after it are set inside the driver's action
        // and mean nothing if that did not run to its end.
        QVERIFY2(driver.finished(), driver.report());
        QCOMPARE(caption, QStringLiteral("选择报表打印格式"));
        QVERIFY(exitKeptIt);
        // Closing hides the chooser and does not destroy it, so the window can still be asked
        // here.
        QVERIFY(!ReportChoiceWindow()->isVisible());
        QVERIFY(dialogs.texts(ScriptedDialogService::Kind::Error).isEmpty());
    }
};

TAVREL_TEST(ChoiceReportTest);
#include "ChoiceReportTest.moc"
