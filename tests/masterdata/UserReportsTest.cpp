// User-defined reports on the reporting schema: the editor's checks and parameters, the calls
// a report makes at opening and after the parameter dialog, the dialog's refusals, the column
// mask and widths, and deletion.
#include "core/Choice_UserdefinedRptUnt.h"
#include "core/CommonSql.h"
#include "core/GridOutput.h"
#include "platform/export/GridPrinter.h"
#include "platform/export/GridSnapshot.h"
#include "core/LoginContext.h"
#include "core/Syst_Filter_ListRepUnt.h"
#include "core/UserReports_Rules.h"
#include "core/UserdefinedRptListUnt.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbCheckBox.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridColumn.h"
#include "tests/masterdata/ReportSessionFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;
using namespace userreports;

namespace {

// var: the function's database, of the migrated schema or with the demo company loaded.
#define PG_DB(var, schema)                                                                                             \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("no PostgreSQL server in this run");                                                                     \
    testsupport::ClassScratchRow var##Row(db::Dialect::PostgreSQL, ScratchDb::Schema::schema);                      \
    QVERIFY2(var##Row.ok(), qPrintable(var##Row.error()));                                                          \
    testsupport::ScratchDb &var = var##Row.db()

struct Fixture
{
    explicit Fixture(db::Connection &con) : session(con) { IsSuperUser = true; }
    reportsession::Session session;
};

int scalar(db::Connection &con, const QString &sql, const QVariantMap &p = {})
{
    db::Result r = con.exec(sql, p);
    return r.next() ? r.value(0).toInt() : -1;
}

int reportId(db::Connection &con, const QString &sqlName)
{
    return scalar(con, QStringLiteral("select ID from Custom_Query where fstrSQL_NAME = :n"), {{QStringLiteral("n"), sqlName}});
}

// Types into the focused edit after selecting what it holds.
void typeInto(QWidget *edit, const QString &text)
{
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(4, edit->height() / 2));
    QVERIFY2(QApplication::focusWidget() == edit, qPrintable(testsupport::focusName()));
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    testsupport::typeKeys(text);
}

QStringList visibleTitles(widgets::DataGrid *g)
{
    QStringList out;
    for (int i = 0; i < g->columnCount(); ++i)
        if (g->column(i)->isVisible())
            out << g->column(i)->fieldName();
    return out;
}

} // namespace

class UserReportsTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        ClearWindowRegistry();
        TVazozodarir_UserdefinedRptListFrm::SharedMask.clear();
    }

    // The editor refuses a row without name or SQL name and a name that is not a view (or a
    // function) of the reporting schema; the row stays in edit and nothing is stored.
    void editorRefusals_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("sqlName");
        QTest::addColumn<bool>("view");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("kind");
        QTest::newRow("no name") << "" << "customer_deliveries" << true << NoCaptionMsg << int(Kind::Error);
        QTest::newRow("no sql name") << "报表" << "" << true << NoSqlNameMsg << int(Kind::Error);
        QTest::newRow("a table outside rpt") << "报表" << "customer" << true << BadSqlNameMsg << int(Kind::Message);
        QTest::newRow("missing view") << "报表" << "no_such_view" << true << BadSqlNameMsg << int(Kind::Message);
        QTest::newRow("a function as view") << "报表" << "deliveries_between" << true << BadSqlNameMsg << int(Kind::Message);
        QTest::newRow("a view as function") << "报表" << "customer_deliveries" << false << BadSqlNameMsg << int(Kind::Message);
        QTest::newRow("program function") << "报表" << "sp_calc_ckd" << false << BadSqlNameMsg << int(Kind::Message);
    }
    void editorRefusals()
    {
        QFETCH(QString, caption);
        QFETCH(QString, sqlName);
        QFETCH(bool, view);
        QFETCH(QString, message);
        QFETCH(int, kind);
        PG_DB(sdb, Migrated);
        Fixture fx(sdb.con());
        ScriptedDialogService dialogs;
        TChoice_UserdefinedRptFrm editor;
        QVERIFY(testsupport::activate(&editor));
        QVERIFY(editor.SpeedButton1->isEnabled());
        QTest::mouseClick(editor.SpeedButton1, Qt::LeftButton);
        QVERIFY(editor.Panel1->isVisible());
        QVERIFY(editor.DBCheckBox1->isChecked()); // a new report starts as a view
        QVERIFY(!editor.PlusBtn->isVisible());
        if (!view) {
            QTest::mouseClick(editor.DBCheckBox1, Qt::LeftButton, {}, QPoint(5, editor.DBCheckBox1->height() / 2));
            QVERIFY(editor.PlusBtn->isVisible());
        }
        typeInto(editor.RepotrNameEdt, caption);
        typeInto(editor.DBEditEh2, sqlName);
        QTest::mouseClick(editor.SpeedButton3, Qt::LeftButton);
        QCOMPARE(dialogs.texts(Kind(kind)), QStringList{message});
        QVERIFY(editor.Report_ADO->isEditing());
        QVERIFY(editor.Panel1->isVisible());
        QCOMPARE(scalar(sdb.con(), QStringLiteral("select count(*) from Custom_Query")), 0);
        QTest::mouseClick(editor.CountCancelBtn, Qt::LeftButton);
        QVERIFY(!editor.Report_ADO->isEditing());
        QVERIFY(editor.Report_GridEh->isEnabled());
    }

    // A view and a function of the schema are registered (their names as the catalogue spells
    // them); "+" lists the function's input parameters, and later matches the rows to it again,
    // keeping captions and rules.
    void registerViewAndFunction()
    {
        PG_DB(sdb, Migrated);
        Fixture fx(sdb.con());
        ScriptedDialogService dialogs;
        TChoice_UserdefinedRptFrm editor;
        QVERIFY(testsupport::activate(&editor));
        QTest::mouseClick(editor.SpeedButton1, Qt::LeftButton);
        typeInto(editor.RepotrNameEdt, QStringLiteral("客户汇总"));
        typeInto(editor.DBEditEh2, QStringLiteral("Customer_Deliveries"));
        QTest::mouseClick(editor.SpeedButton3, Qt::LeftButton);
        QVERIFY(dialogs.shown().isEmpty());
        QVERIFY(!editor.Panel1->isVisible());
        QVERIFY(reportId(sdb.con(), QStringLiteral("customer_deliveries")) > 0);

        QTest::mouseClick(editor.SpeedButton1, Qt::LeftButton);
        QTest::mouseClick(editor.DBCheckBox1, Qt::LeftButton, {}, QPoint(5, editor.DBCheckBox1->height() / 2));
        typeInto(editor.RepotrNameEdt, QStringLiteral("期间送货"));
        typeInto(editor.DBEditEh2, QStringLiteral("deliveries_between"));
        QStringList listed, types;
        dialogs.onModal([&](QWidget *w) {
            auto *d = qobject_cast<TChoice_ProcScriptFrm *>(w);
            for (d->DetailPrintQry->first(); !d->DetailPrintQry->eof(); d->DetailPrintQry->next())
                listed << d->DetailPrintQry->value(QStringLiteral("fstrPROC_Parameter")).toString();
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(editor.PlusBtn, Qt::LeftButton);
        const QStringList params{QStringLiteral("start_date"), QStringLiteral("end_date"), QStringLiteral("customer"),
                                 QStringLiteral("least_amount"), QStringLiteral("audited_only")};
        QCOMPARE(listed, params);
        const int id = reportId(sdb.con(), QStringLiteral("deliveries_between"));
        QVERIFY(id > 0);
        db::Result r = sdb.con().exec(QStringLiteral("select fstrPROC_Type from Custom_Query_Detail where ID_1 = :id order by ID"),
                                      {{QStringLiteral("id"), id}});
        while (r.next())
            types << r.value(0).toString();
        QCOMPARE(types, QStringList({"ftdatetime", "ftdatetime", "ftstring", "ftfloat", "ftboolean"}));

        // A caption and rule given, a parameter dropped from the rows and a stale one added:
        // "+" brings the rows back in line with the function and keeps what the user gave.
        StoreCaptionAndRule(sdb.con(), ParameterRows(sdb.con(), id).at(0).rowId, QStringLiteral("起始"), QStringLiteral("开始日期"));
        sdb.con().execute(QStringLiteral("delete from Custom_Query_Detail where ID_1 = :id and fstrPROC_Parameter = 'customer'"),
                          {{QStringLiteral("id"), id}});
        sdb.con().execute(QStringLiteral("insert into Custom_Query_Detail (ID_1, fstrPROC_Parameter, fstrPROC_Type) values (:id, 'gone', 'ftstring')"),
                          {{QStringLiteral("id"), id}});
        listed.clear();
        dialogs.onModal([&](QWidget *w) {
            auto *d = qobject_cast<TChoice_ProcScriptFrm *>(w);
            for (d->DetailPrintQry->first(); !d->DetailPrintQry->eof(); d->DetailPrintQry->next())
                listed << d->DetailPrintQry->value(QStringLiteral("fstrPROC_Parameter")).toString();
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(editor.PlusBtn, Qt::LeftButton);
        QCOMPARE(QSet<QString>(listed.begin(), listed.end()), QSet<QString>(params.begin(), params.end()));
        const ParamRow first = ParameterRows(sdb.con(), id).at(0);
        QCOMPARE(first.caption, QStringLiteral("起始"));
        QCOMPARE(first.rule, QStringLiteral("开始日期"));
    }

    // The name picker lists the views or the stored procedures under their own title.
    void namePickerTitle_data()
    {
        QTest::addColumn<bool>("views");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("listed");
        QTest::newRow("views") << true << QStringLiteral("视图名") << QStringLiteral("customer_deliveries");
        QTest::newRow("procedures") << false << QStringLiteral("存储过程名") << QStringLiteral("deliveries_between");
    }
    void namePickerTitle()
    {
        QFETCH(bool, views);
        QFETCH(QString, title);
        QFETCH(QString, listed);
        PG_DB(sdb, Migrated);
        Fixture fx(sdb.con());
        ScriptedDialogService dialogs;
        TChoice_SQLScriptFrm picker;
        picker.Views = views;
        QVERIFY(testsupport::activate(&picker));
        QCOMPARE(picker.SQLGrd->column(0)->title(), title);
        QStringList names;
        for (picker.SQLQry->first(); !picker.SQLQry->eof(); picker.SQLQry->next())
            names << picker.SQLQry->value(QStringLiteral("name")).toString();
        QVERIFY2(names.contains(listed), qPrintable(names.join(u',')));
    }

    // The default-parameters dialog: a caption typed, Enter past the rule (which takes no typing,
    // only a word of its list), and the next row's caption takes the next typing (the parameter's
    // name beside it takes none).
    void defaultParametersEnterWalk()
    {
        PG_DB(sdb, Demo);
        Fixture fx(sdb.con());
        const int id = reportId(sdb.con(), QStringLiteral("deliveries_between"));
        QVERIFY(id > 0);
        ScriptedDialogService dialogs;
        QStringList rulesBefore;
        for (const ParamRow &r : ParameterRows(sdb.con(), id))
            rulesBefore << r.rule;
        TChoice_ProcScriptFrm d;
        d.Load(id, QStringLiteral("deliveries_between"), false);
        QVERIFY(testsupport::activate(&d));
        QVERIFY(testsupport::clickCell(d.SQLGrd, 0, QStringLiteral("fstrPROC_Caption")));
        QStringList typedAt;
        for (const QString &caption : {QStringLiteral("起始"), QStringLiteral("截止")}) {
            typedAt << QStringLiteral("%1:%2").arg(d.SQLGrd->currentRow()).arg(d.SQLGrd->column(d.SQLGrd->currentColumn())->fieldName());
            if (d.SQLGrd->isEditorOpen())
                testsupport::pressKey(Qt::Key_A, Qt::ControlModifier);
            testsupport::typeKeys(caption);
            testsupport::pressKey(Qt::Key_Return); // on to the rule, a word of its list only:
            testsupport::typeKeys(QStringLiteral("x")); // a typed one is refused
            testsupport::pressKey(Qt::Key_Return); // on to the next row
        }
        QTest::mouseClick(d.BtnOk, Qt::LeftButton);
        QCOMPARE(typedAt, QStringList({"0:fstrPROC_Caption", "1:fstrPROC_Caption"}));
        const QList<ParamRow> rows = ParameterRows(sdb.con(), id);
        QCOMPARE(rows.at(0).caption, QStringLiteral("起始"));
        QCOMPARE(rows.at(1).caption, QStringLiteral("截止"));
        QCOMPARE(rows.at(0).rule, rulesBefore.at(0)); // the rules as they were
        QCOMPARE(rows.at(1).rule, rulesBefore.at(1));
    }

    // The call a function report makes: rules give the dates, empty numbers and flags pass 0,
    // texts '', date-times without a rule are left to the function's default.
    void openingCall_data()
    {
        QTest::addColumn<QStringList>("rows"); // name|type|rule|value
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("args");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("no rows") << QStringList() << int(ValueSource::Rules) << "" << QStringList();
        QTest::newRow("start rule and a number")
            << QStringList{"start_date|ftdatetime|开始日期|", "least_amount|ftfloat||"} << int(ValueSource::Rules)
            << "\"start_date\" => cast(:p0 as timestamp without time zone), \"least_amount\" => cast(:p1 as numeric)"
            << QStringList{"2026-02-01", "0"};
        QTest::newRow("date without rule left out")
            << QStringList{"start_date|ftdatetime||", "end_date|ftdatetime|结束日期|", "customer|ftstring|选择客户|x"}
            << int(ValueSource::Rules)
            << "\"end_date\" => cast(:p0 as timestamp without time zone), \"customer\" => cast(:p1 as text)"
            << QStringList{"2026-03-31", ""};
        QTest::newRow("today and a flag") << QStringList{"end_date|ftdatetime|当天日期|", "audited_only|ftboolean||"}
                                          << int(ValueSource::Rules)
                                          << "\"end_date\" => cast(:p0 as timestamp without time zone), \"audited_only\" => cast(:p1 as boolean)"
                                          << QStringList{"2026-03-15", "0"};
        QTest::newRow("last values") << QStringList{"start_date|ftdatetime|开始日期|", "customer|ftstring||o'b", "least_amount|ftfloat||12.5"}
                                     << int(ValueSource::LastValues)
                                     << "\"customer\" => cast(:p0 as text), \"least_amount\" => cast(:p1 as numeric)"
                                     << QStringList{"o'b", "12.5"};
    }
    void openingCall()
    {
        QFETCH(QStringList, rows);
        QFETCH(int, source);
        QFETCH(QString, args);
        QFETCH(QStringList, values);
        PG_DB(sdb, Migrated);
        Fixture fx(sdb.con());
        LoginDate = QDate(2026, 3, 15);
        PeriodEndDate = QDate(2026, 3, 31);
        LastMonthStartDate = QDate(2026, 2, 1);
        QList<ParamRow> params;
        for (const QString &r : rows) {
            const QStringList f = r.split(u'|');
            params.append({0, f[0], f[1], f[0], f[2], f[3]});
        }
        const Call call = FunctionCall(sdb.con(), QStringLiteral("deliveries_between"), params, ValueSource(source));
        QCOMPARE(call.sql, QStringLiteral("select * from rpt.\"deliveries_between\"(") + args + u')');
        QStringList got;
        for (int i = 0; i < values.size(); ++i)
            got << call.params.value(QStringLiteral("p%1").arg(i)).toString();
        QCOMPARE(got, values);
        // The server takes every call as built, a quote in a value included.
        db::Result r = sdb.con().exec(call.sql, call.params);
        QCOMPARE(r.columnCount(), 5);
    }

    // The parameter dialog refuses by type at the next key released, keeps a refused value from
    // being stored, stores accepted values at once and the list runs with them.
    void parameterDialog()
    {
        PG_DB(sdb, Demo);
        Fixture fx(sdb.con());
        const int id = reportId(sdb.con(), QStringLiteral("deliveries_between"));
        QVERIFY(id > 0);
        ScriptedDialogService dialogs;
        dialogs.allowRealModalShows(true);
        QStringList notices;
        bool stayedOpen = false;
        ModalDriver driver;
        driver.whenShown(QStringLiteral("TVazozodarir_UserdefinedRptListFrm"), [&](QWidget *w) {
            auto *report = qobject_cast<TVazozodarir_UserdefinedRptListFrm *>(w);
            QCOMPARE(report->HeadingLbl->text(), QStringLiteral("期间送货单"));
            QCOMPARE(report->DataSource1->fieldNames().size(), 5);
            report->actSearch->trigger();
            report->close();
        });
        driver.whenShown(QStringLiteral("TSyst_Filter_ListRepByProcFrm"), [&](QWidget *w) {
            auto *d = qobject_cast<TSyst_Filter_ListRepByProcFrm *>(w);
            widgets::DataGrid *g = d->SetDbGrid;
            QCOMPARE(g->currentColumn(), 2);
            // A click on the value cell, the typed text replacing the cell's (a refused value the
            // editor still holds is selected first), Enter to leave it.
            auto typeRow = [&](int row, const QString &value) {
                QVERIFY(testsupport::clickCell(g, row, QStringLiteral("fstr1")));
                if (g->isEditorOpen())
                    testsupport::pressKey(Qt::Key_A, Qt::ControlModifier);
                testsupport::typeKeys(value);
                notices << d->NoticeLbl->text();
                d->NoticeLbl->clear();
                testsupport::pressKey(Qt::Key_Return);
            };
            typeRow(3, QStringLiteral("abc"));        // least_amount, a word
            QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
            stayedOpen = d->isVisible();
            typeRow(3, QStringLiteral("12.5"));       // digits with a point
            typeRow(4, QStringLiteral("2"));          // audited_only
            typeRow(4, QStringLiteral("1"));
            typeRow(0, QStringLiteral("2026-13-01")); // start_date
            typeRow(0, QStringLiteral("2026-01-01"));
            typeRow(2, QStringLiteral("o'b"));        // customer: a quote in the value
            QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        });
        OpenUserReport(id);
        QTRY_VERIFY2(driver.finished(), driver.report().constData());
        QVERIFY(stayedOpen);
        QCOMPARE(notices, QStringList({NumberMsg, QString(), BooleanMsg, QString(), DateMsg, QString(), QString()}));
        QStringList stored;
        for (const ParamRow &r : ParameterRows(sdb.con(), id))
            stored << r.value;
        QCOMPARE(stored, QStringList({"2026-01-01", "", "o'b", "12.5", "1"}));
        QVERIFY(dialogs.texts(Kind::Error).isEmpty());
    }

    // The parameter dialog opens in the first value; a clerk types each value and presses Enter,
    // which brings him to the next row's value (the number and name beside it take no typing),
    // so every value typed is the one stored.
    void parameterDialogEnterWalk()
    {
        PG_DB(sdb, Demo);
        Fixture fx(sdb.con());
        const int id = reportId(sdb.con(), QStringLiteral("deliveries_between"));
        QVERIFY(id > 0);
        ScriptedDialogService dialogs;
        dialogs.allowRealModalShows(true);
        QStringList focusedColumns;
        ModalDriver driver;
        driver.whenShown(QStringLiteral("TVazozodarir_UserdefinedRptListFrm"), [&](QWidget *w) {
            auto *report = qobject_cast<TVazozodarir_UserdefinedRptListFrm *>(w);
            report->actSearch->trigger();
            report->close();
        });
        driver.whenShown(QStringLiteral("TSyst_Filter_ListRepByProcFrm"), [&](QWidget *w) {
            auto *d = qobject_cast<TSyst_Filter_ListRepByProcFrm *>(w);
            QVERIFY(testsupport::activate(d));
            widgets::DataGrid *g = d->SetDbGrid;
            const QStringList values{"2026-01-01", "2026-01-31", "KH0001", "12.5", "1"};
            for (int i = 0; i < values.size(); ++i) {
                focusedColumns << QStringLiteral("%1:%2").arg(g->currentRow()).arg(g->column(g->currentColumn())->fieldName());
                testsupport::typeKeys(values[i]);
                testsupport::pressKey(Qt::Key_Return);
                QApplication::processEvents();
            }
            QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
            if (d->isVisible()) // a value refused: the dialog stays, and is left
                QTest::mouseClick(d->SpeedButton1, Qt::LeftButton);
        });
        OpenUserReport(id);
        QTRY_VERIFY2(driver.finished(), driver.report().constData());
        QCOMPARE(focusedColumns, QStringList({"0:fstr1", "1:fstr1", "2:fstr1", "3:fstr1", "4:fstr1"}));
        QStringList stored;
        for (const ParamRow &r : ParameterRows(sdb.con(), id))
            stored << r.value;
        QCOMPARE(stored, QStringList({"2026-01-01", "2026-01-31", "KH0001", "12.5", "1"}));
    }

    // A view report opens at its size, centred, with a single border; it shows the columns its
    // mask says and takes the stored widths; refresh shows the mask read at opening, not a newer
    // one; closing stores the widths.
    void maskWidthsAndRefresh()
    {
        PG_DB(sdb, Demo);
        Fixture fx(sdb.con());
        const int id = reportId(sdb.con(), QStringLiteral("customer_deliveries"));
        StoreMask(sdb.con(), id, QStringLiteral("101"));
        StoreWidths(sdb.con(), id, QStringLiteral("90,80,70,"));
        QStringList shown, afterRefresh;
        int width0 = 0;
        QRect frame, screenArea;
        bool maximisable = true;
        ModalDriver driver;
        driver.whenShown(QStringLiteral("TVazozodarir_UserdefinedRptListFrm"), [&](QWidget *w) {
            auto *report = qobject_cast<TVazozodarir_UserdefinedRptListFrm *>(w);
            frame = report->geometry();
            screenArea = report->screen()->availableGeometry();
            maximisable = (report->windowFlags() & Qt::WindowMaximizeButtonHint) || report->maximumSize() != report->size();
            shown = visibleTitles(report->DBGridEh1);
            width0 = report->DBGridEh1->column(0)->width();
            StoreMask(sdb.con(), id, QStringLiteral("0111"));
            QTest::mouseClick(report->sbtn_print, Qt::LeftButton);
            afterRefresh = visibleTitles(report->DBGridEh1);
            report->DBGridEh1->column(3)->setWidth(55);
            report->close();
        });
        OpenUserReport(id);
        QTRY_VERIFY2(driver.finished(), driver.report().constData());
        // The report opens at its own size, in the middle of the screen, with a single border.
        QCOMPARE(frame.size(), QSize(900, 580));
        QVERIFY2((frame.center() - screenArea.center()).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("at %1,%2").arg(frame.x()).arg(frame.y())));
        QVERIFY(!maximisable);
        // The fourth column came after the stored lists: shown at its own width.
        QCOMPARE(shown, QStringList({"客户编号", "送货单数", "送货金额"}));
        QCOMPARE(width0, 90);
        QCOMPARE(afterRefresh, shown);
        Definition def;
        QVERIFY(LoadDefinition(sdb.con(), id, def));
        QCOMPARE(def.widths.size(), 4);
        QCOMPARE(def.widths.at(0), QStringLiteral("90"));
        QCOMPARE(def.widths.at(3), QStringLiteral("55"));
    }

    // A yes/no column of a report shows (and prints) a tick, not the word the server sends.
    void yesNoColumnsShowTicks()
    {
        PG_DB(sdb, Demo);
        Fixture fx(sdb.con());
        const QDate today = QDate::currentDate();
        LoginDate = today;
        LastMonthStartDate = QDate(today.year(), today.month(), 1).addMonths(-1);
        PeriodEndDate = QDate(today.year(), today.month(), 1).addMonths(1).addDays(-1);
        const int id = reportId(sdb.con(), QStringLiteral("deliveries_between"));
        QStringList audited;
        ModalDriver driver;
        driver.whenShown(QStringLiteral("TVazozodarir_UserdefinedRptListFrm"), [&](QWidget *w) {
            auto *report = qobject_cast<TVazozodarir_UserdefinedRptListFrm *>(w);
            const gridexport::GridSnapshot shot = gridexport::TakeSnapshot(*report->DBGridEh1);
            for (int c = 0; c < shot.columns.size(); ++c)
                if (shot.columns.at(c).title() == QStringLiteral("已审核"))
                    for (int r = 0; r < shot.rowCount; ++r)
                        audited << shot.text(r, c);
            report->close();
        });
        OpenUserReport(id);
        QTRY_VERIFY2(driver.finished(), driver.report().constData());
        QVERIFY(!audited.isEmpty());
        audited.removeDuplicates();
        QCOMPARE(audited, QStringList{QStringLiteral("√")});
    }

    // A view report filters by its columns through the list filter: a criterion reopens the view
    // with it (a quote in the value only finds nothing), none leaves the list as it was.
    void viewFilter_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("rows"); // -1: all the view's rows
        QTest::newRow("one customer") << "first" << 1;
        QTest::newRow("a quote") << "o'b" << 0;
        QTest::newRow("no criterion") << "" << -1;
    }
    void viewFilter()
    {
        QFETCH(QString, value);
        QFETCH(int, rows);
        PG_DB(sdb, Demo);
        Fixture fx(sdb.con());
        const int id = reportId(sdb.con(), QStringLiteral("customer_deliveries"));
        const int all = scalar(sdb.con(), QStringLiteral("select count(*) from rpt.customer_deliveries"));
        QVERIFY(all > 1);
        db::Result first = sdb.con().exec(QStringLiteral("select fstrCustomerID from Customer order by fstrCustomerID limit 1"));
        QVERIFY(first.next());
        if (value == QLatin1String("first"))
            value = first.value(0).toString();
        ScriptedDialogService dialogs;
        dialogs.allowRealModalShows(true);
        int before = -1, after = -1;
        ModalDriver driver;
        driver.whenShown(QStringLiteral("TVazozodarir_UserdefinedRptListFrm"), [&](QWidget *w) {
            auto *report = qobject_cast<TVazozodarir_UserdefinedRptListFrm *>(w);
            before = report->DataSource1->recordCount();
            dialogs.onModal([&](QWidget *dw) {
                auto *dlg = qobject_cast<TSyst_Filter_ListRepFrm *>(dw);
                if (!value.isEmpty()) {
                    db::DataSet *crit = dlg->FilterQry;
                    if (crit->locate(QStringLiteral("fstrfieldName"), QStringLiteral("客户编号"))) {
                        crit->edit();
                        crit->setValue(QStringLiteral("fstrColumnColor"), QStringLiteral("等于"));
                        crit->setValue(QStringLiteral("fstr1"), value);
                        crit->post();
                    }
                }
                dlg->BitBtn1Click();
                return dlg->result();
            });
            report->actSearch->trigger();
            after = report->DataSource1->recordCount();
            report->close();
        });
        OpenUserReport(id);
        QTRY_VERIFY2(driver.finished(), driver.report().constData());
        QCOMPARE(before, all);
        QCOMPARE(after, rows < 0 ? all : rows);
        QVERIFY(dialogs.texts(Kind::Error).isEmpty());
        QVERIFY(dialogs.texts(Kind::Message).isEmpty());
    }

    // Print puts the report's name over the list, export writes its rows; both are logged.
    void printAndExport()
    {
        PG_DB(sdb, Demo);
        Fixture fx(sdb.con());
        const int id = reportId(sdb.con(), QStringLiteral("customer_deliveries"));
        db::Result first = sdb.con().exec(QStringLiteral("select fstrCustomerName from Customer order by fstrCustomerID limit 1"));
        QVERIFY(first.next());
        const QString customer = first.value(0).toString().trimmed();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("report.csv"));
        QStringList logs;
        SetOperationLogWriter([&](const QString &t) { logs << t; });
        SetExportFileChooser([&](QString *p, gridexport::Format *f) {
            *p = path;
            *f = gridexport::Format::Csv;
            return true;
        });
        ScriptedDialogService dialogs;
        dialogs.allowRealModalShows(true);
        QStringList header;
        ModalDriver driver;
        driver.whenShown(QStringLiteral("TVazozodarir_UserdefinedRptListFrm"), [&](QWidget *w) {
            auto *report = qobject_cast<TVazozodarir_UserdefinedRptListFrm *>(w);
            report->actOut->trigger();
            dialogs.onModal([&](QWidget *dw) {
                header = qobject_cast<gridexport::GridPreviewDialog *>(dw)->gridPrinter().setup().headerLines;
                return 0;
            });
            report->actPrint->trigger();
            report->close();
        });
        OpenUserReport(id);
        SetOperationLogWriter({});
        SetExportFileChooser({});
        QTRY_VERIFY2(driver.finished(), driver.report().constData());
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        QCOMPARE(header, QStringList{QStringLiteral("客户送货汇总")});
        QCOMPARE(logs, QStringList({QStringLiteral("导出自定义报表日期：") + today, QStringLiteral("打印客户送货汇总 打印日期：") + today}));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(f.readAll()).contains(customer));
    }

    // Deleting a report (super users only) removes its parameter rows with it.
    void deleteLeavesNoParameterRows()
    {
        PG_DB(sdb, Demo);
        Fixture fx(sdb.con());
        const int id = reportId(sdb.con(), QStringLiteral("deliveries_between"));
        QVERIFY(scalar(sdb.con(), QStringLiteral("select count(*) from Custom_Query_Detail where ID_1 = :id"), {{"id", id}}) > 0);
        ScriptedDialogService dialogs;
        dialogs.answerYesNo(true);
        TChoice_UserdefinedRptFrm editor;
        QVERIFY(testsupport::activate(&editor));
        QVERIFY(editor.Report_ADO->locate(QStringLiteral("ID"), id));
        QVERIFY(editor.DeleteItem->isVisible());
        editor.DeleteItem->trigger();
        QCOMPARE(dialogs.texts(Kind::YesNo), QStringList{QStringLiteral("是否删除当前选中报表？")});
        QCOMPARE(scalar(sdb.con(), QStringLiteral("select count(*) from Custom_Query where ID = :id"), {{"id", id}}), 0);
        QCOMPARE(scalar(sdb.con(), QStringLiteral("select count(*) from Custom_Query_Detail where ID_1 = :id"), {{"id", id}}), 0);
        // Without the super-user flag the add button stays off and delete is not offered.
        IsSuperUser = false;
        editor.hide();
        editor.show();
        QVERIFY(!editor.SpeedButton1->isEnabled());
        QVERIFY(!editor.DeleteItem->isVisible());
    }

    void itemNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("id");
        QTest::newRow("report") << "Custom12P" << 12;
        QTest::newRow("other item") << "N150" << 0;
        QTest::newRow("no id") << "CustomP" << 0;
    }
    void itemNames()
    {
        QFETCH(QString, name);
        QFETCH(int, id);
        QCOMPARE(UserReportIdOfItem(name), id);
        if (id)
            QCOMPARE(UserReportItemName(id), name);
    }
};

TAVREL_TEST(UserReportsTest);
#include "UserReportsTest.moc"
