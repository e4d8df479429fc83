#pragma once
// Small readers the document windows share: a child named for lookups and tests, a header or line
// figure (an empty value counts 0), a trimmed text, and the short form of a bill number.
#include "platform/data/DataSet.h"
#include <QString>

namespace docfields {

template<class T>
T *named(T *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

inline double num(const db::DataSet &ds, const QString &field)
{
    const QVariant v = ds.value(field);
    return v.isNull() ? 0.0 : v.toDouble();
}

inline double num(const db::DataSet &ds, const char *field)
{
    return num(ds, QLatin1String(field));
}

inline QString str(const db::DataSet &ds, const char *field)
{
    return ds.value(QLatin1String(field)).toString().trimmed();
}

// The last six characters of a bill number read as a number ("000123" gives "123").
inline QString shortBillNumber(const QString &no)
{
    bool ok = false;
    const qlonglong n = no.trimmed().right(6).toLongLong(&ok);
    return ok ? QString::number(n) : no.trimmed().right(6);
}

} // namespace docfields
