#pragma once
// The vehicle dispatch note ("派车单", bill type LDC): one trip of a driver and a car, its lines the
// delivery notes carried with each customer's contacts. The driver comes from the driver picker,
// the carrier kind from a short list (or typed), the lines from audited delivery notes still open;
// saved, audited, printed and un-audited through the document base. The memo stays editable on an
// audited note. Full edition.
#include "core/OperationDocuFrm.h"

class QListWidget;
class QToolButton;
namespace widgets {
class DbEdit;
class DbDateEdit;
} // namespace widgets

class TLogistics_DispatchCarDocuFrm : public TVazozodarir_OperationDocuFrm
{
    Q_OBJECT
public:
    explicit TLogistics_DispatchCarDocuFrm(QWidget *parent = nullptr);

    // ---- header ----
    widgets::DbEdit *BillNoEdt = nullptr;        // "单号"
    widgets::DbDateEdit *MakeDateEdt = nullptr;  // "制单日期"
    widgets::DbEdit *MakePersonEdt = nullptr;    // "制单人"
    widgets::DbEdit *DriverEdt = nullptr;        // "驾驶员"
    QToolButton *DriverBtn = nullptr;            // the driver picker
    widgets::DbEdit *CarNoEdt = nullptr;         // "车牌号"
    widgets::DbEdit *TelEdt = nullptr;           // "电话"
    widgets::DbEdit *BillTypeEdt = nullptr;      // "单据类型": the carrier kind
    widgets::DbDateEdit *StartDateEdt = nullptr; // "送货时间"
    widgets::DbEdit *MemoEdt = nullptr;          // "备注", editable after audit
    QListWidget *ListBox1 = nullptr;             // the shared drop-down list
    // ---- menus ----
    QAction *N1 = nullptr;                       // copy-from "送货单"

    // ---- commands ----
    // The driver picker: driver, car and telephone into the header.
    void DriverPick();
    // The carrier kinds below "单据类型"; a click writes the kind.
    void ShowCarrierKinds();
    void TakeCarrierKind(const QString &kind);
    // Copy-from "送货单": one line per ticked delivery note.
    void PullDeliveryNotes();
    // Opens the delivery note of a line (a press in its picture column).
    bool OpenLineNote(int row);

protected:
    void onFormCreate() override;
    void onFormShow() override;
    void onSaveChecks(db::DataSet &ds) override;

private:
    bool requireOpen();
};
