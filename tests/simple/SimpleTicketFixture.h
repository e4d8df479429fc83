#pragma once
// The simple edition's login session with the ticket's rights, and demo rows the ticket tests
// share: customer C1 (monthly terms of 1 month, day 31), printed items P1 and P2 of C1, parts,
// prepress and printing processes, paper M1 kept in tons (80 g per sheet factor).
#include <QAction>
#include <QDate>
#include <QString>
#include <QWidget>

namespace db {
class Connection;
}
namespace simple {
class TManu_Printing_DocuFrm;
}

namespace simplefixture {

class Session
{
public:
    explicit Session(db::Connection &con, const QDate &loginDate = QDate::currentDate());
    ~Session();
    QWidget main; // holds the rights actions

private:
    void right(const QString &name);
};

void seed(db::Connection &con);
// Stores ticket `no` for C1 with lines (item, quantity, delivered, price, money, part) given as
// rows of the fixture; open (state "未定") unless finished.
void storeTicket(db::Connection &con, const QString &no, bool finished);
// The ticket window of the registry, opened on `no` (empty: a new ticket) and shown.
simple::TManu_Printing_DocuFrm *openTicket(const QString &no);
int count(db::Connection &con, const QString &sql, const QString &no);
double figure(db::Connection &con, const QString &sql, const QString &no);
QString text(db::Connection &con, const QString &sql, const QString &no);

} // namespace simplefixture

class ScriptedDialogService;

namespace simplefixture {

// One line of a ticket typed in its window: printed item P1 (its last delivered price comes with
// it), the part, the quantity to produce, the prepress process, material M1 picked and its size
// typed (an empty width or length is left untyped), the material sheets.
struct TypedLine
{
    QString part, quantity, width, length, sheets;
};
// Opens a new ticket, picks customer C1, types `lines` as a person does and saves with "yes".
// Returns the stored ticket's number (empty when the save did not store it).
QString typeTicket(ScriptedDialogService &dlg, const QList<TypedLine> &lines);

} // namespace simplefixture
