/*
 * Turns the picker's ticked values, which come as one column per field, into one map per row,
 * adding rows whenever a column is longer than the list so far.
 */
#include "core/PickerRows.h"
#include "core/FormatSelFrm.h"

QList<QVariantMap> TickedPickerRows(const TVazozodarir_FormatSelFrm &picker, const QStringList &fields)
{
    QList<QVariantMap> rows;
    for (const QString &field : fields) {
        const QVariantList values = picker.tickedValues(field);
        for (int i = 0; i < values.size(); ++i) {
            if (rows.size() <= i)
                rows.append(QVariantMap());
            rows[i].insert(field.toLower(), values.at(i));
        }
    }
    return rows;
}
