/*
 * Builds a three-row item table and four small windows around it for tests of the base forms.
 * CreateItemTable has to run on a connection before anything reads bdf_item there, and ItemIds
 * reads the keys back. The list, card and dialog work on a query handed in by the caller, so
 * windows given the same one share a data set, while the picker creates its own. The constructors
 * create widgets or columns, bind them to a data set and call FormCreate last, when the form is
 * fully set up.
 */
#include "tests/core/BaseFormsFixture.h"
#include "core/MasterDetailDataSet.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbDateEdit.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbMemo.h"
#include "platform/widgets/DbNumberEdit.h"
#include <QDateTime>
#include <QFormLayout>
#include <QVBoxLayout>

void CreateItemTable(db::Connection &con)
{
    // PostgreSQL gets numeric(18,4) and timestamp(0), so prices keep four decimals and times whole
    // seconds; otherwise the columns are real and timestamp.
    const bool pg = con.dialect() == db::Dialect::PostgreSQL;
    con.execute(QStringLiteral("create table bdf_item (fstrID varchar(20) primary key, fstrName varchar(50) not null, "
                               "fdblPrice %1, fdatDate %2, fstrNote text)")
                    .arg(pg ? QStringLiteral("numeric(18,4)") : QStringLiteral("real"),
                         pg ? QStringLiteral("timestamp(0)") : QStringLiteral("timestamp")));
    struct Row
    {
        const char *id, *name;
        double price;
        QDateTime date;
    };
    // The rows carry edge cases: a quote and a percent sign in names, and 15:30 on the last day of
    // January, which an upper bound of 2024-01-31 00:00 would miss.
    const Row rows[] = {
        {"A01", "铜版纸", 10.5, QDateTime(QDate(2024, 1, 1), QTime(0, 0))},
        {"A02", "O'Brien 胶版", 2.25, QDateTime(QDate(2024, 1, 31), QTime(15, 30))},
        {"A03", "100% 再生纸", 3.0, QDateTime(QDate(2024, 2, 1), QTime(0, 0))},
    };
    // Values are bound by name, so the quote in O'Brien needs no escaping. fstrNote is not in the
    // list and starts as null.
    for (const Row &r : rows)
        con.execute(QStringLiteral("insert into bdf_item (fstrID, fstrName, fdblPrice, fdatDate) values (:i, :n, :p, :d)"),
                    {{QStringLiteral("i"), QString::fromUtf8(r.id)},
                     {QStringLiteral("n"), QString::fromUtf8(r.name)},
                     {QStringLiteral("p"), r.price},
                     {QStringLiteral("d"), r.date}});
}

QStringList ItemIds(db::Connection &con)
{
    QStringList out;
    // Sorting by key lets a test compare with a fixed list: A01, A02, A03 for the untouched table.
    db::Query q(&con, QStringLiteral("select fstrID from bdf_item order by fstrID"));
    for (q.open(); !q.eof(); q.next())
        out << q.value(QStringLiteral("fstrID")).toString();
    return out;
}

TTestItemEdtFrm::TTestItemEdtFrm(db::Query *items)
{
    setObjectName(QStringLiteral("TestItemEdtFrm"));
    setWindowTitle(QStringLiteral("材料资料"));
    auto *outer = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    IdEdt = new widgets::DbEdit(this);
    IdEdt->setObjectName(QStringLiteral("IdEdt"));
    NameEdt = new widgets::DbEdit(this);
    NameEdt->setObjectName(QStringLiteral("NameEdt"));
    PriceEdt = new widgets::DbNumberEdit(this);
    PriceEdt->setObjectName(QStringLiteral("PriceEdt"));
    NoteMemo = new widgets::DbMemo(this);
    NoteMemo->setObjectName(QStringLiteral("NoteMemo"));
    form->addRow(QStringLiteral("编号"), IdEdt);
    form->addRow(QStringLiteral("名称"), NameEdt);
    form->addRow(QStringLiteral("单价"), PriceEdt);
    form->addRow(QStringLiteral("备注"), NoteMemo);
    outer->addLayout(form);
    IdEdt->setDataField(QStringLiteral("fstrID"));
    NameEdt->setDataField(QStringLiteral("fstrName"));
    PriceEdt->setDataField(QStringLiteral("fdblPrice"));
    NoteMemo->setDataField(QStringLiteral("fstrNote"));
    // The casts give the braced list a single element type; with DbEdit and DbNumberEdit pointers
    // mixed, the loop would not compile.
    for (widgets::DbEditBase *e : {static_cast<widgets::DbEditBase *>(IdEdt), static_cast<widgets::DbEditBase *>(NameEdt),
                                   static_cast<widgets::DbEditBase *>(PriceEdt)})
        e->setDataSet(items);
    NoteMemo->setDataSet(items);
    EdtDbs->setDataSet(items);
    // Set before FormCreate, so the key editor is in place when the base code runs.
    KeyEdit = IdEdt;
    resize(360, 260);
    FormCreate();
}

TTestItemListFrm::TTestItemListFrm(db::Query *items, QWidget *card)
{
    setObjectName(QStringLiteral("TestItemListFrm"));
    setWindowTitle(QStringLiteral("材料列表"));
    DataSource1->setDataSet(items);
    // ROWNO and PICARR are not fields of bdf_item, unlike the columns after them.
    DBGridEh1->addColumn(QStringLiteral("ROWNO"), QStringLiteral("序号"), 36);
    DBGridEh1->addColumn(QStringLiteral("PICARR"), QString(), 18);
    DBGridEh1->addColumn(QStringLiteral("fstrID"), QStringLiteral("编号"), 60);
    DBGridEh1->addColumn(QStringLiteral("fstrName"), QStringLiteral("名称"), 160);
    DBGridEh1->addColumn(QStringLiteral("fdblPrice"), QStringLiteral("单价"), 70)->setFooterKind(widgets::FooterKind::Sum);
    DBGridEh1->addColumn(QStringLiteral("fdatDate"), QStringLiteral("日期"), 90);
    BaseTable = QStringLiteral("bdf_item");
    // Just the pointer is stored here and no parent is set, so the caller still has to manage the
    // card's lifetime.
    EditForm = card;
    FormCreate();
}

TTestItemSelFrm::TTestItemSelFrm(const QString &sql, const QString &findField)
{
    setObjectName(QStringLiteral("TestItemSelFrm"));
    setWindowTitle(QStringLiteral("选择材料"));
    // The window is the parent and deletes the query. The SQL is not set on it here but handed
    // over in PickerSQL, which may be empty.
    SelQry = new db::Query(this);
    SelQry->setObjectName(QStringLiteral("SelQry"));
    SelSrc->setDataSet(SelQry);
    SelGrd->addColumn(QStringLiteral("ROWNO"), QStringLiteral("序号"), 36);
    SelGrd->addColumn(QStringLiteral("fstrID"), QStringLiteral("编号"), 60);
    SelGrd->addColumn(QStringLiteral("fstrName"), QStringLiteral("名称"), 160);
    SelGrd->addColumn(QStringLiteral("fdblPrice"), QStringLiteral("单价"), 70)->setTag(1001);
    SelGrd->addColumn(QStringLiteral("fdatDate"), QStringLiteral("日期"), 90);
    PickerSQL = sql;
    FindField = findField;
    FormCreate();
}

TTestEdtDlg::TTestEdtDlg(db::Query *items)
{
    setObjectName(QStringLiteral("TestEdtDlg"));
    setWindowTitle(QStringLiteral("条件"));
    auto *form = new QFormLayout(this);
    NameEdt = new widgets::DbEdit(this);
    NameEdt->setObjectName(QStringLiteral("NameEdt"));
    DateEdt = new widgets::DbDateEdit(this);
    DateEdt->setObjectName(QStringLiteral("DateEdt"));
    NoteMemo = new widgets::DbMemo(this);
    NoteMemo->setObjectName(QStringLiteral("NoteMemo"));
    // A plain Qt line edit among three bound editors: it gets no data set and no field.
    PlainEdt = new QLineEdit(this);
    PlainEdt->setObjectName(QStringLiteral("PlainEdt"));
    form->addRow(QStringLiteral("名称"), NameEdt);
    form->addRow(QStringLiteral("日期"), DateEdt);
    form->addRow(QStringLiteral("备注"), NoteMemo);
    form->addRow(QStringLiteral("其它"), PlainEdt);
    NameEdt->setDataSet(items);
    NameEdt->setDataField(QStringLiteral("fstrName"));
    DateEdt->setDataSet(items);
    DateEdt->setDataField(QStringLiteral("fdatDate"));
    NoteMemo->setDataSet(items);
    NoteMemo->setDataField(QStringLiteral("fstrNote"));
    resize(320, 220);
    FormCreate();
}
