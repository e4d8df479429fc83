#pragma once
// A clerk who may see only some of the demo's customers (客户查看权限): 李明's, not 王芳's. The
// rights sweeps log in as Admin and narrow his customers so, then read what every road shows him.
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QWidget;

namespace road {

// The customers the clerk may see, and one he may not (another salesman's).
const QStringList &clerksCustomers();
QString othersCustomer();
bool clerkSees(const QString &customer);

// The logged-in user becomes the clerk: his customers written to CustomerPower and the filter on.
void limitToClerksCustomers();

// While it lives the user may be narrowed to the clerk's customers; when it goes he sees every
// customer again, as the user he was.
class ClerkScope
{
public:
    ClerkScope();
    ~ClerkScope();
    // Back to the administrator's view (every customer) until limitToClerksCustomers again.
    void seeAll() const;

private:
    bool m_super;
};

// The customers a window's rows name, as a person reads them off every data grid it shows: by a
// customer code column, else by a customer name column; Thorough also by the job ticket (GZD) a
// row carries, else by the column found by what it holds (the customers' codes or names). Each
// entry names the grid and row, and the customer's code.
class RowCustomers
{
public:
    enum Reading { Direct, Thorough };
    // Reads the demo's customers (and job tickets).
    explicit RowCustomers(Reading reading);
    // False when no grid of the window names a customer.
    bool read(QWidget *w, QList<QPair<QString, QString>> &out) const;

private:
    QHash<QString, QString> m_byName;
    QSet<QString> m_codes; // a purchase list's party column names suppliers: those are not read
    QHash<QString, QString> m_ticketCustomer;
    bool m_thorough = false;
};

// The condition box a label names, as a person finds it: the nearest line edit right of the label,
// on its line, in the same window (a box bound to a record's field is no condition).
QLineEdit *boxBeside(QLabel *label);

} // namespace road
