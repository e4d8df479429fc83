#pragma once
// The rows a bill prints under its lines, beside its header ("Master") and its lines ("Detail"):
// a quotation's processes and parts per line, a job ticket's prepress, printing and post-press
// rows. Each is a statement of the bill's number (:bill); the layout links its rows to a line.
#include <QString>

struct LineRowsPrint
{
    QString detailDetail;  // the "DetailDetail" dataset
    QString detailDetail2; // the "DetailDetail2" dataset
    bool isEmpty() const { return detailDetail.isEmpty() && detailDetail2.isEmpty(); }
};

// The statements for a bill type, by its key field; empty where the bill prints its lines alone.
LineRowsPrint LineRowsOf(const QString &keyField);
