#pragma once
// The delivery note's sign-back (full edition): the notes awaiting their acknowledgement
// ("未回执送货单", a double click records it through the acknowledgement dialog) and the notes whose
// acknowledgement came back unsigned ("已回执未签收送货单", a double click records the reason). The
// two dialogs are made once and keep their last contents between uses.
#include "core/FormatAllBillEdtFrm.h"
#include "core/OperationRptListFrm.h"

class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
namespace widgets {
class DataGrid;
}

// The acknowledgement dialog ("回执"): deliverer (with the deliverers' drop-down, F2, and the
// context menu that saves or deletes a deliverer), the remark and its three usual texts.
class TMarket_receipt_DocuFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TMarket_receipt_DocuFrm(QWidget *parent = nullptr);

    QLineEdit *SendGoodEdt = nullptr; // "送货人"
    QToolButton *SendGoodBtn = nullptr;
    widgets::DataGrid *sListGrd = nullptr;
    QMenu *bjdelPop = nullptr;
    QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr, *RadioButton3 = nullptr;
    QPlainTextEdit *Memo1 = nullptr; // "备注"
    QPushButton *OkBtn = nullptr, *CloseBtn = nullptr;

    void ShowDeliverers();
    void OkClick();
};

// The reason dialog ("原因").
class TMarket_ReasonFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TMarket_ReasonFrm(QWidget *parent = nullptr);

    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *OkBtn = nullptr, *CloseBtn = nullptr;
};

class TMarket_NotReceipt_DeliverGoodsBill_ListRepFrm : public TVazozodarir_OperationRptListFrm
{
    Q_OBJECT
public:
    // reasons: the list of unsigned acknowledgements ("已回执未签收送货单") instead.
    explicit TMarket_NotReceipt_DeliverGoodsBill_ListRepFrm(bool reasons = false, QWidget *parent = nullptr);

    // A double click: the acknowledgement (or the reason) of the current note, through its dialog.
    void RecordClick();
    bool OpenCurrentNote();

private:
    bool m_reasons;
};
