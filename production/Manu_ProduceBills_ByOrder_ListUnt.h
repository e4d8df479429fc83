#pragma once
// The production scheduling list ("生产排单"): job-ticket processes not yet on a dispatch note or
// an outsourcing order, outsourced ("发外加工") or in-house ("内部派工"), with the filter tree at
// the left. Ticked rows become one new dispatch note or one new outsourcing order.
#include "core/OperationRptListFrm.h"

class QCheckBox;
class QRadioButton;
class TVazozodarir_OperationDocuFrm;
namespace production {
class ProduceFilterTree;
}

class TManu_ProduceBills_ByOrder_ListFrm : public TVazozodarir_OperationRptListFrm
{
    Q_OBJECT
public:
    explicit TManu_ProduceBills_ByOrder_ListFrm(QWidget *parent = nullptr);

    production::ProduceFilterTree *LeftTrew = nullptr;
    QRadioButton *RadioButton1 = nullptr; // "发外加工"
    QRadioButton *RadioButton2 = nullptr; // "内部派工"
    QCheckBox *CheckBox1 = nullptr;       // "全选"

    bool outsourced() const;
    // Reruns the list for the kind the radio buttons choose.
    void RadioClick();
    void CheckBox1Click();
    // Refresh: the same rows again, the tree's filter off.
    void RefreshClick();
    // The column settings, then the corrugated-board column follows the business type again.
    void SetClick();
    // Generate: a new dispatch note or outsourcing order of the ticked rows (sbtn_print, "派工").
    void GenerateClick();

    static const QString DispatchWindow;    // "TManu_Dispatching_DocuFrm"
    static const QString OutsourcingWindow; // "TManu_OutProcess_DocuFrm"

protected:
    void onFormShow() override;
    // After a dispatch note was generated from the ticked rows: takes them out of the list when
    // the note was audited with all of them; false (nothing changed) otherwise.
    bool forgetTakenRows(TVazozodarir_OperationDocuFrm &doc, const QList<qint64> &ticked);

private:
    void applyBusinessType();
    // Fills the new document's lines from the ticked rows and shows it.
    void generateInto(TVazozodarir_OperationDocuFrm *doc, bool dispatch);
};
