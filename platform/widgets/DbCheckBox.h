#pragma once
#include "platform/widgets/FieldLink.h"
#include <QCheckBox>

namespace widgets {

// A data-aware check box. Without values of its own it shows a flag (non-zero is ticked) and
// writes true or false, which the dataset stores as the engine's flag values.
class DbCheckBox : public QCheckBox
{
    Q_OBJECT
    Q_PROPERTY(int tag READ tag WRITE setTag)
    Q_PROPERTY(QString dataField READ dataField WRITE setDataField)
public:
    explicit DbCheckBox(QWidget *parent = nullptr);
    explicit DbCheckBox(const QString &text, QWidget *parent = nullptr);

    void setDataSet(db::DataSet *ds) { m_link.setDataSet(ds); }
    db::DataSet *dataSet() const { return m_link.dataSet(); }
    void setDataField(const QString &name) { m_link.setFieldName(name); }
    QString dataField() const { return m_link.fieldName(); }
    db::Field *field() const { return m_link.field(); }
    int tag() const { return m_tag; }
    void setTag(int t) { m_tag = t; }
    // The values written for ticked and unticked (invalid: true and false).
    void setValues(const QVariant &checked, const QVariant &unchecked);
    void reload();

private:
    void onClicked(bool checked);

    FieldLink m_link;
    int m_tag = 0;
    QVariant m_checkedValue;
    QVariant m_uncheckedValue;
};

} // namespace widgets
