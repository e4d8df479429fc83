#pragma once
// "具体内容": the parts of one quotation line (paper, sizes, sides, colours, sheets, spoilage)
// and the processes priced for them. Parts and process rows are written as the user works;
// OK hands a summary and the totals back to the quotation line, cancel leaves the line as it was.
// The part list and the process grid are the shared content editor's (Market_ContentEditor_Base.h);
// the part commands here, the part panel's boxes and figures in Market_QuotationContent_Parts.cpp,
// the pricing of the process rows in Market_QuotationContent_Processes.cpp.
#include "core/costing/PartPanel.h"
#include "sales/Market_ContentEditor_Base.h"
#include <QHash>

class QBoxLayout;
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
class QWidget;
namespace db {
class Query;
}
namespace widgets {
class DataGrid;
}

class TMarket_QuotationContent_DocuFrm : public TMarket_ContentEditor_BaseFrm
{
    Q_OBJECT
public:
    explicit TMarket_QuotationContent_DocuFrm(QWidget *parent = nullptr);

    // ---- hand-over, set by the quotation before each showing ----
    QString QuoteBillNo, QuoteLineNo, QuoteCustomerId;
    double LineQuantity = 0;
    QString LineStyleName, LineProductStyle, LineUnit, LineCategoryName;
    bool QuoteOpen = true;
    QString CustomerClass; // read at each showing
    QString PaperId;

    // ---- the part list's "复制部件" beside the shared "修改部件" and "删除部件" ----
    QAction *CopyItm = nullptr;

    // ---- part panel (boxes by name; see the Parts file) ----
    QComboBox *BmEdt = nullptr;          // "单双面"
    QLineEdit *ProductEdt = nullptr, *DBNumberEditEh5 = nullptr, *PsEdt = nullptr, *PwidEdt = nullptr,
              *PlenEdt = nullptr, *PqtyEdt = nullptr, *Pedt = nullptr, *KlLenEdt = nullptr, *KlWidEdt = nullptr,
              *KlQtyEdt = nullptr, *KsEdt = nullptr, *WlNameEdt = nullptr, *WlWidthEdt = nullptr,
              *WlLenEdt = nullptr, *WlQtyEdt = nullptr, *YsColorEdt = nullptr, *YsZsEdt = nullptr,
              *DBNumberEditEh1 = nullptr, *FzEdt = nullptr, *DBNumberEditEh4 = nullptr, *PpwidEdt = nullptr,
              *Ppwid1Edt = nullptr, *PplenEdt = nullptr, *Pplen1Edt = nullptr, *DBEditEh3 = nullptr,
              *StyleEdt = nullptr, *GgNameEdt = nullptr;
    QLabel *PMjLbl = nullptr, *PsLbl = nullptr, *Zf1Lbl = nullptr, *Zf2Lbl = nullptr, *MemoLbl = nullptr,
           *WlIdLbl = nullptr, *PagesBeforeLbl = nullptr, *PagesAfterLbl = nullptr, *PaperCaptionLbl = nullptr,
           *UpsCaptionLbl = nullptr, *PsCaptionLbl = nullptr, *CostCaptionLbl = nullptr, *KlWidUnitLbl = nullptr,
           *KlLenUnitLbl = nullptr, *KlQtyUnitLbl = nullptr, *FzUnitLbl = nullptr, *PwidUnitLbl = nullptr,
           *PlenUnitLbl = nullptr;
    QWidget *MaterialCountRow = nullptr; // material sheets and cuts
    QCheckBox *CheckBox1 = nullptr;      // "样本"
    QCheckBox *CheckBox3 = nullptr;      // "自翻"
    QCheckBox *CheckBox4 = nullptr;      // "发外加工"
    QCheckBox *CheckBox5 = nullptr;      // "客户来料"
    QRadioButton *RadioButton4 = nullptr; // "胶印"
    QRadioButton *RadioButton5 = nullptr; // "轮转"
    QWidget *LzPnl = nullptr;            // the web sizes
    QWidget *SheetRows = nullptr;        // press and material rows of offset printing
    QWidget *WlRow = nullptr;            // corrugated board
    QPushButton *Button5 = nullptr;      // save part
    // "自动排版" and the outside layout calculators (commands in Market_QuotationContent_Layout.cpp)
    QCheckBox *CheckBox2 = nullptr;      // "自动排版": shows the machine, the layout type and the result button
    QLabel *MachineLbl = nullptr;        // "机台"
    QLineEdit *DBEditEh1 = nullptr;      // the machine (chosen from the printing machines)
    QToolButton *MachineBtn = nullptr;
    QLineEdit *sTypeEdt = nullptr;       // the layout type (chosen from its list: starts the calculator)
    QToolButton *TypeBtn = nullptr;
    QPushButton *BitBtn1 = nullptr;      // "排版结果": takes the calculator's layout
    QListWidget *LayoutLst = nullptr;    // drop-down list of the layout types
    widgets::DataGrid *MachineGrd = nullptr; // drop-down grid of the printing machines
    QToolButton *PaperBtn = nullptr, *WlBtn = nullptr; // material pickers of the paper and the board
    // Cards file: the material cards of the paper and the board, the purchase sizes of the
    // material width and the production sizes of the press width.
    QLabel *Image1 = nullptr, *Image2 = nullptr; // card pictures beside the paper and the board
    QToolButton *KlBtn = nullptr;        // purchase sizes (drop-down grid)
    QToolButton *PwidBtn = nullptr;      // production sizes (TChoice_SelStyleFrm)
    widgets::DataGrid *sListGrd = nullptr; // the purchase sizes' drop-down
    void OpenMaterialCard(const QString &materialId);
    void ShowPurchaseSizes();
    void PickPressSize();

    // ---- process rows beside the shared grid ----
    QAction *DelAllItm = nullptr;        // "全部删除"
    QWidget *Panel1 = nullptr;           // the manual figure: length x width x count
    QLineEdit *LenEdt = nullptr, *WidEdt = nullptr, *CountEdt = nullptr;
    QLabel *LenLbl = nullptr, *WidLbl = nullptr, *CountLbl = nullptr;
    QPushButton *Panel1OkBtn = nullptr, *Panel1CancelBtn = nullptr;

    // ---- commands ----
    void AddPart() override;
    void SelectPart() override;
    void SavePart();
    void CopyPart();
    // The material picker for the paper, or for the corrugated board.
    void PickMaterial(bool corrugated);
    void Confirm();
    void DeleteAllRows();
    void ManualPanelOk();
    // Starts the calculator of the layout type with the part's figures ("数量不为空" without a quantity).
    void StartLayout(const QString &typeName);
    // Fills the part's boxes from the calculator's result and recomputes the sheets.
    void TakeLayout();

protected:
    void onFormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void buildPartPanel() override;
    void addRowColumns() override;
    void wireEditor() override;
    QString billNo() const override { return QuoteBillNo; }
    QString lineNo() const override { return QuoteLineNo; }
    bool editorOpen() const override { return QuoteOpen; }
    void partRenamed() override;
    void partDeleted() override;
    void cellPressedAt(int row, int column, const QPoint &at) override;
    bool bookletPart() const override;
    QString processPartKey() const override;
    void processRowsChanged() override;

private:
    // Parts file: the panel, its copies to and from the record and the costing panel.
    void buildPartBoxes(QWidget *host);
    costing::PartPanel panelFromBoxes() const;
    void boxesFromPanel(const costing::PartPanel &p);
    void boxesFromRecord(const QVariantMap &record);
    QVariantMap recordFromBoxes();
    void runFigureTrigger(costing::FigureTrigger trigger);
    // The new-part defaults of the line. With typed: the panel as it stood before, whose figures
    // typed or picked since the panel was last filled stay over the defaults.
    void newPartDefaults(const costing::PartPanel *typed = nullptr, bool typedCustomer = false);
    // Notes the panel as the program filled it: what differs from it later was typed or picked.
    void rememberFilled();
    void keepTypedFigures(costing::PartPanel &p, const costing::PartPanel &typed) const;
    void updateModeDisplay();
    costing::MaterialCostContext materialContext() const;
    bool recalcMaterialCost(costing::PartPanel &p);
    QString businessType() const;
    // Save checks; false when a required box is empty (the message shown, the focus moved).
    bool requireBox(QLineEdit *box, const QString &name);
    bool inHouseChecks();
    // Layout file: the "自动排版" row and its drop-downs.
    void buildLayoutRow(QWidget *host, QBoxLayout *row);
    void updateLayoutDisplay();
    void layoutTypeChosen();
    void machineChosen();
    void wireCardsAndSizes();
    void purchaseSizeChosen();
    // False, with the refusal shown, when the quotation is no longer open.
    bool quotationOpenOrSay();

    void setOpenState();
    // Parts file: the key-ups and clicks of the panel's boxes.
    bool partPanelEvent(QObject *watched, QEvent *event);
    void wirePartPanel();
    // Processes file: the checks of OK; what follows a saved part (repricing, default processes).
    bool processRowChecks();
    void afterPartSaved(const QString &part, bool inHouse);
    void buildManualPanel();
    void wireProcessRows();
    void openProcessRows();
    void priceCurrentRow();
    void addDefaultProcesses();
    void manualPanelAt(int row, int column, const QPoint &at);
    void openItemListFromMethod();

    costing::PriceList m_prices;
    costing::PartPanel m_filled;  // the panel as last filled by the program
    bool m_filledCustomer = false; // and its "客户来料"
    QString m_panelPart;          // the part whose figures the panel shows; empty: none yet
    // What was typed for a part and not saved, held while another part is shown.
    struct HeldPart
    {
        costing::PartPanel panel;
        bool customer = false;
    };
    QHash<QString, HeldPart> m_held;
    void holdTyped();
    void showHeld(const QString &part);
    bool m_keyBusy = false;
    QPointer<QLineEdit> m_selectOnRelease; // entered by a mouse press, selected on its release
    QString m_paperUnit; // the chosen paper's unit
    costing::SpoilageSettings m_spoilage;

public:
    // What OK hands back to the quotation line.
    sales::ContentSummary Summary;
};
