#pragma once
// The picker: a searchable, sortable grid over one query from which the caller takes the current
// record, or the ticked rows, after the user confirmed with OK. A derived picker creates its
// query, binds SelSrc to it, adds the grid's columns, sets PickerSQL (with PickerParams for its
// values) and FindField in its constructor, and then calls FormCreate().
//
// The find edit filters in the program: the typed text is matched as a substring of the search
// field's text (or of the code field's), or as a number on a number field, so no typed character
// reaches an SQL text.
#include "core/CaptionBarSkin.h"
#include <QDialog>
#include <QVariantMap>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class TDataSource;
namespace db {
class DataSet;
}
namespace widgets {
class DataGrid;
}

class TVazozodarir_FormatSelFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TVazozodarir_FormatSelFrm(QWidget *parent = nullptr);
    ~TVazozodarir_FormatSelFrm() override;

    // ---- components (objectName = member name) ----
    QFrame *Panel1 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    widgets::DataGrid *SelGrd = nullptr;
    TDataSource *SelSrc = nullptr;
    QFrame *Panel2 = nullptr;
    QPushButton *BtnOk = nullptr;
    QPushButton *CancelBtn = nullptr;
    QPushButton *NewBtn = nullptr; // no action here; Esc presses it

    // ---- fields set by the derived picker ----
    QString PickerSQL;
    QVariantMap PickerParams;
    QString FindField;
    // A second field the find text is matched in (the record's code), as in FindField; the
    // rows are then searched in the program, every row read.
    QString CodeField;
    ::SavedBounds SavedBounds;
    ::CaptionBarParts CaptionBarParts;

    // The picker's query (SelSrc's dataset).
    db::DataSet *dataSet() const;

    // ---- operations ----
    void FormCreate();
    // Clears the search and the ticks and reloads the query.
    void FormShow();
    // Filters the rows by the find text (an empty or blank text shows all).
    void Edit1Change();
    // Enter in the find box: takes the found (highlighted) record when text was typed, else
    // goes into the list.
    void FindBoxReturn();
    void SelGrdTitleClick(int column);

    // The ticked rows' values of a field, in the order shown; empty when nothing is ticked.
    QVariantList tickedValues(const QString &field) const;
    // Opens the query on the statement, and while the user sees only some customers (客户查看权限)
    // again on its rows of those customers (and of none) when it lists a customer column: no
    // picker offers what the customer picker hides.
    static void OpenVisibleRows(db::DataSet &ds, const QString &sql, const QVariantMap &params);

protected:
    virtual void onFormCreate() {}
    virtual void onFormShow() {}

    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildComponents();
    bool m_created = false;
    bool m_setUp = false;
};

// Runs a registered picker modally: its dataset on the chosen record when the user confirmed one,
// else nullptr.
db::DataSet *PickRegistered(const QString &className);
// What PickRegistered answers for a code typed instead of picked: the picker's own rows, read
// without showing it, on the row whose `keyField` is `code`; nullptr when no row is.
db::DataSet *PickRegisteredByCode(const QString &className, const QString &keyField, const QString &code);
