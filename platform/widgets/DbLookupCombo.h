#pragma once
#include "platform/widgets/FieldLink.h"
#include <QComboBox>

namespace widgets {

class DataGridModel;

// A data-aware lookup combo: the edited field holds a key; the box shows the list field of the
// list dataset's row with that key and offers the list dataset's rows to choose from. Choosing
// writes the row's key into the field.
class DbLookupCombo : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(int tag READ tag WRITE setTag)
    Q_PROPERTY(QString dataField READ dataField WRITE setDataField)
public:
    explicit DbLookupCombo(QWidget *parent = nullptr);
    ~DbLookupCombo() override;

    void setDataSet(db::DataSet *ds) { m_link.setDataSet(ds); }
    db::DataSet *dataSet() const { return m_link.dataSet(); }
    void setDataField(const QString &name) { m_link.setFieldName(name); }
    QString dataField() const { return m_link.fieldName(); }
    db::Field *field() const { return m_link.field(); }
    int tag() const { return m_tag; }
    void setTag(int t) { m_tag = t; }
    void setColor(const QColor &c);

    void setListSource(db::DataSet *list);
    db::DataSet *listSource() const;
    void setKeyField(const QString &name);
    QString keyField() const { return m_keyField; }
    void setListField(const QString &name);
    QString listField() const { return m_listField; }
    void setDropDownRows(int rows) { setMaxVisibleItems(std::max(1, rows)); }
    void setDropDownWidth(int w) { m_dropWidth = w; } // 0: the box's width
    // The key of the shown row (null when none).
    QVariant keyValue() const;
    void reload();

    void showPopup() override;

protected:
    void changeEvent(QEvent *e) override;

private:
    void onActivated(int row);
    void updateColor();
    int rowOfKey(const QVariant &key) const;

    FieldLink m_link;
    DataGridModel *m_listModel;
    QString m_keyField;
    QString m_listField;
    int m_tag = 0;
    QColor m_color;
    int m_dropWidth = 0;
    bool m_loading = false;
};

} // namespace widgets
