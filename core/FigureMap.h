#pragma once
// The figures of a line or a header as a struct, read from and written to the bill's data set by
// a table of {field, member}: the rules compute on the struct, the table says where each figure
// is kept.
#include "platform/data/DataSet.h"
#include <QList>

namespace docform {

template<class T>
struct FigureField
{
    const char *field;
    double T::*member;
};
template<class T>
using FigureMap = QList<FigureField<T>>;

// The figures of `row` (the current row, from its edit buffer, when row is -1 or current); a null
// value reads 0.
template<class T>
T ReadFigures(const db::DataSet &d, const FigureMap<T> &map, int row = -1)
{
    T out{};
    const bool current = row < 0 || row == d.currentRow();
    for (const FigureField<T> &f : map) {
        const QString name = QLatin1String(f.field);
        const QVariant v = current ? d.value(name) : d.valueAt(row, d.fieldIndex(name));
        out.*f.member = v.isNull() ? 0.0 : v.toDouble();
    }
    return out;
}

// The figures into the current row, put into edit state first.
template<class T>
void WriteFigures(db::DataSet &d, const FigureMap<T> &map, const T &figures)
{
    if (!d.isEditing())
        d.edit();
    for (const FigureField<T> &f : map)
        d.setValue(QLatin1String(f.field), figures.*f.member);
}

} // namespace docform
