#pragma once
// "具体内容" of a sales order line: the parts (paper, sides, quantity, P count, material size)
// and the process list that came from the quotation and go on to the job ticket, corrected here.
// Nothing is priced. Parts and rows are written as the user works; OK hands the part list back
// to the order, which rebuilds the line's summary from it.
#include "core/FormatAllBillEdtFrm.h"
#include "sales/Market_QuotationContent_Rules.h"
#include "sales/Market_OrderContent_Rules.h"
#include <QStringList>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QRadioButton;
class QToolButton;
namespace db {
class Query;
}
namespace widgets {
class DataGrid;
}

class TMarket_OrderContent_DocuFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TMarket_OrderContent_DocuFrm(QWidget *parent = nullptr);

    // ---- hand-over, set by the order before each showing ----
    QString OrderBillNo, OrderLineNo;
    double LineQuantity = 0;
    bool OrderOpen = true;
    QString PaperId;

    // ---- part name and part list ----
    QComboBox *ComboBox18 = nullptr;      // the part name, offered from the word list
    QToolButton *SpeedButton3 = nullptr;  // add part
    QListWidget *CheckListBox1 = nullptr; // "部件列表"
    QMenu *PartPop = nullptr;
    QAction *RenameItm = nullptr, *DeleteItm = nullptr; // "修改部件" "删除部件"
    QMenu *NamePop = nullptr;
    QAction *ForgetItm = nullptr;         // "删除" of the name box

    // ---- part panel ----
    QGroupBox *PartPnl = nullptr;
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

    // ---- process rows ----
    db::Query *PQry = nullptr;
    widgets::DataGrid *PGrdEh = nullptr;
    QMenu *GridPop = nullptr;
    QAction *AddRowItm = nullptr, *DelRowItm = nullptr; // "增加" "删除"
    QListWidget *ItemLst = nullptr;       // the price items of the row's process

    QPushButton *QdBtn = nullptr;         // OK
    QPushButton *CancelBtn = nullptr;

    // ---- commands ----
    void AddPart();
    void SelectPart();
    void SavePart();
    void RenamePart();
    void DeletePart();
    void ForgetName();
    void PickPaper();
    void PickProcesses();
    void ShowItemList();
    void TakeItem(const QString &item);
    void PickRowMaterial();
    void Confirm();
    // The ticked part's name (empty when none), and every listed name in list order.
    QString SelectedPart() const;
    QStringList ListedParts() const;

protected:
    void onFormCreate() override;
    void onFormShow() override;

private:
    void buildPartPanel();
    void buildProcessGrid(QWidget *host);
    void wireProcessGrid();
    void tickOnly(QListWidgetItem *item);
    void clearPanel();
    void loadPart(const QVariantMap &record);
    void setPaperUnit(const QString &unit);
    void updateModeDisplay();
    void showRowsOfPart();
    void storeRows();
    void reloadRows();
    bool strictFlowRefused();
    bool rowCommandAllowed(bool needsRecord = true);
    QString processPartKey() const;
    QString businessType() const;
    bool write(const std::function<void()> &fn);
    sales::OrderContentKey key() const { return {OrderBillNo, OrderLineNo}; }

    bool m_filling = false;
    bool m_batch = false;
    int m_maxOrder = 0;
    Qt::CheckState m_pressedState = Qt::Unchecked;
    sales::ProcessCatalogue m_catalogue;
};
