#pragma once
// What a window filled into a new bill by itself (number, dates, maker, blank lines), kept so that
// closing the bill can tell whether anybody changed it since: a bill nobody typed into closes
// without asking.
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include <QList>
#include <QVariantList>

namespace filledin {

inline QVariantList RowValues(const db::DataSet &ds, int row)
{
    QVariantList values;
    values.reserve(ds.fieldCount());
    for (int f = 0; f < ds.fieldCount(); ++f)
        values << ds.valueAt(row, f);
    return values;
}

// The current record's values, edits not yet posted included.
inline QVariantList CurrentValues(const db::DataSet &ds)
{
    QVariantList values;
    values.reserve(ds.fieldCount());
    for (int f = 0; f < ds.fieldCount(); ++f)
        values << ds.field(f)->value();
    return values;
}

// A header's current record and every row of the bill's row sets (lines, processes).
struct Snapshot
{
    QVariantList header;
    QList<QList<QVariantList>> rows;
    bool taken = false;

    static Snapshot of(const db::DataSet &header, const QList<const db::DataSet *> &rowSets)
    {
        Snapshot s;
        s.header = CurrentValues(header);
        for (const db::DataSet *set : rowSets) {
            QList<QVariantList> rows;
            if (set && set->isActive()) {
                for (int r = 0; r < set->recordCount(); ++r)
                    rows << RowValues(*set, r);
            }
            s.rows << rows;
        }
        s.taken = true;
        return s;
    }
    // Whether the sets hold just what was taken: no row being edited, no value changed.
    bool unchanged(const db::DataSet &header, const QList<const db::DataSet *> &rowSets) const
    {
        if (!taken)
            return false;
        for (const db::DataSet *set : rowSets) {
            if (set && set->isEditing())
                return false;
        }
        const Snapshot now = of(header, rowSets);
        return now.header == this->header && now.rows == rows;
    }
};

} // namespace filledin
