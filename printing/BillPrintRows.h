#pragma once
// The rows a bill prints under its lines, beside its header ("Master") and its lines ("Detail"):
// a quotation's processes and parts per line, a job ticket's prepress, printing and post-press
// rows. Each is a statement of the bill's number (:bill); the layout links its rows to a line.
#include <QList>
#include <QPair>
#include <QString>

struct LineRowsPrint
{
    QString detailDetail;  // the "DetailDetail" dataset
    QString detailDetail2; // the "DetailDetail2" dataset
    // Further rows of the bill its layouts print in sections of their own, by dataset name (a
    // job ticket's prepress, printing and post-press rows and its materials).
    QList<QPair<QString, QString>> sections;
    bool isEmpty() const { return detailDetail.isEmpty() && detailDetail2.isEmpty() && sections.isEmpty(); }
};

// The statements for a bill type, by its key field; empty where the bill prints its lines alone.
LineRowsPrint LineRowsOf(const QString &keyField);

// A job ticket's post-press rows that name a material; onePart: only those of the part bound
// as :part with :partPrefix (PartPrefixPattern) (a row's part is its part text up to the first "-").
QString PostPressMaterialsSql(bool onePart);
QString PartPrefixPattern(const QString &part);

// A job ticket's parts as they print (the ticket's number bound as :bill), each with the colours
// it prints in (fstrPressColours).
QString TicketPartsPrintSql();
