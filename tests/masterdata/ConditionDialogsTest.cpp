// The condition dialogs of the statement and cash reports, driven as a person does: the dialog
// opens as the main window's action opens it (by its registered name), the partner picker is opened with its button or F2, and the
// values arrive in the report window (a stand-in with the report's inputs while the report
// itself is not part of the program).
#include "core/CommonSql.h"
#include "core/FormatSelFrm.h"
#include "core/LoginContext.h"
#include "core/Syst_ConditionDlgs.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "tests/masterdata/ReportSessionFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using testsupport::ScratchDb;

namespace {

const QString DateForm = QStringLiteral("yyyy-MM-dd");

// A report window with the inputs the dialogs hand over: labels, and the values as properties.
class StandInReport : public QDialog
{
public:
    explicit StandInReport(const QString &name)
    {
        setObjectName(name);
        for (const char *label : {"Label1", "Label2", "CustomerLbl"})
            (new QLabel(this))->setObjectName(QLatin1String(label));
    }
    QString label(const char *name) const { return findChild<QLabel *>(QLatin1String(name))->text(); }
    QString value(const char *name) const { return property(name).toString(); }
};

StandInReport *standIn(const char *className)
{
    return dynamic_cast<StandInReport *>(RegisteredWindowInstance(QLatin1String(className)));
}

void registerStandIns()
{
    for (const char *c : {SupplierStatementClass, CashJournalClass, CustomerStatementClass}) {
        const QString name = QLatin1String(c);
        RegisterWindow(name, WindowKind::Report, [name] { return new StandInReport(QStringLiteral("StandIn_") + name); });
    }
}

// In the picker: moves to the row, notes its code and name, confirms with OK.
std::function<void(QWidget *)> pickRow(int row, const char *idField, const char *nameField, QString *id, QString *name)
{
    return [=](QWidget *w) {
        auto *picker = qobject_cast<TVazozodarir_FormatSelFrm *>(w);
        QVERIFY(picker);
        db::DataSet *ds = picker->dataSet();
        QVERIFY(ds && ds->recordCount() > row);
        ds->moveTo(row);
        *id = ds->value(QLatin1String(idField)).toString().trimmed();
        *name = ds->value(QLatin1String(nameField)).toString().trimmed();
        QTest::mouseClick(picker->findChild<QPushButton *>(QStringLiteral("BtnOk")), Qt::LeftButton);
    };
}

std::function<void(QWidget *)> cancelPicker()
{
    return [](QWidget *w) { QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("CancelBtn")), Qt::LeftButton); };
}

// The widget a person's key reaches in the shown dialog.
QWidget *focused(QWidget *w)
{
    testsupport::activate(w);
    QWidget *f = QApplication::focusWidget();
    return f && (f == w || w->isAncestorOf(f)) ? f : w;
}

void click(QWidget *w, const char *name)
{
    auto *b = w->findChild<QAbstractButton *>(QLatin1String(name));
    QVERIFY2(b, name);
    QTest::mouseClick(b, Qt::LeftButton);
}

QString text(QWidget *w, const char *name)
{
    return w->findChild<QLineEdit *>(QLatin1String(name))->text();
}

struct Fixture
{
    explicit Fixture(db::Connection &con) : session(con) { registerStandIns(); }
    reportsession::Session session;
};

} // namespace

class ConditionDialogsTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { ClearWindowRegistry(); }

    // The supplier statement's condition: dates and supplier go to the supplier statement, which opens without waiting;
    // a cancelled second pick leaves name and code as they were.
    void supplierStatementFromTheMainWindow()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        testsupport::ClassScratchRow sdbRow(db::Dialect::PostgreSQL, ScratchDb::Schema::Demo);
        QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));
        testsupport::ScratchDb &sdb = sdbRow.db();
        Fixture fx(sdb.con());

        QString id, name, id2, name2;
        ModalDriver driver;
        driver.whenShown(QStringLiteral("TSyst_ConditionFiltrate7Frm"), [](QWidget *w) { QTest::keyClick(focused(w), Qt::Key_F2); });
        driver.whenShown(QStringLiteral("TChoice_SupplyFrm"), pickRow(1, "fstrsupplyID", "fstrSupplyName", &id, &name));
        driver.whenShown(QStringLiteral("TSyst_ConditionFiltrate7Frm"), [](QWidget *w) { click(w, "Edit2Btn"); });
        driver.whenShown(QStringLiteral("TChoice_SupplyFrm"), cancelPicker());
        driver.whenShown(QStringLiteral("TSyst_ConditionFiltrate7Frm"), [&](QWidget *w) {
            name2 = text(w, "Edit2");
            id2 = qobject_cast<TSyst_ConditionFiltrate7Frm *>(w)->SupplierId;
            click(w, "BtnOk");
        });
        QCOMPARE(OpenRegisteredWindow(QStringLiteral("TSyst_ConditionFiltrate7Frm")), int(QDialog::Accepted));
        QTRY_VERIFY2(driver.finished(), driver.report().constData());
        QVERIFY(!id.isEmpty());
        QCOMPARE(name2, name);
        QCOMPARE(id2, id);

        StandInReport *report = standIn(SupplierStatementClass);
        QVERIFY(report);
        QVERIFY(report->isVisible());
        QVERIFY(!report->isModal());
        const QString start = PeriodStartDate.toString(DateForm), end = PeriodEndDate.toString(DateForm);
        QCOMPARE(report->value("SupplierId"), id);
        QCOMPARE(report->value("StartDateText"), start);
        QCOMPARE(report->value("EndDateText"), end);
        QCOMPARE(report->label("Label1"), QStringLiteral("日期从 ") + start + QStringLiteral(" 到 ") + end);
        QCOMPARE(report->label("Label2"), QStringLiteral("供应商名称：") + name);
        report->close();
    }

    // The cash condition asks for two dates (the login date) and opens the cash journal.
    void cashJournal_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("cash dialog") << "TChoice_ConditionFiltrateFrm";
    }
    void cashJournal()
    {
        QFETCH(QString, action);
        testsupport::ClassScratchRow sdbRow(db::Dialect::SQLite, ScratchDb::Schema::Demo);
        QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));
        testsupport::ScratchDb &sdb = sdbRow.db();
        Fixture fx(sdb.con());
        QString shownStart;
        ModalDriver driver;
        driver.whenShown(QStringLiteral("TChoice_ConditionFiltrateFrm"), [&](QWidget *w) {
            auto *start = w->findChild<QDateEdit *>(QStringLiteral("startDtp"));
            shownStart = start->date().toString(DateForm);
            // The user moves the start back one day with the arrow key in the day section.
            start->setFocus();
            start->setCurrentSection(QDateTimeEdit::DaySection);
            QTest::keyClick(start, Qt::Key_Down);
            click(w, "BtnOk");
        });
        QCOMPARE(OpenRegisteredWindow(action), int(QDialog::Accepted));
        QTRY_VERIFY2(driver.finished(), driver.report().constData());
        QCOMPARE(shownStart, LoginDate.toString(DateForm));
        StandInReport *report = standIn(CashJournalClass);
        QVERIFY(report && report->isVisible());
        const QString start = LoginDate.addDays(-1).toString(DateForm), end = LoginDate.toString(DateForm);
        QCOMPARE(report->value("StartDateText"), start);
        QCOMPARE(report->value("EndDateText"), end);
        QCOMPARE(report->label("Label1"), QStringLiteral("日期从 ") + start + QStringLiteral(" 到 ") + end);
        report->close();
    }

    // The customer statement's condition: the statement opens modally over the dialog, which stays open under it.
    void customerStatement()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        testsupport::ClassScratchRow sdbRow(db::Dialect::PostgreSQL, ScratchDb::Schema::Demo);
        QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));
        testsupport::ScratchDb &sdb = sdbRow.db();
        Fixture fx(sdb.con());
        QString id, name;
        QVariantMap got;
        bool dialogOpenUnder = false;
        QStringList shownDates;
        ModalDriver driver;
        driver.whenShown(QStringLiteral("TSyst_CustomerFrm"), [&](QWidget *w) {
            for (const char *edit : {"StartDtp", "EndDtp"})
                shownDates << w->findChild<QDateEdit *>(QLatin1String(edit))->text();
            click(w, "SpeedButton2");
        });
        driver.whenShown(QStringLiteral("TChoice_CustomerFrm"), pickRow(0, "fstrCustomerID", "fstrCustomerName", &id, &name));
        driver.whenShown(QStringLiteral("TSyst_CustomerFrm"), [](QWidget *w) { click(w, "ConfirmBtn"); });
        driver.whenShown(QStringLiteral("StandIn_") + QLatin1String(CustomerStatementClass), [&](QWidget *w) {
            auto *r = static_cast<StandInReport *>(w);
            got = {{QStringLiteral("id"), r->value("CustomerId")}, {QStringLiteral("start"), r->value("StartDateText")},
                   {QStringLiteral("end"), r->value("EndDateText")}, {QStringLiteral("name"), r->label("CustomerLbl")},
                   {QStringLiteral("label"), r->label("Label1")}};
            dialogOpenUnder = RegisteredWindowInstance(QStringLiteral("TSyst_CustomerFrm"))->isVisible();
            r->close();
        });
        driver.whenShown(QStringLiteral("TSyst_CustomerFrm"), [](QWidget *w) { click(w, "cancelBtn"); });
        OpenRegisteredWindow(QStringLiteral("TSyst_CustomerFrm"));
        QTRY_VERIFY2(driver.finished(), driver.report().constData());
        QVERIFY(!id.isEmpty());
        QVERIFY(dialogOpenUnder);
        // The dialog shows its dates with points, and hands them on as it shows them.
        const QString start = PeriodStartDate.toString(QStringLiteral("yyyy.MM.dd"));
        const QString end = PeriodEndDate.toString(QStringLiteral("yyyy.MM.dd"));
        QCOMPARE(shownDates, (QStringList{start, end}));
        QCOMPARE(got.value("id").toString(), id);
        QCOMPARE(got.value("name").toString(), name);
        QCOMPARE(got.value("start").toString(), start);
        QCOMPARE(got.value("end").toString(), end);
        QCOMPARE(got.value("label").toString(), QStringLiteral("日期从 ") + start + QStringLiteral(" 到 ") + end);
    }

    // The months typed are kept (also by a new dialog, as in the next session); N months start the
    // range at the first of the login month moved back N months, an empty edit at the period start.
    void customerConditionMonths_data()
    {
        QTest::addColumn<QString>("months");
        QTest::addColumn<int>("back");
        QTest::newRow("three") << "3" << 3;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("empty") << "" << -1;
    }
    void customerConditionMonths()
    {
        QFETCH(QString, months);
        QFETCH(int, back);
        testsupport::ClassScratchRow sdbRow(db::Dialect::SQLite, ScratchDb::Schema::Demo);
        QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));
        testsupport::ScratchDb &sdb = sdbRow.db();
        Fixture fx(sdb.con());
        {
            TSyst_ConditionFiltrate1Frm first;
            first.show();
            QVERIFY(QTest::qWaitForWindowExposed(&first));
            first.DBNumberEditEh1->setFocus();
            QTest::keyClick(first.DBNumberEditEh1, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(first.DBNumberEditEh1, Qt::Key_Delete);
            QTest::keyClicks(first.DBNumberEditEh1, months);
            QTest::mouseClick(first.BtnOk, Qt::LeftButton);
        }
        TSyst_ConditionFiltrate1Frm next;
        next.show();
        QVERIFY(QTest::qWaitForWindowExposed(&next));
        QCOMPARE(next.DBNumberEditEh1->text(), months);
        const QDate want = back < 0 ? PeriodStartDate : QDate(LoginDate.year(), LoginDate.month(), 1).addMonths(-back);
        QCOMPARE(next.startDtp->date(), want);
        QCOMPARE(next.endDtp->date(), PeriodEndDate);
    }

    // Reopening the receivables condition clears the name, not the code; the kinds are the three
    // fixed ones, then the VIP kinds in table order.
    void receivableConditionReopened()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        testsupport::ClassScratchRow sdbRow(db::Dialect::PostgreSQL, ScratchDb::Schema::Demo);
        QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));
        testsupport::ScratchDb &sdb = sdbRow.db();
        Fixture fx(sdb.con());
        sdb.con().execute(QStringLiteral("insert into vipsort (fstrVip) values ('金卡'), ('银卡')"));
        QStringList vip;
        db::Result r = sdb.con().exec(QStringLiteral("select fstrVip from vipsort order by fintID"));
        while (r.next())
            vip << r.value(0).toString();
        auto *dlg = qobject_cast<TSyst_ConditionFiltrate2Frm *>(EnsureRegisteredWindow(QStringLiteral("TSyst_ConditionFiltrate2Frm")));
        QVERIFY(dlg);
        QString id, name, nameAfter, idAfter;
        QStringList kinds;
        ModalDriver driver;
        driver.whenShown(QStringLiteral("TSyst_ConditionFiltrate2Frm"), [](QWidget *w) { click(w, "Edit2Btn"); });
        driver.whenShown(QStringLiteral("TChoice_CustomerFrm"), pickRow(0, "fstrcustomerID", "fstrcustomerName", &id, &name));
        driver.whenShown(QStringLiteral("TSyst_ConditionFiltrate2Frm"), [](QWidget *w) { click(w, "BtnOk"); });
        driver.whenShown(QStringLiteral("TSyst_ConditionFiltrate2Frm"), [&](QWidget *w) {
            auto *d = qobject_cast<TSyst_ConditionFiltrate2Frm *>(w);
            nameAfter = d->Edit2->text();
            idAfter = d->CustomerId;
            for (int i = 0; i < d->ComboBox1->count(); ++i)
                kinds << d->ComboBox1->itemText(i);
            QCOMPARE(d->startDtp->date(), LoginDate);
            click(w, "CancelBtn");
        });
        QCOMPARE(OpenRegisteredWindow(QStringLiteral("TSyst_ConditionFiltrate2Frm")), int(QDialog::Accepted));
        OpenRegisteredWindow(QStringLiteral("TSyst_ConditionFiltrate2Frm"));
        QTRY_VERIFY2(driver.finished(), driver.report().constData());
        QVERIFY(!name.isEmpty());
        QCOMPARE(nameAfter, QString());
        QCOMPARE(idAfter, id);
        QCOMPARE(kinds, QStringList({QStringLiteral("普通直接客户"), QStringLiteral("普通间接客户"), QStringLiteral("VIP间接客户")}) + vip);
    }

    // A supplier typed into the supplier box (its code, or its whole name) and left with Tab is
    // taken as the picker's choice would be: the box shows the name and the code goes to the
    // statement; an unknown one is refused in words, the box emptied, no supplier kept.
    void supplierTypedIntoTheBox_data()
    {
        QTest::addColumn<QString>("typed"); // "code", "name" (of the demo's first supplier) or a text
        QTest::addColumn<bool>("known");
        QTest::newRow("code") << "code" << true;
        QTest::newRow("whole name") << "name" << true;
        QTest::newRow("unknown") << "ZZ9不存在" << false;
    }
    void supplierTypedIntoTheBox()
    {
        QFETCH(QString, typed);
        QFETCH(bool, known);
        testsupport::ClassScratchRow sdbRow(db::Dialect::SQLite, ScratchDb::Schema::Demo);
        QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));
        testsupport::ScratchDb &sdb = sdbRow.db();
        Fixture fx(sdb.con());
        db::Result r = sdb.con().exec(QStringLiteral("select fstrSupplyID, fstrSupplyName from Supply order by fstrSupplyID"));
        QVERIFY(r.next());
        const QString code = r.value(0).toString().trimmed(), name = r.value(1).toString().trimmed();
        const QString keys = typed == u"code" ? code : typed == u"name" ? name : typed;
        ScriptedDialogService said;
        TSyst_ConditionFiltrate7Frm dlg;
        dlg.OpensReport = false;
        QVERIFY(testsupport::activate(&dlg));
        QTest::mouseClick(dlg.Edit2, Qt::LeftButton);
        testsupport::typeKeys(keys);
        testsupport::pressKey(Qt::Key_Tab);
        QApplication::processEvents();
        if (known) {
            QCOMPARE(said.texts(ScriptedDialogService::Kind::Message), QStringList());
            QCOMPARE(dlg.Edit2->text(), name);
            QCOMPARE(dlg.SupplierId, code);
        } else {
            QCOMPARE(said.texts(ScriptedDialogService::Kind::Message), QStringList{QStringLiteral("供应商不存在,请重新选择供应商")});
            QCOMPARE(dlg.Edit2->text(), QString());
            QCOMPARE(dlg.SupplierId, QString());
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(dlg.Edit2));
        }
        QTest::mouseClick(dlg.CancelBtn, Qt::LeftButton);
    }

    // The customer statement's condition opened again shows no customer and holds none: the
    // statement reads the code as it finds it, so the customer picked at the last showing would
    // stand behind an empty box.
    void customerConditionReopenedHoldsNoCustomer()
    {
        testsupport::ClassScratchRow sdbRow(db::Dialect::SQLite, ScratchDb::Schema::Demo);
        QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));
        testsupport::ScratchDb &sdb = sdbRow.db();
        Fixture fx(sdb.con());
        db::Result r = sdb.con().exec(QStringLiteral("select min(fstrCustomerID) from Customer"));
        QVERIFY(r.next());
        const QString code = r.value(0).toString().trimmed();
        QVERIFY(!code.isEmpty());
        ScriptedDialogService said;
        TSyst_ConditionFiltrate1Frm dlg;
        QVERIFY(testsupport::activate(&dlg));
        QTest::mouseClick(dlg.Edit2, Qt::LeftButton);
        testsupport::typeKeys(code);
        testsupport::pressKey(Qt::Key_Tab);
        QCOMPARE(dlg.CustomerId, code);
        QTest::mouseClick(dlg.BtnOk, Qt::LeftButton);
        QVERIFY(testsupport::activate(&dlg));
        QCOMPARE(dlg.Edit2->text(), QString());
        QCOMPARE(dlg.CustomerId, QString());
        QTest::mouseClick(dlg.CancelBtn, Qt::LeftButton);
    }

    // The supplier condition keeps its start date across showings and sessions.
    void supplierStartDateKept()
    {
        testsupport::ClassScratchRow sdbRow(db::Dialect::SQLite, ScratchDb::Schema::Demo);
        QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));
        testsupport::ScratchDb &sdb = sdbRow.db();
        Fixture fx(sdb.con());
        QDate chosen;
        {
            TSyst_ConditionFiltrate7Frm dlg;
            dlg.OpensReport = false;
            dlg.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dlg));
            QCOMPARE(dlg.startDtp->date(), PeriodStartDate);
            dlg.startDtp->setFocus();
            dlg.startDtp->setCurrentSection(QDateTimeEdit::YearSection);
            QTest::keyClick(dlg.startDtp, Qt::Key_Down);
            chosen = dlg.startDtp->date();
            QCOMPARE(chosen, PeriodStartDate.addYears(-1));
            QTest::mouseClick(dlg.BtnOk, Qt::LeftButton);
            dlg.show();
            QCOMPARE(dlg.startDtp->date(), chosen);
            QCOMPARE(dlg.endDtp->date(), PeriodEndDate);
            QTest::mouseClick(dlg.CancelBtn, Qt::LeftButton);
        }
        TSyst_ConditionFiltrate7Frm nextSession;
        QCOMPARE(nextSession.startDtp->date(), chosen);
    }

    // The lists that reuse the supplier and cash conditions get the values and open no report.
    void reusedByListsOpensNoReport()
    {
        testsupport::ClassScratchRow sdbRow(db::Dialect::SQLite, ScratchDb::Schema::Demo);
        QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));
        testsupport::ScratchDb &sdb = sdbRow.db();
        Fixture fx(sdb.con());
        ModalDriver driver;
        driver.whenShown(QStringLiteral("TSyst_ConditionFiltrate7Frm"), [](QWidget *w) { click(w, "BtnOk"); });
        driver.whenShown(QStringLiteral("TChoice_ConditionFiltrateFrm"), [](QWidget *w) { click(w, "BtnOk"); });
        TSyst_ConditionFiltrate7Frm::Values v;
        QVERIFY(TSyst_ConditionFiltrate7Frm::Ask(v));
        QDate start, end;
        QVERIFY(TChoice_ConditionFiltrateFrm::Ask(start, end));
        QTRY_VERIFY2(driver.finished(), driver.report().constData());
        QCOMPARE(v.end, PeriodEndDate);
        QCOMPARE(start, LoginDate);
        QCOMPARE(end, LoginDate);
        QVERIFY(!RegisteredWindowInstance(QLatin1String(SupplierStatementClass)));
        QVERIFY(!RegisteredWindowInstance(QLatin1String(CashJournalClass)));
        // The main window's way still opens the report afterwards.
        driver.whenShown(QStringLiteral("TChoice_ConditionFiltrateFrm"), [](QWidget *w) { click(w, "BtnOk"); });
        OpenRegisteredWindow(QStringLiteral("TChoice_ConditionFiltrateFrm"));
        QTRY_VERIFY2(driver.finished(), driver.report().constData());
        QVERIFY(RegisteredWindowInstance(QLatin1String(CashJournalClass)));
    }

    // The date picker shows today's date whatever the login date; Enter on a day, or either OK
    // button, confirms it.
    void datePickerShowsToday_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("enter on the day") << "enter";
        QTest::newRow("BtnOk") << "BtnOk";
        QTest::newRow("BitBtn1") << "BitBtn1";
    }
    void datePickerShowsToday()
    {
        QFETCH(QString, how);
        testsupport::ClassScratchRow sdbRow(db::Dialect::SQLite, ScratchDb::Schema::Demo);
        QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));
        testsupport::ScratchDb &sdb = sdbRow.db();
        Fixture fx(sdb.con());
        QVERIFY(LoginDate.month() != QDate::currentDate().month());
        QDate shown;
        ModalDriver driver;
        driver.whenShown(QStringLiteral("TSyst_SelDateFrm"), [&](QWidget *w) {
            auto *cal = w->findChild<QCalendarWidget *>(QStringLiteral("MonthCalendar1"));
            shown = cal->selectedDate();
            QTest::keyClick(focused(w), Qt::Key_Right);
            if (how == QLatin1String("enter"))
                QTest::keyClick(focused(w), Qt::Key_Return);
            else
                click(w, how.toLatin1().constData());
        });
        const int result = OpenRegisteredWindow(QStringLiteral("TSyst_SelDateFrm"));
        QTRY_VERIFY2(driver.finished(), driver.report().constData());
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(shown, QDate::currentDate());
        auto *picker = qobject_cast<TSyst_SelDateFrm *>(RegisteredWindowInstance(QStringLiteral("TSyst_SelDateFrm")));
        QCOMPARE(picker->date(), QDate::currentDate().addDays(1));
    }
};

TAVREL_TEST(ConditionDialogsTest);
#include "ConditionDialogsTest.moc"
