#pragma once
#include "platform/widgets/EditButtons.h"
#include "platform/widgets/FieldLink.h"
#include <QLineEdit>

namespace widgets {

// Common part of the single-line data-aware edits: bound to a dataset and a field name, it shows
// the field of the current row (the display text, or the editing text while focused), writes
// every keystroke that reads as a value into the field (putting the dataset into edit state),
// and colours itself by whether it can be changed. Unbound, it is a plain edit.
class DbEditBase : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(int tag READ tag WRITE setTag)
    Q_PROPERTY(QString dataField READ dataField WRITE setDataField)
public:
    explicit DbEditBase(QWidget *parent = nullptr);

    void setDataSet(db::DataSet *ds);
    db::DataSet *dataSet() const { return m_link.dataSet(); }
    void setDataField(const QString &name);
    QString dataField() const { return m_link.fieldName(); }
    db::Field *field() const { return m_link.field(); }
    FieldLink *link() { return &m_link; }
    const FieldLink *link() const { return &m_link; }

    // The designs' Tag (1: never editable, 3: editable on a closed bill); the windows read it.
    int tag() const { return m_tag; }
    void setTag(int t) { m_tag = t; }
    // An explicit background; invalid returns to the editable and disabled colours.
    void setColor(const QColor &c);
    QColor color() const { return m_color; }
    // False: typed keys are dropped; buttons and their shortcuts still work.
    void setCanInput(bool on) { m_canInput = on; }
    bool canInput() const { return m_canInput; }
    int addEditButton(const EditButton &button);
    QList<EditButton> editButtons() const { return m_buttons; }
    // Shows the field again, dropping what was typed.
    void reload();

signals:
    void editButtonClicked(int index);

protected:
    // The text shown for the field's current value.
    virtual QString fieldText(bool editing) const;
    // The value a typed text stands for; false while it does not read yet (then nothing is
    // written while typing; at the end the text itself goes to the field, which refuses it).
    virtual bool parseText(const QString &text, QVariant *out) const;
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void changeEvent(QEvent *e) override;
    void updateColor();

private:
    void onLinkChanged();
    void onTextEdited(const QString &text);

    FieldLink m_link;
    int m_tag = 0;
    QColor m_color;
    bool m_canInput = true;
    bool m_typed = false;
    int m_typedRow = -1;
    QList<EditButton> m_buttons;
};

// The data-aware edit.
class DbEdit : public DbEditBase
{
    Q_OBJECT
public:
    explicit DbEdit(QWidget *parent = nullptr) : DbEditBase(parent) {}
};

} // namespace widgets
