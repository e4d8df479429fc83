/*
 * Runs a window with three read-only grids: the users, the chosen user's customers and the full
 * customer list. Pressing a user row stores that user's id in m_userId, which enables the arrow
 * buttons and loads the middle grid. The buttons gather rows from a grid, pass them to
 * customerpower::Assign or customerpower::Remove, then reload the middle query so it shows what
 * the database holds. The two search boxes filter rows already loaded, so they also narrow what <<
 * and >> act on.
 */
#include "masterdata/Syst_CustomerPower_DocuUnt.h"
#include "masterdata/Syst_CustomerPower_Rules.h"
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Read-only because the lists change through the arrow buttons, not through cell edits. The parent
// owns the grid, so it needs no delete of its own.
widgets::DataGrid *grid(const QString &name, db::Query *q, QWidget *parent)
{
    auto *g = new widgets::DataGrid(parent);
    g->setObjectName(name);
    g->setReadOnly(true);
    g->setTitleSort(true);
    g->setDataSet(q);
    return g;
}

// Connection and SQL are left unset here; onFormShow and reloadUserCustomers supply them before
// opening.
db::Query *query(const QString &name, QObject *parent)
{
    auto *q = new db::Query(parent);
    q->setObjectName(name);
    q->setReadOnly(true);
    return q;
}

// Rows of a dataset: the ticked ones (in the order shown) when more than one is ticked, else the
// current one; every shown row when `all`.
QList<int> chosenRows(widgets::DataGrid *g, db::DataSet *ds, bool all)
{
    QList<int> rows;
    // A closed or empty dataset has no current row to fall back on; callers treat the empty list
    // as nothing to do.
    if (!ds->isActive() || ds->isEmpty())
        return rows;
    if (all) {
        for (int r = 0; r < ds->recordCount(); ++r)
            rows << r;
        return rows;
    }
    // With rows 1 and 4 ticked the result is {1, 4}, wherever the current row is. A single tick
    // does not count here and falls through to the current row.
    if (g->tickedCount() > 1) {
        for (int r = 0; r < ds->recordCount(); ++r)
            if (g->isTicked(r))
                rows << r;
        return rows;
    }
    // recNo counts from 1 and the row list from 0, so the first record gives row 0.
    rows << ds->recNo() - 1;
    return rows;
}
} // namespace

TSyst_CustomerPower_DocuFrm::TSyst_CustomerPower_DocuFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("Syst_CustomerPower_DocuFrm"));
    setWindowTitle(QStringLiteral("客户查看权限"));
    resize(900, 560);
    UserQry = query(QStringLiteral("UserQry"), this);
    UserPoweQry = query(QStringLiteral("UserPoweQry"), this);
    CustomerQry = query(QStringLiteral("CustomerQry"), this);

    auto *outer = new QHBoxLayout(this);
    DBGridEh1 = grid(QStringLiteral("DBGridEh1"), UserQry, this);
    DBGridEh1->setRowSelect(true);
    DBGridEh1->addColumn(QStringLiteral("LoginName"), QStringLiteral("用户名称"), 120);
    DBGridEh1->setFixedWidth(170);
    outer->addWidget(DBGridEh1);

    auto *mid = new QVBoxLayout;
    UserTitleLab = new QLabel(QStringLiteral("用户权限列表"), this);
    UserTitleLab->setObjectName(QStringLiteral("UserTitleLab"));
    mid->addWidget(UserTitleLab);
    DBGridEh2 = grid(QStringLiteral("DBGridEh2"), UserPoweQry, this);
    DBGridEh2->setMultiSelect(true);
    DBGridEh2->addColumn(QStringLiteral("fstrCPName"), QStringLiteral("客户名称"), 220);
    mid->addWidget(DBGridEh2, 1);
    auto *f2 = new QHBoxLayout;
    f2->addWidget(new QLabel(QStringLiteral("客户名称"), this));
    CustomerEdt = new QLineEdit(this);
    CustomerEdt->setObjectName(QStringLiteral("CustomerEdt"));
    f2->addWidget(CustomerEdt);
    mid->addLayout(f2);
    outer->addLayout(mid, 1);

    auto *buttons = new QVBoxLayout;
    buttons->addStretch();
    SpeedButton1 = new QPushButton(QStringLiteral("<"), this);
    SpeedButton2 = new QPushButton(QStringLiteral("<<"), this);
    SpeedButton3 = new QPushButton(QStringLiteral(">"), this);
    SpeedButton4 = new QPushButton(QStringLiteral(">>"), this);
    // n advances in step with the list, giving the names SpeedButton1 to SpeedButton4. The buttons
    // start disabled because no user is chosen yet.
    int n = 1;
    for (QPushButton *b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4}) {
        b->setObjectName(QStringLiteral("SpeedButton%1").arg(n++));
        b->setFixedWidth(40);
        b->setEnabled(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    outer->addLayout(buttons);

    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("全部客户信息"), this));
    DBGridEh3 = grid(QStringLiteral("DBGridEh3"), CustomerQry, this);
    DBGridEh3->setMultiSelect(true);
    DBGridEh3->addColumn(QStringLiteral("fstrCustomerID"), QStringLiteral("客户编号"), 90);
    DBGridEh3->addColumn(QStringLiteral("fstrCustomerName"), QStringLiteral("客户名称"), 200);
    right->addWidget(DBGridEh3, 1);
    auto *f3 = new QHBoxLayout;
    f3->addWidget(new QLabel(QStringLiteral("客户名称"), this));
    DBEditEh1 = new QLineEdit(this);
    DBEditEh1->setObjectName(QStringLiteral("DBEditEh1"));
    f3->addWidget(DBEditEh1);
    right->addLayout(f3);
    outer->addLayout(right, 1);

    connect(DBGridEh1, &widgets::DataGrid::cellPressed, this, [this](int row, int, const QPoint &) { chooseUser(row); });
    // false takes the ticked or current rows, true every shown row. Buttons 1 and 2 read the right
    // grid, 3 and 4 the middle one.
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { addCustomers(false); });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { addCustomers(true); });
    connect(SpeedButton3, &QPushButton::clicked, this, [this] { removeCustomers(false); });
    connect(SpeedButton4, &QPushButton::clicked, this, [this] { removeCustomers(true); });
    connect(DBEditEh1, &QLineEdit::textChanged, this,
            [this](const QString &t) { filterByName(CustomerQry, QStringLiteral("fstrCustomerName"), t); });
    connect(CustomerEdt, &QLineEdit::textChanged, this,
            [this](const QString &t) { filterByName(UserPoweQry, QStringLiteral("fstrCPName"), t); });
    // Called last, when the widgets and connections above exist.
    FormCreate();
    // Centred on the screen by the base.
}

// Loads the users and the full customer list afresh at each show; the middle list waits for
// chooseUser. Without a connection nothing is reloaded and the buttons keep their state.
void TSyst_CustomerPower_DocuFrm::onFormShow()
{
    db::Connection *con = CommonConnection();
    if (!con)
        return;
    UserQry->setConnection(con);
    UserQry->setSql(customerpower::UserListSql());
    UserQry->open();
    CustomerQry->setConnection(con);
    CustomerQry->setSql(customerpower::CustomerListSql());
    CustomerQry->open();
    // The search box can still hold text from an earlier showing, so its filter is applied again
    // to the reloaded rows.
    filterByName(CustomerQry, QStringLiteral("fstrCustomerName"), DBEditEh1->text());
    for (QPushButton *b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4})
        b->setEnabled(!m_userId.isEmpty());
}

void TSyst_CustomerPower_DocuFrm::filterByName(db::Query *q, const QString &field, const QString &text)
{
    // The rows already loaded are filtered in the program; the text is matched as typed.
    const QString t = text.trimmed();
    // Blank text switches the filter off, so all loaded rows come back.
    if (t.isEmpty()) {
        q->setFiltered(false);
        return;
    }
    // The lambda holds its own copies of field and t, as it runs after this call has returned.
    // Typing " abc " keeps a customer named "New ABC", since the ends are trimmed and case is
    // ignored.
    q->setFilterFunction([field, t](const db::DataSet &ds) { return ds.value(field).toString().contains(t, Qt::CaseInsensitive); });
    q->setFiltered(true);
}

void TSyst_CustomerPower_DocuFrm::chooseUser(int row)
{
    if (row < 0 || row >= UserQry->recordCount())
        return;
    // The query must stand on the pressed row before IdUser and LoginName are read from it.
    UserQry->moveTo(row);
    // All spaces are removed, not just those at the ends, so the id compares cleanly as the key in
    // later queries.
    m_userId = UserQry->value(QStringLiteral("IdUser")).toString().remove(QLatin1Char(' '));
    m_loginName = UserQry->value(QStringLiteral("LoginName")).toString().trimmed();
    for (QPushButton *b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4})
        b->setEnabled(true);
    UserTitleLab->setText(m_loginName + QStringLiteral("的客户列表"));
    // Clearing a box that holds text fires textChanged and so lifts its filter; a box already
    // empty emits nothing.
    CustomerEdt->clear();
    DBEditEh1->clear();
    CustomerQry->setFiltered(false);
    reloadUserCustomers();
}

void TSyst_CustomerPower_DocuFrm::reloadUserCustomers()
{
    // Closed first, so that the SQL and the user parameter are set on an inactive query and open()
    // fetches rows for the current m_userId.
    UserPoweQry->close();
    UserPoweQry->setConnection(CommonConnection());
    UserPoweQry->setSql(customerpower::UserCustomersSql());
    UserPoweQry->setParam(QStringLiteral("u"), m_userId);
    UserPoweQry->open();
    // Ticks belong to the rows of the previous load; kept, they could mark other customers for
    // removal.
    DBGridEh2->clearTicks();
    // After an assignment or removal the search text is still there, so the new rows are narrowed
    // by it again.
    filterByName(UserPoweQry, QStringLiteral("fstrCPName"), CustomerEdt->text());
}

void TSyst_CustomerPower_DocuFrm::addCustomers(bool all)
{
    if (m_userId.isEmpty())
        return;
    QList<QPair<QString, QString>> chosen;
    // Ids and names are copied out before the database is touched. The id is trimmed because it
    // becomes part of the stored key; the name is passed as it is.
    for (int r : chosenRows(DBGridEh3, CustomerQry, all))
        chosen << qMakePair(CustomerQry->valueAt(r, CustomerQry->fieldIndex(QStringLiteral("fstrCustomerID"))).toString().trimmed(),
                            CustomerQry->valueAt(r, CustomerQry->fieldIndex(QStringLiteral("fstrCustomerName"))).toString());
    if (chosen.isEmpty())
        return;
    customerpower::Assign(*CommonConnection(), m_userId, chosen);
    // Cleared so that the next press of < does not send the same customers again.
    DBGridEh3->clearTicks();
    reloadUserCustomers();
}

void TSyst_CustomerPower_DocuFrm::removeCustomers(bool all)
{
    if (m_userId.isEmpty())
        return;
    QStringList ids;
    // The id goes back exactly as it was loaded, because the delete compares it with the stored
    // fstrCPID.
    for (int r : chosenRows(DBGridEh2, UserPoweQry, all))
        ids << UserPoweQry->valueAt(r, UserPoweQry->fieldIndex(QStringLiteral("fstrCPID"))).toString();
    if (ids.isEmpty())
        return;
    customerpower::Remove(*CommonConnection(), m_userId, ids);
    // The reload also clears the ticks of the middle grid, so that is not repeated here.
    reloadUserCustomers();
}

void RegisterCustomerPowerWindow()
{
    // The simple edition keeps the table but has no window for it.
    if (!IsSimpleEdition())
        RegisterWindow(QStringLiteral("TSyst_CustomerPower_DocuFrm"), WindowKind::Edit, [] { return new TSyst_CustomerPower_DocuFrm; });
}
