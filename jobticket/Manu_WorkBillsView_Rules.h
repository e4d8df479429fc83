#pragma once
// What the job ticket preview reads: the six datasets its template prints, by their report
// names, and the sample picture of the ticket's first printed item. Every value is bound.
#include <QByteArray>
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
