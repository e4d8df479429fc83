#pragma once
// "具体内容" of a sales order line: the parts (paper, sides, quantity, P count, material size)
// and the process list that came from the quotation and go on to the job ticket, corrected here.
// Nothing is priced. Parts and rows are written as the user works; OK hands the part list back
// to the order, which rebuilds the line's summary from it.
#include "sales/Market_ContentEditor_Base.h"
#include "sales/Market_OrderContent_Rules.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class TMarket_OrderContent_DocuFrm : public TMarket_ContentEditor_BaseFrm
{
    Q_OBJECT
public:
    explicit TMarket_OrderContent_DocuFrm(QWidget *parent = nullptr);

    // ---- hand-over, set by the order before each showing ----
    QString OrderBillNo, OrderLineNo;
    double LineQuantity = 0;
    bool OrderOpen = true;
    QString PaperId;

    // ---- part panel ----
    QComboBox *BmEdt = nullptr;           // "单双面"
    QLineEdit *ProductEdt = nullptr;      // "部件数量"
    QLineEdit *PsEdt = nullptr;           // "P数"
    QLineEdit *KlLenEdt = nullptr;        // "宽幅"
    QLineEdit *KlWidEdt = nullptr;        // "长"
    QLineEdit *DBEditEh3 = nullptr;       // "纸张名称" / "材料名称"
    QToolButton *PaperBtn = nullptr;
    QLineEdit *WlNameEdt = nullptr;       // corrugated board (packaging plants only)
    QLabel *WlIdLbl = nullptr, *PaperCaptionLbl = nullptr, *PsCaptionLbl = nullptr, *QtyUnitLbl = nullptr,
           *KlWidUnitLbl = nullptr, *KlLenUnitLbl = nullptr;
    QWidget *WlRow = nullptr;
    QCheckBox *CheckBox1 = nullptr;       // "样本"
    QCheckBox *CheckBox2 = nullptr;       // "来料"
    QRadioButton *RadioButton4 = nullptr; // "胶印"
    QRadioButton *RadioButton5 = nullptr; // "轮转"
    QPushButton *Button5 = nullptr;       // "保存部件"

    // ---- commands ----
    void AddPart() override;
    void SelectPart() override;
    void SavePart();
    void PickPaper();
    void PickRowMaterial();
    void Confirm();

protected:
    void onFormShow() override;
    void buildPartPanel() override;
    void addRowColumns() override;
    void wireEditor() override;
    QString billNo() const override { return OrderBillNo; }
    QString lineNo() const override { return OrderLineNo; }
    bool editorOpen() const override { return OrderOpen; }
    void partRenamed() override;
    void partDeleted() override;
    bool rowEditRefused() override;
    void newRowDefaults(db::DataSet &d) override;
    void otherEditButton(const QString &field) override;
    bool bookletPart() const override;
    QString processPartKey() const override;

private:
    void clearPanel();
    void loadPart(const QVariantMap &record);
    void setPaperUnit(const QString &unit);
    void updateModeDisplay();
    QString businessType() const;
};
