#pragma once
// Small pieces the document windows share: a child named for lookups and tests, a header edit
// bound to a field, a header or line figure (an empty value counts 0), a trimmed text, and the
// short form of a bill number, a line-grid column, and a function run on every key release in a
// widget.
#include "platform/data/DataSet.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbEdit.h"
#include <QEvent>
#include <QString>
#include <functional>

namespace docfields {

template<class T>
T *named(T *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// A header edit named name, showing field; tag says when it may be edited (1 never, 0 while the
// bill is open, 3 always).
inline widgets::DbEdit *fieldEdit(QWidget *parent, const char *name, const char *field, int tag)
{
    auto *e = named(new widgets::DbEdit(parent), name);
    e->setDataField(QLatin1String(field));
    e->setTag(tag);
    return e;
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

// A line-grid column: tag (default visibility and access class) and read-only as given.
inline widgets::GridColumn *lineColumn(widgets::DataGrid *g, const char *field, const char *title, int width, int tag,
                                       bool readOnly)
{
    widgets::GridColumn *c = g->addColumn(QLatin1String(field), QString::fromUtf8(title), width);
    c->setTag(tag);
    c->setReadOnly(readOnly);
    return c;
}

// Calls `f` on every key release in `w` (the document windows recompute as the user types).
class KeyUpFilter : public QObject
{
public:
    KeyUpFilter(QObject *parent, std::function<void()> f) : QObject(parent), m_f(std::move(f)) {}
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::KeyRelease)
            m_f();
        return false;
    }

private:
    std::function<void()> m_f;
};

inline void onKeyUp(QWidget *w, std::function<void()> f)
{
    w->installEventFilter(new KeyUpFilter(w, std::move(f)));
}

} // namespace docfields
