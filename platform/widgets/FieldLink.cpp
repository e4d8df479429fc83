/*
 * Keeps a control in step with one field of a dataset. The dataset's signals come in through the
 * connections made by rebind() and go out as changed(), on which the control reads value() again.
 * The way back is write(), which raises m_writing so that the link does not answer its own change.
 * A separate helper colours an edit's background.
 */
#include "platform/widgets/FieldLink.h"
#include "platform/data/DataSet.h"
#include "platform/data/DbError.h"
#include "platform/widgets/GridStyle.h"
#include "platform/widgets/UiErrors.h"
#include <QScopedValueRollback>
#include <QWidget>

namespace widgets {

FieldLink::FieldLink(QObject *parent) : QObject(parent) {}

FieldLink::~FieldLink()
{
    for (auto &c : m_conns)
        disconnect(c);
}

db::DataSet *FieldLink::dataSet() const
{
    return m_ds.data();
}

void FieldLink::setDataSet(db::DataSet *ds)
{
    if (ds == m_ds)
        return;
    m_ds = ds;
    rebind();
}

void FieldLink::setFieldName(const QString &name)
{
    m_name = name;
    emit changed();
}

// Old connections go first, so a dataset left behind can no longer trigger changed(). The last
// emit runs for a null dataset too, which lets the control clear itself.
void FieldLink::rebind()
{
    for (auto &c : m_conns)
        disconnect(c);
    m_conns.clear();
    if (db::DataSet *ds = m_ds.data()) {
        auto reload = [this] {
            if (!m_writing)
                emit changed();
        };
        m_conns.push_back(connect(ds, &db::DataSet::currentChanged, this, reload));
        m_conns.push_back(connect(ds, &db::DataSet::rowsReset, this, reload));
        m_conns.push_back(connect(ds, &db::DataSet::stateChanged, this, reload));
        m_conns.push_back(connect(ds, &db::DataSet::rowChanged, this, &FieldLink::onRowChanged));
        m_conns.push_back(connect(ds, &QObject::destroyed, this, [this] { emit changed(); }));
    }
    emit changed();
}

void FieldLink::onRowChanged(int row)
{
    if (!m_writing && m_ds && row == m_ds->currentRow())
        emit changed();
}

db::Field *FieldLink::field() const
{
    if (!m_ds || !m_ds->isActive() || m_name.isEmpty())
        return nullptr;
    return m_ds->findField(m_name);
}

QVariant FieldLink::value() const
{
    const db::Field *f = field();
    // Without rows there is nothing to read, unless a row is being edited.
    if (!f || (m_ds->isEmpty() && !m_ds->isEditing()))
        return {};
    return f->value();
}

bool FieldLink::canModify() const
{
    const db::Field *f = field();
    return f && !m_ds->isReadOnly() && !f->readOnly() && f->kind() == db::Field::Kind::Data;
}

bool FieldLink::write(const QVariant &v)
{
    db::Field *f = field();
    if (!f || !canModify())
        return false;
    // Reset on every way out, also by exception. Without it edit() and setValue() could make the
    // control reload while its value is being written.
    QScopedValueRollback guard(m_writing, true);
    db::DataSet *ds = m_ds.data();
    // A refused edit() leaves by exception, so setValue() is not reached outside edit state.
    return guarded([&] {
        if (!ds->isEditing() && !ds->edit())
            throw db::Abort();
        f->setValue(v);
    });
}

void applyEditColor(QWidget *w, const QColor &explicitColor, bool editable)
{
    const ControlStyle &s = ControlStyle::shared();
    const QColor c = explicitColor.isValid() ? explicitColor : (editable ? s.editableColor : s.disabledEditColor);
    QPalette pal = w->palette();
    // Setting a palette makes Qt send a change event, so an unchanged colour stops here.
    if (pal.color(QPalette::Active, QPalette::Base) == c && pal.color(QPalette::Disabled, QPalette::Base) == c)
        return;
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, QPalette::Base, c);
    w->setPalette(pal);
}

} // namespace widgets
