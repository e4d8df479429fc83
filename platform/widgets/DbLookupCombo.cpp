/*
 * Keeps the combo's current row and the key in the linked field in step, in both directions. A
 * change of the link, a reset of the list model or a new key field or list field runs reload,
 * which finds the key with rowOfKey and selects that row, or none. A choice by the user runs
 * onActivated, which writes the chosen row's key through the link. Combo indexes serve directly as
 * row numbers of the list dataset.
 */
#include "platform/widgets/DbLookupCombo.h"
#include "platform/data/DataSet.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/GridColumn.h"
#include <QAbstractItemView>
#include <QScopedValueRollback>

namespace widgets {

DbLookupCombo::DbLookupCombo(QWidget *parent) : QComboBox(parent)
{
    m_listModel = new DataGridModel(this);
    m_listModel->setReadOnly(true);
    // setListField names column 0 without checking for it, so this column has to exist from the
    // start.
    m_listModel->insertColumn(0, std::make_unique<GridColumn>(nullptr, QString()));
    setModel(m_listModel);
    setModelColumn(0);
    connect(&m_link, &FieldLink::changed, this, &DbLookupCombo::reload);
    // Qt emits activated only for a choice by the user, not for setCurrentIndex, so the selection
    // made by reload is not written back to the field.
    connect(this, &QComboBox::activated, this, &DbLookupCombo::onActivated);
    connect(m_listModel, &QAbstractItemModel::modelReset, this, &DbLookupCombo::reload);
    updateColor();
}

DbLookupCombo::~DbLookupCombo() = default;

void DbLookupCombo::setColor(const QColor &c)
{
    m_color = c;
    updateColor();
}

void DbLookupCombo::updateColor()
{
    applyEditColor(this, m_color, isEnabled());
    QPalette pal = palette();
    pal.setColor(QPalette::Button, pal.color(QPalette::Base));
    setPalette(pal);
}

void DbLookupCombo::changeEvent(QEvent *e)
{
    QComboBox::changeEvent(e);
    if (e->type() == QEvent::EnabledChange)
        updateColor();
}

void DbLookupCombo::setListSource(db::DataSet *list)
{
    m_listModel->setDataSet(list);
    reload();
}

db::DataSet *DbLookupCombo::listSource() const
{
    return m_listModel->dataSet();
}

void DbLookupCombo::setKeyField(const QString &name)
{
    m_keyField = name;
    reload();
}

void DbLookupCombo::setListField(const QString &name)
{
    m_listField = name;
    m_listModel->column(0)->setFieldName(name);
    m_listModel->resolveFields();
    reload();
}

// Each row is compared as text, then as a number when the key reads as one: key "7" misses "7.0"
// as text, but both read as 7 and the row matches. The first matching row wins; an inactive list,
// a null key or an unknown key field gives -1.
int DbLookupCombo::rowOfKey(const QVariant &key) const
{
    const db::DataSet *list = listSource();
    if (!list || !list->isActive() || !key.isValid() || key.isNull())
        return -1;
    const int ki = list->fieldIndex(m_keyField);
    if (ki < 0)
        return -1;
    const QString k = key.toString();
    bool numeric = false;
    const double kd = k.toDouble(&numeric);
    for (int r = 0, n = list->recordCount(); r < n; ++r) {
        const QVariant v = list->valueAt(r, ki);
        if (v.toString() == k)
            return r;
        if (numeric) {
            bool ok = false;
            const double d = v.toString().toDouble(&ok);
            if (ok && d == kd)
                return r;
        }
    }
    return -1;
}

QVariant DbLookupCombo::keyValue() const
{
    const db::DataSet *list = listSource();
    const int ki = list ? list->fieldIndex(m_keyField) : -1;
    if (ki < 0 || currentIndex() < 0)
        return {};
    return list->valueAt(currentIndex(), ki);
}

void DbLookupCombo::reload()
{
    if (m_loading)
        return;
    QScopedValueRollback guard(m_loading, true);
    setCurrentIndex(rowOfKey(m_link.value()));
}

void DbLookupCombo::onActivated(int row)
{
    const db::DataSet *list = listSource();
    const int ki = list ? list->fieldIndex(m_keyField) : -1;
    if (m_loading || ki < 0 || !m_link.field())
        return;
    // The combo already shows the chosen row here, so a refused write has to select the field's
    // own row again.
    if (!m_link.write(list->valueAt(row, ki)))
        reload();
}

void DbLookupCombo::showPopup()
{
    view()->setMinimumWidth(std::max(width(), m_dropWidth));
    QComboBox::showPopup();
}

} // namespace widgets
