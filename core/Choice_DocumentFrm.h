#pragma once
// The document pickers: the earlier bills a document is pulled from above and, for members with
// lines, the lines of the current bill below; the user ticks bills or lines (or takes one row),
// searches, relists by a radio, and confirms. Every member is one description
// (DocumentPickerMember) of its bills, lines, ticks, searches, radios and notes; the class is
// configured by it and a member's own class adds only what its callers read.
#include "core/FormatSelFrm.h"
#include <QColor>
#include <QList>
#include <QSize>
#include <QVariantMap>
#include <functional>
#include <vector>

class QLineEdit;
class QRadioButton;
namespace db {
class Query;
}

// One column of a picker grid: field, title, width; marker is a widgets::FormatMarker value (0:
// none); serial shows a bill number as the number its last six characters form; unitField names
// the unit shown after the quantity; fitText widens the column to hold that text whole; arrow draws
// the row arrow before the text (three spaces after it), and a click on the arrow is the member's
// arrowClick.
struct DocumentPickerColumn
{
    const char *field;
    const char *title;
    int width;
    int marker = 0;
    bool visible = true;
    bool serial = false;
    const char *unitField = nullptr;
    const char *fitText = nullptr;
    bool arrow = false;
};

// A search edit beside the find edit: the rows whose field contains the typed text (letter case
// ignored); every typed search must match.
struct DocumentPickerSearch
{
    const char *editName; // component name
    const char *label;
    const char *field;
};

// A radio of the picker. With a query, a click relists the bills by it, bound with its own values
// and the caller's (PickerParams); without one it is a choice the caller reads.
struct DocumentPickerRadio
{
    const char *name; // component name
    const char *caption;
    QString sql = {};
    QVariantMap params = {};
    bool checkedAtShow = false;
    bool hidden = false;
    bool belowBills = false; // under the bill grid instead of in the search panel
};

struct DocumentPickerMember
{
    // What the user chooses: whole bills, lines of the current bill, or the current row alone
    // (the current line where there are lines).
    enum class Ticks { Bills, Lines, Single };
    const char *objectName;
    const char *caption;
    QSize size;
    const char *billQuery;          // component name of the bills' query
    std::vector<DocumentPickerColumn> billColumns;
    const char *findField;
    const char *findLabel;          // nullptr: the base's label
    QString billsSql;               // the default bills; the caller may set PickerSQL
    Ticks ticks = Ticks::Bills;
    QVariantMap billsParams = {};   // the default bills' values
    // Lines (linesSql empty: none): read by the bill key bound as lineParam.
    QString linesSql = {};
    const char *billKey = nullptr;
    const char *lineParam = "no";   // the name the bill key is bound under
    const char *lineQuery = "LineQry";
    const char *lineGrid = "LineGrd";
    const char *linesCaption = nullptr;
    std::vector<DocumentPickerColumn> lineColumns = {};
    std::vector<DocumentPickerSearch> searches = {};
    std::vector<DocumentPickerRadio> radios = {};
    // Notes.
    bool clickTicksAllLines = false;       // a click on a bill ticks every line of it
    bool lineDoubleClickConfirms = false;  // a double click on a line is OK
    bool linesShownSelected = false;       // every line of the current bill is shown selected
    const char *warnWhenNoTicks = nullptr; // shown by OK when nothing is ticked (it still confirms)
    // A click on the arrow of an arrow column: the row clicked is made current and every column
    // of it given, under lower-case names.
    std::function<void(const QVariantMap &row)> arrowClick = {};
    // The brush of the selected cell of the bills (invalid: the grid's usual selection colour).
    QColor selectedCellColor = {};
};

class TChoice_DocumentFrm : public TVazozodarir_FormatSelFrm
{
    Q_OBJECT
public:
    TChoice_DocumentFrm(DocumentPickerMember member, QWidget *parent = nullptr);

    const DocumentPickerMember &description() const { return m_member; }
    db::Query *BillQry = nullptr;
    db::Query *LineQry = nullptr;          // nullptr for a member without lines
    widgets::DataGrid *LineGrd = nullptr;  // likewise

    // The member's search edits and radios by component name; nullptr for one it does not have.
    QLineEdit *SearchEdit(const QString &name) const;
    QRadioButton *Radio(const QString &name) const;

    // The current bill's key, empty without one.
    QString CurrentBill() const;
    // Every column of the current bill, or the current line, under lower-case names; empty
    // without one.
    QVariantMap CurrentBillRow() const;
    QVariantMap CurrentLineRow() const;
    // Every column of each ticked bill, or each ticked line of the current bill, in the order shown.
    QList<QVariantMap> TickedBillRows() const;
    QList<QVariantMap> TickedLineRows() const;
    // The values of one column of the ticked lines.
    QVariantList TickedLineValues(const QString &field) const;
    // The line numbers (fintOrder) of the ticked lines, in the order shown.
    QList<int> TickedLineOrders() const;

    // Sets the bills to offer (PickerSQL and PickerParams); with customerColumn, only the bills of
    // the customers the user may see (the condition goes before the statement's " order by ").
    void SetBills(const QString &sql, const QVariantMap &params, const QString &customerColumn = QString());

    // Reads the current bill's lines, none ticked.
    void BillScroll();
    // A click on a bill: its lines, every one ticked when the member says so.
    void BillClick();
    // Relists the bills by a radio's query (the radio named).
    void ListByRadio(const QString &name);
    // Applies the find edit and the searches together (every typed text must be contained).
    void ApplySearch();

    // A bill number as the lists show it: the number its last six characters form; a number whose
    // end is not a number shows as stored.
    static QString SerialText(const QString &billNo);

protected:
    void onFormShow() override;
    void done(int result) override;

private:
    void addColumns(widgets::DataGrid *grid, db::Query *query, const std::vector<DocumentPickerColumn> &columns);
    void buildSearchesAndRadios();
    const DocumentPickerMember m_member;
    QList<QLineEdit *> m_searches;
    QList<QRadioButton *> m_radios;
    QString m_linesOf;
};
