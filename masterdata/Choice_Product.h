#pragma once
// The printed-item pickers: a customer's items (TChoice_Product1Frm) and the general catalogue
// of the quotations (TChoice_ProductFrm), with their category tree, the new-item panel and the
// two small category dialogs they share. The rules without windows are in Choice_ProductRules.h.
#include "core/FormatAllBillEdtFrm.h"
#include "masterdata/Choice_ProductRules.h"
#include <QPointer>

class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class TDataSource;
namespace db {
class DataSet;
class Query;
}
namespace widgets {
class CategoryTree;
class DataGrid;
}

// "印刷分类": the code and name of a new category.
class TChoice_PrintingSortFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TChoice_PrintingSortFrm(QWidget *parent = nullptr);
    QLineEdit *Edit1 = nullptr; // "分类编码："
    QLineEdit *Edit2 = nullptr; // "分类名称："
    QPushButton *BtnOk = nullptr;
    QPushButton *BtnCancel = nullptr;
};

// "修改分类": the selected category's code (disabled) and its new name.
class TBaseData_AlterAssort_DocuFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TBaseData_AlterAssort_DocuFrm(QWidget *parent = nullptr);
    QLineEdit *Edit1 = nullptr; // code, greyed
    QLineEdit *Edit2 = nullptr; // name
    QPushButton *BtnOk = nullptr;
    QPushButton *BtnCancel = nullptr;
};

// The two dialogs are created once and kept.
TChoice_PrintingSortFrm *PrintingSortForm();
TBaseData_AlterAssort_DocuFrm *AlterAssortForm();

class TChoice_PrintedItemFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    TChoice_PrintedItemFrm(printed::Catalogue catalogue, QWidget *parent = nullptr);
    ~TChoice_PrintedItemFrm() override;

    // ---- components (objectName = member name) ----
    db::Query *SortQry = nullptr;          // Psort
    widgets::CategoryTree *SortTree = nullptr;
    db::Query *SelQry = nullptr;           // the items; the caller reads its current row
    TDataSource *SelSrc = nullptr;
    widgets::DataGrid *ItemGrd = nullptr;
    QLineEdit *NameFindEdt = nullptr;      // "名称"
    QLineEdit *StyleFindEdt = nullptr;     // "规格", customer picker only
    QLineEdit *RemarkFindEdt = nullptr;    // "备注", customer picker only
    QPushButton *ShowAllBtn = nullptr;
    QPushButton *NewBtn = nullptr;
    QPushButton *BtnOk = nullptr;
    QPushButton *CancelBtn = nullptr;
    QMenu *ItemMenu = nullptr;
    QAction *DeleteItemAct = nullptr;      // "删除印件" / "删除"
    QAction *ModifyItemAct = nullptr;      // "修改印件", customer picker only
    QAction *SampleCardAct = nullptr;      // "制作样卡", customer picker only: the item's sample card
    QAction *ManyFundAct = nullptr;        // "多款号": the item's style-size quantities (full edition)
    QMenu *SortMenu = nullptr;
    QAction *AddSortAct = nullptr;
    QAction *RenameSortAct = nullptr;
    QAction *DeleteSortAct = nullptr;
    // the new-item panel
    QFrame *NewPnl = nullptr;
    QLineEdit *CodeEdt = nullptr;
    QLineEdit *NameEdt = nullptr;
    QLineEdit *SizeEdt = nullptr;          // "规格(可直接输入)"
    QString LineName, LineSize;            // the line the picker was opened from (offerLine)
    QPushButton *SizeBtn = nullptr;
    QLabel *SizeNameLbl = nullptr;
    QLineEdit *UnitEdt = nullptr;
    QPushButton *UnitBtn = nullptr;
    widgets::DataGrid *UnitGrd = nullptr;  // the shared drop-down grid of the units
    QLineEdit *RemarkEdt = nullptr;
    QPushButton *SaveBtn = nullptr;
    QPushButton *PnlCancelBtn = nullptr;

    printed::Catalogue catalogue() const { return m_catalogue; }
    // The items' query (as the caller opens it) and its values.
    db::DataSet *dataSet() const;
    void openItems(const QString &sql, const QVariantMap &params = {});

    // ---- operations ----
    void SortTreeClick();
    void FindChange(QLineEdit *edit);
    void ShowAllClick();
    void NewBtnClick();
    void SizeBtnClick();
    void UnitBtnClick();
    void SaveBtnClick();
    // "制作样卡": the sample card of the current item, shown modally.
    void OpenSampleCard();
    // "多款号": the style-size quantities of the current item, shown modally.
    void OpenManyFund();
    void DeleteItemClick();
    void AddSortClick();
    void RenameSortClick();
    void DeleteSortClick();

protected:
    void onFormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    virtual void afterItemsShown() {}
    virtual QString newItemName() const { return {}; }
    virtual printed::NewItem newItemExtras(printed::NewItem item) const { return item; }
    virtual QString reopenSql(QVariantMap &params) const = 0;
    virtual bool mayAddItems() const { return true; }
    QFrame *SidePnl = nullptr; // right of the grid, filled by the customer picker
    QFrame *ButtonPnl = nullptr;

private:
    void buildComponents();
    void applyFilter(const std::function<bool(const db::DataSet &)> &filter);
    void clearFindEdits(QLineEdit *except);
    QString selectedSortCode() const;
    printed::Catalogue m_catalogue;
    bool m_keepStartFind = false; // the search opened with typed text keeps it for the next key
};

class TChoice_Product1Frm : public TChoice_PrintedItemFrm
{
    Q_OBJECT
    Q_PROPERTY(QString CustomerId MEMBER CustomerId)
    Q_PROPERTY(QString CustomerName MEMBER CustomerName)
public:
    explicit TChoice_Product1Frm(QWidget *parent = nullptr);

    QString CustomerId;
    QString CustomerName;

    QPushButton *HistoryBtn = nullptr;
    QPushButton *PrintBtn = nullptr;
    QFrame *PicPnl = nullptr;     // "产品样图"
    QLabel *PicImg = nullptr;
    QPushButton *LoadPicBtn = nullptr;
    db::Query *PicQry = nullptr;  // Base_CpNameDetail1 of the current item
    db::Query *StockQry = nullptr;
    TDataSource *StockSrc = nullptr;
    widgets::DataGrid *StockGrd = nullptr;

    // Opens the customer's items as the callers do. The line it is opened from is forgotten.
    void openCustomerItems();
    // The line the picker is opened from, by its name and size (after openCustomerItems): a new
    // item made with 新增 starts with them, so the clerk does not type them again.
    void offerLine(const QString &name, const QString &size);
    void ItemClick();
    void LoadPicture(const QString &fileName);
    void LoadPicClick();
    void HistoryClick();
    void PrintClick();
    bool frozen() const { return m_frozen; }

protected:
    void afterItemsShown() override;
    printed::NewItem newItemExtras(printed::NewItem item) const override;
    QString reopenSql(QVariantMap &params) const override;
    bool mayAddItems() const override { return !m_frozen; }

private:
    bool m_frozen = false;
};

class TChoice_ProductFrm : public TChoice_PrintedItemFrm
{
    Q_OBJECT
public:
    explicit TChoice_ProductFrm(QWidget *parent = nullptr);
    // The items that have detail rows: their unit cell carries the row arrow.
    QStringList markedItems() const { return m_marked; }

protected:
    void afterItemsShown() override;
    QString newItemName() const override;
    QString reopenSql(QVariantMap &params) const override;

private:
    QStringList m_marked;
};

void RegisterPrintedItemWindows();
