#pragma once
// The warning windows: the stock warnings ("库存预警": stock below its minimum, above its maximum),
// the system warnings ("系统预警": overdue sales orders, overdue purchase orders and the same two
// stock pages) and the bills-held list ("库存票据出入情况": the notes that came in with receipts and
// went out with payments). Every page reads its rows afresh whenever its tab is chosen.
#include "core/FormatAllBillEdtFrm.h"
#include "core/OperationRptListFrm.h"

class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
namespace db {
class Query;
}
namespace widgets {
class DataGrid;
}

class TStora_StorageWarning_ListFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TStora_StorageWarning_ListFrm(QWidget *parent = nullptr);

    QToolButton *clickImg1 = nullptr, *clickImg2 = nullptr; // "库存不足", "库存超量"
    QStackedWidget *PageControl1 = nullptr;
    widgets::DataGrid *DBGridEh2 = nullptr, *DBGridEh1 = nullptr; // shortage, excess
    db::Query *ShortQry = nullptr, *OverQry = nullptr;

    void ShowPage(int page);

protected:
    void onFormShow() override;
};

class TSyst_SystemWarning_ListFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TSyst_SystemWarning_ListFrm(QWidget *parent = nullptr);

    // "送货超期", "采购超期", "库存不足", "库存超量"
    QToolButton *Tabs[4] = {};
    QStackedWidget *PageControl1 = nullptr;
    widgets::DataGrid *Grids[4] = {};
    db::Query *Queries[4] = {};

    void ShowPage(int page);
    // The order (page 0) or purchase order (page 1) of the current row, shown modally.
    bool OpenOrder(int page);

protected:
    void onFormShow() override;
};

class TStora_Bill_InOut_ListRepFrm : public TVazozodarir_OperationRptListFrm
{
    Q_OBJECT
public:
    explicit TStora_Bill_InOut_ListRepFrm(QWidget *parent = nullptr);

    QLineEdit *SearchEdt = nullptr;
    QPushButton *FindBtn = nullptr; // "查找"
    widgets::DataGrid *DBGridEh2 = nullptr;
    db::Query *NoteQry = nullptr;

    // Lists the notes whose memo contains the search text.
    void FindClick();
    // Lists the movements of the current note.
    void NoteClick();

protected:
    void onFormShow() override;

private:
    QString m_lastSearch;
    bool m_searched = false;
};
