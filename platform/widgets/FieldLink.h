#pragma once
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <vector>

class QWidget;

namespace db {
class DataSet;
class Field;
} // namespace db

namespace widgets {

// The tie of a data-aware control to one field of a dataset: it tells the control when to show
// the field again (another row, a posted or cancelled edit, a reopen) and writes the control's
// value into the field, putting the dataset into edit state first as the classic controls did.
class FieldLink : public QObject
{
    Q_OBJECT
public:
    explicit FieldLink(QObject *parent = nullptr);
    ~FieldLink() override;

    void setDataSet(db::DataSet *ds);
    db::DataSet *dataSet() const;
    void setFieldName(const QString &name);
    QString fieldName() const { return m_name; }
    // Null while unbound, closed or when the dataset has no such field.
    db::Field *field() const;
    // The field's value on the current row; null without a row.
    QVariant value() const;
    // The field may be written now: the dataset is open and writable and the field is not read-only.
    bool canModify() const;
    // Writes into the field (dataset into edit state first). False when refused or failed (a
    // failure other than a handler's refusal is reported).
    bool write(const QVariant &v);
    bool isWriting() const { return m_writing; }

signals:
    // The control must show the field again.
    void changed();

private:
    void rebind();
    void onRowChanged(int row);

    QPointer<db::DataSet> m_ds;
    QString m_name;
    bool m_writing = false;
    std::vector<QMetaObject::Connection> m_conns;
};

// Background of an edit: the explicit colour, else the editable colour while the control can be
// changed and the disabled colour while it cannot.
void applyEditColor(QWidget *w, const QColor &explicitColor, bool editable);

} // namespace widgets
