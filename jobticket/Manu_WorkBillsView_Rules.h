#pragma once
// What the job ticket preview reads: the six datasets its template prints, by their report
// names, and the sample picture of the ticket's first printed item. Every value is bound.
#include <QByteArray>
#include <QDateTime>
#include <QStringList>
#include <QList>
#include <QString>

namespace db {
class Connection;
}

namespace ticketpreview {

struct Source
{
    QString name; // the template's data source
    QString sql;  // binds :gzd
};

// In the order they are opened: prepress, printing and post-press rows, material lines, the
// master row, the product lines.
const QList<Source> &Sources();

// The sample card picture of a printed item; empty when the item has no card or no picture.
QByteArray CardPicture(db::Connection &con, const QString &productId);

// The fixed template and the placeholder picture, relative to the program folder.
QString TemplateFile();
QString PlaceholderFile();

} // namespace ticketpreview

namespace samplecard {

// The sample card of a printed item (Base_CpNameDetail1, one per item).
struct Card
{
    QString productId, productName, productStyle, customerId, customerName;
    QString accessory;   // fstr1
    QString memo;        // fstr2
    QString cutSize;     // fstr3
    double pieces = 0;   // fdbl2, "拼数"
    QString processes;   // fstrGx
    QString materialId, materialName;
    QDateTime sampleSent; // fdatSydate; invalid: none
    QDateTime madeAt;
    QString madeBy;
};

// The card of the item; false when it has none.
bool Load(db::Connection &con, const QString &productId, Card *card, QByteArray *picture);
// Writes the card: a new one inserted, an existing one updated. The picture is written only
// when given (not empty), so a card saved without loading one keeps what it had.
void Save(db::Connection &con, const Card &card, bool isNew, const QByteArray &picture);
// The post-press text: each process name followed by ",".
QString JoinProcesses(const QStringList &names);

} // namespace samplecard
