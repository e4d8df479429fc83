#pragma once
// Staff (clerkinfo), the company header (Base_CompanyInfo) and common sizes (Base_Style): the
// checks before a post and a delete, the choice lists of the staff card, the company row's code
// and the shared datasets the lists and cards edit together. No widget.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace db {
class Connection;
class DataSet;
class Query;
}

namespace staff {

// The first failed check of a staff row about to be posted; empty when it may be posted.
QString ClerkCheckMessage(db::Connection &con, db::DataSet &ds);
// Why a staff member may not be deleted: piece-work reported for him, or a document or record
// naming him (customer, quotation, order, delivery note, job ticket, return, invoice, receipt or
// payment, purchase or outsourcing receipt, requisition, count, inside-cooperation note, supplier's
// buyer, the salesman list); empty when he may. The uses are the view MasterDataUse, which the
// server's delete guard of clerkinfo reads too.
QString ClerkDeleteRefusal(db::Connection &con, const QString &clerkId);
// Installs both checks on a staff dataset (the messages are shown and the action aborted); a
// delete that may go asks first.
void InstallClerkRules(db::DataSet &ds);

// The card's choice lists, refilled each time it is shown.
QStringList Departments(db::Connection &con);
QStringList Positions(db::Connection &con);
QStringList WorkAssignments(db::Connection &con);

// The simple edition's card picks department, position and work assignment from drop-down grids
// (name, code) ending with "新增", which opens the code table the list reads.
struct CodeList
{
    const char *field;     // the staff column the chosen name goes to
    const char *sql;       // the drop-down's rows: name, code
    const char *table;     // the code table behind it
    const char *title;     // its editor's caption
    const char *nameField;
    const char *idField;
};
enum SimpleList { DepartList, PositionList, WorkList, SimpleListCount };
const CodeList &SimpleCodeList(int list);

// A photo: the bytes when they are a picture this program reads and not larger than
// MaxPhotoBytes; otherwise empty with the reason in *why.
inline constexpr qint64 MaxPhotoBytes = 2 * 1024 * 1024;
QByteArray ReadPhoto(const QString &path, QString *why);
// Where "上传照片>>" asks for the file (tests replace it); empty: cancelled. The staff window's
// file holds these two: the chooser is a file dialog.
void SetPhotoFileChooser(std::function<QString()> chooser);
QString ChoosePhotoFile();

// The one staff dataset of the program ("select * from clerkinfo order by fstrzw"), with its
// rules; the list and the card share its current row.
db::Query *ClerkDataSet();
// Drops it (a connection closed: tools and tests).
void ReleaseClerkDataSet();

} // namespace staff

namespace corpinfo {

// Company header: the first row of Base_CompanyInfo.
QString ListSql();
// The first failed check of the company row; empty when it may be posted.
QString CheckMessage(db::DataSet &ds);
// Inserts a company row with the next five-digit code drawn in the transaction of the insert
// (the row itself is written by the dataset's post). Throws a DbError past 99999.
QString NextCode(db::Connection &con);

} // namespace corpinfo
