#pragma once
#include "platform/widgets/FieldLink.h"
#include "platform/widgets/SelectOption.h"
#include <QPointer>
#include <QComboBox>

namespace widgets {

class DropDownGrid;
class DropDownList;

// A data-aware combo box over fixed items. The field keeps the chosen item's text, or its key
// (keyItems) when keys are given; typed text is written as it is typed (unless canInput is off).
class DbComboBox : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(int tag READ tag WRITE setTag)
    Q_PROPERTY(QString dataField READ dataField WRITE setDataField)
public:
    explicit DbComboBox(QWidget *parent = nullptr);

    void setDataSet(db::DataSet *ds) { m_link.setDataSet(ds); }
    db::DataSet *dataSet() const { return m_link.dataSet(); }
    void setDataField(const QString &name) { m_link.setFieldName(name); }
    QString dataField() const { return m_link.fieldName(); }
    db::Field *field() const { return m_link.field(); }
    int tag() const { return m_tag; }
    void setTag(int t) { m_tag = t; }
    void setColor(const QColor &c);

    void setItems(const QStringList &items);
    QStringList items() const;
    void setKeyItems(const QStringList &keys);
    QStringList keyItems() const { return m_keys; }
    // Lines shown without scrolling.
    void setDropDownRows(int rows) { setMaxVisibleItems(std::max(1, rows)); }
    int dropDownRows() const { return maxVisibleItems(); }
    // -1: fitted to the items' texts; 0: the box's width; otherwise that width (never narrower than the box).
    void setDropDownWidth(int w) { m_dropWidth = w; }
    int dropDownWidth() const { return m_dropWidth; }
    // False: no typing (the drop-down and the mouse still work).
    void setCanInput(bool on) { m_canInput = on; }
    bool canInput() const { return m_canInput; }
    QString text() const { return currentText(); }
    // The value the field gets for the shown text (its key when keys are given; with an integer
    // option the text's position in the option's lines, "-1" when it is none of them).
    QVariant value() const;
    // Assigns a value as windows do: with an integer option its text is replaced by its position
    // among the option's lines ("-1" when it is none of them) before it is stored.
    void setValue(const QVariant &v);

    // The edit button's option as the window design sets it: a text option offers its lines
    // (an empty one first with isFistEmpty; positions stored with isInteger), a query option
    // opens its statement at every opening and writes the chosen row's columns, ytPop and ytArr
    // open nothing and send buttonClicked.
    const WexSelectOption &selectOption() const { return m_option; }
    void setSelectOption(const WexSelectOption &option);
    DropDownGrid *queryDropDown() const;
    // The text option's list (with its size grip), once it was opened.
    DropDownList *textDropDown() const;
    void reload();

    void showPopup() override;

signals:
    // A ytPop or ytArr button was pressed (the window opens its own picker).
    void buttonClicked();
    // Around a query drop-down: before it opens, and after it closes (accepted or not).
    void dropDown();
    void closeUp(bool accepted);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void onActivated(int index);
    void onTextEdited(const QString &text);
    void updateColor();
    void openQueryDropDown();
    void acceptQueryDropDown();
    void openTextDropDown();
    void acceptTextDropDown(int index);
    int popupWidth() const;

    FieldLink m_link;
    QStringList m_keys;
    int m_tag = 0;
    QColor m_color;
    int m_dropWidth = 0;
    bool m_canInput = true;
    bool m_loading = false;
    WexSelectOption m_option;
    QPointer<DropDownGrid> m_dropGrid;
    QPointer<DropDownList> m_textList;
    bool m_textChosen = false;
    QPointer<db::DataSet> m_optionRows;
};

} // namespace widgets
