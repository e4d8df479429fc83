/*
 * Narrows the logged-in user to a fixed set of customers, puts his rights back afterwards, and
 * reads which customers a window's grids show. The narrowing goes through CustomerPower rows and
 * global flags, so a ClerkScope has to exist before limitToClerksCustomers changes what it saves.
 * RowCustomers loads its lookup tables once from the open DM->CON connection, then resolves grid
 * cells against them. boxBeside works from widget geometry alone and touches no data.
 */
#include "tests/road/ClerkCustomers.h"
#include "core/CustomerFilter.h"
#include "core/LoginContext.h"
#include "login/DataModule.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbEdit.h"
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace road {

const QStringList &clerksCustomers()
{
    // The order counts: the condition sweep types the second entry, KH0001, into customer boxes.
    static const QStringList customers{QStringLiteral("DL0001"), QStringLiteral("KH0001"), QStringLiteral("KH0003")};
    return customers;
}

QString othersCustomer()
{
    return QStringLiteral("KH0004");
}

bool clerkSees(const QString &customer)
{
    return clerksCustomers().contains(customer);
}

void limitToClerksCustomers()
{
    // Old grants go first, so the user holds exactly this list and repeated calls add no duplicate
    // rows.
    DM->CON.execute(QStringLiteral("delete from CustomerPower where fstrUserid = :u"), {{QStringLiteral("u"), LoginUserId}});
    for (const QString &c : clerksCustomers())
        DM->CON.execute(QStringLiteral("insert into CustomerPower (fstrUserid, fstrCPID) values (:u, :c)"),
                        {{QStringLiteral("u"), LoginUserId}, {QStringLiteral("c"), c}});
    // The filter is built last, once the new rows and both flags are in place.
    IsSuperUser = false;
    CustomerFilterOn = true;
    BuildCustomerFilter();
}

// Built after limitToClerksCustomers, it would save false and could not give the administrator's
// view back.
ClerkScope::ClerkScope() : m_super(IsSuperUser) {}

ClerkScope::~ClerkScope()
{
    IsSuperUser = m_super;
    CustomerFilterOn = false;
    CustomerFilterIds.clear();
}

void ClerkScope::seeAll() const
{
    // The ids stay in CustomerFilterIds here; only the destructor clears them.
    IsSuperUser = m_super;
    CustomerFilterOn = false;
}

RowCustomers::RowCustomers(Reading reading) : m_thorough(reading == Thorough)
{
    for (auto r = DM->CON.exec(QStringLiteral("select fstrCustomerID, fstrCustomerName from Customer")); r.next();) {
        // Keyed by trimmed name: where two customers share one, the row read last wins.
        m_byName.insert(r.value(1).toString().trimmed(), r.value(0).toString().trimmed());
        m_codes.insert(r.value(0).toString().trimmed());
    }
    // A Direct reader leaves the ticket map empty, which also makes read ignore any GZD column.
    if (m_thorough)
        for (auto r = DM->CON.exec(QStringLiteral("select GZD, fstrCustomerid from WorkBillMaster")); r.next();)
            m_ticketCustomer.insert(r.value(0).toString().trimmed(), r.value(1).toString().trimmed());
}

bool RowCustomers::read(QWidget *w, QList<QPair<QString, QString>> &out) const
{
    bool naming = false;
    for (widgets::DataGrid *g : w->findChildren<widgets::DataGrid *>()) {
        db::DataSet *ds = g->dataSet();
        if (!g->isVisible() || !ds || !ds->isActive())
            continue;
        ds->fetchAll();
        int code = -1, name = -1, ticket = -1;
        const QStringList fields = ds->fieldNames();
        for (int i = 0; i < fields.size(); ++i) {
            const QString f = fields[i].toLower();
            // Matched by ending, so fstrCustomerID counts; the first such column is kept.
            if (code < 0 && f.endsWith(QLatin1String("customerid")))
                code = i;
            if (name < 0 && f.endsWith(QLatin1String("customername")))
                name = i;
            if (ticket < 0 && f == QLatin1String("gzd") && !m_ticketCustomer.isEmpty())
                ticket = i;
        }
        // No column says what it holds: the one holding the most customers' codes or names.
        int held = -1;
        if (code < 0 && name < 0 && ticket < 0 && m_thorough) {
            int most = 0;
            for (int i = 0; i < fields.size(); ++i) {
                // A memo is free text, whatever words it holds.
                if (fields[i].contains(QLatin1String("memo"), Qt::CaseInsensitive))
                    continue;
                int hits = 0;
                for (int r = 0; r < ds->recordCount(); ++r) {
                    const QString v = ds->valueAt(r, i).toString().trimmed();
                    hits += !v.isEmpty() && (m_codes.contains(v) || m_byName.contains(v)) ? 1 : 0;
                }
                // Strictly more hits are needed: with 2, 5 and 5 the second column is held, and
                // with none held stays -1.
                if (hits > most) {
                    most = hits;
                    held = i;
                }
            }
        }
        if (code < 0 && name < 0 && ticket < 0 && held < 0)
            continue;
        // Set by the column alone, so a grid without rows still counts as naming customers.
        naming = true;
        for (int r = 0; r < ds->recordCount(); ++r) {
            QString cu = code >= 0 ? ds->valueAt(r, code).toString().trimmed() : QString();
            // Each fallback is tried row by row, only while the code is still blank; a filled but
            // unknown code is not looked up by name.
            if (cu.isEmpty() && name >= 0)
                cu = m_byName.value(ds->valueAt(r, name).toString().trimmed());
            if (cu.isEmpty() && ticket >= 0)
                cu = m_ticketCustomer.value(ds->valueAt(r, ticket).toString().trimmed());
            if (cu.isEmpty() && held >= 0) {
                const QString v = ds->valueAt(r, held).toString().trimmed();
                cu = m_codes.contains(v) ? v : m_byName.value(v);
            }
            if (m_codes.contains(cu))
                out.push_back({g->objectName() + QStringLiteral(" row ") + QString::number(r), cu});
        }
    }
    return naming;
}

QLineEdit *boxBeside(QLabel *label)
{
    QWidget *window = label->window();
    const QRect at(label->mapTo(window, QPoint(0, 0)), label->size());
    QLineEdit *best = nullptr;
    int bestGap = 0;
    for (QLineEdit *e : window->findChildren<QLineEdit *>()) {
        // A box bound to a record's field is the record's own (a card's code), not a condition.
        const auto *bound = qobject_cast<widgets::DbEdit *>(e);
        if (!e->isVisible() || !e->isEnabled() || e->isReadOnly() || (bound && !bound->dataField().isEmpty()))
            continue;
        const QRect r(e->mapTo(window, QPoint(0, 0)), e->size());
        // A label at x 10, 50 wide, has right() 59: a box starting at 70 has gap 11, one at 58 is
        // skipped. The box's centre must lie within the label's height.
        if (r.left() < at.right() || r.center().y() < at.top() || r.center().y() > at.bottom())
            continue;
        const int gap = r.left() - at.right();
        // On equal gaps the box found first stays; with no candidate the result is null.
        if (!best || gap < bestGap) {
            best = e;
            bestGap = gap;
        }
    }
    return best;
}

} // namespace road
