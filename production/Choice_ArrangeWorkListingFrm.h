#pragma once
// The lists of job-ticket processes still waiting, captioned "未派工列表": in-house processes not
// yet dispatched (TChoice_ArrangeWorkListing1Frm, for the dispatch note) and outsourced processes
// not yet ordered (TChoice_ArrangeWorkListing2Frm, for the outsourcing order). A report list with
// the production filter tree at its left, ticks with "全选", and a confirm button.
//
// Contract: the caller runs Pick() with the list's class name, the process to list (empty: all)
// and what to do with the ticked rows; the confirm hands the list's rows and the ticked rows'
// bookmarks (in list order) to it before the list closes, since the list frees itself when it
// closes. Confirming with no ticked row hands an empty list.
#include "core/OperationRptListFrm.h"
#include <functional>

namespace db {
class DataSet;
}

class QCheckBox;
class QPushButton;
namespace production {
class ProduceFilterTree;
}

class TChoice_ArrangeWorkListingFrm : public TVazozodarir_OperationRptListFrm
{
    Q_OBJECT
public:
    static constexpr int ModalOk = 1;

    TChoice_ArrangeWorkListingFrm(bool outsourced, QWidget *parent = nullptr);

    production::ProduceFilterTree *LeftTrew = nullptr;
    QCheckBox *CheckBox1 = nullptr; // "全选"
    QPushButton *OkBtn = nullptr;   // hidden, confirms

    using ConfirmHandler = std::function<void(db::DataSet &rows, const QList<qint64> &ticked)>;
    // Shows the registered list className modally; true when the user confirmed (after confirm ran).
    static bool Pick(const QString &className, const QString &gxName, const ConfirmHandler &confirm);

    void setProcess(const QString &gxName) { m_process = gxName; }
    void setOnConfirm(ConfirmHandler h) { m_confirm = std::move(h); }
    // The ticked rows' bookmarks of the list query, in list order.
    QList<qint64> tickedRows() const;
    bool outsourced() const { return m_outsourced; }

    void CheckBox1Click();
    void OkBtnClick();

protected:
    void onFormShow() override;

private:
    bool m_outsourced;
    QString m_process;
    ConfirmHandler m_confirm;
};

class TChoice_ArrangeWorkListing1Frm : public TChoice_ArrangeWorkListingFrm
{
    Q_OBJECT
public:
    explicit TChoice_ArrangeWorkListing1Frm(QWidget *parent = nullptr) : TChoice_ArrangeWorkListingFrm(false, parent) {}
};

class TChoice_ArrangeWorkListing2Frm : public TChoice_ArrangeWorkListingFrm
{
    Q_OBJECT
public:
    explicit TChoice_ArrangeWorkListing2Frm(QWidget *parent = nullptr) : TChoice_ArrangeWorkListingFrm(true, parent) {}
};

namespace production {
// Puts the filter tree at the left of a report list's grid (a splitter between them).
void PlaceTreeBesideGrid(TVazozodarir_OperationRptListFrm &list, ProduceFilterTree *tree);
// The job-number column's text and the arrow zone's click that opens the job-ticket preview.
void SetupTicketColumn(TVazozodarir_OperationRptListFrm &list);
// The untitled tick column "V" in front of the others (the list base styles the first column as
// its indicator): the ticked box for ticked rows, the empty one otherwise; a click toggles. The
// column named by arrowField (the job number, GZD, unless the list keeps it elsewhere) gets the row
// arrow; an empty arrowField draws none. Call before the list's FormCreate.
void AddTickColumn(TVazozodarir_OperationRptListFrm &list, const QString &arrowField = QStringLiteral("GZD"));
// Opens the job-ticket preview on ticket, when that window is installed.
void OpenTicketPreview(const QString &ticket);
} // namespace production
