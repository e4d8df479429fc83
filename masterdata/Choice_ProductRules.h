#pragma once
// Rules of the printed-item catalogues that need no window: item codes, the size texts of the
// common sizes, the checks before a new item is stored, deleting an item, and an item's
// finished-goods stock. All SQL binds its values.
#include <QDate>
#include <QString>
#include <QVariantMap>

namespace db {
class Connection;
class Query;
}

namespace printed {

// Which catalogue: a customer's items (Base_CpName) or the quotations' general one (Base_CpName1).
enum class Catalogue { Customer, General };

QString CatalogueTable(Catalogue c);

// The serial that follows the highest code: its last five characters (with "00000" in front)
// plus one, again as five digits. A missing or non-numeric code gives "00001"; after "99999"
// comes "00000".
QString NextSerial(const QString &highestCode);

// The code of a new item: customer id, "-", the date as "yyMMdd", "-", the serial that follows
// the customer's highest code (the general catalogue has no customer part).
QString NewItemCode(db::Connection &con, Catalogue c, const QString &customerId, const QDate &day);

// A number as plain text: 210 for 210.0, 44.4 for 44.4.
QString PlainNumber(double v);
// The displayed size of a common size: width*length, with *height when the height is not zero.
QString StyleText(double width, double length, double height);
// The machine size: fdbl2*fdbl1 when fdbl2 is not zero, else the material size.
QString MachineSizeText(double fdbl2, double fdbl1, double klWidth, double klLength);
// The material size fdblKlwidth*fdblKllength.
QString MaterialSizeText(double klWidth, double klLength);

// A size as typed: any full stop "。" becomes ".".
QString NormalizedSize(const QString &size);
// The size as the item grid shows it: the size, then "[" + common-size name + "]" when one is set.
QString ShownSize(const QString &size, const QString &sizeName);

// A new item as the panel holds it.
struct NewItem
{
    QString code;
    QString name;
    QString size;
    QString sizeName; // fstr3: the common size picked for the item
    QString unit;
    QString remark;
    QString sortId;
    QString customerId;   // customer catalogue only
    QString customerName; // customer catalogue only
};

// The first reason the item may not be stored, as the message to show; empty when it may.
QString CheckNewItem(db::Connection &con, Catalogue c, const NewItem &item);
// Stores the item (trimmed code and name, size with full stops replaced).
void InsertItem(db::Connection &con, Catalogue c, const NewItem &item);

// Whether the customer is frozen (FbitDongJie set).
bool CustomerFrozen(db::Connection &con, const QString &customerId);

// The reason why an item may not be deleted, empty when nothing refers to it: IsRecordInUse kind
// 13 on both editions (the server's delete guard of Base_CpName refuses the same uses).
QString ItemInUseReason(const QString &code);

// Deletes an item that nothing refers to: its opening-stock and stock rows, its sample picture
// and the item itself, in one transaction. Returns the in-use reason, without deleting
// anything, when something refers to it; empty after the delete.
QString DeleteItem(db::Connection &con, Catalogue c, const QString &code);

// Whether a category has items in the catalogue (its code exactly).
bool CategoryHasItems(db::Connection &con, Catalogue c, const QString &sortId);

// The statement that lists an item's stock per custom variant at the end of a day, with the
// columns fstrdefine and fdblqmsl: the server function on PostgreSQL, the same sums on SQLite.
QString ItemStockSql(db::Connection &con, QVariantMap &params, const QDate &day, const QString &code,
                     const QString &size);

} // namespace printed
