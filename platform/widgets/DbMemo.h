/*
 * Ties a plain-text edit to one dataset field: a change of the link runs reload to bring the
 * field's text in, and an edit runs onTextChanged to write it out.
 */
#pragma once
#include "platform/widgets/FieldLink.h"
#include <QPlainTextEdit>

namespace widgets {

// A data-aware multi-line text; every change is written into the field.
class DbMemo : public QPlainTextEdit
{
    Q_OBJECT
    Q_PROPERTY(int tag READ tag WRITE setTag)
    Q_PROPERTY(QString dataField READ dataField WRITE setDataField)
public:
    explicit DbMemo(QWidget *parent = nullptr);

    void setDataSet(db::DataSet *ds) { m_link.setDataSet(ds); }
    db::DataSet *dataSet() const { return m_link.dataSet(); }
    void setDataField(const QString &name) { m_link.setFieldName(name); }
    QString dataField() const { return m_link.fieldName(); }
    db::Field *field() const { return m_link.field(); }
    int tag() const { return m_tag; }
    void setTag(int t) { m_tag = t; }
    void setColor(const QColor &c);
    QColor color() const { return m_color; }
    QString text() const { return toPlainText(); }
    // Does nothing without a dataset or when the text is already the same, so the echo of a write
    // does not reset the cursor.
    void reload();

protected:
    void changeEvent(QEvent *e) override;

private:
    void onTextChanged();
    void updateColor();

    FieldLink m_link;
    int m_tag = 0;
    QColor m_color;
    // True while reload sets the text, so that onTextChanged does not write it back.
    bool m_loading = false;
};

} // namespace widgets
