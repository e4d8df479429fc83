#pragma once
#include "platform/data/RowValues.h"
#include "platform/widgets/EditButtons.h"
#include "platform/widgets/SelectOption.h"
#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace db {
class DataSet;
class Field;
} // namespace db

namespace widgets {

class DataGrid;

// Markers the window designs put into a column's MaxWidth: they select the system's display
// formats (GridStyle) and right alignment. MoneyWithCurrency shows the amount, a blank and the
// row's currency text (currencyField).
enum class FormatMarker { None = 0, Money = 1000, Price = 1001, Quantity = 1002, Percent = 1003, MoneyWithCurrency = 1004 };
enum class FooterKind { None, Sum, Count, Text };
enum class SortMarker { None, Ascending, Descending };
// Columns whose field name is ROWNO show the record number, PICARR the row arrow picture
// (any letter case), whatever the dataset holds.
enum class ColumnKind { Data, RecordNumber, RowArrow };
// The row arrow picture (the skin's, else a drawn one); owner-drawn cells may show it too.
QImage RowArrowImage();
// The room a cell keeps before its text for the row arrow drawn at its left edge (textIndent).
int RowArrowRoom();

// One column of a DataGrid. Setters take effect at once on the grid that owns the column.
class GridColumn
{
public:
    enum class Change { Layout, Title, Look, Footer, Editing };

    GridColumn(DataGrid *grid, const QString &fieldName);

    DataGrid *grid() const { return m_grid; }

    QString fieldName() const { return m_fieldName; }
    void setFieldName(const QString &name);
    ColumnKind kind() const { return m_kind; }
    // The column's own name; the field name unless set. Layout storage keys use it.
    QString name() const { return m_name.isEmpty() ? m_fieldName : m_name; }
    void setName(const QString &name) { m_name = name; }

    // "upper|lower" gives a two-level title; neighbouring columns with the same upper text share one upper cell.
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QString upperTitle() const;
    QString lowerTitle() const;
    Qt::Alignment titleAlignment() const { return m_titleAlignment; }
    void setTitleAlignment(Qt::Alignment a);

    int width() const { return m_width; }
    void setWidth(int w);
    // A width the user chose (dragged, or read back from his stored layout): the grid never
    // fits such a column to its content, and the layout store keeps only such widths.
    bool hasUserWidth() const { return m_userWidth; }
    void setUserWidth(int w);
    bool isVisible() const { return m_visible; }
    void setVisible(bool v);
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool r);
    // 0 means by the field's type: numbers right, everything else left.
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment a);
    QColor color() const { return m_color; } // invalid: the grid's colour
    void setColor(const QColor &c);
    QColor fontColor() const { return m_fontColor; }
    void setFontColor(const QColor &c);
    // Pixels before the text of every cell, left free for a picture drawn there (the link arrow
    // of a bill number): the cells' text starts after them and the width fit counts them.
    int textIndent() const { return m_textIndent; }
    void setTextIndent(int pixels);

    // Numbers: "0.00", "#,##0.00", "0.00%"; dates: "yyyy-mm-dd" (Delphi letters are accepted).
    QString displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &f);
    FormatMarker formatMarker() const { return m_marker; }
    void setFormatMarker(FormatMarker m);
    // The designs' MaxWidth: 1000..1004 select a format marker, anything else clears it.
    void setMaxWidth(int maxWidth);
    QString currencyField() const { return m_currencyField; }
    void setCurrencyField(const QString &f);
    // MinWidth 10 in the designs marks a column that must be filled before saving.
    bool isRequired() const { return m_required; }
    void setRequired(bool r) { m_required = r; }
    void setMinWidth(int minWidth) { m_required = minWidth == 10; }
    // The access code of the per-user column control.
    int tag() const { return m_tag; }
    void setTag(int t) { m_tag = t; }

    // ---- footer ----
    FooterKind footerKind() const { return m_footerKind; }
    void setFooterKind(FooterKind k);
    QString footerText() const { return m_footerText; } // FooterKind::Text
    void setFooterText(const QString &t);
    QString footerFormat() const { return m_footerFormat; } // empty: the column's number format
    void setFooterFormat(const QString &f);
    QColor footerColor() const { return m_footerColor; } // invalid: the grid style's
    void setFooterColor(const QColor &c);
    QColor footerFontColor() const { return m_footerFontColor; }
    void setFooterFontColor(const QColor &c);
    Qt::Alignment footerAlignment() const { return m_footerAlignment; } // 0: as the column
    void setFooterAlignment(Qt::Alignment a);
    // A sum footer over quantities names the field that holds each row's unit: the sum shows only
    // while every row has the same unit (kilograms and sheets make no total). Unset, a column
    // with a quantity hook uses the hook's unit field, and any other quantity column the unit
    // column its grid shows (shownUnitField).
    QString footerUnitField() const;
    // The field of the unit column the grid shows for this quantity column: a visible column
    // titled as a unit ("单位", "辅助单位", "盘点|单位"; not "加工单位", which names a firm), the
    // auxiliary one for an auxiliary quantity, under the same upper title where there is one, the
    // nearest of several. Empty for a column that is no quantity (amounts, prices, rates) or
    // when the grid shows no unit for it.
    QString shownUnitField() const;
    // Whether a column holds quantities: by its format marker, else by its title (amounts,
    // prices, taxes, fees and rates are not quantities).
    bool isQuantityColumn() const;
    // Whether the column shows each row's unit of measure.
    bool isUnitColumn() const;
    void setFooterUnitField(const QString &field);

    // ---- editing ----
    QList<EditButton> editButtons() const { return m_buttons; }
    int addEditButton(const EditButton &b);
    void setEditButtons(const QList<EditButton> &buttons);
    // Fixed texts offered by the drop-down button. With pickListStoresIndex the field keeps the
    // text's position in the list (-1 for the empty first line) and cells show the text.
    QStringList pickList() const { return m_pickList; }
    void setPickList(const QStringList &items);
    bool pickListStoresIndex() const { return m_pickIndex; }
    void setPickListStoresIndex(bool on);
    bool pickListFirstEmpty() const { return m_pickFirstEmpty; }
    void setPickListFirstEmpty(bool on) { m_pickFirstEmpty = on; }
    bool pickListNewRecord() const { return m_pickNewRecord; }   // offers GridStyle::newRecordText last
    void setPickListNewRecord(bool on) { m_pickNewRecord = on; }
    int dropDownRows() const { return m_dropDownRows; }
    void setDropDownRows(int rows) { m_dropDownRows = rows; }
    int dropDownWidth() const { return m_dropDownWidth; } // 0: the cell's width
    void setDropDownWidth(int w) { m_dropDownWidth = w; }
    // The lines and width the user gave the text drop-down with its grip (kept with the layout).
    void setUserDropDownSize(int rows, int width)
    {
        m_dropDownRows = rows;
        m_dropDownWidth = width;
        m_userDropDownSize = true;
    }
    bool hasUserDropDownSize() const { return m_userDropDownSize; }
    // A drop-down grid over a dataset's rows. Choosing row r writes column i of r into the
    // field named by writeFields[i] (an empty or unknown name skips that column); without
    // writeFields the first column goes into this column's field.
    db::DataSet *dropDownDataSet() const { return m_dropDownData; }
    void setDropDownDataSet(db::DataSet *ds, const QStringList &writeFields = {}, int visibleColumns = 0);
    QStringList writeFields() const { return m_writeFields; }
    int dropDownVisibleColumns() const { return m_dropDownVisible; } // 0: all
    // The edit button's option as the window design sets it: a text option fills the pick list
    // (positions stored with isInteger, an empty first line, "新记录" last), a query option opens
    // its statement at every opening, ytPop and ytArr only tell the window (editButtonClicked).
    const WexSelectOption &selectOption() const { return m_option; }
    void setSelectOption(const WexSelectOption &option);
    // Whether the drop-down button opens a list or grid here (rather than telling the window).
    bool hasDropDown() const;
    // False: typing is refused in the cell (buttons and drop-downs still work).
    bool canInput() const { return m_canInput; }
    void setCanInput(bool on) { m_canInput = on; }
    // Flags (non-zero is true) drawn as tick boxes; a click or Space toggles them.
    bool checkBoxes() const { return m_checkBoxes; }
    void setCheckBoxes(bool on);

    SortMarker sortMarker() const { return m_sortMarker; }
    void setSortMarker(SortMarker m);

    // The text of a value in this column; a hook set by the window comes first.
    using TextHook = std::function<QString(int row, const QVariant &value)>;
    void setTextHook(TextHook hook);
    bool hasTextHook() const { return bool(m_textHook); }
    QString hookText(int row, const QVariant &v) const { return m_textHook(row, v); }
    // Says that the hook shows the value as a quantity, followed by the row's unit from
    // unitField when one is named ("137.50 kg"): exports then write the value as a number and
    // the unit apart, in the title or a column of its own.
    void setQuantityHook(const QString &unitField = {})
    {
        m_quantityHook = true;
        m_unitField = unitField;
    }
    bool hasQuantityHook() const { return m_quantityHook; }
    // Shows only the running tail of the value, the number its last `digits` characters read
    // (ShownTail); a filter on the column then compares what is shown. 0: the whole value.
    void setShownTail(int digits);
    int shownTail() const { return m_shownTail; }
    QString unitField() const { return m_unitField; }
    // Shows the value as a date in this Qt format ("yyyy-MM-dd", "yyyy-MM-dd hh:mm") on both
    // engines, whether the data holds a date or its text (SQLite); a value that is no date shows
    // as it is. Exports then write a date cell in that format.
    void showDateAs(const QString &qtFormat);
    // The format a date hook shows; empty: the column has none.
    QString dateHookFormat() const { return m_dateHookFormat; }

    // The number format of this column: the marker's, else the display format.
    QString numberFormat() const;
    // The format the column shows a value of the field in: its own, else the field's, else for
    // a fractional field the system's format of the column's kind by its title (money, price,
    // quantity); empty: the plain number.
    QString numberFormatFor(const db::Field *field) const;
    // Text of a value for display (field may be null: no field of that name).
    QString formatValue(const QVariant &v, const db::Field *field) const;
    // formatValue for a value as the dataset holds it, without a QVariant: texts share the
    // dataset's block, numbers and dates are written from the cell. False (nothing written) where
    // the cell takes the QVariant way: a pick list by index, a text in a number or date field, a
    // date on a day with a clock change, other kinds of value.
    bool formatCell(const db::RowValues::Cell &cell, const db::Field *field, QString *out) const;
    // Text of a value for the in-place editor: unformatted numbers, ISO dates, pick-list texts.
    QString editText(const QVariant &v, const db::Field *field) const;
    // The pick-list text of a stored index ("" when it names no line).
    QString pickText(const QVariant &v) const;
    Qt::Alignment effectiveAlignment(const db::Field *field) const;

private:
    QString dateFormatFor(const db::Field *field) const; // as a Qt format; empty: none
    friend class DataGrid;
    void changed(Change c);

    DataGrid *m_grid;
    QString m_fieldName;
    QString m_name;
    ColumnKind m_kind = ColumnKind::Data;
    QString m_title;
    Qt::Alignment m_titleAlignment = Qt::AlignCenter;
    int m_width = 64;
    bool m_userWidth = false;
    bool m_visible = true;
    bool m_readOnly = false;
    Qt::Alignment m_alignment;
    QColor m_color;
    QColor m_fontColor;
    QString m_displayFormat;
    FormatMarker m_marker = FormatMarker::None;
    QString m_currencyField;
    bool m_required = false;
    int m_tag = 0;
    FooterKind m_footerKind = FooterKind::None;
    QString m_footerText;
    QString m_footerFormat;
    QColor m_footerColor;
    QColor m_footerFontColor;
    Qt::Alignment m_footerAlignment;
    QString m_footerUnitField;
    int m_textIndent = 0;
    QList<EditButton> m_buttons;
    QStringList m_pickList;
    bool m_pickIndex = false;
    bool m_pickFirstEmpty = false;
    bool m_pickNewRecord = false;
    int m_dropDownRows = 7;
    int m_dropDownWidth = 0;
    bool m_userDropDownSize = false;
    db::DataSet *m_dropDownData = nullptr;
    QStringList m_writeFields;
    int m_dropDownVisible = 0;
    bool m_canInput = true;
    WexSelectOption m_option;
    bool m_checkBoxes = false;
    SortMarker m_sortMarker = SortMarker::None;
    TextHook m_textHook;
    bool m_quantityHook = false;
    int m_shownTail = 0;
    QString m_unitField;
    QString m_dateHookFormat;
};

} // namespace widgets
