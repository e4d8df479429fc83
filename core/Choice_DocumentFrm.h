#pragma once
// The document pickers: the earlier bills a document is pulled from above and, for members with
// lines, the lines of the current bill below; the user ticks bills or lines, searches one column,
// and confirms. Every member is one description (DocumentPickerMember) of its bills, lines, ticks
// and search; the class is configured by it and a member's own class adds only what is its own.
#include "core/FormatSelFrm.h"
#include <QList>
#include <QSize>
#include <QVariantMap>
#include <vector>

namespace db {
class Query;
}

// One column of a picker grid: field, title, width; marker is a widgets::FormatMarker value (0:
// none); serial shows a bill number as the number its last six characters form.
struct DocumentPickerColumn
{
    const char *field;
    const char *title;
    int width;
    int marker = 0;
    bool visible = true;
    bool serial = false;
};

struct DocumentPickerMember
{
    enum class Ticks { Bills, Lines };
    const char *objectName;
    const char *caption;
    QSize size;
    const char *billQuery;          // component name of the bills' query
    std::vector<DocumentPickerColumn> billColumns;
    const char *findField;
    const char *findLabel;          // nullptr: the base's label
    QString billsSql;               // the default bills; the caller may set PickerSQL
    Ticks ticks = Ticks::Bills;
    // Lines (linesSql empty: none): read by the bill key bound as :no.
    QString linesSql;
    const char *billKey = nullptr;
    const char *lineParam = "no";   // the name the bill key is bound under
    const char *lineQuery = "LineQry";
    const char *lineGrid = "LineGrd";
    const char *linesCaption = nullptr;
    std::vector<DocumentPickerColumn> lineColumns;
    bool clickTicksAllLines = false; // a click on a bill ticks every line of it
    const char *warnWhenNoTicks = nullptr; // shown by OK when nothing is ticked (it still confirms)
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

    // The current bill's key, empty without one.
    QString CurrentBill() const;
    // Every column of the current bill under lower-case names; empty without one.
    QVariantMap CurrentBillRow() const;
    // Every column of each ticked bill, or each ticked line of the current bill, in the order shown.
    QList<QVariantMap> TickedBillRows() const;
    QList<QVariantMap> TickedLineRows() const;
    // The values of one column of the ticked lines.
    QVariantList TickedLineValues(const QString &field) const;
    // The line numbers (fintOrder) of the ticked lines, in the order shown.
    QList<int> TickedLineOrders() const;

    // Reads the current bill's lines, none ticked.
    void BillScroll();
    // A click on a bill: its lines, every one ticked when the member says so.
    void BillClick();

    // A bill number as the lists show it: the number its last six characters form; a number whose
    // end is not a number shows as stored.
    static QString SerialText(const QString &billNo);

protected:
    void onFormShow() override;
    void done(int result) override;

private:
    const DocumentPickerMember m_member;
    QString m_linesOf;
};
